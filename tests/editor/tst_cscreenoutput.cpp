#include "canvasfixture.h"
#include "cdialogtexteditor.h"
#include "cscreen.h"
#include "modaldriver.h"
#include "objects/cvectortext.h"
#include "testsettings.h"

#include <memory>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace canvas;

// What the canvas saves against what it shows: every object kind lands on the
// picture pixels it covers on screen, in the single editor (picture at the
// origin) and in a document (picture inside a one-pixel frame), and no
// selection mark reaches the file.

namespace {

QPoint pictureOffset(bool single)
{
    return single ? QPoint(0, 0) : QPoint(1, 1);
}

// The picture as the canvas shows it. The single editor's red border lies
// over the picture's outer pixels; only what it leaves is compared.
QRect shownPicture(const CScreen &screen)
{
    const int border = screen.singleEditor ? 3 : 0;
    return (QRect(pictureOffset(screen.singleEditor), screen.picture.size()) & screen.rect())
        .adjusted(border, border, -border, -border);
}

QImage saved(CScreen *screen, const QString &fileName)
{
    if (!screen->SaveToFile(fileName))
        return QImage();
    return QImage(fileName).convertToFormat(QImage::Format_ARGB32);
}

void stroke(QWidget *w, const QList<QPoint> &corners)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, corners.first());
    for (qsizetype i = 1; i < corners.size(); ++i)
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(w, corners.at(i - 1) + (corners.at(i) - corners.at(i - 1)) * step / 8);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, corners.last());
}

// Draws one object of the kind through its tool, as a user does; returns a
// point that selects it.
QPoint draw(CScreen *screen, DrawTools kind, const QString &pictureFile)
{
    if (kind != dtPicture)
        screen->ApplyTool(kind);
    switch (kind) {
    case dtPen:
        stroke(screen, {QPoint(30, 30), QPoint(60, 90), QPoint(120, 40)});
        return QPoint(70, 55);
    case dtText: {
        ModalDriver driver([](QWidget *w) {
            auto *dialog = qobject_cast<CDialogTextEditor *>(w);
            dialog->SetText(QStringLiteral("Quorvane 42\nsecond line"));
            dialog->accept();
        });
        click(screen, QPoint(20, 60));
        auto *text = dynamic_cast<CVectorText *>(screen->objects.last());
        return text ? text->framePath.boundingRect().center().toPoint() : QPoint();
    }
    case dtSlingshot:
        click(screen, QPoint(80, 60));
        return QPoint(80, 60);
    case dtPicture: {
        ModalDriver driver(ModalDriver::chooseFile(pictureFile));
        screen->ApplyTool(dtPicture);
        // Away from the corner it is put in.
        drag(screen, QPoint(15, 12), QPoint(45, 37));
        return QPoint(45, 37);
    }
    default:
        drag(screen, QPoint(30, 25), QPoint(110, 85));
        // On the start point: every frame and line kind takes a press there.
        return QPoint(30, 25);
    }
}

} // namespace

class tst_CScreenOutput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void savedFileIsTheShownPicture_data();
    void savedFileIsTheShownPicture();
    void cropCutsWhatItsFrameShows_data();
    void cropCutsWhatItsFrameShows();
    void selectionMarksStayOffTheFile_data();
    void selectionMarksStayOffTheFile();

private:
    std::unique_ptr<CScreen> shownCanvas(bool single);

    QTemporaryDir dir;
    QString pictureFile;
};

void tst_CScreenOutput::initTestCase()
{
    QVERIFY(TestSettings::isolated());
    QVERIFY(dir.isValid());
    QImage small(30, 20, QImage::Format_ARGB32);
    small.fill(Qt::darkCyan);
    QPainter(&small).fillRect(5, 5, 10, 8, Qt::yellow);
    pictureFile = dir.filePath("small.png");
    QVERIFY(small.save(pictureFile));
}

void tst_CScreenOutput::init()
{
    TestSettings::clear();
}

// A canvas with a picture whose every pixel differs, so that any shift shows.
std::unique_ptr<CScreen> tst_CScreenOutput::shownCanvas(bool single)
{
    const QString file = dir.filePath("gradient.png");
    if (!QFileInfo::exists(file))
        gradient(160, 120).save(file);
    auto screen = std::make_unique<CScreen>(nullptr, single);
    screen->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!screen->LoadFromFile(file))
        return nullptr;
    screen->show();
    if (!QTest::qWaitForWindowExposed(screen.get()))
        return nullptr;
    return screen;
}

void tst_CScreenOutput::savedFileIsTheShownPicture_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<int>("kind");
    const QList<QPair<const char *, DrawTools>> kinds = {
        {"pen", dtPen},
        {"ellipse", dtEllipse},
        {"rectangle", dtRectangle},
        {"line", dtLine},
        {"arrow", dtArrow},
        {"badge arrow", dtArrowBug},
        {"numbered arrow", dtArrowCounter},
        {"text", dtText},
        {"stamp", dtSlingshot},
        {"picture", dtPicture},
    };
    for (bool single : {true, false})
        for (const auto &[name, kind] : kinds)
            QTest::addRow("%s, %s", name, single ? "single editor" : "document")
                << single << int(kind);
}

void tst_CScreenOutput::savedFileIsTheShownPicture()
{
    QFETCH(bool, single);
    QFETCH(int, kind);
    const std::unique_ptr<CScreen> screen = shownCanvas(single);
    QVERIFY(screen);
    draw(screen.get(), DrawTools(kind), pictureFile);
    QCOMPARE(screen->objects.size(), 1);
    screen->ApplyTool(dtNone); // nothing selected

    const QImage file = saved(screen.get(), dir.filePath("out.png"));
    QCOMPARE(file.size(), screen->picture.size());
    const QRect shown = shownPicture(*screen);
    const QImage view = shot(screen.get()).copy(shown);
    // The object must have reached the compared pixels for this to mean anything.
    QVERIFY(view != argb(screen->picture).copy(shown.translated(-pictureOffset(single))));
    QCOMPARE(file.copy(shown.translated(-pictureOffset(single))), view);
}

void tst_CScreenOutput::cropCutsWhatItsFrameShows_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("single editor") << true << QPoint(20, 15) << QPoint(100, 75);
    QTest::newRow("document") << false << QPoint(20, 15) << QPoint(100, 75);
    // From the frame's left column: the picture starts one pixel in. (QTest
    // takes the point (0, 0) for the widget's centre.)
    QTest::newRow("document, from the frame") << false << QPoint(0, 5) << QPoint(70, 50);
}

void tst_CScreenOutput::cropCutsWhatItsFrameShows()
{
    QFETCH(bool, single);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    const std::unique_ptr<CScreen> screen = shownCanvas(single);
    QVERIFY(screen);
    // An object across the frame's corner, which must keep to its pixels;
    // a picture, as strokes cut by the edge of what they are drawn on are
    // antialiased a little differently there.
    {
        ModalDriver driver(ModalDriver::chooseFile(pictureFile));
        screen->ApplyTool(dtPicture);
    }
    drag(screen.get(), QPoint(15, 12), QPoint(25, 17));
    screen->ApplyTool(dtNone);

    const QRect frame =
        QRect(from, to - QPoint(1, 1)) & QRect(pictureOffset(single), screen->picture.size());
    const QImage before = shot(screen.get()).copy(frame);
    screen->ApplyTool(dtCrop);
    drag(screen.get(), from, to);

    QCOMPARE(screen->objects.size(), 1);
    const QImage file = saved(screen.get(), dir.filePath("cropped.png"));
    QCOMPARE(file, before);
    // And the canvas goes on showing it where it shows the picture.
    const QImage after = shot(screen.get());
    const QRect shown = shownPicture(*screen) & after.rect();
    QCOMPARE(after.copy(shown), file.copy(shown.translated(-pictureOffset(single))));
}

void tst_CScreenOutput::selectionMarksStayOffTheFile_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<int>("kind");
    const QList<QPair<const char *, DrawTools>> kinds = {
        {"rectangle", dtRectangle},
        {"arrow", dtArrow},
        {"text", dtText},
        {"pen", dtPen},
    };
    for (bool single : {true, false})
        for (const auto &[name, kind] : kinds)
            QTest::addRow("%s, %s", name, single ? "single editor" : "document")
                << single << int(kind);
}

void tst_CScreenOutput::selectionMarksStayOffTheFile()
{
    QFETCH(bool, single);
    QFETCH(int, kind);
    const std::unique_ptr<CScreen> screen = shownCanvas(single);
    QVERIFY(screen);
    const QPoint handle = draw(screen.get(), DrawTools(kind), pictureFile);
    CVectorObject *object = screen->objects.value(0);
    QVERIFY(object);
    QCOMPARE(object->state, int(osIdle));
    const QImage idleView = shot(screen.get());
    const QImage plain = saved(screen.get(), dir.filePath("plain.png"));

    click(screen.get(), handle);
    const int selected = object->state;
    QVERIFY(selected != osIdle);
    const QImage selectedView = shot(screen.get());
    QVERIFY(selectedView != idleView);

    QCOMPARE(saved(screen.get(), dir.filePath("selected.png")), plain);
    // The selection stays on screen.
    QCOMPARE(object->state, selected);
    QCOMPARE(shot(screen.get()), selectedView);
}

QTEST_MAIN(tst_CScreenOutput)
#include "tst_cscreenoutput.moc"
