#ifndef CCOMMANDLINEOPTIONS_H
#define CCOMMANDLINEOPTIONS_H

#include <QString>
#include <QStringList>

class QProcessEnvironment;

// The two start-up flags. Flags are only ever set; each argument is compared
// whole and case-sensitively, and sets at most one flag.
//
// Also what the raw process arguments and environment say about the display,
// read before the application object exists (Qt's options "-platform" and
// "-display" are still among the arguments then).
class CCommandLineOptions
{
public:
    CCommandLineOptions() = default;

    void ParseArgument(const char *argument);

    bool capture = false;
    bool delay = false;

    // The value given to one of Qt's own options ("-platform", "-display",
    // with one or two dashes), or a null string.
    static QString qtOption(const QStringList &arguments, const QString &name);
    // Whether the user named the platform plugin (argument or QT_QPA_PLATFORM).
    static bool choosesPlatform(const QStringList &arguments, const QProcessEnvironment &env);
    // Whether there is anything for the toolkit to start on: a display in the
    // environment, a chosen platform, or an X display given as an argument.
    static bool namesDisplay(const QStringList &arguments, const QProcessEnvironment &env);
    // A Wayland session with an X display beside it (XWayland), and no
    // platform chosen: the program then runs on X11, where it can grab the
    // screen and dock in a tray.
    static bool wantsXcbOnWayland(const QStringList &arguments, const QProcessEnvironment &env);
    // No platform chosen, an X display named and no Wayland session: the
    // toolkit can start on that X display only, and aborts where none answers.
    static bool startsOnXOnly(const QStringList &arguments, const QProcessEnvironment &env);
    // The X display the program will use ("-display", else DISPLAY).
    static QString xDisplay(const QStringList &arguments, const QProcessEnvironment &env);
    // What tells one display session from another: the X display without its
    // screen number, else WAYLAND_DISPLAY.
    static QString displaySession(const QStringList &arguments, const QProcessEnvironment &env);
};

#endif // CCOMMANDLINEOPTIONS_H
