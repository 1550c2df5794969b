#include "objects/cvectorobject.h"
#include "objects/cvectorpen.h"
#include "objects/cvectorsimplesizablearrow.h"
#include "objects/cvectorsimplesizableline.h"
#include "objects/cvectorsizableblur.h"
#include "objects/cvectorsizablecrop.h"
#include "objects/cvectorsizableellipse.h"
#include "objects/cvectorsizableimage.h"
#include "objects/cvectorsizablerectangle.h"
#include "objects/cvectortext.h"
#include "objects/cvectorwatermark.h"
#include "objects/cvectroslingshot.h"
#include "objecttesthelpers.h"

#include <cmath>
#include <functional>
#include <memory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace ObjectTest;

namespace {

using Build = std::function<CVectorObject *()>;

template <typename T> T *framed(T *object, const QRectF &rect)
{
    object->rect = rect;
    object->startCorner = rect.topLeft();
    object->endCorner = rect.bottomRight();
    return object;
}

CVectorPen *stroke(int width, QList<QPointF> points)
{
    auto *pen = new CVectorPen(width, Qt::darkGreen);
    // Drawn through its moves, so that the hit path (and the marks) follow.
    for (const QPointF &p : points)
        moveTo(*pen, p);
    return pen;
}

QList<QPointF> wave(int n, QPointF from)
{
    QList<QPointF> points;
    for (int i = 0; i < n; ++i)
        points << from + QPointF(i * 0.9, 60 * std::sin(i * 0.07) + 9 * std::sin(i * 0.5));
    return points;
}

CVectorSimpleSizableArrow *arrow(QPointF from, QPointF to, int addon, int number = 1)
{
    auto *a = new CVectorSimpleSizableArrow(from, 6, Qt::blue, addon, number);
    a->endPoint = to;
    return a;
}

} // namespace
Q_DECLARE_METATYPE(Build)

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
    void drawingStaysInsideItsParts_data();
    void drawingStaysInsideItsParts();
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

// The canvas repaints only the parts whose state changed, and skips objects
// whose parts miss the area it repaints: every pixel an object paints must
// lie inside one of its parts, in every state.
void tst_CVectorObject::drawingStaysInsideItsParts_data()
{
    QTest::addColumn<Build>("build");
    static QTemporaryDir dir;
    const QString pictureFile = dir.filePath(QStringLiteral("picture.png"));
    patternPixmap(30).save(pictureFile);

    QTest::newRow("pen") << Build([] { return stroke(6, wave(300, {20, 200})); });
    QTest::newRow("pen of width 1") << Build([] { return stroke(1, wave(300, {20, 200})); });
    QTest::newRow("wide pen") << Build([] { return stroke(40, wave(120, {60, 200})); });
    QTest::newRow("pen of no point") << Build([] { return stroke(6, {}); });
    QTest::newRow("pen of one point") << Build([] { return stroke(9, {{50, 50}}); });
    QTest::newRow("pen of two points") << Build([] { return stroke(9, {{50, 50}, {90, 20}}); });
    QTest::newRow("pen moved after its path") << Build([] {
        CVectorPen *pen = stroke(6, wave(100, {40, 150}));
        pen->MoveBy(35, -20, QRectF());
        return pen;
    });
    QTest::newRow("rectangle") << Build([] {
        return framed(new CVectorSizableRectangle({}, 6, Qt::red), QRectF(30.5, 40.25, 200, 120));
    });
    QTest::newRow("ellipse") << Build([] {
        return framed(new CVectorSizableEllipse({}, 4, Qt::red), QRectF(30, 40, 300, 90.5));
    });
    QTest::newRow("rectangle thinner than its band") << Build([] {
        return framed(new CVectorSizableRectangle({}, 30, Qt::red), QRectF(100, 100, 8, 5));
    });
    QTest::newRow("ellipse of no size") << Build(
        [] { return framed(new CVectorSizableEllipse({}, 12, Qt::red), QRectF(100, 100, 0, 0)); });
    QTest::newRow("picture, stretched") << Build([pictureFile] {
        auto *image = new CVectorSizableImage(QPointF(20, 30), pictureFile);
        return framed(image, QRectF(20.5, 30.5, 150.25, 60.75));
    });
    QTest::newRow("blur") << Build([] {
        auto *blur = framed(new CVectorSizableBlur({}, 1, Qt::gray), QRectF(40, 50, 120, 80));
        QPixmap composite(400, 300);
        composite.fill(Qt::darkCyan);
        blur->PrepareBackground(&composite);
        return blur;
    });
    QTest::newRow("line") << Build([] {
        auto *line = new CVectorSimpleSizableLine({10.5, 300}, 1, Qt::magenta);
        line->endPoint = QPointF(390, 13.25);
        return line;
    });
    QTest::newRow("wide line") << Build([] {
        auto *line = new CVectorSimpleSizableLine({40, 40}, 25, Qt::magenta);
        line->endPoint = QPointF(300, 200);
        return line;
    });
    QTest::newRow("arrow") << Build([] { return arrow({50, 250}, {300, 40}, daNone); });
    QTest::newRow("short arrow") << Build([] { return arrow({100, 100}, {104, 98}, daNone); });
    QTest::newRow("badged arrow") << Build([] { return arrow({60, 60}, {300, 280}, daBug); });
    QTest::newRow("blonde arrow") << Build([] { return arrow({60, 60}, {30, 280}, daBlonde); });
    QTest::newRow("arrow of no length") << Build([] { return arrow({60, 60}, {60, 60}, daOk); });
    for (int number : {7, 42, 123, 98765})
        QTest::newRow(qPrintable(QStringLiteral("arrow numbered %1").arg(number)))
            << Build([number] {
                   return arrow({50.5, 60.5}, {250, 200}, daCounter, number);
               });
    QTest::newRow("text") << Build([] {
        return new CVectorText(QFont(QStringLiteral("DejaVu Sans"), 28), QPointF(20, 80),
                               QStringLiteral("Quite a long line\n\nand gjpq"), 6, Qt::blue);
    });
    QTest::newRow("empty text") << Build(
        [] { return new CVectorText(QFont(), QPointF(120, 80), QString(), 6, Qt::blue); });
    for (int position = 0; position < 4; ++position)
        QTest::newRow(qPrintable(QStringLiteral("watermark text in corner %1").arg(position)))
            << Build([position] {
                   auto *mark = new CVectorWatermark(position, 0, 0, QStringLiteral("Marked Qy"),
                                                     QString(), 0);
                   mark->MoveBy(0, 0, QRectF(0, 0, 400, 300));
                   return mark;
               });
    QTest::newRow("watermark picture") << Build([pictureFile] {
        auto *mark = new CVectorWatermark(3, 0, 0, QString(), pictureFile, 1);
        mark->MoveBy(0, 0, QRectF(0, 0, 400, 300));
        return mark;
    });
    QTest::newRow("stamp") << Build([] { return new CVectroSlingshot(QPointF(200.5, 150.5)); });
}

void tst_CVectorObject::drawingStaysInsideItsParts()
{
    QFETCH(Build, build);
    std::unique_ptr<CVectorObject> object(build());
    const QPoint origin(150, 150);
    qsizetype partCount = -1;
    for (int state : {int(osIdle), int(osDrawing), int(osMoving), int(osResizing)}) {
        object->state = state;
        QList<CVectorObject::DrawnPart> parts;
        QVERIFY(object->DescribeDrawing(&parts));
        // The same parts in every state, so that they compare one by one.
        if (partCount >= 0)
            QCOMPARE(parts.size(), partCount);
        partCount = parts.size();
        QRegion inside;
        for (const CVectorObject::DrawnPart &part : std::as_const(parts))
            if (!part.bounds.isEmpty())
                inside += part.bounds.toAlignedRect();
        const QImage drawn = render(*object, QSize(800, 700), origin);
        int outside = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qAlpha(drawn.pixel(x, y)) != 0 && !inside.contains(QPoint(x, y) - origin))
                    ++outside;
        QVERIFY2(
            outside == 0,
            qPrintable(QStringLiteral("%1 pixels outside in state %2").arg(outside).arg(state)));
    }
}

QTEST_MAIN(tst_CVectorObject)
#include "tst_cvectorobject.moc"
