#include "cvectorsizablecrop.h"
#include "framefixture.h"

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
    QTest::addColumn<QList<QRect>>("clear");

    // On a 200 x 150 image the viewport's inclusive right and bottom are 199
    // and 149; the bands tile (3, 3) to (197, 147) around the frame.
    QTest::newRow("inside") << QRectF(50, 40, 60, 50)
                            << QList<QRect>{QRect(3, 3, 195, 37), QRect(3, 91, 195, 57),
                                            QRect(3, 41, 47, 49), QRect(111, 41, 87, 49)}
                            << QList<QRect>{QRect(0, 0, 200, 3), QRect(0, 0, 3, 150),
                                            QRect(198, 0, 2, 150), QRect(0, 148, 200, 2),
                                            QRect(51, 41, 59, 49)};
    // Never clamped: at the left edge the left band (3, 40, -3, 50) turns
    // round and dims the margin beside the frame.
    QTest::newRow("at the left edge")
        << QRectF(0, 40, 60, 50)
        << QList<QRect>{QRect(3, 3, 195, 37), QRect(0, 41, 3, 49), QRect(61, 41, 137, 49)}
        << QList<QRect>{QRect(0, 0, 3, 40), QRect(3, 41, 57, 49), QRect(198, 0, 2, 150)};
}

void tst_CVectorSizableCrop::mask()
{
    QFETCH(QRectF, frame);
    QFETCH(QList<QRect>, bands);
    QFETCH(QList<QRect>, clear);

    CVectorSizableCrop crop(frame.topLeft());
    move(&crop, frame.bottomRight());
    QCOMPARE(crop.rect, frame);

    QImage image = canvas(200, 150);
    QPainter painter(&image);
    crop.Draw(&painter);
    QCOMPARE(painter.brush().style(), Qt::NoBrush);
    QCOMPARE(painter.pen().style(), Qt::DashLine);
    painter.end();
    image = image.convertToFormat(QImage::Format_ARGB32);

    const QRgb gray = QColor(Qt::gray).rgb(), white = qRgb(255, 255, 255);
    auto count = [&](const QRect &r, QRgb colour) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    };
    // A dotted dimming: some of every band gray, the rest untouched.
    for (const QRect &band : bands) {
        const int dots = count(band, gray);
        QVERIFY2(dots > 0 && dots + count(band, white) == band.width() * band.height(),
                 qPrintable(QStringLiteral("%1 in %2,%3 %4x%5")
                                .arg(dots)
                                .arg(band.x())
                                .arg(band.y())
                                .arg(band.width())
                                .arg(band.height())));
        QVERIFY(dots < band.width() * band.height() / 2);
    }
    for (const QRect &r : clear)
        QCOMPARE(count(r, white), r.width() * r.height());

    // The dashed frame along the top edge.
    const int y = int(frame.y()), left = int(frame.x()) + 1, right = int(frame.right()) - 1;
    const int dashes = count(QRect(left, y, right - left + 1, 1), gray);
    QVERIFY(dashes > 10 && dashes < right - left);
}

QTEST_MAIN(tst_CVectorSizableCrop)
#include "tst_cvectorsizablecrop.moc"
