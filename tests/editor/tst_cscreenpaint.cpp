#include "canvasfixture.h"
#include "cscreen.h"
#include "objects/cvectorpen.h"
#include "objects/cvectorsimplesizablearrow.h"
#include "objects/cvectorsimplesizableline.h"
#include "objects/cvectorsizableblur.h"
#include "objects/cvectorsizableellipse.h"
#include "objects/cvectorsizableimage.h"
#include "objects/cvectorsizablerectangle.h"
#include "objects/cvectortext.h"
#include "objects/cvectorwatermark.h"
#include "objects/cvectroslingshot.h"
#include "testsettings.h"

#include <cmath>
#include <memory>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace canvas;

// A canvas paints from the pixels it kept wherever nothing changed and
// composes only the rest; whatever the path, the pixels must be those of a
// canvas that composes everything.
namespace {

QPolygonF loop(QPointF centre, qreal rx, qreal ry, int n)
{
    QPolygonF points;
    for (int i = 0; i <= n; ++i)
        points << centre +
                      QPointF(rx * std::cos(i * 2 * M_PI / n), ry * std::sin(i * 2 * M_PI / n));
    return points;
}

// One object of every kind over a 400 x 300 picture, with a watermark first.
void fillWithEveryKind(CScreen *screen, const QString &pictureFile, bool selected)
{
    const int st = selected ? osMoving : osIdle;
    QList<CVectorObject *> &objects = screen->objects;
    objects << new CVectorWatermark(3, 0, 0, QStringLiteral("Marked here"), QString(), 0);
    objects << framed(new CVectorSizableRectangle({}, 6, Qt::red), QRectF(20.5, 30.5, 150, 100),
                      st);
    objects << framed(new CVectorSizableEllipse({}, 4, Qt::blue), QRectF(150, 80.25, 200, 150), st);
    objects << framed(new CVectorSizableRectangle({}, 1, Qt::green), QRectF(300, 20, 80, 250), st);
    auto *thin = new CVectorSimpleSizableLine({10, 290}, 1, Qt::magenta);
    thin->endPoint = QPointF(390.5, 13.25);
    auto *wide = new CVectorSimpleSizableLine({20, 260}, 9, Qt::darkCyan);
    wide->endPoint = QPointF(380, 40.5);
    auto *plain = new CVectorSimpleSizableArrow({60, 200}, 6, Qt::red, daNone, 1);
    plain->endPoint = QPointF(200, 120);
    auto *badged = new CVectorSimpleSizableArrow({250, 60}, 6, Qt::darkYellow, daBug, 1);
    badged->endPoint = QPointF(330, 160);
    auto *numbered = new CVectorSimpleSizableArrow({120, 240}, 6, Qt::blue, daCounter, 42);
    numbered->endPoint = QPointF(60, 150);
    auto *pen = new CVectorPen(6, Qt::darkGreen);
    pen->points = loop(QPointF(230, 150), 90, 60, 120);
    auto *pen1 = new CVectorPen(1, Qt::black);
    for (int i = 0; i < 300; ++i)
        pen1->points << QPointF(15 + i * 1.2, 150 + 100 * std::sin(i * 0.05));
    auto *text = new CVectorText(QFont(QStringLiteral("DejaVu Sans"), 20), QPointF(40, 200),
                                 QStringLiteral("Hello\nworld"), 6, Qt::blue);
    for (CVectorObject *o :
         {static_cast<CVectorObject *>(thin), static_cast<CVectorObject *>(wide),
          static_cast<CVectorObject *>(plain), static_cast<CVectorObject *>(badged),
          static_cast<CVectorObject *>(numbered), static_cast<CVectorObject *>(pen),
          static_cast<CVectorObject *>(pen1), static_cast<CVectorObject *>(text)}) {
        o->state = st;
        objects << o;
    }
    objects << new CVectroSlingshot(QPointF(330, 240));
    objects << framed(new CVectorSizableImage(QPointF(), pictureFile), QRectF(200, 200, 60, 45),
                      st);
    objects << framed(new CVectorSizableBlur({}, 1, Qt::gray), QRectF(260, 110, 100, 80), st);
    // Pens drawn through their moves have a hit path; these were set up.
    QMouseEvent still(QEvent::MouseMove, QPointF(), QPointF(), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    pen->MouseMove(&still);
    pen1->MouseMove(&still);
    screen->UpdateBlurs();
}

template <typename T> T *find(CScreen *screen, int skip = 0)
{
    for (CVectorObject *object : std::as_const(screen->objects))
        if (auto *t = dynamic_cast<T *>(object); t && skip-- == 0)
            return t;
    return nullptr;
}

// What a canvas that keeps nothing paints for the same scene, onto a device
// of the given size at the given offset.
QImage composedAfresh(CScreen *screen, QImage::Format format, QSize deviceSize = QSize(),
                      QPoint offset = QPoint())
{
    CScreen fresh(nullptr, screen->singleEditor);
    fresh.picture = screen->picture;
    fresh.setMinimumSize(screen->minimumSize());
    fresh.resize(screen->size());
    fresh.setAutoFillBackground(screen->autoFillBackground());
    fresh.objects = screen->objects;
    QImage image(deviceSize.isValid() ? deviceSize : screen->size(), format);
    image.fill(Qt::black);
    fresh.render(&image, offset);
    fresh.objects.clear();
    return image;
}

QImage painted(CScreen *screen, QImage::Format format)
{
    QImage image(screen->size(), format);
    image.fill(Qt::black);
    screen->render(&image);
    return image;
}

// The pixels of the shown canvas as they stand in its window's backing store,
// and those a canvas that keeps nothing paints at the same place.
struct OnScreen
{
    QImage shown;
    QImage expected;
};

OnScreen compareOnScreen(CScreen *screen)
{
    QWidget *window = screen->window();
    const QPoint offset = screen->mapTo(window, QPoint(0, 0));
    const QRect area = QRect(offset, screen->size()) & window->rect();
    const QImage whole = QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage();
    const QImage fresh = composedAfresh(screen, QImage::Format_RGB32, window->size(), offset);
    return {whole.copy(area).convertToFormat(QImage::Format_RGB32), fresh.copy(area)};
}

void moveWithButton(QWidget *w, QPointF pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                     mods);
    QCoreApplication::sendEvent(w, &move);
}

// Counts the paints a widget gets, and gathers what they paint.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            region += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
    int paints = 0;
    QRegion region;
};

enum Change
{
    NoChange,
    SelectAll,
    DeselectAll,
    RectangleMoved,
    StrokeMoved,
    StrokePointMoved,
    StrokeGrown,
    StrokeWidened,
    TextMoved,
    TextRecoloured,
    EllipseRecoloured,
    EllipseWidened,
    ArrowEndMoved,
    ArrowRenumbered,
    WideLineMoved,
    StampMoved,
    PictureObjectResized,
    BlurPatchRenewed,
    WatermarkRetexted,
    DeleteOne,
    Reorder,
    NewPicture,
    PictureEdited,
    Crop,
    Undescribed,
    TranslucentPicture,
};

enum Gesture
{
    DrawStroke,
    DrawWideStroke,
    DrawThinStroke,
    DragRectangle,
    ResizeEllipse,
    DragText,
    MoveStroke,
    DragArrowEnd,
    DrawWideLine,
    DrawRectangle,
    CropByTool,
};

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(QImage::Format)

class tst_CScreenPaint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void keptPixelsMatchAFullPaint_data();
    void keptPixelsMatchAFullPaint();
    void mouseEditsOnScreenMatchAFullPaint_data();
    void mouseEditsOnScreenMatchAFullPaint();
    void burstOfMovesIsOnePaint_data();
    void burstOfMovesIsOnePaint();

private:
    QTemporaryDir dir;
    QString pictureFile;
};

void tst_CScreenPaint::initTestCase()
{
    QVERIFY(TestSettings::isolated());
    pictureFile = dir.filePath(QStringLiteral("picture.png"));
    QVERIFY(gradient(30, 20).save(pictureFile));
}

void tst_CScreenPaint::init()
{
    TestSettings::clear();
}

void tst_CScreenPaint::keptPixelsMatchAFullPaint_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<Change>("change");

    const struct
    {
        const char *name;
        Change change;
    } changes[] = {{"unchanged", NoChange},
                   {"all selected", SelectAll},
                   {"all deselected", DeselectAll},
                   {"rectangle moved", RectangleMoved},
                   {"stroke moved in place", StrokeMoved},
                   {"one point of a stroke moved", StrokePointMoved},
                   {"stroke grown", StrokeGrown},
                   {"stroke widened", StrokeWidened},
                   {"text moved", TextMoved},
                   {"text recoloured", TextRecoloured},
                   {"ellipse recoloured", EllipseRecoloured},
                   {"ellipse widened", EllipseWidened},
                   {"arrow end moved", ArrowEndMoved},
                   {"arrow renumbered", ArrowRenumbered},
                   {"wide line moved", WideLineMoved},
                   {"stamp moved", StampMoved},
                   {"picture object resized", PictureObjectResized},
                   {"blur patch renewed", BlurPatchRenewed},
                   {"watermark retexted", WatermarkRetexted},
                   {"one deleted", DeleteOne},
                   {"two swapped", Reorder},
                   {"new picture", NewPicture},
                   {"picture painted on", PictureEdited},
                   {"cropped", Crop},
                   {"undescribed object", Undescribed},
                   {"translucent picture", TranslucentPicture}};
    const struct
    {
        const char *name;
        QImage::Format format;
    } formats[] = {{"RGB32", QImage::Format_RGB32},
                   {"ARGB32PM", QImage::Format_ARGB32_Premultiplied},
                   {"ARGB32", QImage::Format_ARGB32}};
    for (const auto &f : formats)
        for (bool single : {true, false})
            for (bool selected : {false, true})
                for (const auto &c : changes) {
                    // A device the kept pixels cannot serve: a few rows do.
                    if (f.format == QImage::Format_ARGB32 && c.change != NoChange &&
                        c.change != RectangleMoved && c.change != Crop)
                        continue;
                    QTest::newRow(qPrintable(
                        QStringLiteral("%1 %2 %3 %4")
                            .arg(QLatin1String(f.name),
                                 single ? QStringLiteral("single") : QStringLiteral("document"),
                                 selected ? QStringLiteral("selected") : QStringLiteral("idle"),
                                 QLatin1String(c.name))))
                        << single << f.format << selected << c.change;
                }
}

void tst_CScreenPaint::keptPixelsMatchAFullPaint()
{
    QFETCH(bool, single);
    QFETCH(QImage::Format, format);
    QFETCH(bool, selected);
    QFETCH(Change, change);

    CScreen screen(nullptr, single);
    screen.picture = gradient(400, 300);
    screen.setMinimumSize(402, 302);
    screen.resize(402, 302);
    fillWithEveryKind(&screen, pictureFile, selected);
    QStringList log;
    auto *fake = new FakeObject(QStringLiteral("fake"), &log);
    if (change == Undescribed) {
        fake->area = QRect(50, 50, 40, 30);
        screen.objects << fake;
    }
    if (change == TranslucentPicture) {
        QPixmap translucent(400, 300);
        translucent.fill(QColor(0, 128, 255, 120));
        screen.picture = translucent;
    }
    QCOMPARE(painted(&screen, format), composedAfresh(&screen, format));

    // Changes made through the public members, as the shell and the tests
    // make them, without telling the canvas.
    switch (change) {
    case NoChange:
    case TranslucentPicture:
        break;
    case SelectAll:
    case DeselectAll:
        for (CVectorObject *o : std::as_const(screen.objects))
            o->state = change == SelectAll ? osResizing : osIdle;
        break;
    case RectangleMoved:
        find<CVectorSizableRectangle>(&screen)->rect.translate(7.5, 3);
        break;
    case StrokeMoved:
        find<CVectorPen>(&screen)->points.translate(-20, 11);
        break;
    case StrokePointMoved:
        find<CVectorPen>(&screen, 1)->points[150] += QPointF(0, 40);
        break;
    case StrokeGrown: {
        CVectorPen *pen = find<CVectorPen>(&screen, 1);
        for (int i = 0; i < 40; ++i)
            pen->points << pen->points.last() + QPointF(1.5, -2);
        break;
    }
    case StrokeWidened:
        find<CVectorPen>(&screen)->penWidth = 14;
        break;
    case TextMoved:
        find<CVectorText>(&screen)->glyphPath.translate(30, -10);
        break;
    case TextRecoloured:
        find<CVectorText>(&screen)->penColor = Qt::red;
        break;
    case EllipseRecoloured:
        find<CVectorSizableEllipse>(&screen)->penColor = Qt::darkMagenta;
        break;
    case EllipseWidened:
        find<CVectorSizableEllipse>(&screen)->penWidth = 9;
        break;
    case ArrowEndMoved:
        find<CVectorSimpleSizableArrow>(&screen, 2)->endPoint += QPointF(40, 30);
        break;
    case ArrowRenumbered:
        find<CVectorSimpleSizableArrow>(&screen, 2)->number = 421;
        break;
    case WideLineMoved:
        find<CVectorSimpleSizableLine>(&screen, 1)->startPoint += QPointF(30, -60);
        break;
    case StampMoved:
        find<CVectroSlingshot>(&screen)->topLeft += QPointF(-100, -50);
        break;
    case PictureObjectResized:
        find<CVectorSizableImage>(&screen)->rect.setSize(QSizeF(90, 20));
        break;
    case BlurPatchRenewed: {
        auto *blur = find<CVectorSizableBlur>(&screen);
        QPixmap other(400, 300);
        other.fill(Qt::darkRed);
        blur->PrepareBackground(&other);
        break;
    }
    case WatermarkRetexted:
        find<CVectorWatermark>(&screen)->text = QStringLiteral("Other words");
        break;
    case DeleteOne:
        delete screen.objects.takeAt(5);
        break;
    case Reorder:
        screen.objects.swapItemsAt(1, 2);
        break;
    case NewPicture:
        screen.picture = gradient(400, 300).transformed(QTransform().rotate(180));
        break;
    case PictureEdited: {
        QPainter p(&screen.picture);
        p.fillRect(QRect(100, 100, 50, 40), Qt::yellow);
        break;
    }
    case Crop:
        screen.slot_CVectorObject_Cropped(QRectF(30.5, 20, 300, 200));
        break;
    case Undescribed:
        fake->area = QRect(200, 120, 60, 60);
        break;
    }

    // A paint of small pieces of the canvas first, far enough apart to be
    // composed each on its own, then of all of it.
    QRegion part;
    for (int x = 10; x < 400; x += 61)
        for (int y = 5; y < 300; y += 47)
            part += QRect(x, y, 37, 23);
    QImage partly(screen.size(), format);
    partly.fill(Qt::black);
    screen.render(&partly, part.boundingRect().topLeft(), part);
    const QImage expected = composedAfresh(&screen, format);
    // Wide lines cut by the edge of a partial paint come out as Qt draws
    // them under that clip, kept pixels or not.
    QRegion wide;
    for (const CVectorObject *o : std::as_const(screen.objects)) {
        QList<CVectorObject::DrawnPart> parts;
        o->DescribeDrawing(&parts);
        for (const CVectorObject::DrawnPart &p : std::as_const(parts))
            if (p.wholeOnly)
                wide += p.bounds.toAlignedRect();
    }
    for (const QRect &r : (part & screen.rect()) - wide)
        QCOMPARE(partly.copy(r), expected.copy(r));
    QCOMPARE(painted(&screen, format), expected);
    // And once more, with nothing changed since.
    QCOMPARE(painted(&screen, format), expected);
}

void tst_CScreenPaint::mouseEditsOnScreenMatchAFullPaint_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<Gesture>("gesture");
    const struct
    {
        const char *name;
        Gesture gesture;
    } gestures[] = {{"stroke drawn", DrawStroke},
                    {"wide stroke drawn", DrawWideStroke},
                    {"thin stroke drawn", DrawThinStroke},
                    {"rectangle dragged", DragRectangle},
                    {"ellipse resized by a handle", ResizeEllipse},
                    {"text dragged", DragText},
                    {"stroke moved", MoveStroke},
                    {"arrow end dragged", DragArrowEnd},
                    {"wide line drawn", DrawWideLine},
                    {"rectangle drawn", DrawRectangle},
                    {"cropped", CropByTool}};
    for (bool single : {true, false})
        for (const auto &g : gestures)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(
                single ? QStringLiteral("single") : QStringLiteral("document"),
                QLatin1String(g.name))))
                << single << g.gesture;
}

// Every move repaints only what it changed, through many small paints; the
// window must end up showing what one full paint shows, during the drag and
// after it.
void tst_CScreenPaint::mouseEditsOnScreenMatchAFullPaint()
{
    QFETCH(bool, single);
    QFETCH(Gesture, gesture);

    std::unique_ptr<QScrollArea> area;
    std::unique_ptr<CScreen> owned;
    CScreen *screen = nullptr;
    if (single) {
        owned = std::make_unique<CScreen>(nullptr, true);
        screen = owned.get();
    } else {
        // As in a document: inside a scroll area, away from the window's corner.
        area = std::make_unique<QScrollArea>();
        screen = new CScreen(area.get(), false);
        area->setWidget(screen);
        area->resize(460, 360);
    }
    // The few pixels outside the picture show the background; make it the
    // canvas's own in both paints.
    screen->setAutoFillBackground(true);
    screen->picture = gradient(400, 300);
    screen->setMinimumSize(402, 302);
    screen->resize(402, 302);
    fillWithEveryKind(screen, pictureFile, false);
    screen->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen->window()));
    QCoreApplication::processEvents();

    std::unique_ptr<QSettings> settings(TestSettings::open());
    settings->setValue(QStringLiteral("DefaultPenWidth"), gesture == DrawWideStroke   ? 30
                                                          : gesture == DrawThinStroke ? 1
                                                          : gesture == DrawWideLine   ? 11
                                                                                      : 6);
    settings->sync();

    const auto drag = [screen](QPointF from, QList<QPointF> path, bool press = true) {
        if (press) {
            QTest::mousePress(screen, Qt::LeftButton, Qt::NoModifier, from.toPoint());
            QCoreApplication::processEvents();
        }
        for (const QPointF &p : path) {
            moveWithButton(screen, p);
            QCoreApplication::processEvents();
        }
    };
    const auto grabbed = [screen](CVectorObject *object, QPointF at, int state = osMoving) {
        object->state = state;
        object->lastPos = at;
    };
    QList<QPointF> path;
    QPointF end;
    switch (gesture) {
    case DrawStroke:
    case DrawWideStroke:
    case DrawThinStroke:
        screen->ApplyTool(dtPen);
        // Whole-pixel positions as a mouse gives them, in short and long
        // steps, then the finer ones of a tablet.
        for (int i = 0; i < 160; ++i)
            path << QPointF(qRound(30 + i * 1.2), qRound(40 + i * 0.9 + 30 * std::sin(i * 0.07)));
        for (int i = 0; i < 60; ++i)
            path << QPointF(qRound(222 - i * 3.3), qRound(214 - i * 0.7));
        for (int i = 0; i < 160; ++i)
            path << QPointF(20 + i * 0.55,
                            150 + 100 * std::sin(i * 0.03) + 30 * std::sin(i * 0.21));
        drag(path.first(), path);
        QCOMPARE(static_cast<CVectorPen *>(screen->objects.last())->penWidth,
                 gesture == DrawWideStroke   ? 30
                 : gesture == DrawThinStroke ? 1
                                             : 6);
        {
            // Midway, with the stroke's marks shown.
            const OnScreen now = compareOnScreen(screen);
            QCOMPARE(now.shown, now.expected);
        }
        end = path.last();
        break;
    case DragRectangle:
        grabbed(find<CVectorSizableRectangle>(screen), {22, 60});
        for (int i = 1; i <= 40; ++i)
            path << QPointF(22 + i * 3, 60 + i * 2);
        drag({}, path, false);
        end = path.last();
        break;
    case ResizeEllipse: {
        auto *ellipse = find<CVectorSizableEllipse>(screen);
        grabbed(ellipse, ellipse->rect.bottomRight(), osResizing);
        ellipse->grabbedHandle = 4;
        for (int i = 1; i <= 40; ++i)
            path << ellipse->rect.bottomRight() + QPointF(i * 2, -i * 3.5);
        drag({}, path, false);
        end = path.last();
        break;
    }
    case DragText:
        grabbed(find<CVectorText>(screen), {60, 190});
        for (int i = 1; i <= 40; ++i)
            path << QPointF(60 + i * 4, 190 - i * 3);
        drag({}, path, false);
        end = path.last();
        break;
    case MoveStroke:
        grabbed(find<CVectorPen>(screen), {230, 150});
        for (int i = 1; i <= 40; ++i)
            path << QPointF(230 - i * 2, 150 + i);
        drag({}, path, false);
        end = path.last();
        break;
    case DragArrowEnd: {
        auto *arrow = find<CVectorSimpleSizableArrow>(screen, 1);
        grabbed(arrow, arrow->endPoint, osResizing);
        arrow->grabbedEnd = 2;
        for (int i = 1; i <= 40; ++i)
            path << arrow->endPoint + QPointF(-i * 4, i * 2.5);
        drag({}, path, false);
        end = path.last();
        break;
    }
    case DrawWideLine:
    case DrawRectangle:
    case CropByTool:
        screen->ApplyTool(gesture == DrawWideLine    ? dtLine
                          : gesture == DrawRectangle ? dtRectangle
                                                     : dtCrop);
        for (int i = 1; i <= 40; ++i)
            path << QPointF(40 + i * 7, 30 + i * 5);
        drag({40, 30}, path);
        end = path.last();
        break;
    }
    {
        const OnScreen now = compareOnScreen(screen);
        QCOMPARE(now.shown, now.expected);
    }
    QTest::mouseRelease(screen, Qt::LeftButton, Qt::NoModifier, end.toPoint());
    QCoreApplication::processEvents();
    const OnScreen after = compareOnScreen(screen);
    QCOMPARE(after.shown, after.expected);
}

void tst_CScreenPaint::burstOfMovesIsOnePaint_data()
{
    QTest::addColumn<bool>("stroke");
    QTest::newRow("stroke drawn") << true;
    QTest::newRow("rectangle dragged") << false;
}

// A burst of moves that reaches the canvas in one pass of the event loop
// costs one paint, which shows all of them.
void tst_CScreenPaint::burstOfMovesIsOnePaint()
{
    QFETCH(bool, stroke);
    CScreen screen(nullptr, true);
    screen.setAutoFillBackground(true);
    screen.picture = gradient(400, 300);
    screen.setMinimumSize(402, 302);
    screen.resize(402, 302);
    fillWithEveryKind(&screen, pictureFile, false);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QCoreApplication::processEvents();

    QPointF from(30, 40);
    if (stroke) {
        screen.ApplyTool(dtPen);
    } else {
        auto *rect = find<CVectorSizableRectangle>(&screen);
        from = QPointF(22, 60);
        rect->state = osMoving;
        rect->lastPos = from;
    }
    QTest::mousePress(&screen, Qt::LeftButton, Qt::NoModifier, from.toPoint());
    QCoreApplication::processEvents();

    PaintCounter counter;
    screen.installEventFilter(&counter);
    for (int i = 1; i <= 100; ++i) {
        const QPointF p = from + QPointF(i * 3, i * 2 + 20 * std::sin(i * 0.2));
        QCoreApplication::postEvent(&screen,
                                    new QMouseEvent(QEvent::MouseMove, p, screen.mapToGlobal(p),
                                                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
    }
    // The moves all go in one pass; the paint they ask for follows.
    QTest::qWait(50);
    QCOMPARE(counter.paints, 1);
    // Only what the moves changed, not the whole canvas.
    QVERIFY(!(QRegion(screen.rect()) - counter.region).isEmpty());
    if (stroke)
        QCOMPARE(find<CVectorPen>(&screen, 2)->points.size(), 100);
    const OnScreen now = compareOnScreen(&screen);
    QCOMPARE(now.shown, now.expected);
    screen.removeEventFilter(&counter);
    QTest::mouseRelease(&screen, Qt::LeftButton, Qt::NoModifier, QPoint(330, 240));
}

QTEST_MAIN(tst_CScreenPaint)
#include "tst_cscreenpaint.moc"
