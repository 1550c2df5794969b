#ifndef XDISPLAY_H
#define XDISPLAY_H

#include <QHash>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>

#include <xcb/xcb.h>

// A client connection of the benchmark's own to its X display. The timed
// paths poll the window tree and pixels through it and send input through
// the XTEST extension, so no helper process start lies inside a measurement.
class XDisplay
{
public:
    explicit XDisplay(const QString &display);
    ~XDisplay();
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    bool isOpen() const { return connection != nullptr; }
    // Whether the server takes input from clients (XTEST).
    bool takesInput() const { return hasInput; }
    xcb_window_t root() const;

    QList<xcb_window_t> children(xcb_window_t window);
    bool isViewable(xcb_window_t window);
    // Absolute, in root coordinates.
    QRect geometry(xcb_window_t window);
    // _NET_WM_PID, or 0 when the window has none.
    qint64 pid(xcb_window_t window);
    QString name(xcb_window_t window);

    // The viewable top-level windows of a process (owners are remembered:
    // a window keeps its owner for its life).
    QList<xcb_window_t> shownTopLevels(qint64 processId);
    // The process's icon docked in trayer's panel and viewable there.
    bool trayIcon(qint64 processId, QRect *where = nullptr);
    // Every descendant of a window, depth first.
    QList<xcb_window_t> descendants(xcb_window_t window);

    QRgb pixel(const QPoint &at);
    // Paints the root and puts up a plain window of the bench's own, so that
    // a picture of the desktop can be told from the desktop itself.
    void setRootColor(QRgb color);
    void showPatch(const QRect &area, QRgb color);
    // The window's ancestor that is a child of the root (a window manager's
    // frame, or the window itself).
    xcb_window_t topLevelOf(xcb_window_t window);

    void movePointer(const QPoint &to);
    void button(int number, bool press);
    // Waits until the server has handled every request sent so far.
    void sync();

private:
    xcb_atom_t atom(const char *name);
    void fakeInput(quint8 type, quint8 detail, const QPoint &at);

    xcb_connection_t *connection = nullptr;
    xcb_screen_t *screen = nullptr;
    xcb_atom_t pidAtom = XCB_ATOM_NONE;
    xcb_atom_t nameAtom = XCB_ATOM_NONE;
    xcb_atom_t utf8Atom = XCB_ATOM_NONE;
    xcb_window_t panel = XCB_WINDOW_NONE;
    bool hasInput = false;
    QHash<xcb_window_t, qint64> owner;
};

#endif // XDISPLAY_H
