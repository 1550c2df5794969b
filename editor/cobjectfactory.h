#ifndef COBJECTFACTORY_H
#define COBJECTFACTORY_H

#include "drawtools.h"

#include <QList>
#include <QPointF>

class CVectorObject;
class CVectorText;
class CVectorWatermark;
class QFont;
class QSettings;
class QString;

// Makes the drawing objects of the canvas: the one a tool starts where the
// mouse is pressed, with the pen and font the settings hold at that moment,
// and the watermark the settings ask for.
class CObjectFactory
{
public:
    explicit CObjectFactory(const QSettings *settings);

    // The object a press with `tool` starts at `point`, to be drawn by the
    // drag that follows; nullptr for a tool that starts none there (text is
    // made once its dialog is accepted). A numbered arrow follows the
    // largest number among `existing`.
    CVectorObject *create(DrawTools tool, QPointF point,
                          const QList<CVectorObject *> &existing) const;
    CVectorText *createText(const QFont &font, QPointF point, const QString &text) const;
    // Null when no watermark is asked for.
    CVectorWatermark *createWatermark() const;
    QFont defaultFont() const;
    // The badge an arrow tool gives its arrow.
    static int badge(DrawTools tool);

private:
    const QSettings *settings;
};

#endif // COBJECTFACTORY_H
