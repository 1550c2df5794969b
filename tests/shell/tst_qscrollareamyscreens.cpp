#include "cwidgetserverscreen.h"
#include "qscrollareamyscreens.h"

#include <QFrame>
#include <QScrollBar>
#include <QtTest>

class tst_QScrollAreaMyScreens : public QObject
{
    Q_OBJECT
private slots:
    void everyShowRebuildsFiveBoxes();
    void boxDrawsTwoToneFrame();
};

void tst_QScrollAreaMyScreens::everyShowRebuildsFiveBoxes()
{
    QScrollAreaMyScreens panel;
    QCOMPARE(panel.minimumWidth(), 125);
    QCOMPARE(panel.maximumWidth(), 125);
    panel.show();
    panel.hide();
    panel.show();
    QCOMPARE(panel.boxCount(), 5);
    QCOMPARE(panel.findChildren<CWidgetServerScreen *>().size(), 5);
    QCOMPARE(panel.innerFrame()->height(), 500);
    QVERIFY(panel.verticalScrollBar()->isVisible());

    panel.resize(125, 300);
    QCOMPARE(panel.innerFrame()->minimumHeight(), 500);
    QCOMPARE(panel.innerFrame()->maximumHeight(), 500);
}

void tst_QScrollAreaMyScreens::boxDrawsTwoToneFrame()
{
    CWidgetServerScreen box;
    QCOMPARE(box.size(), QSize(100, 100));
    QImage image(box.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    box.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Each frame spans its corners plus the pen, so the outer (gray) one ends
    // on column and row 98 and the inner (light gray) one on 99.
    QCOMPARE(image.pixelColor(0, 50), QColor(Qt::gray));
    QCOMPARE(image.pixelColor(50, 0), QColor(Qt::gray));
    QCOMPARE(image.pixelColor(1, 50), QColor(Qt::lightGray));
    QCOMPARE(image.pixelColor(98, 50), QColor(Qt::gray));
    QCOMPARE(image.pixelColor(50, 99), QColor(Qt::lightGray));
    QCOMPARE(image.pixelColor(50, 50).alpha(), 0);
    QCOMPARE(image.pixelColor(97, 50).alpha(), 0);
}

QTEST_MAIN(tst_QScrollAreaMyScreens)
#include "tst_qscrollareamyscreens.moc"
