#include "framefixture.h"
#include "objects/cvectorsizableimage.h"

#include <QtTest>

using namespace FrameFixture;

class tst_CVectorSizableImage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void loading_data();
    void loading();
    void pressReportsFrame();
    void stretched_data();
    void stretched();

private:
    QTemporaryDir dir;
    QString quarters;
};

// A 30 x 20 picture in four colours: red, green / blue, yellow.
static QImage quarterImage()
{
    QImage image(30, 20, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 15, 10, Qt::red);
    painter.fillRect(15, 0, 15, 10, Qt::green);
    painter.fillRect(0, 10, 15, 10, Qt::blue);
    painter.fillRect(15, 10, 15, 10, Qt::yellow);
    return image;
}

void tst_CVectorSizableImage::initTestCase()
{
    qRegisterMetaType<DrawTools>();
    QVERIFY(dir.isValid());
    quarters = dir.filePath(QStringLiteral("quarters.png"));
    QVERIFY(quarterImage().save(quarters));
    QFile garbage(dir.filePath(QStringLiteral("garbage.png")));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a picture at all");
}

void tst_CVectorSizableImage::loading_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QRectF>("expected");

    QTest::newRow("picture") << "quarters.png" << QRectF(5, 7, 30, 20);
    QTest::newRow("missing") << "missing.png" << QRectF(5, 7, 0, 0);
    QTest::newRow("unreadable") << "garbage.png" << QRectF(5, 7, 0, 0);
    QTest::newRow("no name") << "" << QRectF(5, 7, 0, 0);
}

void tst_CVectorSizableImage::loading()
{
    QFETCH(QString, file);
    QFETCH(QRectF, expected);

    CVectorSizableImage object(QPointF(5, 7), file.isEmpty() ? QString() : dir.filePath(file));
    QCOMPARE(object.picture.isNull(), expected.isNull());
    QCOMPARE(object.rect, expected);
    QCOMPARE(object.startCorner, QPointF(5, 7));
    QCOMPARE(object.endCorner, QPointF(5, 7));
    QCOMPARE(object.penWidth, 1);
    QCOMPARE(object.penColor, QColor(Qt::red));

    // An empty frame can never be pressed; a picture anywhere inside it.
    const QList<QPair<QPointF, bool>> presses{
        {{6, 8}, true}, {{34, 26}, true}, {{36, 8}, false}, {{20, 28}, false}};
    for (const auto &p : presses) {
        object.state = osIdle;
        QCOMPARE(press(&object, p.first), p.second && !expected.isNull());
    }
}

void tst_CVectorSizableImage::pressReportsFrame()
{
    CVectorSizableImage object(QPointF(5, 7), quarters);
    // Still unsettled, as the canvas leaves a newly added picture: the
    // report names the frame, not the anchors.
    object.state = osIdle;
    QSignalSpy selected(&object, &CVectorObject::Selected);
    QSignalSpy info(&object, &CVectorObject::signal_ObjectInfo);
    QVERIFY(press(&object, QPointF(20, 20)));
    QCOMPARE(object.state, int(osMoving));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.at(0).at(0).toPointF(), QPointF(5, 7));
    QCOMPARE(info.at(0).at(1).toPointF(), QPointF(35, 27));
    QCOMPARE(info.at(0).at(2).value<DrawTools>(), dtPicture);

    // Grabbing the bottom-right handle reports the same way.
    QVERIFY(press(&object, QPointF(36, 28)));
    QCOMPARE(object.state, int(osResizing));
    QCOMPARE(object.grabbedHandle, 4);
    QCOMPARE(info.count(), 2);
    QCOMPARE(info.at(1).at(1).toPointF(), QPointF(35, 27));
}

void tst_CVectorSizableImage::stretched_data()
{
    QTest::addColumn<QPointF>("grab");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QRect>("target");

    // The picture starts at (5, 7), 30 x 20.
    QTest::newRow("bottom-right, fractional")
        << QPointF(35, 27) << QPointF(64.5, 47.4) << false << QRect(5, 7, 60, 40);
    QTest::newRow("top-left through the far corner")
        << QPointF(5, 7) << QPointF(80.6, 60.5) << false << QRect(35, 27, 46, 34);
    QTest::newRow("shift square") << QPointF(35, 27) << QPointF(95, 47) << true
                                  << QRect(5, 7, 40, 40);
}

void tst_CVectorSizableImage::stretched()
{
    QFETCH(QPointF, grab);
    QFETCH(QPointF, to);
    QFETCH(bool, shift);
    QFETCH(QRect, target);

    CVectorSizableImage object(QPointF(5, 7), quarters);
    release(&object, QPointF(0, 0));
    object.state = osMoving;
    QVERIFY(press(&object, grab));
    move(&object, to, shift ? Qt::ShiftModifier : Qt::NoModifier);
    release(&object, to);
    object.state = osIdle;

    const QImage image = drawn(&object, canvas(110, 90));
    // Stretched into the rounded frame, unmirrored, without keeping the
    // aspect ratio.
    const QRect r = target;
    QCOMPARE(image.pixel(r.left(), r.top()), QColor(Qt::red).rgb());
    QCOMPARE(image.pixel(r.right(), r.top()), QColor(Qt::green).rgb());
    QCOMPARE(image.pixel(r.left(), r.bottom()), QColor(Qt::blue).rgb());
    QCOMPARE(image.pixel(r.right(), r.bottom()), QColor(Qt::yellow).rgb());
    QCOMPARE(image.pixel(r.left() + r.width() / 2 - 2, r.top() + r.height() / 2 - 2),
             QColor(Qt::red).rgb());
    QCOMPARE(image.pixel(r.left() + r.width() / 2 + 1, r.top() + r.height() / 2 + 1),
             QColor(Qt::yellow).rgb());
    const QRgb white = qRgb(255, 255, 255);
    QCOMPARE(image.pixel(r.left() - 1, r.top()), white);
    QCOMPARE(image.pixel(r.left(), r.top() - 1), white);
    QCOMPARE(image.pixel(r.right() + 1, r.bottom()), white);
    QCOMPARE(image.pixel(r.right(), r.bottom() + 1), white);
}

QTEST_MAIN(tst_CVectorSizableImage)
#include "tst_cvectorsizableimage.moc"
