#ifndef CTOOLACTION_H
#define CTOOLACTION_H

#include "drawtools.h"

#include <QAction>
#include <QString>

// The button of one tool or command: a checkable action that carries its
// DrawTools value and shows that value's icon, texts and shortcut.
class CToolAction : public QAction
{
    Q_OBJECT
public:
    CToolAction(QObject *parent, DrawTools type);
    ~CToolAction() override;

    const DrawTools type;
    // Resource path of the icon; empty for a value that is not a tool.
    QString iconPath;
};

#endif // CTOOLACTION_H
