#ifndef CWINDOWPLACEMENT_H
#define CWINDOWPLACEMENT_H

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where the program's top-level windows are stored and put back, and a
// stored place brought on screen only when too little of the window's title
// bar would show there to take hold of it, and then just far enough.
//
// position() and restore() store and put back the corner of the window's
// contents, the one place known before the window manager has framed it, so
// that a window comes back exactly where it was left. (pos() and move() name
// the frame's corner, but a move() before the frame is known places the
// contents there, and a window would creep by its title bar at each round.)
class CWindowPlacement
{
public:
    // The title bar a window is taken to have, and how much of it has to
    // show on one screen.
    static constexpr int TitleHeight = 30;
    static constexpr int UsableWidth = 100;
    // The frame's border beside and below the contents, at most.
    static constexpr int BorderWidth = 8;

    // The corner of the window a point gives.
    enum class Corner
    {
        Frame,
        Contents
    };

    // The place to store for a window: its contents' corner.
    static QPoint position(const QWidget *window);
    // Puts a window not shown yet at a place position() stored, brought on
    // the screens.
    static void restore(QWidget *window, const QPoint &stored);

    // `stored` for a window of `size`, moved as little as needed to show a
    // usable part of its title bar inside one of `screens` (available
    // areas); unchanged where it shows already or there is no screen. A
    // window with nothing of it on any screen goes whole onto the nearest.
    static QPoint reachable(const QPoint &stored, const QSize &size, Corner corner,
                            const QList<QRect> &screens);
    // The same for the screens of this session.
    static QPoint reachable(const QPoint &stored, const QSize &size, Corner corner);

    // `stored` for a window of `size` moved as little as needed to put it
    // whole, frame and all, on the nearest of `screens`, its top left kept
    // where it is larger: for a place the user never chose.
    static QPoint whole(const QPoint &stored, const QSize &size, Corner corner,
                        const QList<QRect> &screens);
    static QPoint whole(const QPoint &stored, const QSize &size, Corner corner);
};

#endif // CWINDOWPLACEMENT_H
