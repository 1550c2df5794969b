#include "objects/cvectorsimplesizablearrow.h"
#include "objecttesthelpers.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ObjectTest;

namespace {

QString describe(const QList<QPointF> &points)
{
    QStringList parts;
    for (const QPointF &p : points)
        parts << QStringLiteral("(%1, %2)").arg(p.x(), 0, 'f', 3).arg(p.y(), 0, 'f', 3);
    return parts.join(QLatin1Char(' '));
}

bool samePoints(const QList<QPointF> &actual, const QList<QPointF> &expected)
{
    if (actual.size() != expected.size())
        return false;
    for (int i = 0; i < actual.size(); ++i)
        if (!fuzzyEqual(actual.at(i), expected.at(i)))
            return false;
    return true;
}

QList<PaintOp> paths(const QList<PaintOp> &ops)
{
    QList<PaintOp> result;
    for (const PaintOp &op : ops)
        if (op.kind == PaintOp::Path)
            result.append(op);
    return result;
}

} // namespace

class tst_CVectorSimpleSizableArrow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void shape_data();
    void shape();
    void drawingOrder();
    void freshArrow();
    void hitTest_data();
    void hitTest();
};

void tst_CVectorSimpleSizableArrow::initTestCase()
{
    qRegisterMetaType<DrawTools>();
}

void tst_CVectorSimpleSizableArrow::shape_data()
{
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QPointF>("barb1");
    QTest::addColumn<QPointF>("barb2");
    QTest::addColumn<QPointF>("inner1");
    QTest::addColumn<QPointF>("inner2");
    QTest::addColumn<QPointF>("notch");

    const QPointF o(0, 0);
    QTest::newRow("right, pen 1") << 1 << o << QPointF(100, 0) << QPointF(78.35, 12.5)
                                  << QPointF(78.35, -12.5) << QPointF(91.34, 5)
                                  << QPointF(91.34, -5) << QPointF(90, 0);
    QTest::newRow("right, pen 20: same shape")
        << 20 << o << QPointF(100, 0) << QPointF(78.35, 12.5) << QPointF(78.35, -12.5)
        << QPointF(91.34, 5) << QPointF(91.34, -5) << QPointF(90, 0);
    QTest::newRow("down") << 6 << o << QPointF(0, 100) << QPointF(-12.5, 78.35)
                          << QPointF(12.5, 78.35) << QPointF(-5, 91.34) << QPointF(5, 91.34)
                          << QPointF(0, 90);
    QTest::newRow("up") << 6 << o << QPointF(0, -100) << QPointF(12.5, -78.35)
                        << QPointF(-12.5, -78.35) << QPointF(5, -91.34) << QPointF(-5, -91.34)
                        << QPointF(0, -90);
    QTest::newRow("left") << 6 << o << QPointF(-100, 0) << QPointF(-78.35, -12.5)
                          << QPointF(-78.35, 12.5) << QPointF(-91.34, -5) << QPointF(-91.34, 5)
                          << QPointF(-90, 0);
    // Tail (10, 20), tip (70, 100): axis (0.6, 0.8), length 100.
    QTest::newRow("down and right")
        << 6 << QPointF(10, 20) << QPointF(70, 100) << QPointF(47.01, 90.18)
        << QPointF(67.01, 75.18) << QPointF(60.80, 96.07) << QPointF(68.80, 90.07)
        << QPointF(64, 92);
    QTest::newRow("shorter than 25: barbs on the shaft base")
        << 6 << o << QPointF(20, 0) << QPointF(11.34, 5) << QPointF(11.34, -5) << QPointF(11.34, 5)
        << QPointF(11.34, -5) << QPointF(10, 0);
    QTest::newRow("shorter than 10: notch behind the tail")
        << 6 << o << QPointF(6, 0) << QPointF(-2.66, 5) << QPointF(-2.66, -5) << QPointF(-2.66, 5)
        << QPointF(-2.66, -5) << QPointF(-4, 0);
}

void tst_CVectorSimpleSizableArrow::shape()
{
    QFETCH(int, penWidth);
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(QPointF, barb1);
    QFETCH(QPointF, barb2);
    QFETCH(QPointF, inner1);
    QFETCH(QPointF, inner2);
    QFETCH(QPointF, notch);

    CVectorSimpleSizableArrow arrow(start, penWidth, Qt::red, daNone, 1);
    arrow.endPoint = end;
    arrow.state = osIdle;
    const QList<PaintOp> drawn = paths(record(arrow));
    QCOMPARE(drawn.size(), 4);

    const QList<QPointF> shaft{inner1, start, inner2, inner1};
    const QList<QPointF> head{barb1, end, barb2, notch, barb1};
    const QList<QList<QPointF>> expected{shaft, head, shaft, head};
    for (int i = 0; i < 4; ++i) {
        // The first two are the shadows, one pixel down and right.
        const QPointF shift = i < 2 ? QPointF(1, 1) : QPointF();
        QList<QPointF> want;
        for (const QPointF &p : expected.at(i))
            want.append(p + shift);
        const QList<QPointF> got = pathPoints(drawn.at(i).path);
        QVERIFY2(
            samePoints(got, want),
            qPrintable(
                QStringLiteral("path %1: %2, want %3").arg(i).arg(describe(got), describe(want))));
    }
}

// Shadows of both shapes first, then both shapes, filled with the pen colour;
// the badge and the handles follow with the brush cleared.
void tst_CVectorSimpleSizableArrow::drawingOrder()
{
    const QColor color(20, 160, 60);
    CVectorSimpleSizableArrow arrow(QPointF(50, 50), 12, color, daOk, 1);
    arrow.endPoint = QPointF(150, 80);
    arrow.state = osMoving;
    arrow.addonPixmap = patternPixmap(48);
    arrow.handlePixmap = patternPixmap(12);

    bool antialiasedAfter = true;
    Qt::BrushStyle brushAfter = Qt::SolidPattern;
    const QList<PaintOp> ops = record(arrow, [&](QPainter &painter) {
        antialiasedAfter = painter.testRenderHint(QPainter::Antialiasing);
        brushAfter = painter.brush().style();
    });
    QVERIFY(!antialiasedAfter);
    QCOMPARE(brushAfter, Qt::NoBrush);

    QCOMPARE(ops.size(), 4 + 3 + 2);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(ops.at(i).kind, PaintOp::Path);
        QVERIFY(ops.at(i).antialiased);
        QCOMPARE(ops.at(i).brush, QBrush(color, Qt::SolidPattern));
        QCOMPARE(ops.at(i).pen,
                 i < 2 ? CVectorObject::shadowPen() : CVectorObject::objectPen(color, 1.0));
    }
    // Badge: shadow and circle in the pen colour, then its picture.
    QCOMPARE(ops.at(4).pen, CVectorObject::shadowPen());
    QCOMPARE(ops.at(5).pen, CVectorObject::objectPen(color, 2.0));
    QCOMPARE(ops.at(5).path.boundingRect(), QRectF(26, 26, 48, 48));
    QCOMPARE(ops.at(6).kind, PaintOp::Pixmap);
    QCOMPARE(ops.at(6).target, QRectF(26, 26, 48, 48));
    for (int i = 4; i < 7; ++i) {
        QCOMPARE(ops.at(i).brush.style(), Qt::NoBrush);
        QVERIFY(ops.at(i).antialiased);
    }
    QCOMPARE(ops.at(7).target, QRectF(44, 44, 12, 12));
    QCOMPARE(ops.at(8).target, QRectF(144, 74, 12, 12));
    QVERIFY(!ops.at(7).antialiased && !ops.at(8).antialiased);
}

void tst_CVectorSimpleSizableArrow::freshArrow()
{
    CVectorSimpleSizableArrow arrow(QPointF(60, 60), 5, Qt::red, daBug, 1);
    arrow.addonPixmap = patternPixmap(48);
    arrow.handlePixmap = patternPixmap(12);
    QCOMPARE(arrow.state, int(osDrawing));

    bool antialiasedAfter = true;
    const QList<PaintOp> ops = record(arrow, [&](QPainter &painter) {
        antialiasedAfter = painter.testRenderHint(QPainter::Antialiasing);
    });
    QVERIFY(!antialiasedAfter);
    // Badge shadow, badge circle, badge picture, two handles: no arrow.
    QCOMPARE(ops.size(), 5);
    QCOMPARE(ops.at(0).path.boundingRect(), QRectF(37, 37, 48, 48));
    QCOMPARE(ops.at(2).kind, PaintOp::Pixmap);
    QCOMPARE(ops.at(3).target, QRectF(54, 54, 12, 12));
    QCOMPARE(ops.at(4).target, QRectF(54, 54, 12, 12));

    // On screen the handle lies over the badge picture.
    const QImage image = render(arrow, QSize(120, 120));
    QVERIFY(regionEquals(image, QPoint(54, 54), arrow.handlePixmap.toImage()));
    QVERIFY(regionEquals(image, QPoint(36, 36), arrow.addonPixmap.toImage().copy(0, 0, 18, 18)));
}

void tst_CVectorSimpleSizableArrow::hitTest_data()
{
    QTest::addColumn<int>("addon");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<int>("state");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<int>("expectedState"); // osIdle: not taken
    QTest::addColumn<int>("selectedCount");

    // The tail is at (100, 100).
    const QPointF end(300, 100);
    const int idle = osIdle, moving = osMoving;
    QTest::newRow("pen 1: band half-width 5, inside")
        << int(daNone) << 1 << end << idle << QPointF(200, 104.5) << moving << 1;
    QTest::newRow("pen 1: outside")
        << int(daNone) << 1 << end << idle << QPointF(200, 105.5) << idle << 0;
    QTest::newRow("pen 20: band half-width 20, inside")
        << int(daNone) << 20 << end << idle << QPointF(200, 119.5) << moving << 1;
    QTest::newRow("pen 20: outside")
        << int(daNone) << 20 << end << idle << QPointF(200, 120.5) << idle << 0;
    QTest::newRow("badge circle, far from the shaft")
        << int(daBug) << 1 << end << idle << QPointF(100, 125) << moving << 1;
    QTest::newRow("badge circle, behind the tail")
        << int(daBlonde) << 1 << end << idle << QPointF(82, 82) << moving << 1;
    QTest::newRow("outside the badge circle")
        << int(daBug) << 1 << end << idle << QPointF(100, 127) << idle << 0;
    QTest::newRow("no badge, no circle")
        << int(daNone) << 1 << end << idle << QPointF(100, 125) << idle << 0;
    QTest::newRow("inside circle and band")
        << int(daCounter) << 1 << end << idle << QPointF(110, 102) << moving << 1;
    QTest::newRow("fresh arrow without badge")
        << int(daNone) << 20 << QPointF(100, 100) << idle << QPointF(100, 100) << idle << 0;
    QTest::newRow("fresh arrow, its badge takes the press")
        << int(daCounter) << 20 << QPointF(100, 100) << idle << QPointF(110, 100) << moving << 1;
    QTest::newRow("selected: the tip is grabbed")
        << int(daBug) << 1 << end << moving << QPointF(295, 100) << int(osResizing) << 2;
    QTest::newRow("selected: the tail inside the badge is grabbed")
        << int(daBug) << 1 << end << moving << QPointF(105, 100) << int(osResizing) << 2;
}

void tst_CVectorSimpleSizableArrow::hitTest()
{
    QFETCH(int, addon);
    QFETCH(int, penWidth);
    QFETCH(QPointF, end);
    QFETCH(int, state);
    QFETCH(QPointF, press);
    QFETCH(int, expectedState);
    QFETCH(int, selectedCount);

    CVectorSimpleSizableArrow arrow(QPointF(100, 100), penWidth, Qt::red, addon, 7);
    arrow.endPoint = end;
    arrow.state = state;
    QSignalSpy selected(&arrow, &CVectorObject::Selected);
    QSignalSpy info(&arrow, &CVectorObject::signal_ObjectInfo);

    const bool taken = selectedCount > 0;
    QCOMPARE(pressAt(arrow, press), taken);
    QCOMPARE(arrow.state, taken ? expectedState : state);
    QCOMPARE(selected.count(), selectedCount);
    QCOMPARE(info.count(), taken ? 1 : 0);
    if (taken) {
        QCOMPARE(selected.last().at(0).toBool(), true);
        QCOMPARE(info.at(0).at(0).toPointF(), QPointF(100, 100));
        QCOMPARE(info.at(0).at(1).toPointF(), end);
        QCOMPARE(info.at(0).at(2).value<DrawTools>(), dtArrow);
    }
}

QTEST_MAIN(tst_CVectorSimpleSizableArrow)
#include "tst_cvectorsimplesizablearrow.moc"
