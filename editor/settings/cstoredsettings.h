#ifndef CSTOREDSETTINGS_H
#define CSTOREDSETTINGS_H

#include <QString>
#include <QStringList>
#include <QVariant>

class QSettings;

// The stored preferences that hold a number, a choice, a colour or a font,
// read the same way wherever they are read: each key has one default, the
// one the settings dialog shows on a fresh store, and a value that was edited
// by hand into something the program cannot use reads as that default, so
// that it can neither empty the clipboard nor spoil a save.
class CStoredSettings
{
public:
    // The key's default, of the type the key holds; an invalid QVariant for
    // a key not kept here.
    static QVariant defaultValue(const QString &key);

    // The stored value as the key's type (bool, int, qlonglong, QString,
    // QSize, QPoint, QColor or QFont). The default where the key is missing, is not
    // of that type, or lies outside the values the program uses;
    // ScreenshotDelayInterval is brought into its range instead. A key not
    // kept here reads as QSettings reads it.
    static QVariant value(const QSettings &settings, const QString &key);

    // The keys kept here.
    static QStringList keys();
};

#endif // CSTOREDSETTINGS_H
