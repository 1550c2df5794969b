#ifndef CDESKTOPGRABBER_H
#define CDESKTOPGRABBER_H

#include <QPixmap>

#include <functional>

class QScreen;

// Takes the picture of a screen as QScreen::grabWindow(0) does, pixel for
// pixel and in the same format, but on a plain X11 desktop reads the root
// window straight into one buffer, which the X server writes itself where it
// can share memory with this process: the toolkit's way copies the screen
// into a server pixmap first, sends it through the socket and then holds the
// pixels in three buffers of its own, which at 4K costs more than the rest of
// a capture together.
class CDesktopGrabber
{
public:
    // How the direct read gets the pixels: shared memory where the server
    // offers it and prepare() made the memory ready, the socket otherwise;
    // or only the one or the other.
    enum class Transport
    {
        Any,
        SharedMemory,
        Socket
    };

    static QPixmap grabScreen(QScreen *screen);
    // Stands in for every grabScreen() (tests: a platform whose grabs come
    // back empty); an empty function restores the real grab.
    using Grab = std::function<QPixmap(QScreen *)>;
    static void setGrabOverride(Grab grab);
    // Makes the memory for the next picture of the screen ready ahead of
    // time (a capture timer leaves time for it); the next grab uses it.
    static void prepare(QScreen *screen);
    // The direct X11 read alone; a null picture where it does not apply
    // (another platform, several screens or X screens, a scaled screen, a
    // pixel layout other than 32-bit true colour, or the one transport asked
    // for unavailable).
    static QPixmap grabX11Root(QScreen *screen, Transport transport = Transport::Any);
    // The whole virtual desktop, each screen's grabScreen() at its place in
    // it and black where no screen lies; null when no screen gave a picture.
    static QPixmap grabDesktop();
};

#endif // CDESKTOPGRABBER_H
