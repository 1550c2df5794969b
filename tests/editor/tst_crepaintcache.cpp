#include "crepaintcache.h"
#include "objects/cvectorsizablerectangle.h"

#include <QPainter>
#include <QPixmap>
#include <QtTest>

namespace {

// A canvas of one opaque picture and one rectangle, painted into an image
// through the cache; each paint records the areas it composed.
struct Canvas
{
    Canvas() : picture(200, 150), device(200, 150, QImage::Format_RGB32)
    {
        picture.fill(Qt::white);
        rectangle.rect = QRectF(20, 20, 60, 40);
        rectangle.startCorner = rectangle.rect.topLeft();
        rectangle.endCorner = rectangle.rect.bottomRight();
        rectangle.state = osIdle;
    }
    QImage paint(const QRegion &exposed)
    {
        QPainter painter(&device);
        const QList<CVectorObject *> order{&rectangle};
        cache.paint(painter, &device, exposed, order, QByteArray("key"), QFont(), device.rect(),
                    picture, device.rect(), [&](QPainter *onto, const QRegion &area) {
                        composed += area;
                        onto->setClipRegion(area);
                        onto->drawPixmap(0, 0, picture);
                        if (cache.reaches(0, area))
                            rectangle.Draw(onto);
                        return cache.reaches(0, area);
                    });
        return device;
    }

    QPixmap picture;
    QImage device;
    CVectorSizableRectangle rectangle{QPointF(), 3, Qt::red};
    CRepaintCache cache;
    QRegion composed;
};

} // namespace

class tst_CRepaintCache : public QObject
{
    Q_OBJECT
private slots:
    void composesOnlyWhatChanged();
};

// The first paint composes all it shows; an unchanged repaint copies kept
// pixels; a moved object has only where it was and is composed again, and
// every paint shows what composing all of it shows.
void tst_CRepaintCache::composesOnlyWhatChanged()
{
    Canvas canvas;
    const QRegion all(canvas.device.rect());
    const QImage first = canvas.paint(all);
    QCOMPARE(canvas.composed, all);

    canvas.composed = QRegion();
    canvas.device.fill(Qt::black);
    QCOMPARE(canvas.paint(all), first);
    QVERIFY(canvas.composed.isEmpty());

    canvas.composed = QRegion();
    canvas.rectangle.rect.translate(80, 60);
    const QImage moved = canvas.paint(all);
    QVERIFY(!canvas.composed.isEmpty());
    QVERIFY(!canvas.composed.contains(QPoint(190, 5)));
    QVERIFY(canvas.composed.contains(QPoint(20, 20)));
    QVERIFY(canvas.composed.contains(QPoint(100, 80)));

    Canvas fresh;
    fresh.rectangle.rect.translate(80, 60);
    QCOMPARE(moved, fresh.paint(all));
}

QTEST_MAIN(tst_CRepaintCache)
#include "tst_crepaintcache.moc"
