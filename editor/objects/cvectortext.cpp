#include "objects/cvectortext.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStringList>

namespace {
// Fixed whatever the font size, so large fonts overlap and small ones stand apart.
constexpr qreal LineStep = 30.0;
constexpr qreal FrameMargin = 5.0;
} // namespace

CVectorText::CVectorText(const QFont &font, QPointF baseline, const QString &text, int penWidth,
                         const QColor &color)
    : CVectorObject(penWidth, color, daNone), font(font), baseline(baseline)
{
    SetText(text);
    type = dtText;
    // The canvas sets the new text idle right away.
    state = osResizing;
}

QString CVectorText::GetText() const
{
    return text;
}

QFont CVectorText::GetFont() const
{
    return font;
}

void CVectorText::SetText(const QString &newText)
{
    text = newText;
    QPainterPath path;
    QPointF p = baseline;
    // Empty lines add no outlines but still take their step.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        path.addText(p, font, line);
        p.ry() += LineStep;
    }
    glyphPath = path;
    const QRectF r = glyphPath.controlPointRect();
    framePath = QPainterPath();
    framePath.addRect(r.adjusted(-FrameMargin, -FrameMargin, FrameMargin, FrameMargin));
}

void CVectorText::SetFont(const QFont &newFont)
{
    font = newFont;
    SetText(text);
}

void CVectorText::Draw(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Every stroke of a text is 1 wide, whatever pen width it was made with.
    strokeWithShadow(painter, glyphPath, objectPen(penColor, 1.0));
    glyphPath.setFillRule(Qt::OddEvenFill);
    painter->fillPath(glyphPath, QBrush(penColor, Qt::SolidPattern));
    painter->setRenderHint(QPainter::Antialiasing, false);

    if (state != osIdle)
        drawSelectionMarks(painter, glyphPath.controlPointRect());
}

bool CVectorText::MousePress(QMouseEvent *event)
{
    if (!framePath.contains(event->position())) {
        CVectorObject::MousePress(event);
        return false;
    }
    state = osMoving;
    CVectorObject::MousePress(event);
    emit Selected(true);
    return true;
}

void CVectorText::MouseMove(QMouseEvent *event)
{
    if (state == osMoving) {
        const QPointF d = event->position() - lastPos;
        baseline += d;
        glyphPath.translate(d);
        framePath.translate(d);
    }
    CVectorObject::MouseMove(event);
}

void CVectorText::MouseDoubleClick(QMouseEvent *)
{
    if (state == osMoving)
        emit DoubleClick(this);
}

void CVectorText::MoveBy(int dx, int dy, QRectF)
{
    baseline += QPointF(dx, dy);
    SetText(text);
}

bool CVectorText::DescribeDrawing(QList<DrawnPart> *parts) const
{
    const QRectF r = glyphPath.controlPointRect();
    describeSelectionMarks(parts, r);
    DrawnPart glyphs;
    // The 1-pixel outline and its shadow a pixel off; the fill rule does not
    // count, Draw sets its own.
    if (!glyphPath.isEmpty())
        glyphs.bounds = r.adjusted(-3, -3, 3, 3);
    addPath(&glyphs.state, glyphPath);
    addColor(&glyphs.state, penColor);
    parts->append(glyphs);
    return true;
}
