#include "framefixture.h"
#include "objects/cvectorsizablerectangle.h"

#include <QtTest>

using namespace FrameFixture;

class tst_CVectorSizableRectangle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void ringHit_data();
    void ringHit();
    void handleBeforeRing();
    void band_data();
    void band();
    void handlesOverBand();

private:
    static void settle(CVectorSizableRectangle *object, QPointF to);
};

void tst_CVectorSizableRectangle::initTestCase()
{
    qRegisterMetaType<DrawTools>();
}

void tst_CVectorSizableRectangle::settle(CVectorSizableRectangle *object, QPointF to)
{
    move(object, to);
    release(object, to);
}

void tst_CVectorSizableRectangle::ringHit_data()
{
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("hit");

    // Up to 3 pixels outside the frame; pw pixels in from the left and top,
    // pw + 3 in from the right and bottom.
    const QRectF frame(100, 100, 200, 150);
    const qreal l = 100, t = 100, r = 300, b = 250, cx = 200, cy = 175;
    for (int pw : {1, 6, 50}) {
        auto row = [&](const char *what, QPointF p, bool hit) {
            QTest::addRow("pw %d: %s", pw, what) << pw << frame << p << hit;
        };
        row("left, outside", {l - 3.5, cy}, false);
        row("left, outer margin", {l - 2.5, cy}, true);
        row("left, in the band", {l + pw - 0.5, cy}, true);
        row("left, inside", {l + pw + 0.5, cy}, false);
        row("top, in the band", {cx, t + pw - 0.5}, true);
        row("top, inside", {cx, t + pw + 0.5}, false);
        row("right, in the band", {r - pw - 2.5, cy}, true);
        row("right, inside", {r - pw - 3.5, cy}, false);
        row("right, outer margin", {r + 2.5, cy}, true);
        row("bottom, in the band", {cx, b - pw - 2.5}, true);
        row("bottom, inside", {cx, b - pw - 3.5}, false);
        row("bottom, outside", {cx, b + 3.5}, false);
        row("outer corner", {l - 2.5, t - 2.5}, true);
        row("middle", {cx, cy}, false);
    }
    // Narrower than 3 + 2 pw: the inner rectangle (106, 106, -5, -5) is
    // turned around and the ring is the symmetric difference.
    QTest::newRow("turned inner, its middle")
        << 6 << QRectF(100, 100, 10, 10) << QPointF(103.5, 103.5) << false;
    QTest::newRow("turned inner, beyond it")
        << 6 << QRectF(100, 100, 10, 10) << QPointF(108, 108) << true;
}

void tst_CVectorSizableRectangle::ringHit()
{
    QFETCH(int, penWidth);
    QFETCH(QRectF, frame);
    QFETCH(QPointF, point);
    QFETCH(bool, hit);

    CVectorSizableRectangle object(frame.topLeft(), penWidth, Qt::red);
    settle(&object, frame.bottomRight());
    QCOMPARE(object.rect, frame);
    QCOMPARE(object.state, int(osIdle));
    QSignalSpy selected(&object, &CVectorObject::Selected);
    QSignalSpy info(&object, &CVectorObject::signal_ObjectInfo);

    QCOMPARE(press(&object, point), hit);
    QCOMPARE(object.lastPos, point);
    if (hit) {
        QCOMPARE(object.state, int(osMoving));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).toBool(), true);
        QCOMPARE(info.count(), 1);
        QCOMPARE(info.at(0).at(0).toPointF(), frame.topLeft());
        QCOMPARE(info.at(0).at(1).toPointF(), frame.bottomRight());
        QCOMPARE(info.at(0).at(2).value<DrawTools>(), dtRectangle);
    } else {
        // The canvas deselects what declines; the object leaves its state.
        QCOMPARE(object.state, int(osIdle));
        QCOMPARE(selected.count() + info.count(), 0);
    }
}

void tst_CVectorSizableRectangle::handleBeforeRing()
{
    CVectorSizableRectangle object(QPointF(100, 100), 6, Qt::red);
    settle(&object, QPointF(200, 180));
    QVERIFY(press(&object, QPointF(101, 150)));
    QCOMPARE(object.state, int(osMoving));

    // On the ring and in the bottom-right square: the handle wins.
    QSignalSpy selected(&object, &CVectorObject::Selected);
    QSignalSpy info(&object, &CVectorObject::signal_ObjectInfo);
    QVERIFY(press(&object, QPointF(198, 178)));
    QCOMPARE(object.state, int(osResizing));
    QCOMPARE(object.grabbedHandle, 4);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(info.count(), 1);

    // A selected rectangle pressed in its middle declines.
    QVERIFY(!press(&object, QPointF(150, 140)));
    QCOMPARE(object.grabbedHandle, 0);
    QCOMPARE(selected.count(), 1);
}

void tst_CVectorSizableRectangle::band_data()
{
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<QRect>("frame");

    QTest::newRow("pw 1") << 1 << QRect(20, 20, 60, 40);
    QTest::newRow("pw 6") << 6 << QRect(20, 20, 60, 40);
    QTest::newRow("pw 50") << 50 << QRect(10, 10, 150, 130);
}

void tst_CVectorSizableRectangle::band()
{
    QFETCH(int, penWidth);
    QFETCH(QRect, frame);

    const QColor pen(10, 120, 230);
    CVectorSizableRectangle object(frame.topLeft(), penWidth, pen);
    settle(&object, QPointF(frame.x() + frame.width(), frame.y() + frame.height()));
    const QImage image = drawn(&object, canvas(200, 170));

    const int x = frame.x(), y = frame.y(), r = frame.x() + frame.width();
    const int b = frame.y() + frame.height(), mx = x + frame.width() / 2,
              my = y + frame.height() / 2;
    const QRgb white = qRgb(255, 255, 255);
    // Solid from the outer outline to the inner one, pw - 1 wide.
    for (int i = 1; i < penWidth - 2; ++i) {
        QCOMPARE(image.pixel(x + i, my), pen.rgb());
        QCOMPARE(image.pixel(mx, y + i), pen.rgb());
        QCOMPARE(image.pixel(r - 1 - i, my), pen.rgb());
        QCOMPARE(image.pixel(mx, b - 1 - i), pen.rgb());
    }
    // Clear outside the outline and its shadow, and inside the inner one.
    QCOMPARE(image.pixel(x - 3, my), white);
    QCOMPARE(image.pixel(mx, y - 3), white);
    QCOMPARE(image.pixel(r + 3, my), white);
    QCOMPARE(image.pixel(mx, b + 3), white);
    QCOMPARE(image.pixel(x + penWidth + 2, my), white);
    QCOMPARE(image.pixel(mx, y + penWidth + 2), white);
    QCOMPARE(image.pixel(mx, my), white);
    // The outline itself is drawn in the pen colour, the shadow below it.
    const QColor edge = image.pixelColor(x, my);
    QVERIFY2(edge.blue() > edge.red(), qPrintable(edge.name()));
    QVERIFY(image.pixelColor(r + 1, my).lightness() < 255);
}

void tst_CVectorSizableRectangle::handlesOverBand()
{
    CVectorSizableRectangle object(QPointF(20, 20), 8, Qt::darkGreen);
    ensureHandlePicture(&object);
    settle(&object, QPointF(80, 60));
    const QImage idle = drawn(&object, canvas(100, 80));
    object.state = osMoving;
    const QImage selected = drawn(&object, canvas(100, 80));

    // Drawn last, over the band; no dashed frame anywhere else.
    const QList<QPoint> corners{{16, 16}, {16, 52}, {73, 16}, {73, 52}};
    QImage rest = selected;
    for (const QPoint &at : corners) {
        QCOMPARE(selected.copy(QRect(at, QSize(12, 12))),
                 handleOver(idle, at, object.handlePixmap));
        QPainter copyBack(&rest);
        copyBack.drawImage(at, idle.copy(QRect(at, QSize(12, 12))));
    }
    QCOMPARE(rest, idle);
}

QTEST_MAIN(tst_CVectorSizableRectangle)
#include "tst_cvectorsizablerectangle.moc"
