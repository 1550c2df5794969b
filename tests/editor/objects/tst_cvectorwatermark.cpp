#include "objects/cvectorwatermark.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QImage render(CVectorWatermark &watermark, QSize size = QSize(800, 600))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    watermark.Draw(&painter);
    // The canvas draws its other objects with the same painter.
    if (painter.testRenderHint(QPainter::Antialiasing) || painter.brush().style() != Qt::NoBrush)
        return QImage();
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The rectangle of every pixel that is not fully transparent.
QRect inkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class tst_CVectorWatermark : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void corners_data();
    void corners();
    void dateAndTimeTakenOnce();
    void drawsNothing_data();
    void drawsNothing();
    void neverTakesPress();
    void unchangedTextPaintsTheSame();

private:
    QTemporaryDir dir;
    QString pictureFile; // 100 x 50, opaque
    QImage pictureImage;
};

void tst_CVectorWatermark::initTestCase()
{
    QVERIFY(dir.isValid());
    pictureImage = QImage(100, 50, QImage::Format_ARGB32);
    pictureImage.fill(QColor(20, 40, 200));
    pictureImage.setPixelColor(0, 0, Qt::green); // so a flipped or shifted copy differs
    pictureFile = dir.filePath("mark.png");
    QVERIFY(pictureImage.save(pictureFile));
    QFile notImage(dir.filePath("notimage.png"));
    QVERIFY(notImage.open(QIODevice::WriteOnly));
    notImage.write("plain text, not a picture\n");
}

void tst_CVectorWatermark::corners_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<QPoint>("anchor");
    // Where a 100 x 50 picture lands.
    QTest::addColumn<QPoint>("pictureAt");
    // Which side of the anchor a text goes: +1 inwards from a left or top
    // edge, -1 inwards from a right or bottom edge, 0 right on the anchor.
    QTest::addColumn<int>("alongX");
    QTest::addColumn<int>("alongY");

    struct Row
    {
        const char *name;
        int position;
        QRectF area;
        QPoint anchor, pictureAt;
        int alongX, alongY;
    };
    const QRectF image(0, 0, 800, 600);
    // Positions outside 0 to 3 keep the anchor the canvas gave, (300, 200).
    const Row rows[] = {
        {"left top", 0, image, {0, 0}, {4, 4}, 1, 1},
        {"left bottom", 1, image, {0, 600}, {4, 546}, 1, -1},
        {"right top", 2, image, {800, 0}, {696, 4}, -1, 1},
        {"right bottom", 3, image, {800, 600}, {696, 546}, -1, -1},
        {"position 4", 4, image, {300, 200}, {300, 200}, 0, 0},
        {"position -1", -1, image, {300, 200}, {300, 200}, 0, 0},
        {"crop area, fractional size",
         3,
         QRectF(100, 100, 300.7, 200.9),
         {300, 200},
         {196, 146},
         -1,
         -1},
    };
    const char *const kinds[] = {"text", "picture", "date"};
    for (const Row &row : rows)
        for (int kind = 0; kind < 3; ++kind)
            QTest::addRow("%s, %s", row.name, kinds[kind])
                << row.position << kind << row.area << row.anchor << row.pictureAt << row.alongX
                << row.alongY;
}

void tst_CVectorWatermark::corners()
{
    QFETCH(int, position);
    QFETCH(int, kind);
    QFETCH(QRectF, area);
    QFETCH(QPoint, anchor);

    CVectorWatermark watermark(position, 300, 200, "Quorvane", pictureFile, kind);
    QCOMPARE(watermark.type, int(dtWatermark));
    watermark.MoveBy(5, 5, area); // the shift is not used, only the area's size
    QCOMPARE(QPoint(watermark.x, watermark.y), anchor);

    const QImage drawn = render(watermark);
    QVERIFY2(!drawn.isNull(), "antialiasing or a brush left on the painter");
    const QRect ink = inkBox(drawn);

    if (kind == 1) {
        QFETCH(QPoint, pictureAt);
        QVERIFY(watermark.pictureLoaded);
        QCOMPARE(ink, QRect(pictureAt, QSize(100, 50)));
        QCOMPARE(drawn.copy(ink), pictureImage);
        return;
    }

    QFETCH(int, alongX);
    QFETCH(int, alongY);
    if (kind == 2)
        QVERIFY(watermark.text != "Quorvane");
    QPainterPath path;
    path.addText(QPointF(0, 0), QFont("Tahoma", 10), watermark.text);
    const QRectF control = path.controlPointRect();
    QVERIFY(!control.isEmpty());
    const qreal w = control.width(), h = control.height();
    // At top and bottom alike the baseline keeps the full height h plus 4
    // from the edge.
    const QPointF baseline(anchor.x() + (alongX > 0   ? 4
                                         : alongX < 0 ? -4 - w
                                                      : 0),
                           anchor.y() + (alongY > 0   ? h + 4
                                         : alongY < 0 ? -4 - h
                                                      : 0));
    // The outline adds half a pixel all round, the shadow one to the right
    // and below; allow a pixel more for antialiasing.
    const QRectF expected = path.boundingRect().translated(baseline);
    const auto near = [](qreal a, qreal b) { return qAbs(a - b) <= 2.0; };
    QVERIFY2(near(ink.left(), expected.left()) && near(ink.top(), expected.top()) &&
                 near(ink.right() + 1, expected.right() + 1.5) &&
                 near(ink.bottom() + 1, expected.bottom() + 1.5),
             qPrintable(QString("ink (%1,%2 %3x%4), text expected at (%5,%6 %7x%8)")
                            .arg(ink.x())
                            .arg(ink.y())
                            .arg(ink.width())
                            .arg(ink.height())
                            .arg(expected.x())
                            .arg(expected.y())
                            .arg(expected.width())
                            .arg(expected.height())));
    // Filled opaque white over its shadow.
    bool white = false;
    for (int y = ink.top(); y <= ink.bottom() && !white; ++y)
        for (int x = ink.left(); x <= ink.right() && !white; ++x)
            white = drawn.pixel(x, y) == qRgba(255, 255, 255, 255);
    QVERIFY(white);
}

void tst_CVectorWatermark::dateAndTimeTakenOnce()
{
    const QDateTime before = QDateTime::currentDateTime();
    CVectorWatermark watermark(3, 0, 0, "dropped", QString(), 2);
    const QDateTime after = QDateTime::currentDateTime();

    const QDateTime stamped = QDateTime::fromString(watermark.text, "dd/MM/yyyy hh:mm:ss");
    QVERIFY2(stamped.isValid(), qPrintable(watermark.text));
    QVERIFY(stamped >= before.addMSecs(-before.time().msec()) && stamped <= after);

    QTest::qWait(1100);
    watermark.MoveBy(0, 0, QRectF(0, 0, 800, 600));
    const QImage first = render(watermark);
    QCOMPARE(watermark.text, stamped.toString("dd/MM/yyyy hh:mm:ss"));
    QCOMPARE(render(watermark), first);
}

void tst_CVectorWatermark::drawsNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("file");

    QTest::newRow("picture, empty file name") << 1 << "Quorvane" << QString();
    QTest::newRow("picture, missing file") << 1 << "Quorvane"
                                           << "missing.png";
    QTest::newRow("picture, not an image") << 1 << "Quorvane"
                                           << "notimage.png";
    QTest::newRow("text, empty") << 0 << QString() << "mark.png";
    QTest::newRow("kind 3") << 3 << "Quorvane"
                            << "mark.png";
    QTest::newRow("kind -1") << -1 << "Quorvane"
                             << "mark.png";
}

void tst_CVectorWatermark::drawsNothing()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, file);
    const QString path = file.isEmpty() ? file : dir.filePath(file);

    for (int position = 0; position < 4; ++position) {
        CVectorWatermark watermark(position, 0, 0, text, path, kind);
        QVERIFY(!watermark.pictureLoaded);
        watermark.MoveBy(0, 0, QRectF(0, 0, 800, 600));
        const QImage drawn = render(watermark);
        QVERIFY(!drawn.isNull());
        QCOMPARE(inkBox(drawn), QRect());
    }
}

void tst_CVectorWatermark::neverTakesPress()
{
    CVectorWatermark watermark(3, 119, 139, "Quorvane", QString(), 0);
    QSignalSpy selected(&watermark, &CVectorObject::Selected);
    const QPointF pos(110, 130);
    QMouseEvent press(QEvent::MouseButtonPress, pos, pos, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, pos, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);

    QVERIFY(!watermark.MousePress(&press));
    QCOMPARE(watermark.state, int(osDrawing));
    QCOMPARE(watermark.lastPos, pos);
    watermark.MouseRelease(&release);
    QCOMPARE(watermark.state, int(osIdle));
    QVERIFY(!watermark.MousePress(&press));
    QCOMPARE(watermark.state, int(osIdle));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toBool(), false);
}

// Text laid out anew can come out a little different once the process has
// drawn text in other sizes; a watermark whose text and corner stay must
// paint the same pixels at every paint, as the canvas keeps what it painted.
void tst_CVectorWatermark::unchangedTextPaintsTheSame()
{
    CVectorWatermark watermark(3, 0, 0, QStringLiteral("Marked here"), QString(), 0);
    watermark.MoveBy(0, 0, QRectF(0, 0, 400, 300));
    const QImage first = render(watermark, QSize(400, 300));
    for (int size : {19, 21, 22, 23, 37}) {
        QImage elsewhere(200, 100, QImage::Format_RGB32);
        QPainter painter(&elsewhere);
        painter.setFont(QFont(QStringLiteral("Tahoma"), size));
        painter.drawText(QPoint(10, 60), QStringLiteral("421"));
        painter.end();
        QCOMPARE(render(watermark, QSize(400, 300)), first);
    }

    // A new text or corner is laid out again.
    watermark.text = QStringLiteral("Other words");
    const QImage other = render(watermark, QSize(400, 300));
    QVERIFY(other != first);
    watermark.position = 0;
    watermark.MoveBy(0, 0, QRectF(0, 0, 400, 300));
    QVERIFY(inkBox(render(watermark, QSize(400, 300))).top() < 50);
}

QTEST_MAIN(tst_CVectorWatermark)
#include "tst_cvectorwatermark.moc"
