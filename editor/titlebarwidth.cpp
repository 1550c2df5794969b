#include "titlebarwidth.h"

#include <QFontMetrics>
#include <QWidget>

int titleBarWidth(const QWidget *window)
{
    QFont bold = window->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Icon and buttons are each about a line and a half wide.
    return metrics.horizontalAdvance(window->windowTitle()) + 6 * metrics.height();
}
