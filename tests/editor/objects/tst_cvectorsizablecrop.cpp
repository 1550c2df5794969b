#include "framefixture.h"
#include "objects/cvectorsizablecrop.h"

#include <QtTest>

using namespace FrameFixture;

struct Drag
{
    QPointF pos;
    bool shift;
};
using Drags = QList<Drag>;
Q_DECLARE_METATYPE(Drags)

class tst_CVectorSizableCrop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void releaseReportsCrop_data();
    void releaseReportsCrop();
    void mask_data();
    void mask();
};

void tst_CVectorSizableCrop::initTestCase()
{
    qRegisterMetaType<DrawTools>();
}

void tst_CVectorSizableCrop::releaseReportsCrop_data()
{
    QTest::addColumn<Drags>("drags");
    QTest::addColumn<QRectF>("expected");

    // Pressed at (100, 100).
    QTest::newRow("click without drag") << Drags{} << QRectF(100, 100, 0, 0);
    QTest::newRow("drag") << Drags{{{120, 110}, false}, {{160.5, 140.25}, false}}
                          << QRectF(100, 100, 60.5, 40.25);
    QTest::newRow("through the press point")
        << Drags{{{120, 110}, false}, {{40, 70}, false}} << QRectF(40, 70, 60, 30);
    QTest::newRow("shift square") << Drags{{{160, 130}, true}} << QRectF(100, 100, 30, 30);
}

void tst_CVectorSizableCrop::releaseReportsCrop()
{
    QFETCH(Drags, drags);
    QFETCH(QRectF, expected);

    CVectorSizableCrop crop(QPointF(100, 100));
    QCOMPARE(crop.penWidth, 1);
    QCOMPARE(crop.penColor, QColor(Qt::gray));
    QSignalSpy cropped(&crop, &CVectorObject::Cropped);
    QSignalSpy selected(&crop, &CVectorObject::Selected);
    QSignalSpy info(&crop, &CVectorObject::signal_ObjectInfo);
    for (const Drag &d : drags)
        move(&crop, d.pos, d.shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(info.count(), drags.count());
    if (!info.isEmpty())
        QCOMPARE(info.last().at(2).value<DrawTools>(), dtCrop);

    const QPointF endBefore = crop.endCorner;
    const QPointF lastBefore = crop.lastPos;
    release(&crop, QPointF(500, 500));
    QCOMPARE(cropped.count(), 1);
    QCOMPARE(cropped.at(0).at(0).toRectF(), expected);
    // Its release is the crop alone: the frame is neither settled nor
    // deselected, and the canvas deletes it next.
    QCOMPARE(selected.count(), 0);
    QCOMPARE(crop.state, int(osDrawing));
    QCOMPARE(crop.startCorner, QPointF(100, 100));
    QCOMPARE(crop.endCorner, endBefore);
    QCOMPARE(crop.lastPos, lastBefore);
}

void tst_CVectorSizableCrop::mask_data()
{
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QList<QRect>>("bands");

    // On a 200 x 150 image the viewport's inclusive right and bottom are 199
    // and 149; the bands tile (3, 3) to (197, 147) around the frame.
    QTest::newRow("inside") << QRectF(50, 40, 60, 50)
                            << QList<QRect>{QRect(3, 3, 194, 37), QRect(3, 90, 194, 57),
                                            QRect(3, 40, 47, 50), QRect(110, 40, 87, 50)};
    QTest::newRow("fractional") << QRectF(50.7, 40.7, 60, 50)
                                << QList<QRect>{QRect(3, 3, 194, 38), QRect(3, 91, 194, 56),
                                                QRect(3, 41, 48, 50), QRect(111, 41, 86, 50)};
    // Never clamped: at the left edge the left band (3, 40, -3, 50) turns
    // round and dims the margin beside the frame.
    QTest::newRow("at the left edge") << QRectF(0, 40, 60, 50)
                                      << QList<QRect>{QRect(3, 3, 194, 37), QRect(3, 90, 194, 57),
                                                      QRect(0, 40, 3, 50), QRect(60, 40, 137, 50)};
}

void tst_CVectorSizableCrop::mask()
{
    QFETCH(QRectF, frame);
    QFETCH(QList<QRect>, bands);

    CVectorSizableCrop crop(frame.topLeft());
    move(&crop, frame.bottomRight());
    QCOMPARE(crop.rect, frame);

    // The dimming is a sparse dot pattern; laid at every brush origin of its
    // 8 x 8 cell, the dots together cover exactly the bands.
    const QRgb gray = QColor(Qt::gray).rgb(), white = qRgb(255, 255, 255);
    QImage covered = canvas(200, 150);
    QImage single;
    for (int oy = 0; oy < 8; ++oy)
        for (int ox = 0; ox < 8; ++ox) {
            QImage image = canvas(200, 150);
            QPainter painter(&image);
            painter.setBrushOrigin(ox, oy);
            crop.Draw(&painter);
            QCOMPARE(painter.brush().style(), Qt::NoBrush);
            QCOMPARE(painter.pen().style(), Qt::DashLine);
            painter.end();
            image = image.convertToFormat(QImage::Format_ARGB32);
            if (single.isNull())
                single = image;
            for (int y = 0; y < 150; ++y)
                for (int x = 0; x < 200; ++x)
                    if (image.pixel(x, y) != white)
                        covered.setPixel(x, y, image.pixel(x, y));
        }

    const QRectF outer = frame.adjusted(-1, -1, 1, 1), inner = frame.adjusted(1, 1, -1, -1);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            const QPointF centre(x + 0.5, y + 0.5);
            if (outer.contains(centre) && !inner.contains(centre))
                continue; // the dashed frame
            bool inBand = false;
            for (const QRect &band : bands)
                inBand = inBand || band.contains(x, y);
            const QRgb want = inBand ? gray : white;
            if (covered.pixel(x, y) != want)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }

    // One pass dims only part of the bands; the frame is dashed.
    int dots = 0, dashes = 0;
    for (int x = 3; x < 198; ++x)
        dots += single.pixel(x, 20) == gray;
    const int top = int(frame.y()), left = int(frame.x()) + 2, right = int(frame.right()) - 2;
    for (int x = left; x <= right; ++x)
        dashes += single.pixel(x, top) == gray;
    QVERIFY(dots > 0 && dots < 195 / 2);
    QVERIFY(dashes > 10 && dashes < right - left);
}

QTEST_MAIN(tst_CVectorSizableCrop)
#include "tst_cvectorsizablecrop.moc"
