#include "canvasfixture.h"
#include "cdialogtexteditor.h"
#include "cmytoolbar.h"
#include "cscreen.h"
#include "ctoolaction.h"
#include "damagedpng.h"
#include "modaldriver.h"
#include "objects/cvectorpen.h"
#include "objects/cvectorsimplesizablearrow.h"
#include "objects/cvectorsimplesizableline.h"
#include "objects/cvectorsizableblur.h"
#include "objects/cvectorsizablecrop.h"
#include "objects/cvectorsizableellipse.h"
#include "objects/cvectorsizableimage.h"
#include "objects/cvectorsizablerectangle.h"
#include "objects/cvectortext.h"
#include "objects/cvectorwatermark.h"
#include "objects/cvectroslingshot.h"
#include "testsettings.h"
#include "upload/cuploader.h"

#include <memory>
#include <QActionGroup>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace canvas;

Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

QVariant toolArg(const QSignalSpy &spy, int i)
{
    return spy.at(i).at(0);
}

CToolAction *barAction(CMyToolBar *bar, DrawTools type)
{
    for (QAction *a : bar->toolGroup->actions())
        if (auto *t = qobject_cast<CToolAction *>(a); t && t->type == type)
            return t;
    return nullptr;
}

// A shown canvas, deleted at the end of the test unless it closed itself.
struct Shown
{
    explicit Shown(bool single) : screen(new CScreen(nullptr, single))
    {
        screen->NewImage(300, 200);
        screen->show();
        QTest::qWait(0);
    }
    ~Shown() { delete screen.data(); }
    CScreen *operator->() const { return screen; }
    CScreen *get() const { return screen; }
    QPointer<CScreen> screen;
};

} // namespace

class tst_CScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void construction_data();
    void construction();
    void watermarkIsFirstObject_data();
    void watermarkIsFirstObject();
    void toolBarPositionIsRestoredAndStored();

    void newImage();
    void loadFromFile();
    void pasteFromClipboard();
    void grabDesktopTakesTheWholeDesktop();

    void frameLines_data();
    void frameLines();
    void watermarkIsPaintedOverObjects();

    void drawingToolCreatesItsObject_data();
    void drawingToolCreatesItsObject();
    void commandValuesAsToolDoNotDraw_data();
    void commandValuesAsToolDoNotDraw();
    void rightButtonCreatesNothingButDropsTheTool();
    void ctrlKeepsTheTool();
    void drawingOverAnObjectDoesNotSelectIt();
    void selectWalkGoesTopDownAndSettlesStates();
    void selectThroughHollowRectangle();
    void objectReportsArePassedOn();

    void escape_data();
    void escape();
    void escapeClearsAFreshWatermarkFirst();
    void deleteSelected();
    void numberedArrowsFollowTheHighest();

    void textFlow_data();
    void textFlow();
    void doubleClickEditsText_data();
    void doubleClickEditsText();
    void fontPickedInTheTextDialog_data();
    void fontPickedInTheTextDialog();
    void resetLoopThroughFloatingBar();
    void addPicture_data();
    void addPicture();
    void closeCommand_data();
    void closeCommand();
    void repaintsAreCoalesced();
};

void tst_CScreen::initTestCase()
{
    QVERIFY(TestSettings::isolated());
    qRegisterMetaType<DrawTools>("DrawTools");
}

void tst_CScreen::init()
{
    TestSettings::clear();
}

void tst_CScreen::construction_data()
{
    QTest::addColumn<bool>("single");
    QTest::newRow("single editor") << true;
    QTest::newRow("document") << false;
}

void tst_CScreen::construction()
{
    QFETCH(bool, single);
    CScreen screen(nullptr, single);

    QCOMPARE(screen.minimumSize(), QSize(122, 142));
    QCOMPARE(screen.picture.size(), QSize(120, 140));
    const QImage picture = argb(screen.picture);
    QCOMPARE(picture.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(picture.pixel(119, 139), qRgb(255, 255, 255));
    QCOMPARE(picture.pixel(60, 70), qRgb(255, 255, 255));
    QVERIFY(screen.objects.isEmpty());
    QCOMPARE(screen.currentTool, dtNone);
    QVERIFY(screen.testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(screen.textDialog->parent(), &screen);
    QCOMPARE(screen.uploader->parent(), &screen);

    const Qt::WindowFlags flags = screen.windowFlags();
    QCOMPARE(flags.testFlag(Qt::FramelessWindowHint), single);
    QCOMPARE(flags.testFlag(Qt::WindowStaysOnTopHint), single);
    QCOMPARE(screen.toolBar != nullptr, single);
    if (single)
        QCOMPARE(screen.toolBar->parent(), &screen);
}

void tst_CScreen::watermarkIsFirstObject_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("used");
    QTest::addColumn<QPoint>("anchor");
    QTest::newRow("left top") << 0 << 0 << QPoint(0, 0);
    QTest::newRow("left bottom") << 1 << 1 << QPoint(0, 139);
    QTest::newRow("right top") << 2 << 2 << QPoint(119, 0);
    QTest::newRow("right bottom") << 3 << 3 << QPoint(119, 139);
    // No corner: the default one, as the settings dialog shows it.
    QTest::newRow("unknown") << 7 << 3 << QPoint(119, 139);
}

void tst_CScreen::watermarkIsFirstObject()
{
    QFETCH(int, position);
    QFETCH(int, used);
    QFETCH(QPoint, anchor);
    {
        CScreen without(nullptr, false);
        QVERIFY(without.objects.isEmpty());
    }
    std::unique_ptr<QSettings> s(TestSettings::open());
    s->setValue("UseWatermark", true);
    s->setValue("WatermarkPosition", position);
    s->setValue("WatermarkText", "mark");
    s->setValue("WatermarkType", 0);
    s->sync();

    CScreen screen(nullptr, true);
    QCOMPARE(screen.objects.size(), 1);
    auto *mark = dynamic_cast<CVectorWatermark *>(screen.objects.first());
    QVERIFY(mark);
    QCOMPARE(mark->type, int(dtWatermark));
    QCOMPARE(mark->position, used);
    QCOMPARE(QPoint(mark->x, mark->y), anchor);
    QCOMPARE(mark->text, QStringLiteral("mark"));
    QCOMPARE(mark->kind, 0);
}

void tst_CScreen::toolBarPositionIsRestoredAndStored()
{
    {
        CScreen screen(nullptr, true);
        QCOMPARE(screen.toolBar->pos(), QPoint(100, 100));
    }
    std::unique_ptr<QSettings> s(TestSettings::open());
    s->setValue("ToolBarPosition", QPoint(300, 40));
    s->sync();
    auto *screen = new CScreen(nullptr, true);
    QCOMPARE(screen->toolBar->pos(), QPoint(300, 40));
    screen->toolBar->move(QPoint(55, 66));
    delete screen;
    s->sync();
    QCOMPARE(s->value("ToolBarPosition").toPoint(), QPoint(55, 66));
}

void tst_CScreen::newImage()
{
    QStringList log;
    CScreen screen(nullptr, false);
    screen.objects.append(new FakeObject("a", &log));
    screen.ApplyTool(dtEllipse);
    screen.NewImage(200, 100);

    QCOMPARE(screen.picture.size(), QSize(200, 100));
    QCOMPARE(argb(screen.picture).pixel(199, 99), qRgb(255, 255, 255));
    QCOMPARE(screen.minimumSize(), QSize(202, 102));
    QCOMPARE(screen.size(), QSize(202, 102));
    // Only the picture is replaced.
    QCOMPARE(screen.objects.size(), 1);
    QCOMPARE(screen.currentTool, dtEllipse);
}

void tst_CScreen::loadFromFile()
{
    QTemporaryDir dir;
    QImage source(30, 20, QImage::Format_ARGB32);
    source.fill(qRgb(200, 10, 10));
    source.setPixel(0, 0, qRgb(0, 0, 255));
    const QString good = dir.filePath("good.png");
    QVERIFY(source.save(good));
    const QString junk = dir.filePath("junk.png");
    {
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not an image");
    }

    CScreen screen(nullptr, false);
    QVERIFY(screen.LoadFromFile(good));
    QCOMPARE(argb(screen.picture), source);
    QCOMPARE(screen.size(), QSize(32, 22));
    QCOMPARE(screen.minimumSize(), QSize(32, 22));

    screen.resize(400, 300);
    QVERIFY(!screen.LoadFromFile(junk));
    QVERIFY(!screen.LoadFromFile(dir.filePath("missing.png")));
    QCOMPARE(screen.size(), QSize(400, 300));
    QCOMPARE(argb(screen.picture), source);
}

void tst_CScreen::pasteFromClipboard()
{
    QImage image(50, 40, QImage::Format_ARGB32);
    image.fill(qRgb(10, 200, 30));
    QGuiApplication::clipboard()->setImage(image);

    CScreen screen(nullptr, true);
    screen.PasteFromClipboard();
    QCOMPARE(argb(screen.picture), image);
    QCOMPARE(screen.size(), QSize(52, 42));

    // Without an image the picture stays, but the size is set again.
    QGuiApplication::clipboard()->setText("no picture here");
    screen.setMinimumSize(10, 10);
    screen.resize(300, 300);
    screen.PasteFromClipboard();
    QCOMPARE(argb(screen.picture), image);
    QCOMPARE(screen.size(), QSize(52, 42));
    QCOMPARE(screen.minimumSize(), QSize(52, 42));
}

void tst_CScreen::grabDesktopTakesTheWholeDesktop()
{
    CScreen screen(nullptr, true);
    screen.GrabDesktop();
    const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
    QCOMPARE(screen.picture.deviceIndependentSize().toSize(), desktop);
    QCOMPARE(screen.size(), screen.picture.size() + QSize(2, 2));
}

void tst_CScreen::frameLines_data()
{
    QTest::addColumn<bool>("single");
    QTest::newRow("single editor") << true;
    QTest::newRow("document") << false;
}

void tst_CScreen::frameLines()
{
    QFETCH(bool, single);
    const QPixmap source = gradient(60, 50);
    QTemporaryDir dir;
    const QString file = dir.filePath("g.png");
    QVERIFY(source.save(file));

    CScreen screen(nullptr, single);
    QVERIFY(screen.LoadFromFile(file));
    const QImage img = shot(&screen);
    const QImage pic = argb(source);
    const int W = img.width(), H = img.height();
    QCOMPARE(QSize(W, H), QSize(62, 52));

    if (single) {
        // The picture at (0, 0) under a 3 pixel red frame on (0,0)-(W-2,H-2).
        QCOMPARE(img.pixel(20, 20), pic.pixel(20, 20));
        QCOMPARE(img.pixel(3, 3), pic.pixel(3, 3));
        const QRgb red = qRgb(255, 0, 0);
        QCOMPARE(img.pixel(0, 20), red);
        QCOMPARE(img.pixel(1, 20), red);
        QCOMPARE(img.pixel(20, 0), red);
        QCOMPARE(img.pixel(20, 1), red);
        QCOMPARE(img.pixel(W - 2, 20), red);
        QCOMPARE(img.pixel(20, H - 2), red);
    } else {
        // The picture at (1, 1): gray top and left, light gray right and bottom.
        for (int x = 1; x <= 60; ++x)
            QCOMPARE(img.pixel(x, 10), pic.pixel(x - 1, 9));
        QCOMPARE(img.pixel(1, 1), pic.pixel(0, 0));
        QCOMPARE(img.pixel(60, 50), pic.pixel(59, 49));
        const QRgb gray = QColor(Qt::gray).rgb(), light = QColor(Qt::lightGray).rgb();
        for (int i = 0; i <= W - 2; ++i)
            QCOMPARE(img.pixel(i, 0), gray);
        for (int i = 0; i <= H - 2; ++i)
            QCOMPARE(img.pixel(0, i), gray);
        for (int i = 1; i <= W - 1; ++i)
            QCOMPARE(img.pixel(i, H - 1), light);
        for (int i = 1; i <= H - 1; ++i)
            QCOMPARE(img.pixel(W - 1, i), light);
    }
}

void tst_CScreen::watermarkIsPaintedOverObjects()
{
    QStringList log;
    CScreen screen(nullptr, false);
    screen.NewImage(80, 60);
    auto *mark = new FakeObject("mark", &log, dtWatermark);
    mark->area = QRect(10, 10, 20, 20);
    mark->color = Qt::green;
    auto *above = new FakeObject("above", &log);
    above->area = QRect(10, 10, 20, 20);
    above->color = Qt::blue;
    screen.objects << mark << above;

    const QImage img = shot(&screen);
    QCOMPARE(img.pixel(20, 20), QColor(Qt::green).rgb());
    QCOMPARE(mark->draws, 1);
    // Re-anchored to the picture at every paint.
    QVERIFY(!mark->moves.isEmpty());
    QCOMPARE(mark->moves.last().delta, QPoint(0, 0));
    QCOMPARE(mark->moves.last().area, QRectF(0, 0, 80, 60));
}

void tst_CScreen::drawingToolCreatesItsObject_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("addon");
    QTest::addColumn<bool>("usesPenSettings");

    QTest::newRow("pen") << int(dtPen) << int(dtPen) << int(daNone) << true;
    QTest::newRow("ellipse") << int(dtEllipse) << int(dtEllipse) << int(daNone) << true;
    QTest::newRow("rectangle") << int(dtRectangle) << int(dtRectangle) << int(daNone) << true;
    QTest::newRow("line") << int(dtLine) << int(dtLine) << int(daNone) << true;
    QTest::newRow("arrow") << int(dtArrow) << int(dtArrow) << int(daNone) << true;
    QTest::newRow("bug") << int(dtArrowBug) << int(dtArrow) << int(daBug) << true;
    QTest::newRow("ok") << int(dtArrowOk) << int(dtArrow) << int(daOk) << true;
    QTest::newRow("question") << int(dtArrowQuestion) << int(dtArrow) << int(daQuestion) << true;
    QTest::newRow("wtf") << int(dtArrowWtf) << int(dtArrow) << int(daWtf) << true;
    QTest::newRow("blonde") << int(dtArrowBlonde) << int(dtArrow) << int(daBlonde) << true;
    QTest::newRow("counter") << int(dtArrowCounter) << int(dtArrow) << int(daCounter) << true;
    QTest::newRow("cancel") << int(dtArrowCancel) << int(dtArrow) << int(daCancel) << true;
    QTest::newRow("left mouse") << int(dtArrowLeftMouse) << int(dtArrow) << int(daLeftMouse)
                                << true;
    QTest::newRow("right mouse") << int(dtArrowRightMouse) << int(dtArrow) << int(daRightMouse)
                                 << true;
    QTest::newRow("crop") << int(dtCrop) << int(dtCrop) << int(daNone) << false;
    QTest::newRow("boxing") << int(dtSlingshot) << int(dtSlingshot) << int(daNone) << false;
    QTest::newRow("blur") << int(dtBlur) << int(dtBlur) << int(daNone) << false;
}

void tst_CScreen::drawingToolCreatesItsObject()
{
    QFETCH(int, tool);
    QFETCH(int, type);
    QFETCH(int, addon);
    QFETCH(bool, usesPenSettings);

    std::unique_ptr<QSettings> s(TestSettings::open());
    s->setValue("DefaultPenColor", QColor(Qt::blue));
    s->setValue("DefaultPenWidth", 9);
    s->sync();

    Shown screen(false);
    QSignalSpy disabled(screen.get(), &CScreen::signal_DisableAction);
    screen->ApplyTool(DrawTools(tool));
    QTest::mousePress(screen.get(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 50));

    QCOMPARE(screen->objects.size(), 1);
    CVectorObject *created = screen->objects.first();
    QCOMPARE(created->type, type);
    QCOMPARE(created->addon, addon);
    QCOMPARE(created->state, int(osDrawing));
    if (usesPenSettings) {
        QCOMPARE(created->penColor, QColor(Qt::blue));
        QCOMPARE(created->penWidth, 9);
    }
    switch (tool) {
    case dtPen:
        QVERIFY(dynamic_cast<CVectorPen *>(created));
        break;
    case dtEllipse:
        QVERIFY(dynamic_cast<CVectorSizableEllipse *>(created));
        break;
    case dtRectangle:
        QVERIFY(dynamic_cast<CVectorSizableRectangle *>(created));
        break;
    case dtLine:
        QVERIFY(dynamic_cast<CVectorSimpleSizableLine *>(created));
        break;
    case dtCrop:
        QVERIFY(dynamic_cast<CVectorSizableCrop *>(created));
        break;
    case dtSlingshot:
        QVERIFY(dynamic_cast<CVectroSlingshot *>(created));
        break;
    case dtBlur:
        QVERIFY(dynamic_cast<CVectorSizableBlur *>(created));
        QCOMPARE(created->penWidth, 1);
        QCOMPARE(created->penColor, QColor(Qt::gray));
        break;
    default: {
        auto *arrow = dynamic_cast<CVectorSimpleSizableArrow *>(created);
        QVERIFY(arrow);
        QCOMPARE(arrow->number, 1);
        QCOMPARE(arrow->startPoint, QPointF(40, 50));
    }
    }

    QTest::mouseMove(screen.get(), QPoint(120, 110));
    QTest::mouseRelease(screen.get(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 110));
    // One object per pick: the release drops the tool.
    QCOMPARE(screen->currentTool, dtNone);
    QCOMPARE(disabled.size(), 1);
    QCOMPARE(toolArg(disabled, 0).value<DrawTools>(), dtNone);
    // A crop leaves the list at its release; every other object stays.
    QCOMPARE(screen->objects.size(), tool == dtCrop ? 0 : 1);
}

void tst_CScreen::commandValuesAsToolDoNotDraw_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("selectWalk");
    QTest::newRow("add picture") << int(dtPicture) << true;
    QTest::newRow("delete") << int(dtDelete) << true;
    QTest::newRow("upload") << int(dtUpload) << true;
    QTest::newRow("save") << int(dtSave) << true;
    QTest::newRow("watermark") << int(dtWatermark) << true;
    QTest::newRow("beyond the tools") << 27 << false;
}

void tst_CScreen::commandValuesAsToolDoNotDraw()
{
    QFETCH(int, tool);
    QFETCH(bool, selectWalk);

    QStringList log;
    CScreen screen(nullptr, false);
    screen.NewImage(200, 200);
    auto *object = new FakeObject("a", &log);
    screen.objects.append(object);
    // Bypass ApplyTool: these values are commands there.
    screen.currentTool = DrawTools(tool);
    QSignalSpy disabled(&screen, &CScreen::signal_DisableAction);
    QTest::mousePress(&screen, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));

    QCOMPARE(screen.objects.size(), 1);
    QCOMPARE(log.contains("a:press"), selectWalk);
    QCOMPARE(disabled.size(), selectWalk ? 1 : 0);
}

void tst_CScreen::rightButtonCreatesNothingButDropsTheTool()
{
    Shown screen(false);
    QSignalSpy disabled(screen.get(), &CScreen::signal_DisableAction);
    screen->ApplyTool(dtRectangle);
    QTest::mousePress(screen.get(), Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
    QVERIFY(screen->objects.isEmpty());
    QCOMPARE(disabled.size(), 0);
    QTest::mouseRelease(screen.get(), Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
    QCOMPARE(screen->currentTool, dtNone);
    QCOMPARE(disabled.size(), 1);
}

void tst_CScreen::ctrlKeepsTheTool()
{
    Shown screen(false);
    screen->ApplyTool(dtRectangle);
    drag(screen.get(), QPoint(10, 10), QPoint(50, 50), Qt::ControlModifier);
    drag(screen.get(), QPoint(60, 60), QPoint(90, 90), Qt::ControlModifier);
    QCOMPARE(screen->currentTool, dtRectangle);
    drag(screen.get(), QPoint(100, 100), QPoint(150, 150));
    QCOMPARE(screen->currentTool, dtNone);
    QCOMPARE(screen->objects.size(), 3);
    for (CVectorObject *o : std::as_const(screen->objects))
        QCOMPARE(o->type, int(dtRectangle));
}

void tst_CScreen::drawingOverAnObjectDoesNotSelectIt()
{
    QStringList log;
    Shown screen(false);
    auto *below = new FakeObject("below", &log);
    below->takesPress = true;
    screen->objects.append(below);
    screen->ApplyTool(dtLine);
    drag(screen.get(), QPoint(20, 20), QPoint(80, 80));
    QVERIFY(!log.contains("below:press"));
    QCOMPARE(below->state, int(osIdle));
    QCOMPARE(screen->objects.size(), 2);
    QCOMPARE(screen->objects.last()->type, int(dtLine));
}

void tst_CScreen::selectWalkGoesTopDownAndSettlesStates()
{
    QStringList log;
    Shown screen(false);
    auto *bottom = new FakeObject("bottom", &log);
    auto *middle = new FakeObject("middle", &log);
    auto *top = new FakeObject("top", &log);
    middle->takesPress = true;
    bottom->state = osMoving;
    top->state = osResizing;
    screen->objects << bottom << middle << top;
    QSignalSpy disabled(screen.get(), &CScreen::signal_DisableAction);

    QTest::mousePress(screen.get(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QCOMPARE(log, QStringList({"top:press", "middle:press"}));
    QCOMPARE(middle->state, int(osMoving));
    QCOMPARE(bottom->state, int(osIdle));
    QCOMPARE(top->state, int(osIdle));
    QCOMPARE(disabled.size(), 0);
    QTest::mouseRelease(screen.get(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));

    // A press that no object takes deselects all and resets the bar.
    middle->takesPress = false;
    log.clear();
    QTest::mousePress(screen.get(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QCOMPARE(log, QStringList({"top:press", "middle:press", "bottom:press"}));
    QCOMPARE(middle->state, int(osIdle));
    QCOMPARE(disabled.size(), 1);
}

void tst_CScreen::selectThroughHollowRectangle()
{
    Shown screen(false);
    screen->ApplyTool(dtLine);
    drag(screen.get(), QPoint(60, 100), QPoint(200, 100));
    screen->ApplyTool(dtRectangle);
    drag(screen.get(), QPoint(20, 20), QPoint(260, 180));
    QCOMPARE(screen->objects.size(), 2);
    CVectorObject *line = screen->objects.at(0);
    CVectorObject *rectangle = screen->objects.at(1);

    QSignalSpy enabled(screen.get(), &CScreen::signal_EnableAction);
    click(screen.get(), QPoint(130, 100));
    QCOMPARE(line->state, int(osMoving));
    QCOMPARE(rectangle->state, int(osIdle));
    QCOMPARE(enabled.size(), 1);
    QCOMPARE(toolArg(enabled, 0).value<DrawTools>(), dtDelete);

    // The rectangle's border takes the press and the line is let go.
    click(screen.get(), QPoint(21, 100));
    QCOMPARE(rectangle->state, int(osMoving));
    QCOMPARE(line->state, int(osIdle));
}

void tst_CScreen::objectReportsArePassedOn()
{
    Shown screen(false);
    QSignalSpy info(screen.get(), &CScreen::signal_ObjectInfoChanged);
    screen->ApplyTool(dtRectangle);
    drag(screen.get(), QPoint(20, 30), QPoint(80, 90));
    QVERIFY(!info.isEmpty());
    const QList<QVariant> last = info.last();
    // In picture pixels: the document shows its picture inside a one-pixel frame.
    QCOMPARE(last.at(0).toPointF(), QPointF(19, 29));
    QCOMPARE(last.at(1).toPointF(), QPointF(79, 89));
    QCOMPARE(last.at(2).value<DrawTools>(), dtRectangle);

    // The crop reports its geometry as well.
    info.clear();
    screen->ApplyTool(dtCrop);
    QTest::mousePress(screen.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(screen.get(), QPoint(40, 40));
    QVERIFY(!info.isEmpty());
    QCOMPARE(info.last().at(2).value<DrawTools>(), dtCrop);
    QTest::mouseRelease(screen.get(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
}

void tst_CScreen::escape_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("closes");
    QTest::newRow("tool picked") << true << "tool" << false;
    QTest::newRow("object selected") << true << "selected" << false;
    QTest::newRow("nothing selected") << true << "idle" << true;
    QTest::newRow("no objects") << true << "empty" << true;
    QTest::newRow("document ignores keys") << false << "empty" << false;
}

void tst_CScreen::escape()
{
    QFETCH(bool, single);
    QFETCH(QString, setup);
    QFETCH(bool, closes);

    QStringList log;
    Shown screen(single);
    FakeObject *object = nullptr;
    if (setup != "empty") {
        object = new FakeObject("a", &log);
        object->state = setup == "selected" ? osMoving : osIdle;
        screen->objects.append(object);
    }
    if (setup == "tool")
        screen->ApplyTool(dtEllipse);
    QSignalSpy disabled(screen.get(), &CScreen::signal_DisableAction);

    QTest::keyClick(screen.get(), Qt::Key_Escape);
    if (closes) {
        QTRY_VERIFY(screen.screen.isNull());
        QVERIFY(log.contains("a:deleted") || setup == "empty");
        return;
    }
    QTest::qWait(20);
    QVERIFY(!screen.screen.isNull());
    QVERIFY(screen->isVisible());
    if (setup == "tool") {
        QCOMPARE(disabled.size(), 1);
        // The bar answers the reset, which clears the tool.
        QCOMPARE(screen->currentTool, dtNone);
    }
    if (object)
        QCOMPARE(object->state, int(osIdle));
}

void tst_CScreen::escapeClearsAFreshWatermarkFirst()
{
    std::unique_ptr<QSettings> s(TestSettings::open());
    s->setValue("UseWatermark", true);
    s->setValue("WatermarkText", "mark");
    s->sync();

    Shown screen(true);
    QCOMPARE(screen->objects.first()->state, int(osDrawing));
    QTest::keyClick(screen.get(), Qt::Key_Escape);
    QTest::qWait(20);
    QVERIFY(!screen.screen.isNull());
    QCOMPARE(screen->objects.first()->state, int(osIdle));
    QTest::keyClick(screen.get(), Qt::Key_Escape);
    QTRY_VERIFY(screen.screen.isNull());
}

void tst_CScreen::deleteSelected()
{
    QStringList log;
    CScreen screen(nullptr, false);
    auto *drawing = new FakeObject("drawing", &log);
    auto *first = new FakeObject("first", &log);
    auto *second = new FakeObject("second", &log);
    drawing->state = osDrawing;
    first->state = osResizing;
    second->state = osMoving;
    screen.objects << drawing << first << second;
    screen.show();
    QTest::qWait(20);

    screen.DeleteSelected();
    QCOMPARE(log, QStringList({"first:deleted"}));
    QCOMPARE(screen.objects, QList<CVectorObject *>({drawing, second}));

    // With nothing selected: no change and no repaint.
    second->state = osIdle;
    log.clear();
    QTest::qWait(20);
    const int draws = drawing->draws;
    screen.DeleteSelected();
    screen.ApplyTool(dtDelete);
    QCoreApplication::processEvents();
    QVERIFY(log.isEmpty());
    QCOMPARE(screen.objects.size(), 2);
    screen.DeleteSelected();
    QCoreApplication::processEvents();
    QCOMPARE(drawing->draws, draws + 1); // only ApplyTool repaints
}

void tst_CScreen::numberedArrowsFollowTheHighest()
{
    Shown screen(false);
    const QPoint tails[] = {QPoint(40, 40), QPoint(140, 40), QPoint(240, 40)};
    for (const QPoint &tail : tails) {
        screen->ApplyTool(dtArrowCounter);
        drag(screen.get(), tail, tail + QPoint(0, 100));
    }
    auto number = [&](int i) {
        return dynamic_cast<CVectorSimpleSizable *>(screen->objects.at(i))->number;
    };
    QCOMPARE(number(0), 1);
    QCOMPARE(number(1), 2);
    QCOMPARE(number(2), 3);

    // Select arrow 2 by its badge and delete it.
    click(screen.get(), tails[1]);
    QCOMPARE(screen->objects.at(1)->state, int(osMoving));
    screen->ApplyTool(dtDelete);
    QCOMPARE(screen->objects.size(), 2);

    screen->ApplyTool(dtArrowCounter);
    drag(screen.get(), QPoint(100, 170), QPoint(200, 190));
    QCOMPARE(number(2), 4);
}

void tst_CScreen::textFlow_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::newRow("accepted") << true << "Hello\nworld" << Qt::KeyboardModifiers();
    QTest::newRow("accepted empty") << true << "" << Qt::KeyboardModifiers();
    QTest::newRow("cancelled") << false << "ignored" << Qt::KeyboardModifiers();
    QTest::newRow("ctrl does not keep it")
        << true << "again" << Qt::KeyboardModifiers(Qt::ControlModifier);
}

void tst_CScreen::textFlow()
{
    QFETCH(bool, accept);
    QFETCH(QString, typed);
    QFETCH(Qt::KeyboardModifiers, mods);

    const QFont stored(QStringLiteral("DejaVu Sans"), 17);
    std::unique_ptr<QSettings> s(TestSettings::open());
    s->setValue("DefaultFont", stored);
    s->setValue("DefaultPenColor", QColor(Qt::darkGreen));
    s->sync();

    Shown screen(false);
    screen->textDialog->SetText("left over");
    screen->ApplyTool(dtText);
    QSignalSpy disabled(screen.get(), &CScreen::signal_DisableAction);
    QString shownText = "unset";
    QFont shownFont;
    ModalDriver driver([&](QWidget *w) {
        auto *dialog = qobject_cast<CDialogTextEditor *>(w);
        QVERIFY(dialog);
        shownText = dialog->GetText();
        shownFont = dialog->GetFont();
        dialog->SetText(typed);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    click(screen.get(), QPoint(50, 60), mods);
    QVERIFY(driver.seen());
    QCOMPARE(shownText, QString());
    QCOMPARE(shownFont, stored);

    QCOMPARE(screen->currentTool, dtNone);
    QCOMPARE(disabled.size(), 1);
    QCOMPARE(toolArg(disabled, 0).value<DrawTools>(), dtNone);
    if (!accept) {
        QVERIFY(screen->objects.isEmpty());
        return;
    }
    QCOMPARE(screen->objects.size(), 1);
    auto *text = dynamic_cast<CVectorText *>(screen->objects.first());
    QVERIFY(text);
    QCOMPARE(text->GetText(), typed);
    QCOMPARE(text->GetFont(), stored);
    QCOMPARE(text->penColor, QColor(Qt::darkGreen));
    QCOMPARE(text->state, int(osIdle));
}

void tst_CScreen::doubleClickEditsText_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void tst_CScreen::doubleClickEditsText()
{
    QFETCH(bool, accept);
    Shown screen(false);
    screen->ApplyTool(dtText);
    {
        ModalDriver driver([](QWidget *w) {
            auto *dialog = qobject_cast<CDialogTextEditor *>(w);
            dialog->SetText("first");
            dialog->accept();
        });
        click(screen.get(), QPoint(40, 80));
        QVERIFY(driver.seen());
    }
    auto *text = dynamic_cast<CVectorText *>(screen->objects.first());
    QVERIFY(text);
    const QFont original = text->GetFont();
    const QPoint inside = text->framePath.boundingRect().center().toPoint();

    click(screen.get(), inside);
    QCOMPARE(text->state, int(osMoving));

    const QFont edited(QStringLiteral("DejaVu Serif"), 22);
    QString shown;
    QFont shownFont;
    ModalDriver driver([&](QWidget *w) {
        auto *dialog = qobject_cast<CDialogTextEditor *>(w);
        shown = dialog->GetText();
        shownFont = dialog->GetFont();
        dialog->SetText("second");
        dialog->SetFont(edited);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    QTest::mouseDClick(screen.get(), Qt::LeftButton, Qt::NoModifier, inside);
    QTest::mouseRelease(screen.get(), Qt::LeftButton, Qt::NoModifier, inside);
    QVERIFY(driver.seen());
    QCOMPARE(shown, QStringLiteral("first"));
    QCOMPARE(shownFont, original);
    QCOMPARE(text->GetText(), accept ? QStringLiteral("second") : QStringLiteral("first"));
    QCOMPARE(text->GetFont(), accept ? edited : original);

    // Not a text: nothing happens.
    screen->slot_TextDoubleClick(nullptr);
}

void tst_CScreen::fontPickedInTheTextDialog_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

// The font dialog answers through its seam; the text dialog's Font button
// opens it while a new text is typed.
void tst_CScreen::fontPickedInTheTextDialog()
{
    QFETCH(bool, confirm);
    const QFont stored(QStringLiteral("DejaVu Sans"), 12);
    const QFont picked(QStringLiteral("DejaVu Serif"), 40);
    {
        std::unique_ptr<QSettings> s(TestSettings::open());
        s->setValue("DefaultFont", stored);
    }
    const CDialogTextEditor::FontChooser original = CDialogTextEditor::fontChooser;
    CDialogTextEditor::fontChooser = [&](bool *ok, const QFont &initial, QWidget *) {
        *ok = confirm;
        return confirm ? picked : initial;
    };
    const auto restore = qScopeGuard([&] { CDialogTextEditor::fontChooser = original; });

    Shown screen(false);
    // A text in another font, edited last: the dialog still holds its font.
    const QFont other(QStringLiteral("DejaVu Sans Mono"), 20);
    screen->textDialog->SetFont(other);

    const auto newText = [&](const QString &typed, bool pickFont) -> CVectorText * {
        screen->ApplyTool(dtText);
        ModalDriver driver([&](QWidget *w) {
            auto *dialog = qobject_cast<CDialogTextEditor *>(w);
            dialog->SetText(typed);
            if (pickFont)
                dialog->findChild<QPushButton *>(QStringLiteral("btnFont"))->click();
            dialog->accept();
        });
        const qsizetype before = screen->objects.size();
        click(screen.get(), QPoint(40, 60 + 40 * int(before)));
        if (!driver.seen() || screen->objects.size() != before + 1)
            return nullptr;
        return dynamic_cast<CVectorText *>(screen->objects.last());
    };

    const QFont expected = confirm ? picked : stored;
    CVectorText *text = newText(QStringLiteral("first"), true);
    QVERIFY(text);
    QCOMPARE(text->GetFont().family(), expected.family());
    QCOMPARE(text->GetFont().pointSize(), expected.pointSize());
    // The stored font follows the pick, and so does the next text.
    std::unique_ptr<QSettings> s(TestSettings::open());
    QCOMPARE(s->value("DefaultFont").value<QFont>(), expected);
    CVectorText *next = newText(QStringLiteral("second"), false);
    QVERIFY(next);
    QCOMPARE(next->GetFont().family(), expected.family());
    QCOMPARE(next->GetFont().pointSize(), expected.pointSize());
}

void tst_CScreen::resetLoopThroughFloatingBar()
{
    QStringList log;
    Shown screen(true);
    CMyToolBar *bar = screen->toolBar;
    QVERIFY(bar->isVisible());

    // A pick on the bar reaches the canvas.
    CToolAction *rectangle = barAction(bar, dtRectangle);
    QVERIFY(rectangle);
    rectangle->trigger();
    QCOMPARE(screen->currentTool, dtRectangle);

    // The release that ends the object resets the bar, whose answer clears
    // the tool and deselects.
    drag(screen.get(), QPoint(20, 20), QPoint(120, 120));
    QCOMPARE(screen->currentTool, dtNone);
    QVERIFY(!rectangle->isChecked());

    // Selecting enables Delete on the bar; Delete removes the object and
    // the bar is reset again.
    CToolAction *del = barAction(bar, dtDelete);
    QVERIFY(del);
    QVERIFY(!del->isEnabled());
    click(screen.get(), QPoint(20, 70));
    QCOMPARE(screen->objects.first()->state, int(osMoving));
    QVERIFY(del->isEnabled());
    del->trigger();
    QVERIFY(screen->objects.isEmpty());
    QVERIFY(!del->isEnabled());
    QCOMPARE(screen->currentTool, dtNone);

    // A direct reset of the bar deselects everything on the canvas.
    auto *object = new FakeObject("a", &log);
    object->state = osMoving;
    screen->objects.append(object);
    screen->ApplyTool(dtLine);
    object->state = osMoving;
    bar->slot_DisableAction(dtPen);
    QCOMPARE(screen->currentTool, dtNone);
    QCOMPARE(object->state, int(osIdle));
}

void tst_CScreen::addPicture_data()
{
    // What the warning says; empty where none is shown.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("warning");
    QTest::newRow("chosen") << "chosen" << QString();
    QTest::newRow("cancelled") << "cancelled" << QString();
    QTest::newRow("no picture") << "no picture"
                                << "Unsupported image format";
    // Read as it claims, it would hold the canvas for half a minute.
    QTest::newRow("chunk past the end") << "chunk past the end"
                                        << "its tEXt chunk claims 2147483647 bytes";
}

void tst_CScreen::addPicture()
{
    QFETCH(QString, kind);
    QFETCH(QString, warning);
    QTemporaryDir dir;
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    const QString file = dir.filePath("added.png");
    if (kind == "no picture") {
        QFile garbage(file);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a picture");
    } else if (kind == "chunk past the end") {
        QVERIFY(DamagedPng::write(file));
    } else {
        QVERIFY(image.save(file));
    }
    std::unique_ptr<QSettings> s(TestSettings::open());
    s->setValue("LastOpenDirectory", dir.path());
    s->sync();

    Shown screen(false);
    screen->ApplyTool(dtEllipse);
    QSignalSpy disabled(screen.get(), &CScreen::signal_DisableAction);
    QString startDir;
    std::unique_ptr<ModalDriver> box;
    QString shown;
    ModalDriver driver([&](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        QVERIFY(fd);
        startDir = fd->directory().absolutePath();
        if (kind == "cancelled") {
            fd->reject();
            return;
        }
        box = std::make_unique<ModalDriver>([&](QWidget *b) {
            if (auto *message = qobject_cast<QMessageBox *>(b)) {
                QCOMPARE(message->icon(), QMessageBox::Warning);
                shown = message->text();
            }
            static_cast<QDialog *>(b)->reject();
        });
        ModalDriver::chooseFile(file)(w);
    });
    screen->ApplyTool(dtPicture);
    QVERIFY(driver.seen());
    QCOMPARE(startDir, QDir(dir.path()).absolutePath());

    QCOMPARE(disabled.size(), 1);
    QCOMPARE(toolArg(disabled, 0).value<DrawTools>(), dtPicture);
    QCOMPARE(screen->currentTool, dtEllipse);
    if (kind == "cancelled") {
        QVERIFY(screen->objects.isEmpty());
        return;
    }
    s->sync();
    QCOMPARE(s->value("LastOpenDirectory").toString(), QFileInfo(file).absolutePath());
    if (!warning.isEmpty()) {
        // Nothing to place, and the user told why.
        QVERIFY(box && box->seen());
        QVERIFY2(shown.contains(QDir::toNativeSeparators(file)) && shown.contains(warning),
                 qPrintable(shown));
        QVERIFY(screen->objects.isEmpty());
        return;
    }
    QVERIFY(!box->seen());
    QCOMPARE(screen->objects.size(), 1);
    auto *added = dynamic_cast<CVectorSizableImage *>(screen->objects.first());
    QVERIFY(added);
    QCOMPARE(added->rect, QRectF(0, 0, 40, 30));
}

void tst_CScreen::closeCommand_data()
{
    QTest::addColumn<bool>("single");
    QTest::newRow("single editor") << true;
    QTest::newRow("document") << false;
}

void tst_CScreen::closeCommand()
{
    QFETCH(bool, single);
    Shown screen(single);
    screen->ApplyTool(dtClose);
    if (single) {
        // Deleted later by the event loop, never inside the command.
        QVERIFY(!screen.screen.isNull());
        QTRY_VERIFY(screen.screen.isNull());
    } else {
        QTest::qWait(20);
        QVERIFY(!screen.screen.isNull());
        QVERIFY(screen->isVisible());
    }
}

void tst_CScreen::repaintsAreCoalesced()
{
    QStringList log;
    Shown screen(false);
    auto *object = new FakeObject("a", &log);
    screen->objects.append(object);
    QTest::qWait(20);
    const int before = object->draws;
    QTest::mousePress(screen.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    for (int i = 0; i < 20; ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(10 + i, 10), QPointF(10 + i, 10), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(screen.get(), &move);
    }
    QCOMPARE(object->draws, before);
    QCoreApplication::processEvents();
    QCOMPARE(object->draws, before + 1);
    QTest::mouseRelease(screen.get(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
}

QTEST_MAIN(tst_CScreen)
#include "tst_cscreen.moc"
