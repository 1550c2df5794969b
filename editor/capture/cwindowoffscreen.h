#ifndef CWINDOWOFFSCREEN_H
#define CWINDOWOFFSCREEN_H

class QWidget;

// Whether a top-level window has really left the display: hidden by the
// program, its pixels stay until the window manager has taken its frame
// away too, and a grab made before that shows the window.
class CWindowOffScreen
{
public:
    // On X11 asked of the server: the window's outermost ancestor below the
    // root (the window manager's frame, or the window itself) is not viewed.
    // Elsewhere: the window is hidden.
    static bool isOffScreen(const QWidget *window);
    // Polls isOffScreen() for at most timeoutMs; whether it came true.
    static bool waitUntilOffScreen(const QWidget *window, int timeoutMs);
};

#endif // CWINDOWOFFSCREEN_H
