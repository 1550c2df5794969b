#include "cvectorpen.h"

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

QTEST_MAIN(tst_CVectorPen)
#include "tst_cvectorpen.moc"
