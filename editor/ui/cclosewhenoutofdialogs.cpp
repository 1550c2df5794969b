#include "ui/cclosewhenoutofdialogs.h"

#include <QThread>
#include <QTimer>
#include <QWidget>

void CCloseWhenOutOfDialogs::close(QWidget *window, int level)
{
    if (QThread::currentThread()->loopLevel() <= level) {
        window->close();
        return;
    }
    // No signal tells when a nested loop has returned; a look now and then
    // is cheap. The timer goes with the window if something else closes it.
    QTimer::singleShot(50, window, [window, level] { close(window, level); });
}
