#ifndef CCLOSEWHENOUTOFDIALOGS_H
#define CCLOSEWHENOUTOFDIALOGS_H

class QWidget;

// Closes a window once the event loop runs at its own level again. A window
// deleted on close goes with the next turn of the loop it was closed in: closed
// from inside a dialog's exec() (a report arriving while the user picks a file
// or a colour), it would be deleted with that dialog, a child of it, still
// running on the stack.
class CCloseWhenOutOfDialogs
{
public:
    // `level` is the loop level the window is used at (QThread::loopLevel()
    // when the work that ends in the close began). Closes now when no nested
    // loop runs above it; otherwise looks again a moment later, for as long
    // as the window lives.
    static void close(QWidget *window, int level);
};

#endif // CCLOSEWHENOUTOFDIALOGS_H
