#include "canvasfixture.h"
#include "ccanvasblurs.h"
#include "objects/cvectorsizableblur.h"
#include "objects/cvectorsizablerectangle.h"

#include <memory>
#include <QtTest>

namespace {

QPixmap striped(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, (x / 4 + y / 3) % 2 ? qRgb(250, 240, 10) : qRgb(10, 30, 200));
    return QPixmap::fromImage(image);
}

} // namespace

class tst_CCanvasBlurs : public QObject
{
    Q_OBJECT
private slots:
    void sourceRect_data();
    void sourceRect();
    void patchesShowNoSelection_data();
    void patchesShowNoSelection();
};

void tst_CCanvasBlurs::sourceRect_data()
{
    QTest::addColumn<bool>("framed");
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<QRect>("expected");
    // A 100 x 80 picture: the source is 100 x 80, or 101 x 81 with the frame.
    QTest::newRow("inside") << false << QRectF(10, 10, 30, 20) << QRect(10, 10, 30, 20);
    QTest::newRow("rounded") << false << QRectF(10.4, 9.6, 30.2, 20.4) << QRect(10, 10, 30, 20);
    QTest::newRow("partly off") << false << QRectF(90, 70, 30, 20) << QRect(90, 70, 10, 10);
    QTest::newRow("partly off, framed") << true << QRectF(90, 70, 30, 20) << QRect(90, 70, 11, 11);
    QTest::newRow("wholly off: all of it")
        << false << QRectF(300, 300, 10, 10) << QRect(0, 0, 100, 80);
    QTest::newRow("wholly off, framed") << true << QRectF(-50, 0, 10, 10) << QRect(0, 0, 101, 81);
    QTest::newRow("empty") << true << QRectF(10, 10, 0, 20) << QRect();
}

void tst_CCanvasBlurs::sourceRect()
{
    QFETCH(bool, framed);
    QFETCH(QRectF, area);
    QFETCH(QRect, expected);
    const CCanvasBlurs blurs(framed);
    const QPixmap picture = striped(100, 80);
    std::unique_ptr<CVectorSizableBlur> blur(
        canvas::framed(new CVectorSizableBlur(QPointF(), 1, Qt::gray), area, osIdle));
    QCOMPARE(blurs.sourceRect(blur.get(), picture), expected);
}

void tst_CCanvasBlurs::patchesShowNoSelection_data()
{
    QTest::addColumn<bool>("framed");
    QTest::newRow("single editor") << false;
    QTest::newRow("document") << true;
}

// A selected rectangle and a selected blur: the patches come out as with
// nothing selected, by either refresh, and the selection stays.
void tst_CCanvasBlurs::patchesShowNoSelection()
{
    QFETCH(bool, framed);
    const CCanvasBlurs blurs(framed);
    const QPixmap picture = striped(160, 120);
    const QSize canvas = picture.size() + QSize(2, 2);
    CVectorSizableRectangle rectangle(QPointF(), 4, Qt::red);
    CVectorSizableBlur blur(QPointF(), 1, Qt::gray);
    canvas::framed(&rectangle, QRectF(20, 20, 80, 60), osMoving);
    canvas::framed(&blur, QRectF(60, 40, 80, 60), osResizing);
    const QList<CVectorObject *> objects{&rectangle, &blur};

    blurs.refreshAll(objects, picture, canvas);
    const QImage selectedAll = blur.patch.toImage();
    blurs.refresh(&blur, objects, picture, canvas);
    const QImage selectedOne = blur.patch.toImage();
    QCOMPARE(rectangle.state, int(osMoving));
    QCOMPARE(blur.state, int(osResizing));

    rectangle.state = osIdle;
    blur.state = osIdle;
    blurs.refreshAll(objects, picture, canvas);
    const QImage unselected = blur.patch.toImage();
    QVERIFY(!unselected.isNull());
    QCOMPARE(selectedAll, unselected);
    QCOMPARE(selectedOne, unselected);
}

QTEST_MAIN(tst_CCanvasBlurs)
#include "tst_ccanvasblurs.moc"
