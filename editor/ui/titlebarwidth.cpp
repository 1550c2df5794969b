#include "ui/titlebarwidth.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

int titleBarWidth(const QWidget *window)
{
    QFont title = window->font();
    title.setBold(true);
    if (title.pointSizeF() > 0)
        title.setPointSizeF(std::max(title.pointSizeF(), 11.0));
    const QFontMetrics metrics(title);
    // Icon, buttons and padding: each button about a line and a half wide.
    return metrics.horizontalAdvance(window->windowTitle()) + 7 * metrics.height();
}
