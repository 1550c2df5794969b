#include "objects/cvectroslingshot.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

class tst_CVectroSlingshot : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void picksAndCentresEveryPicture();
    void neverTakesPress();
    void moveByFollowsCrop();

private:
    // Which of the five pictures the stamp shows, 1 to 5, or 0 for none.
    int pictureOf(const CVectroSlingshot &stamp) const;

    QList<QImage> pictures;
};

void tst_CVectroSlingshot::initTestCase()
{
    for (int n = 1; n <= 5; ++n) {
        const QImage image(QStringLiteral(":/images/box/0%1.png").arg(n));
        QVERIFY2(!image.isNull(), qPrintable(QString("picture %1 missing").arg(n)));
        // A pixmap keeps translucent pixels premultiplied; compare in that form.
        pictures << image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
}

int tst_CVectroSlingshot::pictureOf(const CVectroSlingshot &stamp) const
{
    const QImage image =
        stamp.picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int n = 1; n <= pictures.size(); ++n)
        if (image == pictures.at(n - 1))
            return n;
    return 0;
}

// The pick has no seed of its own: a run of stamps made in quick succession
// shows every picture, each centred by whole-pixel halves of its size.
void tst_CVectroSlingshot::picksAndCentresEveryPicture()
{
    const QPointF halves[] = {{32, 32}, {64, 64}, {128, 128}, {512, 400}, {512, 400}};
    const QPointF presses[] = {{100, 100}, {100.5, 99.25}};
    int seen[5] = {};
    for (int i = 0; i < 100; ++i) {
        const QPointF press = presses[i % 2];
        CVectroSlingshot stamp(press);
        QCOMPARE(stamp.type, int(dtSlingshot));
        QCOMPARE(stamp.state, int(osDrawing));
        const int n = pictureOf(stamp);
        QVERIFY2(n != 0, "not one of the five pictures");
        QCOMPARE(stamp.topLeft, press - halves[n - 1]);
        ++seen[n - 1];
    }
    for (int n = 1; n <= 5; ++n)
        QVERIFY2(seen[n - 1] > 0, qPrintable(QString("picture %1 never picked").arg(n)));
}

void tst_CVectroSlingshot::neverTakesPress()
{
    CVectroSlingshot stamp(QPointF(100, 100));
    QSignalSpy selected(&stamp, &CVectorObject::Selected);
    const QPointF pos(100, 100);
    QMouseEvent press(QEvent::MouseButtonPress, pos, pos, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, pos + QPointF(20, 5), pos + QPointF(20, 5), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, pos, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    const QPointF placed = stamp.topLeft;

    stamp.MouseMove(&move);
    QCOMPARE(stamp.lastPos, pos + QPointF(20, 5));
    QCOMPARE(stamp.topLeft, placed);
    stamp.MouseRelease(&release);
    QCOMPARE(stamp.state, int(osIdle));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toBool(), false);

    QVERIFY(!stamp.MousePress(&press));
    QCOMPARE(stamp.state, int(osIdle));
    QCOMPARE(stamp.lastPos, pos);
    stamp.MouseMove(&move);
    stamp.MouseRelease(&release);
    QCOMPARE(stamp.topLeft, placed);
    QCOMPARE(selected.count(), 1);
}

void tst_CVectroSlingshot::moveByFollowsCrop()
{
    CVectroSlingshot stamp(QPointF(100, 100));
    const QPointF placed = stamp.topLeft;
    stamp.MoveBy(-50, -30, QRectF(50, 30, 200, 100));
    QCOMPARE(stamp.topLeft, placed + QPointF(-50, -30));
}

QTEST_MAIN(tst_CVectroSlingshot)
#include "tst_cvectroslingshot.moc"
