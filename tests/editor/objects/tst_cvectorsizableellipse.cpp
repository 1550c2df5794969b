#include "framefixture.h"
#include "objects/cvectorsizableellipse.h"

#include <QtTest>

using namespace FrameFixture;

class tst_CVectorSizableEllipse : public QObject
{
    Q_OBJECT
private slots:
    void ringHit_data();
    void ringHit();
    void handleBeforeRing_data();
    void handleBeforeRing();
    void outline();
};

void tst_CVectorSizableEllipse::ringHit_data()
{
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("hit");

    // The ellipses inscribed in the rectangles of the rectangle's ring, for
    // the frame (100, 100, 200, 150).
    const qreal cx = 200, cy = 175;
    for (int pw : {1, 6, 50}) {
        auto row = [&](const char *what, QPointF p, bool hit) {
            QTest::addRow("pw %d: %s", pw, what) << pw << p << hit;
        };
        row("left, outside", {96.5, cy}, false);
        row("left, outer margin", {97.5, cy}, true);
        row("left, in the band", {100 + pw - 0.5, cy}, true);
        row("left, inside", {100 + pw + 0.5, cy}, false);
        row("top, in the band", {cx, 100 + pw - 0.5}, true);
        row("right, in the band", {300 - pw - 2.5, cy}, true);
        row("right, inside", {300 - pw - 3.5, cy}, false);
        row("bottom, outer margin", {cx, 252.5}, true);
        // In the rectangle's ring but off the ellipse.
        row("frame corner", {101, 101}, false);
        row("middle", {cx, cy}, false);
    }
}

void tst_CVectorSizableEllipse::ringHit()
{
    QFETCH(int, penWidth);
    QFETCH(QPointF, point);
    QFETCH(bool, hit);

    CVectorSizableEllipse object(QPointF(100, 100), penWidth, Qt::red);
    move(&object, QPointF(300, 250));
    release(&object, QPointF(300, 250));
    QSignalSpy selected(&object, &CVectorObject::Selected);
    QSignalSpy info(&object, &CVectorObject::signal_ObjectInfo);

    QCOMPARE(press(&object, point), hit);
    QCOMPARE(object.state, hit ? int(osMoving) : int(osIdle));
    QCOMPARE(selected.count(), hit ? 1 : 0);
    QCOMPARE(info.count(), hit ? 1 : 0);
    if (hit) {
        QCOMPARE(info.at(0).at(0).toPointF(), QPointF(100, 100));
        QCOMPARE(info.at(0).at(1).toPointF(), QPointF(300, 250));
        QCOMPARE(info.at(0).at(2).value<DrawTools>(), dtEllipse);
    }
}

void tst_CVectorSizableEllipse::handleBeforeRing_data()
{
    QTest::addColumn<int>("stateBefore");
    QTest::addColumn<int>("stateAfter");
    QTest::addColumn<int>("handle");

    // (103, 100) lies on the ring of the small ellipse and in the top-left
    // handle square: a selected ellipse is resized, an unselected one moved.
    QTest::newRow("selected") << int(osMoving) << int(osResizing) << 1;
    QTest::newRow("unselected") << int(osIdle) << int(osMoving) << 0;
}

void tst_CVectorSizableEllipse::handleBeforeRing()
{
    QFETCH(int, stateBefore);
    QFETCH(int, stateAfter);
    QFETCH(int, handle);

    CVectorSizableEllipse object(QPointF(100, 100), 1, Qt::red);
    move(&object, QPointF(112, 112));
    release(&object, QPointF(112, 112));
    object.state = stateBefore;
    QSignalSpy selected(&object, &CVectorObject::Selected);
    QVERIFY(press(&object, QPointF(103, 100)));
    QCOMPARE(object.state, stateAfter);
    QCOMPARE(object.grabbedHandle, handle);
    QCOMPARE(selected.count(), 1);
}

void tst_CVectorSizableEllipse::outline()
{
    const QColor pen(200, 30, 40);
    CVectorSizableEllipse object(QPointF(20, 20), 6, pen);
    move(&object, QPointF(100, 80));
    release(&object, QPointF(100, 80));
    const QImage image = drawn(&object, canvas(120, 100));

    // The band on the axes is solid; the frame's corners and the middle are
    // not painted.
    QCOMPARE(image.pixel(22, 50), pen.rgb());
    QCOMPARE(image.pixel(60, 22), pen.rgb());
    QCOMPARE(image.pixel(97, 50), pen.rgb());
    QCOMPARE(image.pixel(60, 77), pen.rgb());
    QCOMPARE(image.pixel(22, 22), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(60, 50), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(29, 50), qRgb(255, 255, 255));
}

QTEST_MAIN(tst_CVectorSizableEllipse)
#include "tst_cvectorsizableellipse.moc"
