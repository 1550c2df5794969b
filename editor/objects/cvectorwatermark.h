#ifndef CVECTORWATERMARK_H
#define CVECTORWATERMARK_H

#include "objects/cvectorobject.h"

#include <QPainterPath>
#include <QPixmap>
#include <QString>

// Marks the image in one corner with a text, a picture or the moment the
// canvas was built. It takes no mouse work: the canvas re-anchors it to the
// picture with MoveBy before drawing it.
class CVectorWatermark : public CVectorObject
{
public:
    CVectorWatermark(int position, int x, int y, const QString &text, const QString &fileName,
                     int kind);

    void Draw(QPainter *painter) override;
    void MoveBy(int dx, int dy, QRectF area) override;
    bool DescribeDrawing(QList<DrawnPart> *parts) const override;

    int x;
    int y;
    QString text;
    QString fileName;
    int kind;
    bool pictureLoaded;
    QPixmap picture;
    // 0 left top, 1 left bottom, 2 right top, 3 right bottom.
    int position;

private:
    // The outlines of the text where Draw fills them, and the top left of the
    // picture.
    QPainterPath textPath() const;
    QPointF picturePosition() const;
    bool outlineCurrent() const;

    // The text as the last Draw laid it out, kept while text and anchor stay:
    // the outlines that the shared font engines give for the same text vary
    // with the sizes the process drew text in before, so laying it out anew
    // at every paint would not always paint the same pixels.
    QPainterPath outline;
    QString outlineText;
    QPoint outlineAnchor;
    int outlinePosition = -1;
};

#endif // CVECTORWATERMARK_H
