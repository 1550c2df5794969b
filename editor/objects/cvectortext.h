#ifndef CVECTORTEXT_H
#define CVECTORTEXT_H

#include "objects/cvectorobject.h"

#include <QFont>
#include <QPainterPath>
#include <QString>

// A text annotation: one or more lines drawn as filled glyph outlines. The
// outlines are laid out once per text, font or crop change; a drag only
// translates the stored paths.
class CVectorText : public CVectorObject
{
public:
    CVectorText(const QFont &font, QPointF baseline, const QString &text, int penWidth,
                const QColor &color);

    QString GetText() const;
    QFont GetFont() const;
    void SetText(const QString &text);
    void SetFont(const QFont &font);

    void Draw(QPainter *painter) override;
    bool MousePress(QMouseEvent *event) override;
    void MouseMove(QMouseEvent *event) override;
    void MouseDoubleClick(QMouseEvent *event) override;
    void MoveBy(int dx, int dy, QRectF area) override;
    bool DescribeDrawing(QList<DrawnPart> *parts) const override;

    QFont font;
    // Left end of the first line's baseline.
    QPointF baseline;
    QPainterPath glyphPath;
    // Hit area: the glyphs' control-point rectangle grown by 5 on each side.
    QPainterPath framePath;
    QString text;
};

#endif // CVECTORTEXT_H
