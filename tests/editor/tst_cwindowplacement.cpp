#include "cwindowplacement.h"
#include "testsettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>
#include <QWidget>

Q_DECLARE_METATYPE(CWindowPlacement::Corner)

class tst_CWindowPlacement : public QObject
{
    Q_OBJECT
private slots:
    void reachable_data();
    void reachable();
    void restoreUndoesPosition();
};

void tst_CWindowPlacement::reachable_data()
{
    using Corner = CWindowPlacement::Corner;
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("stored");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Corner>("corner");
    QTest::addColumn<QPoint>("expected");

    const QList<QRect> one{QRect(0, 0, 800, 800)};
    const QSize window(640, 480);
    // The frame's corner: its title bar is the top 30 px of it.
    QTest::newRow("inside") << one << QPoint(100, 200) << window << Corner::Frame
                            << QPoint(100, 200);
    QTest::newRow("mostly visible, corner off the left")
        << one << QPoint(-20, 100) << window << Corner::Frame << QPoint(-20, 100);
    QTest::newRow("top of the title bar cut")
        << one << QPoint(300, -5) << window << Corner::Frame << QPoint(300, 0);
    QTest::newRow("20 px showing at the right")
        << one << QPoint(780, 580) << window << Corner::Frame << QPoint(700, 580);
    QTest::newRow("just 100 px showing at the left")
        << one << QPoint(-540, 100) << window << Corner::Frame << QPoint(-540, 100);
    QTest::newRow("99 px showing at the left")
        << one << QPoint(-541, 100) << window << Corner::Frame << QPoint(-540, 100);
    QTest::newRow("title bar at the very bottom")
        << one << QPoint(100, 770) << window << Corner::Frame << QPoint(100, 770);
    QTest::newRow("below the bottom")
        << one << QPoint(100, 771) << window << Corner::Frame << QPoint(100, 770);
    QTest::newRow("far off, below right")
        << one << QPoint(5000, 9000) << window << Corner::Frame << QPoint(160, 320);
    QTest::newRow("far off, above left")
        << one << QPoint(-5000, -9000) << window << Corner::Frame << QPoint(0, 0);
    QTest::newRow("just off the right")
        << one << QPoint(800, 100) << window << Corner::Frame << QPoint(160, 100);
    QTest::newRow("larger than the screen, off it")
        << one << QPoint(900, 900) << QSize(1000, 1000) << Corner::Frame << QPoint(0, 0);
    // A window narrower than the usable part must show whole across.
    QTest::newRow("narrow window, partly off")
        << one << QPoint(-10, 100) << QSize(60, 40) << Corner::Frame << QPoint(0, 100);

    // The contents' corner: the title bar stands above it.
    QTest::newRow("contents at the top edge")
        << one << QPoint(100, 0) << window << Corner::Contents << QPoint(100, 30);
    QTest::newRow("contents below a whole title bar")
        << one << QPoint(100, 30) << window << Corner::Contents << QPoint(100, 30);
    QTest::newRow("contents off the bottom")
        << one << QPoint(100, 900) << window << Corner::Contents << QPoint(100, 320);
    QTest::newRow("contents far off, title bar counted")
        << one << QPoint(5000, 5000) << window << Corner::Contents << QPoint(160, 320);

    // Two screens of different heights side by side: the nearer one counts,
    // and a place on either is kept.
    const QList<QRect> two{QRect(0, 0, 800, 800), QRect(800, 0, 1000, 400)};
    QTest::newRow("on the second screen")
        << two << QPoint(1200, 300) << window << Corner::Frame << QPoint(1200, 300);
    QTest::newRow("across both screens")
        << two << QPoint(500, 100) << window << Corner::Frame << QPoint(500, 100);
    QTest::newRow("below the shorter screen")
        << two << QPoint(1500, 500) << window << Corner::Frame << QPoint(1160, 0);
    QTest::newRow("partly below the shorter screen")
        << two << QPoint(1500, 390) << window << Corner::Frame << QPoint(1500, 370);
    QTest::newRow("below the shorter screen, near the taller")
        << two << QPoint(760, 500) << window << Corner::Frame << QPoint(700, 500);

    QTest::newRow("no screen") << QList<QRect>() << QPoint(-5000, 9000) << window << Corner::Frame
                               << QPoint(-5000, 9000);
}

void tst_CWindowPlacement::reachable()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QPoint, stored);
    QFETCH(QSize, size);
    QFETCH(CWindowPlacement::Corner, corner);
    QFETCH(QPoint, expected);
    QCOMPARE(CWindowPlacement::reachable(stored, size, corner, screens), expected);
}

// Stored and put back, a window not shown yet comes back to the same place;
// one stored off every screen comes back whole on one.
void tst_CWindowPlacement::restoreUndoesPosition()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget shown;
    shown.resize(300, 200);
    shown.move(screen.topLeft() + QPoint(150, 120));
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    const QPoint stored = CWindowPlacement::position(&shown);
    QCOMPARE(stored, shown.geometry().topLeft());

    QWidget again;
    again.resize(300, 200);
    CWindowPlacement::restore(&again, stored);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.geometry().topLeft(), stored);

    QWidget gone;
    gone.resize(300, 200);
    CWindowPlacement::restore(&gone, screen.bottomRight() + QPoint(4000, 4000));
    QCOMPARE(gone.geometry().topLeft(), screen.bottomRight() + QPoint(1 - 300, 1 - 200));
}

QTEST_MAIN(tst_CWindowPlacement)
#include "tst_cwindowplacement.moc"
