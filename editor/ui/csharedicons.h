#ifndef CSHAREDICONS_H
#define CSHAREDICONS_H

#include <QIcon>
#include <QString>

// One QIcon per picture for the life of the process. Qt caches the pixmaps an
// icon draws under that icon's own key and keeps them after the icon is gone,
// so icons made afresh for every editor would fill the pixmap cache with
// copies nobody asks for again: a resident program grew with every capture.
class CSharedIcons
{
public:
    static QIcon icon(const QString &path);
};

#endif // CSHAREDICONS_H
