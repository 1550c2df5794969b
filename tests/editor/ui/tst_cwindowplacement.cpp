#include "testsettings.h"
#include "ui/cwindowplacement.h"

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
    void whole_data();
    void whole();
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
        << one << QPoint(5000, 9000) << window << Corner::Frame << QPoint(144, 282);
    QTest::newRow("far off, above left")
        << one << QPoint(-5000, -9000) << window << Corner::Frame << QPoint(0, 0);
    QTest::newRow("just off the right")
        << one << QPoint(800, 100) << window << Corner::Frame << QPoint(144, 100);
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
        << one << QPoint(100, 900) << window << Corner::Contents << QPoint(100, 312);
    QTest::newRow("contents far off, title bar counted")
        << one << QPoint(5000, 5000) << window << Corner::Contents << QPoint(152, 312);

    // Two screens of different heights side by side: the nearer one counts,
    // and a place on either is kept.
    const QList<QRect> two{QRect(0, 0, 800, 800), QRect(800, 0, 1000, 400)};
    QTest::newRow("on the second screen")
        << two << QPoint(1200, 300) << window << Corner::Frame << QPoint(1200, 300);
    QTest::newRow("across both screens")
        << two << QPoint(500, 100) << window << Corner::Frame << QPoint(500, 100);
    QTest::newRow("below the shorter screen")
        << two << QPoint(1500, 500) << window << Corner::Frame << QPoint(1144, 0);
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

void tst_CWindowPlacement::whole_data()
{
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("contents");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("expected");

    // The default place on a screen of 800 x 500, as a scale of 2 makes
    // 1600 x 1000; the frame counted around the contents.
    const QList<QRect> small{QRect(0, 0, 800, 500)};
    QTest::newRow("fits where it is")
        << small << QPoint(100, 40) << QSize(640, 400) << QPoint(100, 40);
    QTest::newRow("over the bottom right")
        << small << QPoint(200, 200) << QSize(640, 400) << QPoint(152, 92);
    QTest::newRow("larger than the screen")
        << small << QPoint(200, 200) << QSize(900, 600) << QPoint(8, 30);
    // Off every monitor, between two: onto the nearer one.
    const QList<QRect> below{QRect(0, 0, 1280, 800), QRect(200, 800, 1024, 768)};
    QTest::newRow("beside the lower monitor")
        << below << QPoint(1300, 1200) << QSize(640, 480) << QPoint(576, 1080);
    QTest::newRow("no screen") << QList<QRect>() << QPoint(200, 200) << QSize(640, 480)
                               << QPoint(200, 200);
}

void tst_CWindowPlacement::whole()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QPoint, contents);
    QFETCH(QSize, size);
    QFETCH(QPoint, expected);
    QCOMPARE(CWindowPlacement::whole(contents, size, CWindowPlacement::Corner::Contents, screens),
             expected);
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
    QCOMPARE(gone.geometry().topLeft(), screen.bottomRight() + QPoint(1 - 308, 1 - 208));
}

QTEST_MAIN(tst_CWindowPlacement)
#include "tst_cwindowplacement.moc"
