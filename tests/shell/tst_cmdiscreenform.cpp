#include "cmdiscreenform.h"
#include "cscreen.h"
#include "testsettings.h"

#include <QClipboard>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

class tst_CMdiScreenForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    // First: the blank-image counter counts for the whole process.
    void blankImagesNumberedForTheProcess();
    void captureTitles();
    void openImageTitlesOnlyOnSuccess();
    void canvasCentredOrScrolled_data();
    void canvasCentredOrScrolled();
};

void tst_CMdiScreenForm::initTestCase()
{
    QVERIFY(TestSettings::isolated());
}

void tst_CMdiScreenForm::init()
{
    TestSettings::clear();
}

void tst_CMdiScreenForm::blankImagesNumberedForTheProcess()
{
    auto *first = new CMdiScreenForm;
    first->newImage(10, 10);
    auto *second = new CMdiScreenForm;
    second->newImage(10, 10);
    QCOMPARE(first->windowTitle(), QStringLiteral("Screen1"));
    QCOMPARE(second->windowTitle(), QStringLiteral("Screen2"));
    QPointer<CMdiScreenForm> gone = first;
    first->close();
    second->close();
    QTRY_VERIFY(gone.isNull());

    CMdiScreenForm third;
    third.newImage(10, 10);
    QCOMPARE(third.windowTitle(), QStringLiteral("Screen3"));
}

void tst_CMdiScreenForm::captureTitles()
{
    const QRegularExpression stamp(QStringLiteral("\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d$"));
    CMdiScreenForm screen;
    screen.captureScreen();
    QVERIFY(screen.windowTitle().startsWith(QStringLiteral("screenshot_")));
    QVERIFY(stamp.match(screen.windowTitle()).hasMatch());

    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    QGuiApplication::clipboard()->setImage(image);
    CMdiScreenForm clipboard;
    clipboard.captureClipboard();
    QVERIFY(clipboard.windowTitle().startsWith(QStringLiteral("clipboard_screenshot_")));
    QVERIFY(stamp.match(clipboard.windowTitle()).hasMatch());
    QCOMPARE(clipboard.screen->size(), QSize(22, 12));
    QGuiApplication::clipboard()->clear();
}

void tst_CMdiScreenForm::openImageTitlesOnlyOnSuccess()
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("picture.bmp"));
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QVERIFY(image.save(good));

    CMdiScreenForm form;
    QVERIFY(!form.openImage(dir.filePath(QStringLiteral("missing.png"))));
    QVERIFY(form.windowTitle().isEmpty());
    QVERIFY(form.openImage(good));
    QCOMPARE(form.windowTitle(), good);
    QVERIFY(!form.openImage(dir.filePath(QStringLiteral("missing.png"))));
    QCOMPARE(form.windowTitle(), good);
}

void tst_CMdiScreenForm::canvasCentredOrScrolled_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("smaller than the view") << QSize(100, 80) << false;
    QTest::newRow("larger than the view") << QSize(900, 700) << true;
}

void tst_CMdiScreenForm::canvasCentredOrScrolled()
{
    QFETCH(QSize, picture);
    QFETCH(bool, scrolls);
    CMdiScreenForm form;
    form.newImage(picture.width(), picture.height());
    form.resize(200, 100); // below the minimum
    QCOMPARE(form.size(), QSize(320, 240));
    form.resize(400, 300);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(form.screen->size(), picture + QSize(2, 2));
    QCOMPARE(form.scrollArea->horizontalScrollBar()->maximum() > 0, scrolls);
    QCOMPARE(form.scrollArea->verticalScrollBar()->maximum() > 0, scrolls);
    if (!scrolls) {
        const QSize view = form.scrollArea->viewport()->size();
        const QSize free = view - form.screen->size();
        QCOMPARE(form.screen->pos(), QPoint(free.width() / 2, free.height() / 2));
    }
}

QTEST_MAIN(tst_CMdiScreenForm)
#include "tst_cmdiscreenform.moc"
