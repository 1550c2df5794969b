#include "ui/csharediconstyle.h"

CSharedIconStyle::CSharedIconStyle(QStyle *style) : QProxyStyle(style) {}

QIcon CSharedIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                     const QWidget *widget) const
{
    // Only the title-bar buttons: they look the same for every widget and
    // direction, so one icon serves them all.
    const bool titleBarButton =
        (standardIcon >= SP_TitleBarMenuButton && standardIcon <= SP_TitleBarContextHelpButton) ||
        standardIcon == SP_DockWidgetCloseButton;
    if (!titleBarButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    auto found = titleBarIcons.constFind(standardIcon);
    if (found == titleBarIcons.constEnd())
        found = titleBarIcons.insert(standardIcon,
                                     QProxyStyle::standardIcon(standardIcon, option, widget));
    return *found;
}
