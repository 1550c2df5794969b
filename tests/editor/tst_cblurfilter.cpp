#include "cblurfilter.h"
#include "straightforwardblurs.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Random channels, at least `floor` each.
QImage noise(QSize size, QImage::Format format, quint32 seed, int floor = 0)
{
    QImage image(size, QImage::Format_ARGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgba(random.bounded(floor, 256), random.bounded(floor, 256),
                            random.bounded(floor, 256), random.bounded(floor, 256));
    }
    return image.convertToFormat(format);
}

} // namespace

class tst_CBlurFilter : public QObject
{
    Q_OBJECT
private slots:
    void blockSize_data();
    void blockSize();
    void pixelate_data();
    void pixelate();
    void flatStaysFlat_data();
    void flatStaysFlat();
    void keepsSizeAndRatio_data();
    void keepsSizeAndRatio();
};

void tst_CBlurFilter::blockSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("block");

    // Half the smaller side: text as high as the area spans two rows of
    // blocks, text in a small area as few pixels.
    QTest::newRow("1 x 1") << QSize(1, 1) << 1;
    QTest::newRow("3 x 5") << QSize(3, 5) << 1;
    QTest::newRow("40 x 30") << QSize(40, 30) << 15;
    QTest::newRow("30 x 400") << QSize(30, 400) << 15;
    QTest::newRow("100 x 60") << QSize(100, 60) << 30;
    QTest::newRow("400 x 300") << QSize(400, 300) << 150;
    QTest::newRow("3000 x 200") << QSize(3000, 200) << 100;
    QTest::newRow("3840 x 2160") << QSize(3840, 2160) << 1080;
    QTest::newRow("empty") << QSize(0, 100) << 1;
}

void tst_CBlurFilter::blockSize()
{
    QFETCH(QSize, size);
    QFETCH(int, block);
    QCOMPARE(CBlurFilter::blockSize(size), block);
}

void tst_CBlurFilter::pixelate_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("block");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<int>("floor");

    const struct
    {
        const char *name;
        QSize size;
        int block;
        int floor;
    } cases[] = {
        {"blocks of 1", {30, 20}, 1, 0},
        {"shorter blocks at the right and bottom", {53, 41}, 8, 0},
        {"one block larger than the picture", {20, 10}, 24, 0},
        {"one row", {250, 1}, 5, 0},
        // A column of 257 rows of 255 is the most that 16 bits hold.
        {"blocks of 257 rows of white", {600, 520}, 257, 255},
        {"blocks of 258 rows of white", {600, 520}, 258, 255},
        {"blocks of 700", {1500, 1000}, 700, 0},
    };
    for (const auto &c : cases) {
        QTest::addRow("opaque, %s", c.name) << c.size << c.block << QImage::Format_RGB32 << c.floor;
        QTest::addRow("translucent, %s", c.name)
            << c.size << c.block << QImage::Format_ARGB32_Premultiplied << c.floor;
    }
}

// Each block takes the rounded mean of its pixels, channel by channel, as
// the plain walk over every block's pixels gives it.
void tst_CBlurFilter::pixelate()
{
    QFETCH(QSize, size);
    QFETCH(int, block);
    QFETCH(QImage::Format, format);
    QFETCH(int, floor);

    QImage actual = noise(size, format, quint32(size.width() + block), floor);
    QImage expected = actual.copy();
    CBlurFilter::pixelate(actual, block);
    straightforward::pixelate(&expected, block);
    QCOMPARE(actual, expected);
}

void tst_CBlurFilter::flatStaysFlat_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("color");

    QTest::newRow("small, dark") << QSize(80, 70) << QColor(20, 30, 40);
    QTest::newRow("large, dark") << QSize(1400, 900) << QColor(20, 30, 40);
    QTest::newRow("large, white") << QSize(1400, 900) << QColor(Qt::white);
    QTest::newRow("4K, grey") << QSize(3840, 2160) << QColor(128, 128, 128);
}

// Blocks of one colour keep it, however large: only the hatching lightens
// it, evenly, and the picture stays opaque.
void tst_CBlurFilter::flatStaysFlat()
{
    QFETCH(QSize, size);
    QFETCH(QColor, color);

    QPixmap flat(size);
    flat.fill(color);
    const QImage image = CBlurFilter::apply(flat).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), size);
    // The rim takes the rectangle's outline in.
    const QRect inner = image.rect().adjusted(30, 30, -30, -30);
    const QRgb centre = image.pixel(inner.center());
    QCOMPARE(qAlpha(centre), 255);
    QVERIFY(qGray(centre) >= qGray(color.rgb()));
    for (int y = inner.top(); y <= inner.bottom(); y += 7)
        for (int x = inner.left(); x <= inner.right(); x += 7) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(centre)) > 3 || std::abs(qGreen(p) - qGreen(centre)) > 3 ||
                std::abs(qBlue(p) - qBlue(centre)) > 3)
                QFAIL(qPrintable(QStringLiteral("%1 at %2,%3, %4 in the centre")
                                     .arg(QColor(p).name())
                                     .arg(x)
                                     .arg(y)
                                     .arg(QColor(centre).name())));
        }
}

void tst_CBlurFilter::keepsSizeAndRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << qreal(1);
    QTest::newRow("2") << qreal(2);
    QTest::newRow("1.5") << qreal(1.5);
}

// Scaled pictures are blurred through the scene; either way the result has
// the picture's size and ratio, and a null picture stays null.
void tst_CBlurFilter::keepsSizeAndRatio()
{
    QFETCH(qreal, ratio);

    QPixmap picture = QPixmap::fromImage(noise(QSize(90, 70), QImage::Format_RGB32, 5));
    picture.setDevicePixelRatio(ratio);
    const QPixmap filtered = CBlurFilter::apply(picture);
    QCOMPARE(filtered.size(), picture.size());
    QCOMPARE(filtered.devicePixelRatio(), ratio);
    QVERIFY(filtered.toImage() != picture.toImage());
    QVERIFY(CBlurFilter::apply(QPixmap()).isNull());
}

QTEST_MAIN(tst_CBlurFilter)
#include "tst_cblurfilter.moc"
