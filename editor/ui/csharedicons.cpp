#include "ui/csharedicons.h"

#include <QHash>

QIcon CSharedIcons::icon(const QString &path)
{
    // Only the GUI thread makes widgets, so only it asks.
    static QHash<QString, QIcon> icons;
    auto found = icons.constFind(path);
    if (found == icons.constEnd())
        found = icons.insert(path, QIcon(path));
    return *found;
}
