#ifndef TESTSETTINGS_H
#define TESTSETTINGS_H

#include <QSettings>

// Tests run with XDG_CONFIG_HOME pointing into the build tree (see
// tests/CMakeLists.txt); this refuses to run otherwise, so that no test can
// touch the user's real settings, and clears the store between cases.
class TestSettings
{
public:
    // Fails (returns false) unless the store lies inside the build tree.
    static bool isolated();
    // Removes every key of the program's store.
    static void clear();
    // A settings object opened as the program opens it.
    static QSettings *open();
};

#endif // TESTSETTINGS_H
