#include "objects/cvectorsimplesizableline.h"
#include "objecttesthelpers.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ObjectTest;

class tst_CVectorSimpleSizableLine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void hitBand_data();
    void hitBand();
    void eventSequence();
    void unselectedEndGrabsBody();
    void drawing();
    void handlesOverStroke();
};

void tst_CVectorSimpleSizableLine::initTestCase()
{
    qRegisterMetaType<DrawTools>();
}

void tst_CVectorSimpleSizableLine::hitBand_data()
{
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<bool>("hit");

    const QPointF a(100, 100), b(200, 100);
    QTest::newRow("width 1: half-width 5, inside") << 1 << a << b << QPointF(150, 104.5) << true;
    QTest::newRow("width 1: half-width 5, outside") << 1 << a << b << QPointF(150, 105.5) << false;
    QTest::newRow("width 5: inside") << 5 << a << b << QPointF(150, 95.5) << true;
    QTest::newRow("width 5: outside") << 5 << a << b << QPointF(150, 94.5) << false;
    QTest::newRow("width 6: inside") << 6 << a << b << QPointF(150, 105.5) << true;
    QTest::newRow("width 6: outside") << 6 << a << b << QPointF(150, 106.5) << false;
    QTest::newRow("width 12: twice the stroke, inside")
        << 12 << a << b << QPointF(150, 88.5) << true;
    QTest::newRow("width 12: outside") << 12 << a << b << QPointF(150, 87.5) << false;
    QTest::newRow("width 50: inside") << 50 << a << b << QPointF(150, 149.5) << true;
    QTest::newRow("no cap before the start") << 12 << a << b << QPointF(99, 100) << false;
    QTest::newRow("no cap past the end") << 12 << a << b << QPointF(201, 100) << false;
    QTest::newRow("just inside the start") << 12 << a << b << QPointF(101, 100) << true;
    // Perpendicular to a line rising at 45 degrees, from its middle (150, 50).
    const QPointF up(200, 0);
    QTest::newRow("diagonal: across, inside")
        << 10 << a << up << QPointF(150 + 9.5 * M_SQRT1_2, 50 + 9.5 * M_SQRT1_2) << true;
    QTest::newRow("diagonal: across, outside")
        << 10 << a << up << QPointF(150 + 10.5 * M_SQRT1_2, 50 + 10.5 * M_SQRT1_2) << false;
    QTest::newRow("diagonal: other side, inside")
        << 10 << a << up << QPointF(150 - 9.5 * M_SQRT1_2, 50 - 9.5 * M_SQRT1_2) << true;
    QTest::newRow("diagonal: along, past the end") << 10 << a << up << QPointF(205, -5) << false;
    QTest::newRow("zero length: no area") << 20 << a << a << a << false;
}

// Presses on an unselected line: only the band can take them.
void tst_CVectorSimpleSizableLine::hitBand()
{
    QFETCH(int, penWidth);
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(QPointF, press);
    QFETCH(bool, hit);

    CVectorSimpleSizableLine line(start, penWidth, Qt::red);
    line.endPoint = end;
    line.state = osIdle;
    QSignalSpy selected(&line, &CVectorObject::Selected);
    QSignalSpy info(&line, &CVectorObject::signal_ObjectInfo);

    QCOMPARE(pressAt(line, press), hit);
    QCOMPARE(line.state, hit ? int(osMoving) : int(osIdle));
    QCOMPARE(line.grabbedEnd, 0);
    QCOMPARE(line.lastPos, press);
    QCOMPARE(selected.count(), hit ? 1 : 0);
    QCOMPARE(info.count(), hit ? 1 : 0);
    if (hit) {
        QCOMPARE(selected.at(0).at(0).toBool(), true);
        QCOMPARE(info.at(0).at(0).toPointF(), start);
        QCOMPARE(info.at(0).at(1).toPointF(), end);
        QCOMPARE(info.at(0).at(2).value<DrawTools>(), dtLine);
    }
}

// A line's whole life as the canvas drives it, with real events.
void tst_CVectorSimpleSizableLine::eventSequence()
{
    CVectorSimpleSizableLine line(QPointF(10, 10), 3, Qt::red);
    QSignalSpy selected(&line, &CVectorObject::Selected);
    QSignalSpy info(&line, &CVectorObject::signal_ObjectInfo);

    // Dragged out: the end follows the mouse and every move is reported.
    moveTo(line, QPointF(50, 40));
    moveTo(line, QPointF(70, 10));
    QCOMPARE(line.startPoint, QPointF(10, 10));
    QCOMPARE(line.endPoint, QPointF(70, 10));
    QCOMPARE(info.count(), 2);
    QCOMPARE(info.at(0).at(1).toPointF(), QPointF(50, 40));
    QCOMPARE(selected.count(), 0);

    // The release that ends the drag deselects it, once.
    releaseAt(line, QPointF(70, 10));
    QCOMPARE(line.state, int(osIdle));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toBool(), false);
    releaseAt(line, QPointF(72, 12));
    moveTo(line, QPointF(90, 90));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(info.count(), 2);
    QCOMPARE(line.endPoint, QPointF(70, 10));
    QCOMPARE(line.lastPos, QPointF(90, 90));

    // A press on the body grabs it for moving; moves shift both points.
    selected.clear();
    info.clear();
    QVERIFY(pressAt(line, QPointF(40, 12)));
    QCOMPARE(line.state, int(osMoving));
    moveTo(line, QPointF(45, 22));
    QCOMPARE(line.startPoint, QPointF(15, 20));
    QCOMPARE(line.endPoint, QPointF(75, 20));
    releaseAt(line, QPointF(45, 22));
    QCOMPARE(line.state, int(osMoving));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(info.count(), 2);

    // Now selected, its end can be grabbed; the end test and the line each
    // report the selection.
    selected.clear();
    info.clear();
    QVERIFY(pressAt(line, QPointF(78, 24)));
    QCOMPARE(line.state, int(osResizing));
    QCOMPARE(line.grabbedEnd, 2);
    QCOMPARE(selected.count(), 2);
    QCOMPARE(info.count(), 1);
    moveTo(line, QPointF(75, 60));
    QCOMPARE(line.startPoint, QPointF(15, 20));
    QCOMPARE(line.endPoint, QPointF(75, 60));
    QCOMPARE(info.count(), 2);

    // A press that misses leaves the state to the canvas but drops the end.
    selected.clear();
    QVERIFY(!pressAt(line, QPointF(300, 300)));
    QCOMPARE(line.grabbedEnd, 0);
    QCOMPARE(line.state, int(osResizing));
    QCOMPARE(selected.count(), 0);
    moveTo(line, QPointF(310, 310));
    QCOMPARE(line.startPoint, QPointF(15, 20));
    QCOMPARE(line.endPoint, QPointF(75, 60));
}

void tst_CVectorSimpleSizableLine::unselectedEndGrabsBody()
{
    CVectorSimpleSizableLine line(QPointF(100, 100), 4, Qt::red);
    line.endPoint = QPointF(200, 100);
    line.state = osIdle;
    const QPointF nearEnd(198, 101);

    QVERIFY(pressAt(line, nearEnd));
    QCOMPARE(line.state, int(osMoving));
    QCOMPARE(line.grabbedEnd, 0);

    QVERIFY(pressAt(line, nearEnd));
    QCOMPARE(line.state, int(osResizing));
    QCOMPARE(line.grabbedEnd, 2);
}

void tst_CVectorSimpleSizableLine::drawing()
{
    const QColor color(200, 30, 40);
    CVectorSimpleSizableLine line(QPointF(10.5, 20), 7, color);
    line.endPoint = QPointF(90, 60.25);
    line.state = osMoving;
    line.handlePixmap = patternPixmap(12);

    const QList<PaintOp> ops = record(line);
    QCOMPARE(ops.size(), 4);
    const QList<QPointF> points{QPointF(10.5, 20), QPointF(90, 60.25)};
    QCOMPARE(ops.at(0).kind, PaintOp::Path);
    QCOMPARE(pathPoints(ops.at(0).path), (QList<QPointF>{QPointF(11.5, 21), QPointF(91, 61.25)}));
    QCOMPARE(ops.at(0).pen, CVectorObject::shadowPen());
    QCOMPARE(ops.at(1).kind, PaintOp::Path);
    QCOMPARE(pathPoints(ops.at(1).path), points);
    QCOMPARE(ops.at(1).pen, CVectorObject::objectPen(color, 7.0));
    for (int i : {0, 1}) {
        QVERIFY(ops.at(i).antialiased);
        QCOMPARE(ops.at(i).brush.style(), Qt::NoBrush);
    }
    // The handles follow without antialiasing.
    QCOMPARE(ops.at(2).kind, PaintOp::Pixmap);
    QCOMPARE(ops.at(2).target.topLeft(), QPointF(4, 14));
    QCOMPARE(ops.at(3).target.topLeft(), QPointF(84, 54));
    QVERIFY(!ops.at(2).antialiased && !ops.at(3).antialiased);
}

void tst_CVectorSimpleSizableLine::handlesOverStroke()
{
    CVectorSimpleSizableLine line(QPointF(20, 30), 20, Qt::blue);
    line.endPoint = QPointF(100, 30);
    line.state = osDrawing;
    line.handlePixmap = patternPixmap(12);
    const QImage image = render(line, QSize(130, 70));
    const QImage handle = line.handlePixmap.toImage();
    QVERIFY(regionEquals(image, QPoint(14, 24), handle));
    QVERIFY(regionEquals(image, QPoint(94, 24), handle));
    // The stroke itself is there, in the pen colour.
    QCOMPARE(image.pixel(60, 30), qRgb(0, 0, 255));
}

QTEST_MAIN(tst_CVectorSimpleSizableLine)
#include "tst_cvectorsimplesizableline.moc"
