#ifndef DESKTOPBENCH_H
#define DESKTOPBENCH_H

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

class DesktopSession;

// The measurements of the real programs on a 4K desktop, each in a fresh
// session: start-up into the tray with the memory then held, a capture from
// a tray click, and CPU spent per mouse move of a pen drag.
class DesktopBench
{
public:
    enum class Program
    {
        Quorvane,
        Flameshot,
        Floor // a Qt Widgets program that shows only a tray icon
    };

    struct Startup
    {
        QString error; // empty when the run worked
        double toTrayMs = 0;
        double residentMB = 0;
        double anonymousMB = 0; // of it: heap, stacks and other private memory
        double fileMB = 0;      // of it: pages of mapped files (libraries, caches)
        QStringList openGl;     // OpenGL drivers mapped when idle
    };
    struct Capture
    {
        QString error;
        double mappedMs = 0;  // click to the editor window viewable
        double paintedMs = 0; // click to the capture painted in it; 0 when not seen
        // Click to the main window open before it off the screen (its
        // window manager's frame no longer viewable); 0 when none was open.
        double offScreenMs = 0;
    };
    struct Pen
    {
        QString error;
        double cpuPerMoveUs = 0;
        double serverPerMoveUs = 0; // the X server's share, for the record
        double wallMs = 0;
        bool drawn = false; // the stroke changed the screen along its path
        QStringList openGl; // OpenGL drivers mapped in the drawing process after it
    };

    static const QSize screenSize;

    int moves = 500;
    int moveIntervalMs = 8;

    // `ownDefaults` starts the reference without the settings that keep it
    // quiet (it then shows its start-up message), for the record.
    Startup startup(Program program, bool ownDefaults = false);
    // A tray click in a freshly started program; with `pen`, then a pen
    // drag in the editor it opened (multi mode). `wholeScreen` stores the
    // main window's geometry as the whole screen first, as a user of a 4K
    // desktop would keep it; otherwise it opens where a first start puts it.
    Capture capture(bool singleMode, bool wholeScreen, Pen *pen = nullptr);
    // A second tray click in multi mode under a window manager, the main
    // window open with the first capture: it leaves the screen for the grab
    // and comes back with the new one.
    Capture captureOverMainWindow();
    // The same drag with the reference program's pencil in its capture view.
    Pen flameshotPen();

private:
    void paintDesktop(DesktopSession &session);
    qint64 startAtTrayIcon(DesktopSession &session, const QVariantMap &settings, QRect *icon);
    Pen drag(DesktopSession &session, qint64 pid, qint64 window, const QString &pickKeys);
    QVector<QPoint> path() const;
};

#endif // DESKTOPBENCH_H
