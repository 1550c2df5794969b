#include "cvectorobject.h"
#include "objecttesthelpers.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ObjectTest;

// The base every drawing object shares: its pictures, its state machine and
// the drawing conventions' helpers.
class tst_CVectorObject : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction();
    void badgePicture_data();
    void badgePicture();
    void releaseEndsDrawingOnly_data();
    void releaseEndsDrawingOnly();
    void basePressNeverTakes();
    void selectionMarks();
    void shadowThenPen();
};

void tst_CVectorObject::initTestCase()
{
    qRegisterMetaType<DrawTools>();
}

void tst_CVectorObject::construction()
{
    CVectorObject object(7, QColor(Qt::blue), daNone);
    QCOMPARE(object.state, int(osDrawing));
    QCOMPARE(object.penWidth, 7);
    QCOMPARE(object.penColor, QColor(Qt::blue));
    QCOMPARE(object.lastPos, QPointF(0, 0)); // the creating press is not seen
    QCOMPARE(object.addon, int(daNone));
    QVERIFY(object.parent() == nullptr);
    QCOMPARE(object.handlePixmap.size(), QSize(12, 12));
}

void tst_CVectorObject::badgePicture_data()
{
    QTest::addColumn<int>("addon");
    QTest::addColumn<QString>("slashedPath");
    QTest::newRow("none") << int(daNone) << QString();
    QTest::newRow("negative") << -1 << QString();
    QTest::newRow("past the last") << 10 << QString();
    const char *names[] = {"daBug",     "daOk",     "daQuestion",  "daWtf",       "daBlonde",
                           "daCounter", "daCancel", "daLeftMouse", "daRightMouse"};
    for (int kind = 1; kind <= 9; ++kind)
        QTest::newRow(names[kind - 1]) << kind
                                       << QStringLiteral(":/images/editor/drawAddon/%1.png")
                                              .arg(QLatin1String(names[kind - 1]));
}

void tst_CVectorObject::badgePicture()
{
    QFETCH(int, addon);
    QFETCH(QString, slashedPath);
    CVectorObject object(1, QColor(Qt::red), addon);
    if (slashedPath.isEmpty()) {
        QVERIFY(object.addonPixmap.isNull());
        return;
    }
    QCOMPARE(object.addonPixmap.size(), QSize(48, 48));
    // The slash-less path reaches the same picture as the usual one (both
    // through a pixmap, which keeps translucent pixels premultiplied).
    QCOMPARE(object.addonPixmap.toImage(), QPixmap(slashedPath).toImage());
}

void tst_CVectorObject::releaseEndsDrawingOnly_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("selectedFalse");
    QTest::newRow("drawing") << int(osDrawing) << int(osIdle) << 1;
    QTest::newRow("idle") << int(osIdle) << int(osIdle) << 0;
    QTest::newRow("moving") << int(osMoving) << int(osMoving) << 0;
    QTest::newRow("resizing") << int(osResizing) << int(osResizing) << 0;
}

void tst_CVectorObject::releaseEndsDrawingOnly()
{
    QFETCH(int, before);
    CVectorObject object(1, QColor(Qt::red), daNone);
    object.state = before;
    QSignalSpy selected(&object, &CVectorObject::Selected);
    releaseAt(object, QPointF(12.5, 7.25));
    QTEST(object.state, "after");
    QTEST(int(selected.count()), "selectedFalse");
    if (!selected.isEmpty())
        QCOMPARE(selected.first().first().toBool(), false);
    QCOMPARE(object.lastPos, QPointF(12.5, 7.25));
}

void tst_CVectorObject::basePressNeverTakes()
{
    CVectorObject object(1, QColor(Qt::red), daNone);
    object.state = osIdle;
    QSignalSpy selected(&object, &CVectorObject::Selected);
    QVERIFY(!pressAt(object, QPointF(3, 4)));
    QCOMPARE(object.state, int(osIdle));
    QCOMPARE(object.lastPos, QPointF(3, 4));
    moveTo(object, QPointF(5, 6));
    QCOMPARE(object.lastPos, QPointF(5, 6));
    QVERIFY(selected.isEmpty());
}

void tst_CVectorObject::selectionMarks()
{
    CVectorObject object(1, QColor(Qt::red), daNone);
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        object.drawSelectionMarks(&painter, QRectF(20, 20, 10, 15));
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QImage mark = object.handlePixmap.scaledToWidth(5, Qt::FastTransformation)
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(mark.size(), QSize(5, 5));
    // Top-left corners at (x - 5, y - 5), (x - 5, y + h + 1), (x + w + 1, y - 5), (x + w + 1, y + h
    // + 1).
    for (const QPoint corner : {QPoint(15, 15), QPoint(15, 36), QPoint(31, 15), QPoint(31, 36)})
        QCOMPARE(image.copy(QRect(corner, QSize(5, 5))), mark);
    // Nothing inside the rectangle itself.
    QCOMPARE(image.pixelColor(25, 27).alpha(), 0);
}

void tst_CVectorObject::shadowThenPen()
{
    QPainterPath path;
    path.moveTo(10, 10);
    path.lineTo(30, 10);
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CVectorObject::strokeWithShadow(&painter, path,
                                        CVectorObject::objectPen(QColor(Qt::blue), 1.0));
        QCOMPARE(painter.pen().color(), QColor(Qt::blue));
        QCOMPARE(painter.pen().capStyle(), Qt::SquareCap);
        QCOMPARE(painter.pen().joinStyle(), Qt::BevelJoin);
        QCOMPARE(painter.brush().style(), Qt::NoBrush);
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.pixelColor(20, 10), QColor(Qt::blue));
    // The shadow, black at alpha 100 over white, one pixel below.
    const QColor shadow = image.pixelColor(20, 11);
    QVERIFY(qAbs(shadow.red() - 155) <= 1 && shadow.red() == shadow.green() &&
            shadow.green() == shadow.blue());
}

QTEST_MAIN(tst_CVectorObject)
#include "tst_cvectorobject.moc"
