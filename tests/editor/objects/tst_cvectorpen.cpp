#include "objects/cvectorpen.h"

#include <cmath>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using Stroke = QList<QPointF>;

namespace {

void send(CVectorPen &pen, QEvent::Type type, QPointF pos)
{
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, pos, button, held, Qt::NoModifier);
    if (type == QEvent::MouseMove)
        pen.MouseMove(&event);
    else if (type == QEvent::MouseButtonPress)
        pen.MousePress(&event);
    else
        pen.MouseRelease(&event);
}

// The hit path as a fresh build from the points gives it.
QPainterPath referencePath(const QPolygonF &points)
{
    QPainterPath path;
    path.moveTo(points.at(0));
    for (int i = 1; i < points.size() - 1; ++i)
        path.lineTo(points.at(i));
    return path;
}

// Element for element, with no tolerance: the grown path must be the very
// path a rebuild gives, not one close to it.
bool sameElements(const QPainterPath &a, const QPainterPath &b)
{
    if (a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element &x = a.elementAt(i), &y = b.elementAt(i);
        if (x.x != y.x || x.y != y.y || x.type != y.type)
            return false;
    }
    return true;
}

// Draws a stroke the way the canvas does: created on a press that it does not
// see, one point per move, finished by the release.
void draw(CVectorPen &pen, const Stroke &stroke)
{
    for (const QPointF &p : stroke)
        send(pen, QEvent::MouseMove, p);
    send(pen, QEvent::MouseButtonRelease, stroke.isEmpty() ? QPointF() : stroke.last());
}

const Stroke square = {{10, 10}, {110, 10}, {110, 110}, {10, 110}, {10, 10}, {40, 10}};
// Open at the top; the chord from its second-to-last point back to the first
// closes it. Had the last point been kept, (60, 50) would fall outside.
const Stroke cup = {{10, 10}, {10, 110}, {110, 110}, {110, 10}, {60, 300}};
// The square traced twice: its inside is enclosed an even number of times.
const Stroke twice = {{10, 10},  {110, 10},  {110, 110}, {10, 110}, {10, 10},
                      {110, 10}, {110, 110}, {10, 110},  {10, 10},  {40, 10}};
const Stroke line = {{10, 10}, {60, 60}, {110, 110}, {160, 160}};

} // namespace

class tst_CVectorPen : public QObject
{
    Q_OBJECT
private slots:
    void strokeBuildsPath_data();
    void strokeBuildsPath();
    void hitPathFollowsEveryChange();
    void press_data();
    void press();
    void dragMovesStroke();
    void moveBy();
    void selectionMarks();
    void longStrokeKeepsTheRebuiltPath();
    void growthAreaHoldsEveryChangedPixel_data();
    void growthAreaHoldsEveryChangedPixel();
    void clippedDrawPaintsTheWholeStroke_data();
    void clippedDrawPaintsTheWholeStroke();
};

void tst_CVectorPen::strokeBuildsPath_data()
{
    QTest::addColumn<Stroke>("stroke");

    QTest::newRow("no move") << Stroke();
    QTest::newRow("one point") << Stroke{{5, 5}};
    QTest::newRow("two points") << Stroke{{5, 5}, {20, 8}};
    QTest::newRow("three points") << Stroke{{5, 5}, {20, 8}, {30, 40}};
    QTest::newRow("repeated positions")
        << Stroke{{5, 5}, {5, 5}, {20, 8}, {20, 8}, {20, 8}, {3, 1}};
    QTest::newRow("fractional") << Stroke{{0.5, 1.25}, {7.75, 3.5}, {9.125, 11}, {2, 2}};
    QTest::newRow("square") << square;
}

void tst_CVectorPen::strokeBuildsPath()
{
    QFETCH(Stroke, stroke);
    CVectorPen pen(4, Qt::blue);
    QCOMPARE(pen.type, int(dtPen));
    QCOMPARE(pen.state, int(osDrawing));
    QSignalSpy selected(&pen, &CVectorObject::Selected);

    draw(pen, stroke);

    QCOMPARE(pen.points, QPolygonF(stroke));
    if (stroke.size() > 2)
        QCOMPARE(pen.hitPath, referencePath(pen.points));
    else
        QVERIFY(pen.hitPath.isEmpty());
    QCOMPARE(pen.state, int(osIdle));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toBool(), false);
}

// The path is kept up to date piecemeal; after every event it must be what a
// full build from the current points gives.
void tst_CVectorPen::hitPathFollowsEveryChange()
{
    CVectorPen pen(6, Qt::red);
    const Stroke stroke = {{10, 10}, {50, 10}, {50, 10}, {90, 50}, {50, 90}, {10, 50}, {12, 12}};
    for (const QPointF &p : stroke) {
        send(pen, QEvent::MouseMove, p);
        if (pen.points.size() > 2)
            QCOMPARE(pen.hitPath, referencePath(pen.points));
    }
    send(pen, QEvent::MouseButtonRelease, stroke.last());

    send(pen, QEvent::MouseButtonPress, QPointF(40, 40));
    QCOMPARE(pen.state, int(osMoving));
    for (const QPointF &p : Stroke{{45, 41}, {45, 41}, {30, 70}}) {
        send(pen, QEvent::MouseMove, p);
        QCOMPARE(pen.hitPath, referencePath(pen.points));
    }
    send(pen, QEvent::MouseButtonRelease, QPointF(30, 70));

    pen.MoveBy(-7, 3, QRectF());
    pen.state = osIdle;
    send(pen, QEvent::MouseMove, QPointF(300, 300));
    QCOMPARE(pen.hitPath, referencePath(pen.points));

    // A move after MoveBy while still drawing must not extend the old path.
    CVectorPen drawing(6, Qt::red);
    for (const QPointF &p : Stroke{{10, 10}, {50, 10}, {50, 50}})
        send(drawing, QEvent::MouseMove, p);
    drawing.MoveBy(5, 5, QRectF());
    send(drawing, QEvent::MouseMove, QPointF(10, 50));
    QCOMPARE(drawing.hitPath, referencePath(drawing.points));
}

void tst_CVectorPen::press_data()
{
    QTest::addColumn<Stroke>("stroke");
    QTest::addColumn<int>("width");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<bool>("hit");

    // The pen width never widens the hit area: a press on the outer half of
    // a wide line misses, one just inside the loop hits.
    for (int width : {1, 6, 50}) {
        const QByteArray w = " width " + QByteArray::number(width);
        QTest::newRow("square centre" + w) << square << width << QPointF(60, 60) << true;
        QTest::newRow("square just inside" + w) << square << width << QPointF(12, 60) << true;
        QTest::newRow("square on outer edge of line" + w)
            << square << width << QPointF(8, 60) << false;
        QTest::newRow("square far away" + w) << square << width << QPointF(300, 300) << false;
    }
    QTest::newRow("cup closed by chord") << cup << 6 << QPointF(60, 50) << true;
    QTest::newRow("cup below its last point") << cup << 6 << QPointF(60, 200) << false;
    QTest::newRow("traced twice") << twice << 6 << QPointF(60, 60) << false;
    QTest::newRow("straight line on the line") << line << 6 << QPointF(60, 60) << false;
    QTest::newRow("straight line beside it") << line << 6 << QPointF(62, 58) << false;
    QTest::newRow("three points") << Stroke{{10, 10}, {110, 10}, {110, 110}} << 6 << QPointF(60, 10)
                                  << false;
    QTest::newRow("two points") << Stroke{{10, 10}, {110, 110}} << 6 << QPointF(60, 60) << false;
    QTest::newRow("no points") << Stroke() << 6 << QPointF(0, 0) << false;
}

void tst_CVectorPen::press()
{
    QFETCH(Stroke, stroke);
    QFETCH(int, width);
    QFETCH(QPointF, pos);
    QFETCH(bool, hit);

    CVectorPen pen(width, Qt::red);
    draw(pen, stroke);
    QSignalSpy selected(&pen, &CVectorObject::Selected);

    QMouseEvent event(QEvent::MouseButtonPress, pos, pos, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCOMPARE(pen.MousePress(&event), hit);
    QCOMPARE(pen.state, int(hit ? osMoving : osIdle));
    QCOMPARE(pen.lastPos, pos);
    QCOMPARE(selected.count(), hit ? 1 : 0);
    if (hit)
        QCOMPARE(selected.at(0).at(0).toBool(), true);
    QCOMPARE(pen.points, QPolygonF(stroke));
}

void tst_CVectorPen::dragMovesStroke()
{
    CVectorPen pen(6, Qt::red);
    draw(pen, square);
    QSignalSpy selected(&pen, &CVectorObject::Selected);

    send(pen, QEvent::MouseButtonPress, QPointF(60, 60));
    send(pen, QEvent::MouseMove, QPointF(70, 65));
    send(pen, QEvent::MouseMove, QPointF(75, 75));
    send(pen, QEvent::MouseButtonRelease, QPointF(75, 75));

    QCOMPARE(pen.points, QPolygonF(square).translated(15, 15));
    QCOMPARE(pen.state, int(osMoving));
    QCOMPARE(selected.count(), 1); // the press only; the release keeps it selected
    QVERIFY(pen.hitPath.contains(QPointF(120, 120)));
    QVERIFY(!pen.hitPath.contains(QPointF(20, 20)));
}

void tst_CVectorPen::moveBy()
{
    CVectorPen pen(6, Qt::red);
    draw(pen, square);
    const QPainterPath before = pen.hitPath;

    pen.MoveBy(-50, -30, QRectF(50, 30, 10, 10));

    QCOMPARE(pen.points, QPolygonF(square).translated(-50, -30));
    QCOMPARE(pen.hitPath, before); // rebuilt by the next press
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 25), QPointF(5, 25), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QVERIFY(pen.MousePress(&event));
    QCOMPARE(pen.hitPath, referencePath(pen.points));
}

void tst_CVectorPen::selectionMarks()
{
    // A diamond whose control-point rectangle (10, 10, 80, 80) has no stroke
    // near its corners; the last point lies outside that rectangle.
    const Stroke diamond = {{50, 10}, {90, 50}, {50, 90}, {10, 50}, {50, 10}, {130, 50}};
    CVectorPen pen(1, Qt::red);
    QVERIFY(!pen.handlePixmap.isNull());
    for (const QPointF &p : diamond)
        send(pen, QEvent::MouseMove, p);
    QCOMPARE(pen.state, int(osDrawing));

    bool antialiasingLeftOn = false;
    const auto render = [&pen, &antialiasingLeftOn] {
        QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        pen.Draw(&painter);
        antialiasingLeftOn |= painter.testRenderHint(QPainter::Antialiasing);
        painter.end();
        return image.convertToFormat(QImage::Format_ARGB32);
    };

    QImage blank(9, 9, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    QImage mark(9, 9, QImage::Format_ARGB32_Premultiplied);
    mark.fill(Qt::transparent);
    {
        QPainter painter(&mark);
        painter.drawPixmap(2, 2, pen.handlePixmap.scaledToWidth(5, Qt::FastTransformation));
    }
    mark = mark.convertToFormat(QImage::Format_ARGB32);

    // Each mark with a two-pixel ring around it, which must stay clear.
    const QList<QPoint> corners = {{3, 3}, {3, 89}, {89, 3}, {89, 89}};
    const QImage drawn = render();
    for (const QPoint &corner : corners)
        QCOMPARE(drawn.copy(QRect(corner, QSize(9, 9))), mark);
    // The stroke itself runs to the last point in the pen colour.
    QCOMPARE(drawn.pixelColor(110, 30).alpha(), 0);
    QVERIFY(drawn.pixelColor(130, 50).red() > 0);

    send(pen, QEvent::MouseButtonRelease, diamond.last());
    const QImage idle = render();
    for (const QPoint &corner : corners)
        QCOMPARE(idle.copy(QRect(corner, QSize(9, 9))), blank);
    QVERIFY(!antialiasingLeftOn);
}

// A stroke of 20,000 points grows its path one segment per move; at every
// stage, and after a drag and a shift, it is the path built from the points.
void tst_CVectorPen::longStrokeKeepsTheRebuiltPath()
{
    CVectorPen pen(6, Qt::red);
    for (int i = 0; i < 20000; ++i) {
        // One wavy turn around (500, 500), at fractional positions.
        const qreal a = i * 2 * M_PI / 20000, r = 300 + 20 * std::sin(i * 0.05);
        send(pen, QEvent::MouseMove, QPointF(500 + r * std::cos(a), 500 + r * std::sin(a)));
        if (i == 2 || i == 999 || i == 12345)
            QVERIFY(sameElements(pen.hitPath, referencePath(pen.points)));
    }
    QVERIFY(sameElements(pen.hitPath, referencePath(pen.points)));
    send(pen, QEvent::MouseButtonRelease, pen.points.last());

    send(pen, QEvent::MouseButtonPress, QPointF(500, 500));
    QCOMPARE(pen.state, int(osMoving));
    for (const QPointF &p : Stroke{{503.25, 498.5}, {503.25, 498.5}, {480, 530}}) {
        send(pen, QEvent::MouseMove, p);
        QVERIFY(sameElements(pen.hitPath, referencePath(pen.points)));
    }
    send(pen, QEvent::MouseButtonRelease, QPointF(480, 530));

    pen.MoveBy(-40, 25, QRectF());
    send(pen, QEvent::MouseMove, QPointF(0, 0));
    QVERIFY(sameElements(pen.hitPath, referencePath(pen.points)));
}

void tst_CVectorPen::growthAreaHoldsEveryChangedPixel_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<Stroke>("stroke");
    // Whole-pixel steps of a mouse, short and long, with repeats.
    Stroke mouse;
    for (int i = 0; i < 200; ++i)
        mouse << QPointF(qRound(40 + i * 0.8), qRound(60 + 50 * std::sin(i * 0.06)));
    for (int i = 0; i < 60; ++i)
        mouse << QPointF(qRound(200 - i * 3.1), qRound(110 + i * 2.2));
    // Fine, steep steps, as a tablet gives them; the width-1 stroker then
    // also redraws the segment before the new one.
    Stroke steep;
    for (int i = 0; i < 300; ++i)
        steep << QPointF(20 + i * 0.55, 150 + 100 * std::sin(i * 0.03) + 30 * std::sin(i * 0.21));
    for (int width : {1, 6, 30}) {
        QTest::newRow(qPrintable(QStringLiteral("mouse, width %1").arg(width))) << width << mouse;
        QTest::newRow(qPrintable(QStringLiteral("tablet, width %1").arg(width))) << width << steep;
    }
}

// What the canvas repaints after a move of a stroke being drawn: every pixel
// that the move changes, the stroke's end and the marks, must lie in it.
void tst_CVectorPen::growthAreaHoldsEveryChangedPixel()
{
    QFETCH(int, width);
    QFETCH(Stroke, stroke);
    CVectorPen pen(width, Qt::darkGreen);
    const auto render = [&pen] {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(QColor(200, 210, 220));
        QPainter painter(&image);
        pen.Draw(&painter);
        return image;
    };
    QImage before = render();
    for (const QPointF &p : stroke) {
        send(pen, QEvent::MouseMove, p);
        QRegion area;
        for (const QRectF &r : pen.GrowthArea())
            area += r.toAlignedRect();
        const QImage after = render();
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y) && !area.contains(QPoint(x, y)))
                    QFAIL(qPrintable(QStringLiteral("(%1, %2) changed outside at point %3")
                                         .arg(x)
                                         .arg(y)
                                         .arg(pen.points.size())));
        before = after;
    }
}

void tst_CVectorPen::clippedDrawPaintsTheWholeStroke_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<Stroke>("stroke");
    QTest::addColumn<QPointF>("shift");
    // A wave across the picture at whole pixels, with repeated points.
    Stroke wave;
    for (int i = 0; i < 400; ++i)
        wave << QPointF(qRound(10 + i * 0.95), qRound(150 + 110 * std::sin(i * 0.04)));
    // Loops over each other at fine positions: clips catch several runs.
    Stroke loops;
    for (int i = 0; i < 600; ++i) {
        const qreal a = i * 0.05;
        loops << QPointF(200 + 150 * std::sin(a * 0.5), 150 + 100 * std::sin(a));
    }
    // Back over its own track, step for step.
    Stroke retrace;
    for (int i = 0; i < 150; ++i)
        retrace << QPointF(30 + i * 2, 60 + (i % 7));
    for (int i = 149; i >= 0; --i)
        retrace << QPointF(30 + i * 2, 60 + (i % 7));
    // Ending where it began, which the stroker joins; and a stroke that
    // passes its start again, so that a run of it starts and ends at one point.
    Stroke closed = loops.mid(0, 252);
    closed << closed.first();
    Stroke passing;
    for (int i = 0; i <= 200; ++i)
        passing << QPointF(qRound(200 + 120 * std::cos(i * M_PI / 50)),
                           qRound(150 + 120 * std::sin(i * M_PI / 50)));
    const struct
    {
        const char *name;
        Stroke stroke;
    } strokes[] = {{"wave", wave},
                   {"loops", loops},
                   {"retrace", retrace},
                   {"closed", closed},
                   {"passing its start", passing}};
    for (const auto &s : strokes)
        for (int width : {1, 2, 6, 13, 30})
            for (QPointF shift : {QPointF(0, 0), QPointF(7, -3), QPointF(0.5, 0.25)})
                QTest::newRow(qPrintable(QStringLiteral("%1, width %2, shift %3 %4")
                                             .arg(QLatin1String(s.name))
                                             .arg(width)
                                             .arg(shift.x())
                                             .arg(shift.y())))
                    << width << s.stroke << shift;
}

// A stroke drawn under a clip paints there what the whole polyline paints
// under that clip, however few of its segments reach the clip.
void tst_CVectorPen::clippedDrawPaintsTheWholeStroke()
{
    QFETCH(int, width);
    QFETCH(Stroke, stroke);
    QFETCH(QPointF, shift);
    CVectorPen pen(width, QColor(20, 120, 40, 200));
    pen.points = QPolygonF(stroke);
    // No marks: only the stroke is compared.
    pen.state = osIdle;

    QImage background(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x)
            background.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 200));
    const QList<QRegion> clips = {
        QRegion(),
        QRegion(0, 0, 400, 300),
        QRegion(150, 100, 60, 40),
        QRegion(380, 130, 20, 60),
        QRegion(10, 10, 30, 30) + QRegion(300, 200, 25, 25) + QRegion(190, 140, 12, 12),
        QRegion(0, 145, 400, 10),
        QRegion(200, 0, 3, 300),
    };
    for (const QRegion &clip : clips) {
        const auto paint = [&](bool whole) {
            QImage image = background;
            QPainter painter(&image);
            painter.translate(shift);
            if (!clip.isEmpty())
                painter.setClipRegion(clip);
            // A brush left on the painter must not fill the stroke.
            painter.setBrush(Qt::yellow);
            if (whole) {
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.setPen(CVectorObject::objectPen(pen.penColor, pen.penWidth));
                painter.drawPolyline(pen.points);
            } else {
                pen.Draw(&painter);
            }
            return image;
        };
        const QImage drawn = paint(false), expected = paint(true);
        if (drawn != expected) {
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    if (drawn.pixel(x, y) != expected.pixel(x, y))
                        QFAIL(qPrintable(QStringLiteral("(%1, %2) differs under clip %3")
                                             .arg(x)
                                             .arg(y)
                                             .arg(clips.indexOf(clip))));
        }
    }
}

QTEST_MAIN(tst_CVectorPen)
#include "tst_cvectorpen.moc"
