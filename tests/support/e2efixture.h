#ifndef E2EFIXTURE_H
#define E2EFIXTURE_H

#include "x11session.h"

#include <QList>
#include <QObject>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVariantMap>

class QProcess;

// The common ground of the end-to-end tests: a private X session (tray host,
// window manager) with the program's settings in a private home, the program
// started there, its tray icon found, and a screenshot kept of a failure.
//
// A test function's data rows share one session where they ask for the same
// one: between rows the programs are stopped and the settings emptied,
// which is all a row changes. A new test function, a different screen or
// window manager, or a failed row (its display may be in any state) get a
// fresh session.
class E2EFixture : public QObject
{
    Q_OBJECT
public:
    struct SessionOptions
    {
        QSize screen = QSize(1024, 768);
        bool withTray = true;
        bool withWindowManager = true;
        QString windowManager = QStringLiteral("openbox");
        // Monitors on the one X screen; none: the screen is one.
        QList<QRect> monitors;
    };

    ~E2EFixture() override;

protected:
    // Fails unless the tools and the program under test are there.
    static bool haveTools(const QStringList &tools);

    // A session as asked, with the settings written into its store. On
    // failure the reason is in sessionError().
    bool startSession(const QVariantMap &settings, const SessionOptions &options);
    bool startSession(const QVariantMap &settings = {});
    QString sessionError() const { return m_error; }

    QProcess *startProgram(const QStringList &arguments = {},
                           const QProcessEnvironment &extra = QProcessEnvironment());
    // Waits for the program's icon to dock in the tray host.
    bool waitForTrayIcon(QRect *icon = nullptr, int timeoutMs = 15000);

    // For the test's cleanup(): keeps a screenshot of a failure (named after
    // the function and the data row) and makes the next row start from a
    // display without the program.
    void finishTest();
    // Ends the session at once (for tests that need none after theirs).
    void endSession();

    X11Session *session = nullptr;

private:
    QString m_function;
    SessionOptions m_options;
    QString m_error;
};

#endif // E2EFIXTURE_H
