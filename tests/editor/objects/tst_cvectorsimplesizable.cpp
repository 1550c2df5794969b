#include "objects/cvectorsimplesizable.h"
#include "objects/cvectorsimplesizablearrow.h"
#include "objects/cvectorsimplesizableline.h"
#include "objecttesthelpers.h"

#include <QSignalSpy>
#include <QtMath>
#include <QtTest>

using namespace ObjectTest;

namespace {

// The point at distance length from centre in direction degrees,
// counter-clockwise on the screen.
QPointF polar(QPointF centre, qreal degrees, qreal length)
{
    const qreal r = qDegreesToRadians(degrees);
    return centre + QPointF(length * qCos(r), -length * qSin(r));
}

} // namespace

class tst_CVectorSimpleSizable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void constructors();
    void snappedAngle_data();
    void snappedAngle();
    void shiftSnap_data();
    void shiftSnap();
    void movesByState_data();
    void movesByState();
    void endGrab_data();
    void endGrab();
    void badgeDrawing_data();
    void badgeDrawing();
    void counterText_data();
    void counterText();
    void badgePicturePixels_data();
    void badgePicturePixels();
    void handlePixels_data();
    void handlePixels();
};

void tst_CVectorSimpleSizable::initTestCase()
{
    qRegisterMetaType<DrawTools>();
}

void tst_CVectorSimpleSizable::constructors()
{
    const QColor blue(0, 0, 255);
    CVectorSimpleSizableLine line(QPointF(3.5, 4.25), 7, blue);
    QCOMPARE(line.type, int(dtLine));
    QCOMPARE(line.addon, int(daNone));
    QCOMPARE(line.number, 1);
    QCOMPARE(line.startPoint, QPointF(3.5, 4.25));
    QCOMPARE(line.endPoint, QPointF(3.5, 4.25));
    QCOMPARE(line.grabbedEnd, 0);
    QCOMPARE(line.state, int(osDrawing));
    QCOMPARE(line.penWidth, 7);
    QCOMPARE(line.penColor, blue);

    CVectorSimpleSizableArrow arrow(QPointF(10, 20), 3, blue, daCounter, 42);
    QCOMPARE(arrow.type, int(dtArrow));
    QCOMPARE(arrow.addon, int(daCounter));
    QCOMPARE(arrow.number, 42);
    QCOMPARE(arrow.startPoint, QPointF(10, 20));
    QCOMPARE(arrow.endPoint, QPointF(10, 20));
    QCOMPARE(arrow.state, int(osDrawing));
}

void tst_CVectorSimpleSizable::snappedAngle_data()
{
    QTest::addColumn<qreal>("degrees");
    QTest::addColumn<qreal>("expected");

    QTest::newRow("0") << 0.0 << 0.0;
    QTest::newRow("just under a half") << 7.4999 << 0.0;
    QTest::newRow("7.5 up") << 7.5 << 15.0;
    QTest::newRow("22.5 up") << 22.5 << 30.0;
    QTest::newRow("37.5 up, not to even") << 37.5 << 45.0;
    QTest::newRow("52.4 down") << 52.4 << 45.0;
    QTest::newRow("187.5 up") << 187.5 << 195.0;
    QTest::newRow("352.5 to 360") << 352.5 << 360.0;
    QTest::newRow("359.9 to 360") << 359.9 << 360.0;
    QTest::newRow("on a step") << 345.0 << 345.0;
}

void tst_CVectorSimpleSizable::snappedAngle()
{
    QFETCH(qreal, degrees);
    QTEST(CVectorSimpleSizable::snappedAngle(degrees), "expected");
}

void tst_CVectorSimpleSizable::shiftSnap_data()
{
    QTest::addColumn<int>("grabbedEnd"); // 0: dragging out a new object
    QTest::addColumn<qreal>("mouseAngle");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<qreal>("expectedAngle");

    const int shift = Qt::ShiftModifier;
    QTest::newRow("drawing, first quadrant") << 0 << 50.0 << shift << 45.0;
    QTest::newRow("drawing, second quadrant") << 0 << 100.0 << shift << 105.0;
    QTest::newRow("drawing, third quadrant") << 0 << 200.0 << shift << 195.0;
    QTest::newRow("drawing, fourth quadrant") << 0 << 290.0 << shift << 285.0;
    QTest::newRow("drawing, just below 360") << 0 << 356.0 << shift << 0.0;
    QTest::newRow("drawing, just above 0") << 0 << 4.0 << shift << 0.0;
    QTest::newRow("drawing, no shift") << 0 << 50.0 << int(Qt::NoModifier) << 50.0;
    QTest::newRow("drawing, shift with ctrl")
        << 0 << 50.0 << int(shift | Qt::ControlModifier) << 45.0;
    QTest::newRow("start end, second quadrant") << 1 << 130.0 << shift << 135.0;
    QTest::newRow("start end, third quadrant") << 1 << 250.0 << shift << 255.0;
    QTest::newRow("start end, no shift") << 1 << 250.0 << int(Qt::NoModifier) << 250.0;
    QTest::newRow("tip end, first quadrant") << 2 << 20.0 << shift << 15.0;
    QTest::newRow("tip end, fourth quadrant") << 2 << 311.0 << shift << 315.0;
}

// The moving end lands at the snapped direction from the fixed end, at the
// mouse's distance; the fixed end never moves.
void tst_CVectorSimpleSizable::shiftSnap()
{
    QFETCH(int, grabbedEnd);
    QFETCH(qreal, mouseAngle);
    QFETCH(int, modifiers);
    QFETCH(qreal, expectedAngle);

    const QPointF fixed(200, 200);
    const qreal distance = 80;
    CVectorSimpleSizable object(3, Qt::red, fixed, daNone, 1);
    if (grabbedEnd != 0) {
        // A selected object from (200, 200) to (300, 200) or the reverse,
        // grabbed by a real press on the moving end.
        object.state = osMoving;
        const QPointF other(300, 200);
        (grabbedEnd == 1 ? object.startPoint : object.endPoint) = other;
        QVERIFY(pressAt(object, other));
        QCOMPARE(object.grabbedEnd, grabbedEnd);
    }
    QSignalSpy info(&object, &CVectorObject::signal_ObjectInfo);

    moveTo(object, polar(fixed, mouseAngle, distance), Qt::KeyboardModifiers(modifiers));

    const QPointF moving = polar(fixed, expectedAngle, distance);
    const QPointF expectedStart = grabbedEnd == 1 ? moving : fixed;
    const QPointF expectedEnd = grabbedEnd == 1 ? fixed : moving;
    QVERIFY2(fuzzyEqual(object.startPoint, expectedStart, 1e-9),
             qPrintable(QStringLiteral("start (%1, %2)")
                            .arg(object.startPoint.x())
                            .arg(object.startPoint.y())));
    QVERIFY2(fuzzyEqual(object.endPoint, expectedEnd, 1e-9),
             qPrintable(
                 QStringLiteral("end (%1, %2)").arg(object.endPoint.x()).arg(object.endPoint.y())));
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.at(0).at(0).toPointF(), object.startPoint);
    QCOMPARE(info.at(0).at(1).toPointF(), object.endPoint);
}

void tst_CVectorSimpleSizable::movesByState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("grabbedEnd");
    QTest::addColumn<QPointF>("expectedStart");
    QTest::addColumn<QPointF>("expectedEnd");
    QTest::addColumn<bool>("reports");

    // The object runs from (10, 10) to (50, 10); the last position seen is
    // (30, 10) and the mouse moves to (35, 22).
    QTest::newRow("drawing drags the end")
        << int(osDrawing) << 0 << QPointF(10, 10) << QPointF(35, 22) << true;
    QTest::newRow("moving shifts both by the delta")
        << int(osMoving) << 0 << QPointF(15, 22) << QPointF(55, 22) << true;
    QTest::newRow("resizing the start")
        << int(osResizing) << 1 << QPointF(35, 22) << QPointF(50, 10) << true;
    QTest::newRow("resizing the end")
        << int(osResizing) << 2 << QPointF(10, 10) << QPointF(35, 22) << true;
    QTest::newRow("resizing with no end grabbed")
        << int(osResizing) << 0 << QPointF(10, 10) << QPointF(50, 10) << true;
    QTest::newRow("idle") << int(osIdle) << 2 << QPointF(10, 10) << QPointF(50, 10) << false;
}

void tst_CVectorSimpleSizable::movesByState()
{
    QFETCH(int, state);
    QFETCH(int, grabbedEnd);
    QFETCH(bool, reports);

    CVectorSimpleSizableLine line(QPointF(10, 10), 2, Qt::green);
    line.endPoint = QPointF(50, 10);
    line.state = state;
    line.grabbedEnd = grabbedEnd;
    line.lastPos = QPointF(30, 10);
    QSignalSpy info(&line, &CVectorObject::signal_ObjectInfo);
    QSignalSpy selected(&line, &CVectorObject::Selected);

    moveTo(line, QPointF(35, 22));

    QTEST(line.startPoint, "expectedStart");
    QTEST(line.endPoint, "expectedEnd");
    QCOMPARE(line.state, state);
    QCOMPARE(line.lastPos, QPointF(35, 22));
    QCOMPARE(selected.count(), 0);
    QCOMPARE(info.count(), reports ? 1 : 0);
    if (reports) {
        QCOMPARE(info.at(0).at(0).toPointF(), line.startPoint);
        QCOMPARE(info.at(0).at(1).toPointF(), line.endPoint);
        QCOMPARE(info.at(0).at(2).value<DrawTools>(), dtLine);
    }
}

void tst_CVectorSimpleSizable::endGrab_data()
{
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<int>("state");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("expectedEnd");
    QTest::addColumn<int>("expectedState");

    const QPointF far(200, 100);
    // The object starts at (100, 100); grabbedEnd is 2 before each press.
    QTest::newRow("start centre") << far << int(osMoving) << QPointF(100, 100) << true << 1
                                  << int(osResizing);
    QTest::newRow("start, 14.1 px diagonally")
        << far << int(osMoving) << QPointF(110, 110) << true << 1 << int(osResizing);
    QTest::newRow("start, square corner outside the circle")
        << far << int(osMoving) << QPointF(112, 112) << false << 0 << int(osMoving);
    QTest::newRow("end, 14 px along")
        << far << int(osResizing) << QPointF(186, 100) << true << 2 << int(osResizing);
    QTest::newRow("end, 16 px across")
        << far << int(osMoving) << QPointF(200, 116) << false << 0 << int(osMoving);
    QTest::newRow("both circles: short object grabs the start")
        << QPointF(110, 100) << int(osMoving) << QPointF(105, 100) << true << 1 << int(osResizing);
    QTest::newRow("ends live while drawing")
        << far << int(osDrawing) << QPointF(200, 100) << true << 2 << int(osResizing);
    QTest::newRow("unselected: ends not live")
        << far << int(osIdle) << QPointF(100, 100) << false << 2 << int(osIdle);
}

void tst_CVectorSimpleSizable::endGrab()
{
    QFETCH(QPointF, end);
    QFETCH(int, state);
    QFETCH(QPointF, press);
    QFETCH(bool, taken);

    CVectorSimpleSizable object(4, Qt::red, QPointF(100, 100), daBug, 1);
    object.endPoint = end;
    object.state = state;
    object.grabbedEnd = 2;
    QSignalSpy selected(&object, &CVectorObject::Selected);
    QSignalSpy info(&object, &CVectorObject::signal_ObjectInfo);

    QCOMPARE(pressAt(object, press), taken);
    QTEST(object.grabbedEnd, "expectedEnd");
    QTEST(object.state, "expectedState");
    QCOMPARE(object.lastPos, press);
    QCOMPARE(object.startPoint, QPointF(100, 100));
    QCOMPARE(object.endPoint, end);
    QCOMPARE(selected.count(), taken ? 1 : 0);
    if (taken)
        QCOMPARE(selected.at(0).at(0).toBool(), true);
    QCOMPARE(info.count(), 0);
}

void tst_CVectorSimpleSizable::badgeDrawing_data()
{
    QTest::addColumn<int>("addon");
    QTest::addColumn<QColor>("circleColor"); // invalid: no badge at all

    const QColor pen(10, 120, 200);
    QTest::newRow("daNone") << int(daNone) << QColor();
    QTest::newRow("daBug") << int(daBug) << pen;
    QTest::newRow("daOk") << int(daOk) << pen;
    QTest::newRow("daQuestion") << int(daQuestion) << pen;
    QTest::newRow("daWtf") << int(daWtf) << pen;
    QTest::newRow("daBlonde") << int(daBlonde) << QColor(255, 0, 255, 100);
    QTest::newRow("daCounter") << int(daCounter) << pen;
    QTest::newRow("daCancel") << int(daCancel) << pen;
    QTest::newRow("daLeftMouse") << int(daLeftMouse) << pen;
    QTest::newRow("daRightMouse") << int(daRightMouse) << pen;
    QTest::newRow("negative kind") << -1 << QColor();
    QTest::newRow("kind above 9") << 10 << QColor();
}

// What each badge kind draws, in which order and with which pen; an idle
// object draws no handles, so the badge is all there is.
void tst_CVectorSimpleSizable::badgeDrawing()
{
    QFETCH(int, addon);
    QFETCH(QColor, circleColor);

    CVectorSimpleSizable object(9, QColor(10, 120, 200), QPointF(50.5, 60.25), addon, 3);
    object.endPoint = QPointF(150, 60);
    object.state = osIdle;
    // A picture even where the kind loads none: an unknown kind must not draw it.
    object.addonPixmap = patternPixmap(48);

    bool antialiasedAfter = true;
    Qt::BrushStyle brushAfter = Qt::SolidPattern;
    const QList<PaintOp> ops = record(object, [&](QPainter &painter) {
        antialiasedAfter = painter.testRenderHint(QPainter::Antialiasing);
        brushAfter = painter.brush().style();
    });
    QVERIFY(!antialiasedAfter);
    QCOMPARE(brushAfter, Qt::NoBrush);

    if (!circleColor.isValid()) {
        QVERIFY(ops.isEmpty());
        return;
    }
    const bool counter = addon == daCounter;
    QCOMPARE(ops.size(), counter ? 4 : 3);
    const int first = counter ? 1 : 0;
    const PaintOp &picture = ops.at(counter ? 0 : 2);
    const PaintOp &shadow = ops.at(first);
    const PaintOp &circle = ops.at(first + 1);

    QCOMPARE(picture.kind, PaintOp::Pixmap);
    QCOMPARE(picture.target, QRectF(26, 36, 48, 48)); // (50.5 - 24, 60.25 - 24) truncated
    QCOMPARE(picture.pixmapKey, object.addonPixmap.cacheKey());

    const QRectF circleRect(26.5, 36.25, 48, 48);
    QCOMPARE(shadow.kind, PaintOp::Path);
    QCOMPARE(circle.kind, PaintOp::Path);
    QCOMPARE(circle.path.boundingRect(), circleRect);
    QCOMPARE(shadow.path.boundingRect(), circleRect.translated(1, 1));
    QCOMPARE(shadow.pen, CVectorObject::shadowPen());
    QCOMPARE(circle.pen, CVectorObject::objectPen(circleColor, 2.0));
    QCOMPARE(circle.pen.capStyle(), Qt::SquareCap);
    QCOMPARE(circle.pen.joinStyle(), Qt::BevelJoin);
    for (const PaintOp &op : ops) {
        QVERIFY(op.antialiased);
        QCOMPARE(op.brush.style(), Qt::NoBrush);
    }
    if (counter) {
        QCOMPARE(ops.at(3).kind, PaintOp::Text);
        QCOMPARE(ops.at(3).pen, circle.pen);
    }
}

void tst_CVectorSimpleSizable::counterText_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPoint>("moveBy");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QPointF>("baseline");

    const QPoint none;
    QTest::newRow("1") << 1 << QPointF(100, 100) << none << "1" << 20 << QPointF(92, 110);
    QTest::newRow("9, rounded start")
        << 9 << QPointF(100.4, 100.6) << none << "9" << 20 << QPointF(92, 111);
    QTest::newRow("10") << 10 << QPointF(100, 100) << none << "10" << 20 << QPointF(85, 110);
    QTest::newRow("99") << 99 << QPointF(100, 100) << none << "99" << 20 << QPointF(85, 110);
    QTest::newRow("100") << 100 << QPointF(100, 100) << none << "100" << 18 << QPointF(80, 110);
    QTest::newRow("1234") << 1234 << QPointF(100, 100) << none << "1234" << 18 << QPointF(80, 110);
    QTest::newRow("halves round upward, negative too")
        << 5 << QPointF(100.5, -10.5) << none << "5" << 20 << QPointF(93, 0);
    QTest::newRow("after MoveBy") << 12 << QPointF(100, 100) << QPoint(-40, -30) << "12" << 20
                                  << QPointF(45, 80);
}

void tst_CVectorSimpleSizable::counterText()
{
    QFETCH(int, number);
    QFETCH(QPointF, start);
    QFETCH(QPoint, moveBy);
    QFETCH(int, pointSize);

    CVectorSimpleSizableArrow arrow(start, 2, Qt::darkGreen, daCounter, number);
    arrow.state = osIdle;
    if (!moveBy.isNull()) {
        // The area plays no part.
        arrow.MoveBy(moveBy.x(), moveBy.y(), QRectF(500, 500, 1, 1));
        QCOMPARE(arrow.startPoint, start + moveBy);
        QCOMPARE(arrow.endPoint, start + moveBy);
    }

    QFont fontAfter;
    const QList<PaintOp> ops =
        record(arrow, [&](QPainter &painter) { fontAfter = painter.font(); });
    QList<PaintOp> texts;
    for (const PaintOp &op : ops)
        if (op.kind == PaintOp::Text)
            texts.append(op);
    QCOMPARE(texts.size(), 1);
    QTEST(texts.at(0).text, "text");
    QTEST(texts.at(0).baseline, "baseline");
    QCOMPARE(texts.at(0).font.family(), QStringLiteral("Tahoma"));
    QCOMPARE(texts.at(0).font.pointSize(), pointSize);
    QCOMPARE(texts.at(0).pen.color(), QColor(Qt::darkGreen));
    // The painter keeps the counter's font.
    QCOMPARE(fontAfter.family(), QStringLiteral("Tahoma"));
    QCOMPARE(fontAfter.pointSize(), pointSize);
}

void tst_CVectorSimpleSizable::badgePicturePixels_data()
{
    QTest::addColumn<int>("addon");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPoint>("expectedTopLeft"); // canvas coordinates

    QTest::newRow("bug, fractions truncated")
        << int(daBug) << QPointF(50.7, 40.2) << QPoint(26, 16);
    QTest::newRow("blonde") << int(daBlonde) << QPointF(24.9, 30.5) << QPoint(0, 6);
    QTest::newRow("right mouse, negative truncated toward zero")
        << int(daRightMouse) << QPointF(10.5, 12.5) << QPoint(-13, -11);
    QTest::newRow("counter, corners beside the circle")
        << int(daCounter) << QPointF(60.9, 50.9) << QPoint(36, 26);
}

void tst_CVectorSimpleSizable::badgePicturePixels()
{
    QFETCH(int, addon);
    QFETCH(QPointF, start);
    QFETCH(QPoint, expectedTopLeft);

    CVectorSimpleSizable object(3, Qt::red, start, addon, 1);
    object.state = osIdle;
    object.addonPixmap = patternPixmap(48);
    const QPoint origin(40, 40);
    const QImage image = render(object, QSize(200, 200), origin);
    const QImage picture = object.addonPixmap.toImage();
    const QPoint topLeft = expectedTopLeft + origin;

    if (addon != daCounter) {
        // The picture lies over its circle.
        QVERIFY(regionEquals(image, topLeft, picture));
        return;
    }
    // The circle and the number lie over the picture; its corners stay clear.
    for (const QPoint corner : {QPoint(0, 0), QPoint(44, 0), QPoint(0, 44), QPoint(44, 44)})
        QVERIFY2(regionEquals(image, topLeft + corner, picture.copy(QRect(corner, QSize(4, 4)))),
                 qPrintable(QStringLiteral("corner %1,%2").arg(corner.x()).arg(corner.y())));
}

void tst_CVectorSimpleSizable::handlePixels_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QPoint>("startHandle"); // canvas coordinates of the top-left pixels
    QTest::addColumn<QPoint>("endHandle");
    QTest::addColumn<int>("startVisibleWidth"); // columns of the start handle left uncovered

    QTest::newRow("drawing") << int(osDrawing) << QPointF(30.7, 20.2) << QPointF(80.5, 60.9)
                             << QPoint(24, 14) << QPoint(74, 54) << 12;
    QTest::newRow("moving") << int(osMoving) << QPointF(30.7, 20.2) << QPointF(80.5, 60.9)
                            << QPoint(24, 14) << QPoint(74, 54) << 12;
    QTest::newRow("resizing, negative truncated toward zero")
        << int(osResizing) << QPointF(3.5, -2.5) << QPointF(-8.25, 1.75) << QPoint(-2, -8)
        << QPoint(-14, -4) << 12;
    QTest::newRow("overlapping: end handle on top")
        << int(osMoving) << QPointF(20, 20) << QPointF(25, 20) << QPoint(14, 14) << QPoint(19, 14)
        << 5;
    QTest::newRow("idle: none") << int(osIdle) << QPointF(30.7, 20.2) << QPointF(80.5, 60.9)
                                << QPoint() << QPoint() << 0;
}

void tst_CVectorSimpleSizable::handlePixels()
{
    QFETCH(int, state);
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(QPoint, startHandle);
    QFETCH(QPoint, endHandle);
    QFETCH(int, startVisibleWidth);

    // Without a badge the handles are all the base draws.
    CVectorSimpleSizable object(1, Qt::blue, start, daNone, 1);
    object.endPoint = end;
    object.state = state;
    object.handlePixmap = patternPixmap(12);
    const QPoint origin(20, 20);
    const QImage image = render(object, QSize(120, 120), origin);
    const QImage handle = object.handlePixmap.toImage();

    if (state == osIdle) {
        QImage blank(image.size(), QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        QCOMPARE(image, blank);
        return;
    }
    QVERIFY(regionEquals(image, endHandle + origin, handle));
    QVERIFY(regionEquals(image, startHandle + origin, handle.copy(0, 0, startVisibleWidth, 12)));
}

QTEST_MAIN(tst_CVectorSimpleSizable)
#include "tst_cvectorsimplesizable.moc"
