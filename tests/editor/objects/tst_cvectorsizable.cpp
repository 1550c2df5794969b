#include "framefixture.h"
#include "objects/cvectorsizable.h"
#include "objects/cvectorsizableblur.h"
#include "objects/cvectorsizablecrop.h"
#include "objects/cvectorsizableellipse.h"
#include "objects/cvectorsizableimage.h"
#include "objects/cvectorsizablerectangle.h"

#include <QtTest>

#include <memory>

using namespace FrameFixture;

struct Move
{
    QPointF pos;
    bool shift;
};
using Moves = QList<Move>;
Q_DECLARE_METATYPE(Moves)

class tst_CVectorSizable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void clickWithoutDrag();
    void dragOut_data();
    void dragOut();
    void handleGrab_data();
    void handleGrab();
    void resize_data();
    void resize();
    void moving();
    void idleIgnoresMoves();
    void moveBy_data();
    void moveBy();
    void handlePictures_data();
    void handlePictures();
    void dashedFrame();
    void classes_data();
    void classes();

private:
    // A settled 50 x 30 frame at (100, 100), selected by its body.
    static std::unique_ptr<CVectorSizable> selectedFrame();
};

void tst_CVectorSizable::initTestCase()
{
    qRegisterMetaType<DrawTools>();
}

std::unique_ptr<CVectorSizable> tst_CVectorSizable::selectedFrame()
{
    auto frame = std::make_unique<CVectorSizable>(1, Qt::red, QPointF(100, 100));
    move(frame.get(), QPointF(150, 130));
    release(frame.get(), QPointF(150, 130));
    // The body test is the subclasses'; a body hit leaves the frame so.
    frame->state = osMoving;
    return frame;
}

void tst_CVectorSizable::clickWithoutDrag()
{
    CVectorSizable frame(3, Qt::blue, QPointF(12.5, 7.25));
    QCOMPARE(frame.state, int(osDrawing));
    QCOMPARE(frame.lastPos, QPointF(0, 0));
    QVERIFY(frame.showFrame);
    QCOMPARE(frame.grabbedHandle, 0);

    QSignalSpy selected(&frame, &CVectorObject::Selected);
    QSignalSpy info(&frame, &CVectorObject::signal_ObjectInfo);
    release(&frame, QPointF(12.5, 7.25));
    QCOMPARE(frame.state, int(osIdle));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toBool(), false);
    QCOMPARE(info.count(), 0);
    QCOMPARE(frame.rect, QRectF(12.5, 7.25, 0, 0));
    QCOMPARE(frame.startCorner, QPointF(12.5, 7.25));
    QCOMPARE(frame.endCorner, QPointF(12.5, 7.25));
}

void tst_CVectorSizable::dragOut_data()
{
    QTest::addColumn<QPointF>("pressPoint");
    QTest::addColumn<Moves>("moves");
    QTest::addColumn<QRectF>("expected");
    QTest::addColumn<QPointF>("endCorner");

    QTest::newRow("down right") << QPointF(50, 50) << Moves{{{60, 70}, false}, {{80.5, 65}, false}}
                                << QRectF(50, 50, 30.5, 15) << QPointF(80.5, 65);
    QTest::newRow("crossing up left")
        << QPointF(50, 50) << Moves{{{70, 70}, false}, {{20, 30}, false}} << QRectF(20, 30, 30, 20)
        << QPointF(20, 30);
    QTest::newRow("shift square") << QPointF(50, 50) << Moves{{{80, 60}, true}}
                                  << QRectF(50, 50, 10, 10) << QPointF(60, 60);
    QTest::newRow("shift other quadrant")
        << QPointF(50, 50) << Moves{{{20, 90}, true}} << QRectF(20, 50, 30, 30) << QPointF(20, 80);
    QTest::newRow("shift level collapses")
        << QPointF(50, 50) << Moves{{{90, 50}, true}} << QRectF(50, 50, 0, 0) << QPointF(50, 50);
    QTest::newRow("shift released mid-drag")
        << QPointF(50, 50) << Moves{{{80, 60}, true}, {{80, 60}, false}} << QRectF(50, 50, 30, 10)
        << QPointF(80, 60);
}

void tst_CVectorSizable::dragOut()
{
    QFETCH(QPointF, pressPoint);
    QFETCH(Moves, moves);
    QFETCH(QRectF, expected);
    QFETCH(QPointF, endCorner);

    CVectorSizable frame(1, Qt::red, pressPoint);
    frame.type = dtBlur;
    QSignalSpy info(&frame, &CVectorObject::signal_ObjectInfo);
    for (const Move &m : moves)
        move(&frame, m.pos, m.shift ? Qt::ShiftModifier : Qt::NoModifier);

    QCOMPARE(frame.rect, expected);
    QCOMPARE(frame.startCorner, pressPoint);
    QCOMPARE(frame.endCorner, endCorner);
    QCOMPARE(frame.lastPos, moves.last().pos);
    QCOMPARE(info.count(), moves.count());
    QCOMPARE(info.last().at(0).toPointF(), expected.topLeft());
    QCOMPARE(info.last().at(1).toPointF(), expected.bottomRight());
    QCOMPARE(info.last().at(2).value<DrawTools>(), dtBlur);

    release(&frame, moves.last().pos);
    QCOMPARE(frame.rect, expected);
    QCOMPARE(frame.startCorner, expected.topLeft());
    QCOMPARE(frame.endCorner, expected.bottomRight());
}

void tst_CVectorSizable::handleGrab_data()
{
    QTest::addColumn<int>("stateBefore");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("handle");

    // A 4 x 4 frame at (10, 10): all four 16 x 16 squares overlap in its
    // middle, and the first in the order top-left, top-right, bottom-left,
    // bottom-right wins.
    QTest::newRow("all four overlap") << int(osMoving) << QPointF(12, 12) << 1;
    QTest::newRow("top-right over bottom-right") << int(osMoving) << QPointF(20, 12) << 2;
    QTest::newRow("bottom-left over bottom-right") << int(osMoving) << QPointF(12, 20) << 3;
    QTest::newRow("top-right alone") << int(osMoving) << QPointF(21, 3) << 2;
    QTest::newRow("bottom-left alone") << int(osMoving) << QPointF(3, 21) << 3;
    QTest::newRow("bottom-right alone") << int(osMoving) << QPointF(21, 21) << 4;
    QTest::newRow("outside every square") << int(osMoving) << QPointF(23, 12) << 0;
    QTest::newRow("while resizing") << int(osResizing) << QPointF(21, 21) << 4;
    QTest::newRow("unselected") << int(osIdle) << QPointF(12, 12) << -1;
}

void tst_CVectorSizable::handleGrab()
{
    QFETCH(int, stateBefore);
    QFETCH(QPointF, point);
    QFETCH(int, handle);

    CVectorSizable frame(1, Qt::red, QPointF(10, 10));
    move(&frame, QPointF(14, 14));
    release(&frame, QPointF(14, 14));
    frame.state = stateBefore;
    frame.grabbedHandle = 3;
    QSignalSpy selected(&frame, &CVectorObject::Selected);
    QSignalSpy info(&frame, &CVectorObject::signal_ObjectInfo);

    const bool taken = press(&frame, point);
    QCOMPARE(taken, handle > 0);
    QCOMPARE(frame.lastPos, point);
    if (handle < 0) {
        // An unselected frame tests no handle and keeps the last one.
        QCOMPARE(frame.grabbedHandle, 3);
        QCOMPARE(frame.state, int(osIdle));
    } else {
        QCOMPARE(frame.grabbedHandle, handle);
        QCOMPARE(frame.state, handle ? int(osResizing) : stateBefore);
    }
    QCOMPARE(selected.count() + info.count(), 0);
}

void tst_CVectorSizable::resize_data()
{
    QTest::addColumn<QPointF>("grab");
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QRectF>("expected");
    QTest::addColumn<QPointF>("startCorner");
    QTest::addColumn<QPointF>("endCorner");

    // The frame is (100, 100, 50, 30).
    QTest::newRow("bottom-right") << QPointF(151, 131) << 4 << QPointF(170, 160) << false
                                  << QRectF(100, 100, 70, 60) << QPointF(100, 100)
                                  << QPointF(170, 160);
    QTest::newRow("top-right") << QPointF(151, 99) << 2 << QPointF(160, 90) << false
                               << QRectF(100, 90, 60, 40) << QPointF(100, 90) << QPointF(160, 130);
    QTest::newRow("bottom-left") << QPointF(99, 131) << 3 << QPointF(90, 140) << false
                                 << QRectF(90, 100, 60, 40) << QPointF(90, 100)
                                 << QPointF(150, 140);
    QTest::newRow("top-left crossing the far corner")
        << QPointF(99, 99) << 1 << QPointF(180, 150) << false << QRectF(150, 130, 30, 20)
        << QPointF(180, 150) << QPointF(150, 130);
    QTest::newRow("top-right crossing")
        << QPointF(151, 99) << 2 << QPointF(80, 140) << false << QRectF(80, 130, 20, 10)
        << QPointF(100, 140) << QPointF(80, 130);
    QTest::newRow("shift bottom-right")
        << QPointF(151, 131) << 4 << QPointF(170, 140) << true << QRectF(100, 100, 40, 40)
        << QPointF(100, 100) << QPointF(140, 140);
    QTest::newRow("shift top-left")
        << QPointF(99, 99) << 1 << QPointF(120, 90) << true << QRectF(120, 100, 30, 30)
        << QPointF(120, 100) << QPointF(150, 130);
    QTest::newRow("shift top-right")
        << QPointF(151, 99) << 2 << QPointF(160, 80) << true << QRectF(100, 80, 50, 50)
        << QPointF(100, 80) << QPointF(150, 130);
    QTest::newRow("shift bottom-left")
        << QPointF(99, 131) << 3 << QPointF(90, 170) << true << QRectF(90, 100, 60, 60)
        << QPointF(90, 100) << QPointF(150, 160);
    QTest::newRow("shift top-right, steep")
        << QPointF(151, 99) << 2 << QPointF(120, 40) << true << QRectF(100, 110, 20, 20)
        << QPointF(100, 110) << QPointF(120, 130);
    QTest::newRow("shift bottom-left, flat")
        << QPointF(99, 131) << 3 << QPointF(60, 120) << true << QRectF(130, 100, 20, 20)
        << QPointF(130, 100) << QPointF(150, 120);
    QTest::newRow("shift crossing the fixed corner")
        << QPointF(151, 131) << 4 << QPointF(80, 120) << true << QRectF(80, 100, 20, 20)
        << QPointF(100, 100) << QPointF(80, 120);
    QTest::newRow("shift level with the fixed corner")
        << QPointF(99, 131) << 3 << QPointF(90, 100) << true << QRectF(150, 100, 0, 0)
        << QPointF(150, 100) << QPointF(150, 100);
}

void tst_CVectorSizable::resize()
{
    QFETCH(QPointF, grab);
    QFETCH(int, handle);
    QFETCH(QPointF, to);
    QFETCH(bool, shift);
    QFETCH(QRectF, expected);
    QFETCH(QPointF, startCorner);
    QFETCH(QPointF, endCorner);

    auto frame = selectedFrame();
    QVERIFY(press(frame.get(), grab));
    QCOMPARE(frame->state, int(osResizing));
    QCOMPARE(frame->grabbedHandle, handle);

    QSignalSpy info(frame.get(), &CVectorObject::signal_ObjectInfo);
    move(frame.get(), to, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(frame->rect, expected);
    QCOMPARE(frame->startCorner, startCorner);
    QCOMPARE(frame->endCorner, endCorner);
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.at(0).at(0).toPointF(), expected.topLeft());
    QCOMPARE(info.at(0).at(1).toPointF(), expected.bottomRight());

    // The release settles the anchors but keeps the frame selected; the
    // next press finds the handles by their new places.
    QSignalSpy selected(frame.get(), &CVectorObject::Selected);
    release(frame.get(), to);
    QCOMPARE(frame->state, int(osResizing));
    QCOMPARE(frame->startCorner, expected.topLeft());
    QCOMPARE(frame->endCorner, expected.bottomRight());
    QCOMPARE(info.count(), 1);
    QCOMPARE(selected.count(), 0);
    if (!expected.isNull()) {
        QVERIFY(press(frame.get(), expected.bottomRight() + QPointF(1, 1)));
        QCOMPARE(frame->grabbedHandle, 4);
    }
}

void tst_CVectorSizable::moving()
{
    auto frame = selectedFrame();
    frame->type = dtEllipse;
    press(frame.get(), QPointF(120, 115));
    QSignalSpy info(frame.get(), &CVectorObject::signal_ObjectInfo);

    move(frame.get(), QPointF(130.5, 105));
    move(frame.get(), QPointF(140.5, 125), Qt::ShiftModifier);
    QCOMPARE(frame->rect, QRectF(120.5, 110, 50, 30));
    // Only the frame follows the mouse; the anchors catch up at the release.
    QCOMPARE(frame->startCorner, QPointF(100, 100));
    QCOMPARE(frame->endCorner, QPointF(150, 130));
    QCOMPARE(info.count(), 2);
    QCOMPARE(info.at(0).at(0).toPointF(), QPointF(110.5, 90));
    QCOMPARE(info.at(0).at(1).toPointF(), QPointF(160.5, 120));
    QCOMPARE(info.at(1).at(2).value<DrawTools>(), dtEllipse);

    release(frame.get(), QPointF(140.5, 125));
    QCOMPARE(frame->state, int(osMoving));
    QCOMPARE(frame->startCorner, QPointF(120.5, 110));
    QCOMPARE(frame->endCorner, QPointF(170.5, 140));
    QCOMPARE(info.count(), 3);
    QCOMPARE(info.at(2).at(0).toPointF(), QPointF(120.5, 110));
    QCOMPARE(info.at(2).at(1).toPointF(), QPointF(170.5, 140));
}

void tst_CVectorSizable::idleIgnoresMoves()
{
    auto frame = selectedFrame();
    frame->state = osIdle;
    QSignalSpy info(frame.get(), &CVectorObject::signal_ObjectInfo);
    QSignalSpy selected(frame.get(), &CVectorObject::Selected);
    move(frame.get(), QPointF(300, 10), Qt::ShiftModifier);
    release(frame.get(), QPointF(310, 20));
    QCOMPARE(frame->rect, QRectF(100, 100, 50, 30));
    QCOMPARE(frame->lastPos, QPointF(310, 20));
    QCOMPARE(info.count() + selected.count(), 0);
}

void tst_CVectorSizable::moveBy_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QRectF>("expected");

    QTest::newRow("settled") << "settled" << -30 << 12 << QRectF(70, 112, 50, 30);
    QTest::newRow("mid-move") << "moved" << 5 << -5 << QRectF(115, 115, 50, 30);
    QTest::newRow("mid-resize, crossed") << "crossed" << -100 << -100 << QRectF(50, 30, 30, 20);
    QTest::newRow("no shift") << "settled" << 0 << 0 << QRectF(100, 100, 50, 30);
}

void tst_CVectorSizable::moveBy()
{
    QFETCH(QString, before);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(QRectF, expected);

    auto frame = selectedFrame();
    if (before == "moved") {
        press(frame.get(), QPointF(120, 120));
        move(frame.get(), QPointF(130, 140));
    } else if (before == "crossed") {
        press(frame.get(), QPointF(99, 99));
        move(frame.get(), QPointF(180, 150));
    }
    frame->MoveBy(dx, dy, QRectF(3, 4, 5, 6));
    QCOMPARE(frame->rect, expected);
    QCOMPARE(frame->startCorner, expected.topLeft());
    QCOMPARE(frame->endCorner, expected.bottomRight());
}

void tst_CVectorSizable::handlePictures_data()
{
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QList<QPoint>>("corners");

    // Top-left, bottom-left, top-right, bottom-right.
    QTest::newRow("whole") << QRectF(20, 30, 40, 25)
                           << QList<QPoint>{{16, 26}, {16, 47}, {53, 26}, {53, 47}};
    QTest::newRow("moved by a crop")
        << QRectF(45, 5, 60, 70) << QList<QPoint>{{41, 1}, {41, 67}, {98, 1}, {98, 67}};
}

void tst_CVectorSizable::handlePictures()
{
    QFETCH(QRectF, frame);
    QFETCH(QList<QPoint>, corners);

    CVectorSizable object(1, Qt::red, frame.topLeft());
    ensureHandlePicture(&object);
    QCOMPARE(object.handlePixmap.size(), QSize(12, 12));
    object.rect = frame;
    object.showFrame = false;

    const QImage blank = canvas(120, 90);
    object.state = osIdle;
    QCOMPARE(drawn(&object, blank), blank);

    object.state = osDrawing;
    const QImage image = drawn(&object, blank);
    QImage rest = image;
    for (const QPoint &at : corners) {
        QCOMPARE(image.copy(QRect(at, QSize(12, 12))), handleOver(blank, at, object.handlePixmap));
        QPainter wipe(&rest);
        wipe.fillRect(QRect(at, QSize(12, 12)), Qt::white);
    }
    // Nothing but the four pictures is drawn without the frame.
    QCOMPARE(rest, blank);
}

void tst_CVectorSizable::dashedFrame()
{
    CVectorSizable object(1, Qt::red, QPointF(20, 30));
    object.rect = QRectF(20, 30, 60, 40);
    object.state = osMoving;
    const QImage image = drawn(&object, canvas(100, 80));

    // Along the top edge, between the handle pictures: gray dashes and gaps.
    int dashes = 0, gaps = 0;
    for (int x = 30; x < 70; ++x) {
        const QRgb pixel = image.pixel(x, 30);
        if (pixel == QColor(Qt::gray).rgb())
            ++dashes;
        else if (pixel == qRgb(255, 255, 255))
            ++gaps;
    }
    QVERIFY2(dashes > 10 && gaps > 5, qPrintable(QStringLiteral("%1/%2").arg(dashes).arg(gaps)));
    // Drawn with the canvas's empty brush: the inside stays clear.
    QCOMPARE(image.pixel(50, 50), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(50, 29), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(50, 31), qRgb(255, 255, 255));
}

void tst_CVectorSizable::classes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("showFrame");
    QTest::addColumn<bool>("antialiasingAfter");

    // The canvas tells the objects apart by type; an object leaves the
    // painter without a brush, and antialiasing off once it bracketed it.
    QTest::newRow("rectangle") << 0 << int(dtRectangle) << false << false;
    QTest::newRow("ellipse") << 1 << int(dtEllipse) << true << false;
    QTest::newRow("picture") << 2 << int(dtPicture) << true << false;
    QTest::newRow("crop") << 3 << int(dtCrop) << true << true;
    QTest::newRow("blur") << 4 << int(dtBlur) << false << false;
}

void tst_CVectorSizable::classes()
{
    QFETCH(int, kind);
    QFETCH(int, type);
    QFETCH(bool, showFrame);
    QFETCH(bool, antialiasingAfter);

    const QPointF at(10, 20);
    std::unique_ptr<CVectorSizable> object;
    switch (kind) {
    case 0:
        object = std::make_unique<CVectorSizableRectangle>(at, 7, Qt::green);
        break;
    case 1:
        object = std::make_unique<CVectorSizableEllipse>(at, 7, Qt::green);
        break;
    case 2:
        object = std::make_unique<CVectorSizableImage>(at, QStringLiteral("no such file.png"));
        break;
    case 3:
        object = std::make_unique<CVectorSizableCrop>(at);
        break;
    default:
        object = std::make_unique<CVectorSizableBlur>(at, 7, Qt::green);
        break;
    }
    QCOMPARE(object->type, type);
    QCOMPARE(object->showFrame, showFrame);
    QCOMPARE(object->state, int(osDrawing));
    QCOMPARE(object->addon, int(daNone));
    QCOMPARE(object->rect, QRectF(at, QSizeF(0, 0)));

    move(object.get(), QPointF(60, 50));
    for (int selected = 0; selected < 2; ++selected) {
        object->state = selected ? osMoving : osIdle;
        QImage image = canvas(80, 80);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        object->Draw(&painter);
        QCOMPARE(painter.brush().style(), Qt::NoBrush);
        QCOMPARE(painter.testRenderHint(QPainter::Antialiasing), antialiasingAfter);
    }
}

QTEST_MAIN(tst_CVectorSizable)
#include "tst_cvectorsizable.moc"
