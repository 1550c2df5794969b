#include "cscreen.h"

#include "cdesktopgrabber.h"
#include "cdialogtexteditor.h"
#include "cimagefilereader.h"
#include "cmytoolbar.h"
#include "cpngwriter.h"
#include "csavefiledialog.h"
#include "cstoredsettings.h"
#include "cuploader.h"
#include "cvectorpen.h"
#include "cvectorsimplesizablearrow.h"
#include "cvectorsimplesizableline.h"
#include "cvectorsizableblur.h"
#include "cvectorsizablecrop.h"
#include "cvectorsizableellipse.h"
#include "cvectorsizableimage.h"
#include "cvectorsizablerectangle.h"
#include "cvectortext.h"
#include "cvectorwatermark.h"
#include "cvectroslingshot.h"
#include "cwindowplacement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <QBuffer>
#include <QClipboard>
#include <QColorSpace>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QSettings>

namespace {

QPen framePen(const QColor &color, qreal width)
{
    return QPen(QBrush(color, Qt::SolidPattern), width, Qt::SolidLine, Qt::SquareCap,
                Qt::BevelJoin);
}

QPixmap whitePicture(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::white);
    return pixmap;
}

// The frame lines that both the document view and the blur sources show,
// for a canvas of the given size.
void drawDocumentFrame(QPainter *painter, int w, int h)
{
    painter->setBrush(Qt::NoBrush);
    painter->setPen(framePen(Qt::lightGray, 1));
    painter->drawRect(QRect(QPoint(1, 1), QPoint(w - 2, h - 2)));
    painter->setPen(framePen(Qt::gray, 1));
    painter->drawRect(QRect(QPoint(0, 0), QPoint(w - 3, h - 3)));
}

bool isGrabbed(const CVectorObject *object)
{
    return object->state == osMoving || object->state == osResizing;
}

using DrawnPart = CVectorObject::DrawnPart;

// One object as a paint found it.
struct DrawnObject
{
    const CVectorObject *object = nullptr;
    bool described = false;
    QList<DrawnPart> parts;
};

QList<DrawnObject> describe(const QList<CVectorObject *> &order)
{
    QList<DrawnObject> scene;
    scene.reserve(order.size());
    for (const CVectorObject *object : order) {
        DrawnObject drawn;
        drawn.object = object;
        drawn.described = object->DescribeDrawing(&drawn.parts);
        scene.append(drawn);
    }
    return scene;
}

// Rectangles to a region; a long list becomes its bounding rectangle, as
// regions of many rectangles get slow to build and to paint.
QRegion regionOf(const QList<QRect> &rects)
{
    QRegion region;
    if (rects.size() > 64) {
        QRect all;
        for (const QRect &r : rects)
            all |= r;
        return QRegion(all);
    }
    for (const QRect &r : rects)
        region += r;
    return region;
}

void addBounds(QList<QRect> *area, const QList<DrawnPart> &parts)
{
    for (const DrawnPart &part : parts)
        if (!part.bounds.isEmpty())
            area->append(part.bounds.toAlignedRect());
}

// Where two descriptions of one object paint differently.
void addChangedParts(QList<QRect> *area, const QList<DrawnPart> &before,
                     const QList<DrawnPart> &after)
{
    const qsizetype common = qMin(before.size(), after.size());
    for (qsizetype i = 0; i < common; ++i) {
        const DrawnPart &b = before.at(i), &a = after.at(i);
        if (b.state == a.state && b.bounds == a.bounds && b.wholeOnly == a.wholeOnly)
            continue;
        if (!b.bounds.isEmpty())
            area->append(b.bounds.toAlignedRect());
        if (!a.bounds.isEmpty())
            area->append(a.bounds.toAlignedRect());
    }
    addBounds(area, before.mid(common));
    addBounds(area, after.mid(common));
}

// Where the canvas paints differently now than when `before` was painted;
// everything when an object cannot tell or the drawing order changed.
QRegion changedArea(const QList<DrawnObject> &before, const QList<DrawnObject> &after,
                    const QRect &everything)
{
    QHash<const CVectorObject *, qsizetype> index;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (!before.at(i).described)
            return everything;
        index.insert(before.at(i).object, i);
    }
    QList<bool> seen(before.size(), false);
    QList<QRect> area;
    qsizetype last = -1;
    for (const DrawnObject &a : after) {
        if (!a.described)
            return everything;
        const auto it = index.constFind(a.object);
        if (it == index.constEnd() || seen.at(*it)) {
            addBounds(&area, a.parts);
            continue;
        }
        if (*it < last)
            return everything;
        last = *it;
        seen[*it] = true;
        addChangedParts(&area, before.at(*it).parts, a.parts);
    }
    for (qsizetype i = 0; i < before.size(); ++i)
        if (!seen.at(i))
            addBounds(&area, before.at(i).parts);
    return regionOf(area) & everything;
}

bool reaches(const DrawnObject &drawn, const QRegion &area)
{
    if (!drawn.described)
        return true;
    for (const DrawnPart &part : drawn.parts)
        if (!part.bounds.isEmpty() && area.intersects(part.bounds.toAlignedRect()))
            return true;
    return false;
}

QList<QRect> wholeOnlyParts(const QList<DrawnObject> &scene)
{
    QList<QRect> wide;
    for (const DrawnObject &drawn : scene)
        for (const DrawnPart &part : drawn.parts)
            if (part.wholeOnly && !part.bounds.isEmpty())
                wide.append(part.bounds.toAlignedRect());
    return wide;
}

// Grows area by every wide line that it touches, line after line, so that a
// repaint draws such lines whole.
QRegion withWholeLines(QRegion area, const QList<QRect> &wide, const QRegion &limit)
{
    for (bool grown = true; grown;) {
        grown = false;
        for (const QRect &line : wide) {
            const QRegion add = QRegion(line & limit.boundingRect()) & limit;
            if (area.intersects(line) && !(add - area).isEmpty()) {
                area += add;
                grown = true;
            }
        }
    }
    return area;
}

// The rectangles of a region gathered into groups of nearby ones.
QList<QRect> nearbyGroups(const QRegion &region)
{
    constexpr int Near = 48;
    QList<QRect> groups;
    for (const QRect &r : region) {
        QRect group = r;
        for (qsizetype i = 0; i < groups.size();) {
            if (groups.at(i).adjusted(-Near, -Near, Near, Near).intersects(group)) {
                group |= groups.takeAt(i);
                i = 0;
            } else {
                ++i;
            }
        }
        groups.append(group);
    }
    return groups;
}

// The image a painter paints into, when the pixels it paints can be kept
// and painted back unchanged: a 32-bit raster image at one device pixel per
// canvas pixel, shifted by whole pixels, with the painter in its first state.
const QImage *reusableDevice(QPainter &painter, QPoint *offset)
{
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    const auto *image = static_cast<const QImage *>(engine->paintDevice());
    if (image->format() != QImage::Format_RGB32 &&
        image->format() != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    const QTransform t = painter.deviceTransform();
    if (image->devicePixelRatio() != 1.0 || t.type() > QTransform::TxTranslate ||
        t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()) || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    *offset = QPoint(int(t.dx()), int(t.dy()));
    return image;
}

// Whether area reaches the band of the given width along the canvas's edges,
// where its frame lines lie.
bool reachesEdges(const QRegion &area, const QRect &canvas, int band)
{
    return !(area - canvas.adjusted(band, band, -band, -band)).isEmpty();
}

// The straightforward paint, of the objects that reach area only: the others
// would paint nothing inside the clip. Returns whether any object was drawn.
bool drawCanvas(QPainter *painter, const CScreen &screen, const QRegion &area,
                const QList<CVectorObject *> &order, const QList<DrawnObject> &scene)
{
    const int w = screen.width(), h = screen.height();
    // The frame lines run around the whole canvas, and cost their length
    // however little of them the clip lets through.
    if (screen.singleEditor) {
        painter->drawPixmap(0, 0, screen.picture);
        if (reachesEdges(area, screen.rect(), 6)) {
            painter->setPen(framePen(Qt::red, 3));
            painter->drawRect(QRect(QPoint(0, 0), QPoint(w - 2, h - 2)));
        }
    } else {
        if (reachesEdges(area, screen.rect(), 4))
            drawDocumentFrame(painter, w, h);
        painter->drawPixmap(1, 1, screen.picture);
    }
    painter->setBrush(Qt::NoBrush);
    bool drawn = false;
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (reaches(scene.at(i), area)) {
            order.at(i)->Draw(painter);
            drawn = true;
        }
    }
    return drawn;
}

bool isOpaque(const QPixmap &picture)
{
    if (!picture.hasAlphaChannel())
        return true;
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

} // namespace

// Pixels outside the picture show whatever lay on the device before the
// paint, so only the picture's area is kept; and only while the picture is
// opaque, which makes every pixel there depend on the canvas alone.
struct CScreen::FrameCache
{
    // The canvas and the objects as the last paint found them.
    QByteArray canvasKey;
    QFont canvasFont;
    QList<DrawnObject> scene;
    bool painted = false;
    // The wide lines of that scene.
    QList<QRect> wide;

    // The composed pixels, in canvas coordinates, for one device format and
    // one position of the canvas on its device (whole-pixel shifts can round
    // half-pixel positions the other way), and where they are up to date.
    QImage pixels;
    QPoint offset;
    QRegion valid;

    qint64 opaqueKey = 0;
    bool opaque = false;
};

CScreen::CScreen(QWidget *parent, bool singleEditor)
    : QWidget(parent), currentTool(dtNone), singleEditor(singleEditor), toolBar(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    settings = new QSettings(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"), this);

    if (singleEditor) {
        toolBar = new CMyToolBar(this, true);
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        CWindowPlacement::restore(
            toolBar,
            settings->value(QStringLiteral("ToolBarPosition"), QPoint(100, 100)).toPoint());
        connect(toolBar, &CMyToolBar::signal_ActionTriggered, this, &CScreen::slot_ActionTriggered);
        connect(toolBar, &CMyToolBar::signal_StartUpload, this, &CScreen::slot_StartUpload);
        connect(this, &CScreen::signal_DisableAction, toolBar, &CMyToolBar::slot_DisableAction);
        connect(this, &CScreen::signal_EnableAction, toolBar, &CMyToolBar::slot_EnableAction);
    }

    setMinimumSize(122, 142);
    picture = whitePicture(120, 140);

    textDialog = new CDialogTextEditor(this);
    uploader = new CUploader(this);
    connect(uploader, &CUploader::LinkReceived, this, &CScreen::slot_CUploader_LinkReceived);

    if (CStoredSettings::value(*settings, QStringLiteral("UseWatermark")).toBool()) {
        // Only a starting anchor: every paint moves the watermark to its
        // corner of the current picture.
        QPoint corner(0, 0);
        switch (CStoredSettings::value(*settings, QStringLiteral("WatermarkPosition")).toInt()) {
        case 1:
            corner = QPoint(0, 139);
            break;
        case 2:
            corner = QPoint(119, 0);
            break;
        case 3:
            corner = QPoint(119, 139);
            break;
        default:
            break;
        }
        const int position =
            CStoredSettings::value(*settings, QStringLiteral("WatermarkPosition")).toInt();
        const QString text =
            CStoredSettings::value(*settings, QStringLiteral("WatermarkText")).toString();
        const QString file =
            CStoredSettings::value(*settings, QStringLiteral("WatermarkPictureFile")).toString();
        const int kind = CStoredSettings::value(*settings, QStringLiteral("WatermarkType")).toInt();
        objects.append(new CVectorWatermark(position, corner.x(), corner.y(), text, file, kind));
    }
}

CScreen::~CScreen()
{
    while (!objects.isEmpty())
        delete objects.takeFirst();
    // An upload still running ends with its uploader and never reports; the
    // Upload button, which waits for that report, is given back here. Nothing
    // the uploader says while it goes may reach a canvas half torn down.
    disconnect(uploader, nullptr, this, nullptr);
    delete uploader;
    uploader = nullptr;
    if (uploadRunning)
        emit signal_EnableAction(dtUpload);
    if (singleEditor)
        settings->setValue(QStringLiteral("ToolBarPosition"), CWindowPlacement::position(toolBar));
}

void CScreen::setPictureSize()
{
    const QSize size = picture.size() + QSize(2, 2);
    setMinimumSize(size);
    resize(size);
}

bool CScreen::GrabDesktop()
{
    // The whole virtual desktop, every screen at its place in it.
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return false;
    QPixmap grabbed;
    if (screens.size() == 1) {
        grabbed = CDesktopGrabber::grabScreen(screens.first());
    } else {
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        QPixmap whole(desktop.size());
        whole.fill(Qt::black);
        QPainter painter(&whole);
        bool any = false;
        for (QScreen *screen : screens) {
            const QPixmap part = CDesktopGrabber::grabScreen(screen);
            any = any || !part.isNull();
            painter.drawPixmap(screen->geometry().translated(-desktop.topLeft()), part);
        }
        painter.end();
        if (any)
            grabbed = whole;
    }
    if (grabbed.isNull() || grabbed.size().isEmpty())
        return false;
    picture = grabbed;
    setPictureSize();
    pictureReplaced();
    return true;
}

// A new picture under the objects makes a drawing not saved yet; a picture
// with nothing drawn on it is as it was captured or opened.
void CScreen::pictureReplaced()
{
    // Patches cut from the last picture must not show over this one.
    UpdateBlurs();
    const bool drawn = std::any_of(objects.cbegin(), objects.cend(),
                                   [](const CVectorObject *o) { return o->type != dtWatermark; });
    if (drawn)
        noteChange();
    else
        keptCount = changeCount;
}

void CScreen::PasteFromClipboard()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard->mimeData(QClipboard::Clipboard);
    if (data && data->hasImage())
        picture = QPixmap::fromImage(clipboard->image(QClipboard::Clipboard));
    setPictureSize();
    pictureReplaced();
}

void CScreen::NewImage(int width, int height)
{
    setMinimumSize(width + 2, height + 2);
    picture = whitePicture(width, height);
    resize(width, height);
    pictureReplaced();
}

bool CScreen::LoadFromFile(const QString &fileName)
{
    const QPixmap loaded = QPixmap::fromImage(CImageFileReader::Read(fileName, &loadError));
    if (loaded.isNull())
        return false;
    picture = loaded;
    setPictureSize();
    pictureReplaced();
    return true;
}

// Every paint describes the scene and compares it with what the last paint
// found, so that changes made by anyone, through the public members as much as
// through the mouse, reach the kept pixels. The exposed area is painted from
// those pixels where they are up to date, and composed as it always was where
// they are not; the pixels composed there are kept. Composing part of the
// canvas under a clip paints the same pixels as composing all of it, except
// for wide straight lines, which are therefore composed whole or not kept.
void CScreen::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (!frameCache)
        frameCache = std::make_unique<FrameCache>();
    FrameCache &cache = *frameCache;

    // The watermark is re-anchored at every paint and shown over the others.
    QList<CVectorObject *> order;
    CVectorObject *watermark = nullptr;
    const QRectF pictureRect(0, 0, picture.width(), picture.height());
    for (CVectorObject *object : std::as_const(objects)) {
        if (object->type == dtWatermark) {
            object->MoveBy(0, 0, pictureRect);
            if (!watermark)
                watermark = object;
        } else {
            order.append(object);
        }
    }
    if (watermark)
        order.append(watermark);

    QByteArray canvasKey;
    {
        const qint64 pictureKey = picture.cacheKey();
        const QSize canvasSize = size();
        const QRgb foreground = palette().color(foregroundRole()).rgba();
        canvasKey.append(reinterpret_cast<const char *>(&pictureKey), sizeof pictureKey);
        canvasKey.append(reinterpret_cast<const char *>(&canvasSize), sizeof canvasSize);
        canvasKey.append(reinterpret_cast<const char *>(&foreground), sizeof foreground);
        canvasKey.append(char(layoutDirection()));
    }
    // Compared as a font, as its key costs a string at every paint.
    const QFont canvasFont = font();
    const QRect everything = rect();
    const QList<DrawnObject> scene = describe(order);
    const QRegion changed =
        cache.painted && canvasKey == cache.canvasKey && canvasFont == cache.canvasFont
            ? changedArea(cache.scene, scene, everything)
            : QRegion(everything);
    cache.canvasKey = canvasKey;
    cache.canvasFont = canvasFont;
    cache.scene = scene;
    cache.wide = wholeOnlyParts(scene);
    cache.painted = true;
    const QList<QRect> &wide = cache.wide;

    const QRegion exposed = event->region() & everything;
    const QRect pictureArea = QRect(pictureOffset(), picture.size()) & everything;
    QPoint offset;
    const QImage *device = reusableDevice(painter, &offset);
    if (cache.opaqueKey != picture.cacheKey()) {
        cache.opaqueKey = picture.cacheKey();
        cache.opaque = isOpaque(picture);
    }
    if (!device || picture.devicePixelRatio() != 1.0 || !cache.opaque) {
        cache.pixels = QImage();
        cache.valid = QRegion();
        drawCanvas(&painter, *this, exposed, order, scene);
        return;
    }
    if (cache.pixels.format() != device->format() || cache.pixels.size() != size() ||
        cache.offset != offset) {
        cache.pixels = QImage(size(), device->format());
        cache.offset = offset;
        cache.valid = QRegion();
    }
    cache.valid -= changed;

    const QRegion direct = withWholeLines(exposed - cache.valid, wide, exposed);
    const QRegion reused = exposed - direct;
    if (!reused.isEmpty()) {
        // The kept pixels are opaque: copying them is drawing them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &r : reused)
            painter.drawImage(r.topLeft(), cache.pixels, r);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (direct.isEmpty())
        return;

    // The rasterizer works within the bounds of the system clip, and a stroke
    // costs as much as the area it crosses there: far-apart pieces of the
    // region are composed each under a system clip of its own.
    QPaintEngine *engine = painter.paintEngine();
    const QRegion systemClip = engine->systemClip();
    const QRegion deviceArea =
        systemClip.isEmpty() ? QRegion(QRect(QPoint(0, 0), device->size())) : systemClip;
    const QRegion visible = deviceArea.translated(-offset);
    // Where no object was drawn the picture is all there is, and drawing it
    // again costs no more than copying kept pixels: such pieces are not kept.
    QRegion composed, drawnOn;
    QList<QRect> clipBounds;
    const QList<QRect> groups = nearbyGroups(direct);
    if (groups.size() > 1) {
        painter.end();
        for (const QRect &group : groups) {
            const QRegion piece = direct & group;
            engine->setSystemClip(deviceArea & piece.translated(offset));
            const bool begun = painter.begin(this);
            if (!begun || painter.paintEngine() != engine ||
                engine->systemClip() != (deviceArea & piece.translated(offset))) {
                // Not the painter expected: the rest in one piece below.
                if (begun)
                    painter.end();
                break;
            }
            // The same clip once more, for objects that skip what it hides.
            painter.setClipRegion(piece);
            if (drawCanvas(&painter, *this, piece, order, scene))
                drawnOn += piece;
            painter.end();
            composed += piece;
            clipBounds.append((piece & visible).boundingRect());
        }
        engine->setSystemClip(systemClip);
        if (composed != direct && !painter.begin(this))
            return;
    }
    if (composed != direct) {
        const QRegion rest = direct - composed;
        if (rest != exposed)
            painter.setClipRegion(rest);
        if (drawCanvas(&painter, *this, rest, order, scene))
            drawnOn += rest;
        painter.setClipping(false);
        clipBounds.append((rest & visible).boundingRect());
    }

    QRegion kept = drawnOn & pictureArea & visible;
    // A wide line cut by the clip may differ from the line drawn whole.
    for (const QRect &line : wide)
        for (const QRect &bounds : std::as_const(clipBounds))
            if (bounds.intersects(line) && !bounds.contains(line))
                kept -= line;
    for (const QRect &r : kept) {
        const qsizetype bytes = qsizetype(r.width()) * 4;
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(cache.pixels.scanLine(y) + r.left() * 4,
                        device->constScanLine(y + offset.y()) + (r.left() + offset.x()) * 4, bytes);
    }
    cache.valid += kept;
}

void CScreen::connectStandard(CVectorObject *object)
{
    connect(object, &CVectorObject::Selected, this, &CScreen::slot_CVectorObject_Selected);
    connect(object, &CVectorObject::signal_ObjectInfo, this, &CScreen::slot_CVectorObjectInfo);
}

void CScreen::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (currentTool == dtNone || (currentTool >= dtPicture && currentTool <= dtClose))
        selectWalk(event);
    else
        createObject(event);
    update();
}

void CScreen::createObject(QMouseEvent *event)
{
    const QColor color =
        CStoredSettings::value(*settings, QStringLiteral("DefaultPenColor")).value<QColor>();
    const int width = CStoredSettings::value(*settings, QStringLiteral("DefaultPenWidth")).toInt();
    const QFont font =
        CStoredSettings::value(*settings, QStringLiteral("DefaultFont")).value<QFont>();
    const QPointF point = event->position();

    int badge = daNone;
    switch (currentTool) {
    case dtArrowBug:
        badge = daBug;
        break;
    case dtArrowOk:
        badge = daOk;
        break;
    case dtArrowQuestion:
        badge = daQuestion;
        break;
    case dtArrowWtf:
        badge = daWtf;
        break;
    case dtArrowBlonde:
        badge = daBlonde;
        break;
    case dtArrowCancel:
        badge = daCancel;
        break;
    case dtArrowLeftMouse:
        badge = daLeftMouse;
        break;
    case dtArrowRightMouse:
        badge = daRightMouse;
        break;
    default:
        break;
    }

    CVectorObject *created = nullptr;
    switch (currentTool) {
    case dtPen:
        created = new CVectorPen(width, color);
        break;
    case dtEllipse:
        created = new CVectorSizableEllipse(point, width, color);
        break;
    case dtRectangle:
        created = new CVectorSizableRectangle(point, width, color);
        break;
    case dtLine:
        created = new CVectorSimpleSizableLine(point, width, color);
        break;
    case dtArrow:
    case dtArrowBug:
    case dtArrowOk:
    case dtArrowQuestion:
    case dtArrowWtf:
    case dtArrowBlonde:
    case dtArrowCancel:
    case dtArrowLeftMouse:
    case dtArrowRightMouse:
        created = new CVectorSimpleSizableArrow(point, width, color, badge, 1);
        break;
    case dtArrowCounter: {
        // Never renumbered: after a deletion the next number still follows
        // the largest one left.
        int highest = 0;
        for (CVectorObject *object : std::as_const(objects)) {
            if (object->addon != daCounter)
                continue;
            if (auto *arrow = dynamic_cast<CVectorSimpleSizable *>(object))
                highest = qMax(highest, arrow->number);
        }
        created = new CVectorSimpleSizableArrow(point, width, color, daCounter, highest + 1);
        break;
    }
    case dtCrop: {
        auto *crop = new CVectorSizableCrop(point);
        connect(crop, &CVectorObject::Cropped, this, &CScreen::slot_CVectorObject_Cropped);
        connect(crop, &CVectorObject::signal_ObjectInfo, this, &CScreen::slot_CVectorObjectInfo);
        objects.append(crop);
        return;
    }
    case dtText: {
        textDialog->setModal(true);
        textDialog->SetText(QString());
        // The dialog shows the font the text gets, not that of the last text
        // edited; a font picked there is stored by the dialog and taken here.
        textDialog->SetFont(font);
        const bool accepted = textDialog->exec() == QDialog::Accepted;
        CVectorText *text = nullptr;
        if (accepted) {
            text =
                new CVectorText(textDialog->GetFont(), point, textDialog->GetText(), width, color);
            objects.append(text);
            connect(text, &CVectorObject::DoubleClick, this, &CScreen::slot_TextDoubleClick);
            text->state = osIdle;
            noteChange();
        }
        emit signal_DisableAction(dtNone);
        currentTool = dtNone;
        if (text)
            connectStandard(text);
        return;
    }
    case dtSlingshot:
        created = new CVectroSlingshot(point);
        break;
    case dtBlur:
        created = new CVectorSizableBlur(point, 1, Qt::gray);
        connect(created, &CVectorObject::Blured, this, &CScreen::slot_CVectorObject_Blured);
        break;
    default:
        return;
    }
    objects.append(created);
    connectStandard(created);
    noteChange();
}

void CScreen::selectWalk(QMouseEvent *event)
{
    if (objects.isEmpty()) {
        emit signal_DisableAction(dtNone);
        return;
    }
    CVectorObject *taker = nullptr;
    for (int i = objects.size() - 1; i >= 0; --i) {
        if (objects.at(i)->MousePress(event)) {
            taker = objects.at(i);
            break;
        }
    }
    for (CVectorObject *object : std::as_const(objects)) {
        if (object != taker)
            object->state = osIdle;
    }
    if (!taker)
        emit signal_DisableAction(dtNone);
}

// Repaints only what the move changed: the end of a stroke being drawn, and
// the objects that the drag moves or reshapes, where they were and are. An
// idle object draws nothing new on a move.
void CScreen::mouseMoveEvent(QMouseEvent *event)
{
    QList<QRect> area;
    bool everything = false;
    for (CVectorObject *object : std::as_const(objects)) {
        if (object->state == osIdle) {
            object->MouseMove(event);
            continue;
        }
        // A selected object follows the mouse: moved, reshaped or drawn on.
        noteChange();
        // A stroke being drawn tells what a new point changed without
        // describing all its points.
        auto *stroke = object->type == dtPen && object->state == osDrawing
                           ? dynamic_cast<CVectorPen *>(object)
                           : nullptr;
        if (stroke) {
            stroke->MouseMove(event);
            for (const QRectF &r : stroke->GrowthArea())
                area.append(r.toAlignedRect());
            continue;
        }
        QList<CVectorObject::DrawnPart> before, after;
        const bool described = object->DescribeDrawing(&before);
        object->MouseMove(event);
        if (!described || !object->DescribeDrawing(&after))
            everything = true;
        else
            addChangedParts(&area, before, after);
    }
    if (everything) {
        update();
        return;
    }
    const QRegion changed = regionOf(area) & rect();
    if (changed.isEmpty())
        return;
    // Wide lines come out exactly only when drawn whole.
    update(frameCache ? withWholeLines(changed, frameCache->wide, rect()) : changed);
}

void CScreen::mouseDoubleClickEvent(QMouseEvent *event)
{
    for (int i = 0; i < objects.size(); ++i)
        objects.at(i)->MouseDoubleClick(event);
    update();
}

void CScreen::mouseReleaseEvent(QMouseEvent *event)
{
    // By index: a crop takes itself out of the list while it reports.
    for (int i = 0; i < objects.size(); ++i)
        objects.at(i)->MouseRelease(event);
    if (currentTool != dtNone && !(event->modifiers() & Qt::ControlModifier)) {
        emit signal_DisableAction(dtNone);
        currentTool = dtNone;
    }
    UpdateBlurs();
    update();
}

void CScreen::deselectAll()
{
    for (CVectorObject *object : std::as_const(objects))
        object->state = osIdle;
}

void CScreen::slot_ActionTriggered(DrawTools SetTool)
{
    ApplyTool(SetTool);
}

void CScreen::ApplyTool(DrawTools tool)
{
    switch (tool) {
    case dtClose:
        if (singleEditor)
            close();
        break;
    case dtDelete:
        DeleteSelected();
        if (singleEditor)
            toolBar->slot_DisableAction(dtDelete);
        update();
        return;
    case dtPicture: {
        const QString name = QFileDialog::getOpenFileName(
            this, tr("Open Image"),
            settings->value(QStringLiteral("LastOpenDirectory"), QString()).toString(),
            tr("Image Files (*.png *.jpg *.bmp)"));
        if (!name.isEmpty()) {
            auto *image = new CVectorSizableImage(QPointF(0, 0), name);
            if (image->picture.isNull()) {
                // An empty frame would show nothing of why.
                const QString reason = image->loadError;
                delete image;
                QMessageBox::warning(this, tr("Open Image"),
                                     tr("The image %1 could not be opened:\n%2")
                                         .arg(QDir::toNativeSeparators(name), reason));
            } else {
                objects.append(image);
                connectStandard(image);
                noteChange();
            }
            settings->setValue(QStringLiteral("LastOpenDirectory"), QFileInfo(name).absolutePath());
        }
        emit signal_DisableAction(dtPicture);
        update();
        return;
    }
    case dtSave:
        if (singleEditor) {
            saveFromDialog();
            toolBar->slot_DisableAction(dtSave);
        }
        update();
        return;
    default:
        break;
    }
    currentTool = tool;
    deselectAll();
    update();
}

void CScreen::saveFromDialog()
{
    const QString name = CSaveFileDialog::getSaveFileName(
        this, tr("Save screenshot to file"),
        settings->value(QStringLiteral("LastSaveDirectory"), QString()).toString(),
        tr("PNG (*.png);;JPG (*.jpg)"));
    if (name.isEmpty() || SaveToFile(name))
        return;
    // The editor stays open with its objects, so the user can pick another place.
    QMessageBox::warning(this, tr("Save screenshot to file"),
                         tr("The file %1 could not be written:\n%2").arg(name, saveError));
}

void CScreen::DeleteSelected()
{
    for (int i = 0; i < objects.size(); ++i) {
        if (isGrabbed(objects.at(i))) {
            delete objects.takeAt(i);
            noteChange();
            UpdateBlurs();
            update();
            return;
        }
    }
}

void CScreen::slot_CVectorObject_Selected(bool isSelected)
{
    if (isSelected)
        emit signal_EnableAction(dtDelete);
}

void CScreen::slot_CVectorObjectInfo(QPointF PointFrom, QPointF PointTo, DrawTools ToolType)
{
    emit signal_ObjectInfoChanged(PointFrom, PointTo, ToolType);
}

void CScreen::slot_TextDoubleClick(CVectorObject *object)
{
    auto *text = dynamic_cast<CVectorText *>(object);
    if (!text)
        return;
    textDialog->SetText(text->GetText());
    textDialog->SetFont(text->GetFont());
    if (textDialog->exec() != QDialog::Accepted)
        return;
    text->SetText(textDialog->GetText());
    text->SetFont(textDialog->GetFont());
    noteChange();
}

void CScreen::keyPressEvent(QKeyEvent *event)
{
    if (singleEditor && event->key() == Qt::Key_Escape) {
        if (currentTool != dtNone) {
            emit signal_DisableAction(dtNone);
        } else if (std::any_of(objects.cbegin(), objects.cend(),
                               [](const CVectorObject *o) { return o->state != osIdle; })) {
            deselectAll();
            update();
        } else {
            close();
        }
    }
    QWidget::keyPressEvent(event);
}

void CScreen::showEvent(QShowEvent *)
{
    if (!singleEditor)
        return;
    // The bar, a tool window of the editor, goes to the display after the
    // editor: a window manager keeps it above the full-screen, stay-on-top
    // editor only when it comes later and is raised; shown first, the
    // editor's mapping covers it.
    QMetaObject::invokeMethod(
        toolBar,
        [this] {
            if (!isVisible())
                return;
            toolBar->show();
            toolBar->raise();
        },
        Qt::QueuedConnection);
}

// Composition. Objects lie in canvas coordinates, the picture at
// pictureOffset() on the canvas: the composed picture and the crop shift the
// objects by that much, so that they cover the pixels they cover on screen.

QPoint CScreen::pictureOffset() const
{
    return singleEditor ? QPoint(0, 0) : QPoint(1, 1);
}

QPixmap CScreen::composedPicture() const
{
    QPixmap composed = picture.copy();
    // Selection marks are the screen's: drawn unselected here, and the
    // selection is given back unchanged.
    QList<int> states;
    states.reserve(objects.size());
    for (CVectorObject *object : objects) {
        states.append(object->state);
        object->state = osIdle;
    }
    const QPoint offset = pictureOffset();
    QPainter painter(&composed);
    for (CVectorObject *object : objects) {
        // The watermark's anchor is a corner of the picture's own rectangle.
        painter.setTransform(object->type == dtWatermark
                                 ? QTransform()
                                 : QTransform::fromTranslate(-offset.x(), -offset.y()));
        object->Draw(&painter);
    }
    painter.end();
    for (qsizetype i = 0; i < objects.size(); ++i)
        objects.at(i)->state = states.at(i);
    return composed;
}

QRect CScreen::blurSourceRect(const CVectorObject *object) const
{
    const QPoint offset = pictureOffset();
    const QRect source(QPoint(0, 0), picture.size() + QSize(offset.x(), offset.y()));
    const auto *blur = dynamic_cast<const CVectorSizableBlur *>(object);
    // Another kind of blur may read any of it.
    if (!blur)
        return source;
    const QRect cut = blur->SourceRect();
    if (cut.isEmpty())
        return QRect();
    // An area wholly off the source copies all of it (QPixmap::copy reads
    // a rectangle that misses it as none at all).
    const QRect part = cut & source;
    return part.isEmpty() ? source : part;
}

// The source is in canvas coordinates, so that a patch shows exactly what
// its area covers on the canvas. A blur reads nothing of it but its own
// rectangle, so the source holds the picture only inside the rectangles that
// the blurs read; the rest stays as allocated, and what is drawn there is
// never looked at.
QPixmap CScreen::blurSource(const QList<QRect> &read) const
{
    const QPoint offset = pictureOffset();
    const QSize size = picture.size() + QSize(offset.x(), offset.y());
    const bool framed = !singleEditor;
    const QImage image = picture.toImage();
    const QImage::Format format = image.format();
    QImage source;
    if (picture.devicePixelRatio() == 1 &&
        (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied))
        source = QImage(size, format);
    if (source.isNull()) {
        QImage plain(size, format);
        plain.fill(Qt::transparent);
        QPainter painter(&plain);
        if (framed)
            drawDocumentFrame(&painter, width(), height());
        painter.drawPixmap(offset, picture);
        painter.end();
        return QPixmap::fromImage(std::move(plain));
    }
    source.setColorSpace(image.colorSpace());

    // Off the picture the source is empty: transparent, or black where the
    // format has no alpha, as QImage::fill gives it.
    QImage blank(1, 1, format);
    blank.fill(Qt::transparent);
    const quint32 empty = *reinterpret_cast<const quint32 *>(blank.constBits());
    const QRect whole(QPoint(0, 0), size), onPicture(offset, picture.size());
    QRegion region;
    for (const QRect &rect : read)
        region += rect & whole;
    if (region.isEmpty())
        return QPixmap::fromImage(std::move(source), Qt::NoFormatConversion);
    // An opaque picture is copied over whatever lies below it; a translucent
    // one is blended, onto the empty source and the frame lines.
    const bool opaque = format == QImage::Format_RGB32;
    const auto fill = [&](const QRegion &area) {
        for (const QRect &rect : area)
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                auto *line = reinterpret_cast<quint32 *>(source.scanLine(y));
                std::fill(line + rect.left(), line + rect.right() + 1, empty);
            }
    };
    fill(opaque ? region - onPicture : region);
    if (framed) {
        // Lines along the whole canvas: only their parts under the blurs count.
        QPainter painter(&source);
        painter.setClipRect(region.boundingRect());
        drawDocumentFrame(&painter, width(), height());
    }
    // Each pixel once, as the document shows it: the picture over the lines.
    const QRegion shown = region & onPicture;
    if (opaque) {
        for (const QRect &rect : shown)
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                std::memcpy(source.scanLine(y) + rect.left() * 4,
                            image.constScanLine(y - offset.y()) + (rect.left() - offset.x()) * 4,
                            size_t(rect.width()) * 4);
    } else {
        QPainter painter(&source);
        for (const QRect &rect : shown)
            painter.drawImage(rect.topLeft(), image, rect.translated(-offset));
    }
    return QPixmap::fromImage(std::move(source), Qt::NoFormatConversion);
}

void CScreen::UpdateBlurs()
{
    QList<QRect> read;
    qsizetype lastBlur = -1;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        if (objects.at(i)->type != dtBlur)
            continue;
        lastBlur = i;
        const QRect rect = blurSourceRect(objects.at(i));
        if (!rect.isEmpty())
            read << rect;
    }

    const QRectF pictureRect(0, 0, picture.width(), picture.height());
    if (lastBlur < 0) {
        // No patch to make: only the watermark's anchor follows the picture.
        for (CVectorObject *object : std::as_const(objects))
            if (object->type == dtWatermark)
                object->MoveBy(0, 0, pictureRect);
        return;
    }
    QPixmap source = blurSource(read);
    QPainter painter(&source);
    for (qsizetype i = 0; i < objects.size(); ++i) {
        CVectorObject *object = objects.at(i);
        if (object->type == dtWatermark)
            object->MoveBy(0, 0, pictureRect);
        if (object->type == dtBlur) {
            // The blur cuts its patch from the pixmap the painter is on;
            // flush what has been drawn so far.
            painter.end();
            object->PrepareBackground(&source);
            painter.begin(&source);
        }
        // No blur reads what the last one and the objects above it draw.
        if (i == lastBlur)
            painter.setClipRect(QRect());
        object->Draw(&painter);
    }
}

void CScreen::slot_CVectorObject_Blured(QRectF)
{
    auto *blur = qobject_cast<CVectorObject *>(sender());
    QList<QRect> read;
    if (blur && objects.contains(blur))
        read << blurSourceRect(blur);
    QPixmap source = blurSource(read);
    QPainter painter(&source);
    for (CVectorObject *object : std::as_const(objects)) {
        if (object == blur) {
            painter.end();
            object->PrepareBackground(&source);
            painter.begin(&source);
            painter.setClipRect(QRect());
            object->Draw(&painter);
            break;
        }
        object->Draw(&painter);
    }
    painter.end();
    update();
}

void CScreen::slot_CVectorObject_Cropped(QRectF CropArea)
{
    if (auto *crop = qobject_cast<CVectorObject *>(sender())) {
        disconnect(crop, &CVectorObject::Cropped, this, &CScreen::slot_CVectorObject_Cropped);
        objects.removeAll(crop);
        // Still inside the crop's own signal: delete it once that returns.
        crop->deleteLater();
    }

    // The frame in picture coordinates: it cuts the pixels it shows.
    const QPoint offset = pictureOffset();
    const qreal x = CropArea.x(), y = CropArea.y();
    const qreal w = qMin(CropArea.width(), qreal(picture.width()));
    const qreal h = qMin(CropArea.height(), qreal(picture.height()));
    const QRect cut(qRound(x) - offset.x(), qRound(y) - offset.y(), qRound(w), qRound(h));
    // What the frame holds of the picture: a document's frame may start on
    // the one-pixel border around it.
    const QRect kept = cut & picture.rect();
    const QSize canvasSize(int(CropArea.width()), int(CropArea.height()));
    // A click with the crop tool gives an empty frame, which would copy the
    // whole picture, shift every object and shrink the canvas to nothing;
    // a frame that holds none of the picture would leave no picture.
    if (cut.isEmpty() || kept.isEmpty() || canvasSize.isEmpty()) {
        update();
        return;
    }

    picture = picture.copy(kept);
    noteChange();
    // Every object keeps to the pixels under it: the first pixel kept goes
    // where the picture starts.
    for (CVectorObject *object : std::as_const(objects))
        object->MoveBy(-kept.x(), -kept.y(), QRectF(x - offset.x(), y - offset.y(), w, h));
    const QPoint screenPos = mapToGlobal(QPoint(qRound(x), qRound(y)));
    setMinimumSize(canvasSize);
    resize(canvasSize);
    if (singleEditor)
        move(screenPos);
    update();
}

bool CScreen::SaveToFile(const QString &fileName)
{
    // With nothing drawn on it the picture is the composed image already,
    // and saving it spares a copy of up to 33 MB.
    QImage composed = picture.toImage();
    if (!objects.isEmpty()) {
        // What is drawn keeps the picture's colour space and text.
        const QImage source = composed;
        composed = composedPicture().toImage();
        composed.setColorSpace(source.colorSpace());
        const QStringList keys = source.textKeys();
        for (const QString &key : keys)
            composed.setText(key, source.text(key));
    }
    const int quality =
        CStoredSettings::value(*settings, QStringLiteral("OutputPixmapQuality")).toInt();
    // PNG through our own writer: Qt's filters every row adaptively, several
    // times slower, and stores the picture uncompressed at high qualities.
    // Either way the file is written beside the target and takes its place
    // only once complete, so a failed save leaves the old file as it was.
    const auto savePng = [&] {
        CPngWriter writer(fileName);
        writer.setQuality(quality);
        const bool written = writer.write(composed);
        saveError = written ? QString() : writer.errorString();
        return written;
    };
    // JPEG and the other formats in memory first (a few megabytes), so that
    // a failure to write is the file's, with the system's reason, and not
    // the encoder's.
    const auto saveEncoded = [&](const QByteArray &format) {
        if (!CPngWriter::replaceable(fileName, &saveError))
            return false;
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        writer.setQuality(quality);
        if (!writer.write(composed)) {
            saveError = writer.errorString();
            return false;
        }
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly)) {
            saveError = file.errorString();
            return false;
        }
        // A full disk first takes part of the data without a word; the next
        // write then fails with the system's reason.
        for (qsizetype at = 0; at < encoded.size();) {
            const qint64 taken = file.write(encoded.constData() + at, encoded.size() - at);
            if (taken <= 0) {
                saveError = file.errorString();
                return false;
            }
            at += taken;
        }
        if (!file.commit()) {
            saveError = file.errorString();
            return false;
        }
        saveError.clear();
        return true;
    };
    // The format follows the name's suffix; a name without a known one keeps
    // the old rule: PNG when it holds ".png", JPEG otherwise.
    QByteArray format = CSaveFileDialog::formatForName(fileName);
    if (format.isEmpty())
        format = fileName.toLower().contains(QLatin1String(".png")) ? "png" : "jpeg";
    const bool written = format == "png" ? savePng() : saveEncoded(format);
    if (written) {
        keptCount = changeCount;
        settings->setValue(QStringLiteral("LastSaveDirectory"), QFileInfo(fileName).absolutePath());
    }
    return written;
}

QString CScreen::saveErrorString() const
{
    return saveError;
}

QString CScreen::loadErrorString() const
{
    return loadError;
}

void CScreen::slot_StartUpload()
{
    const QPixmap composed = composedPicture();
    emit ShowMessageInTray(
        tr("Uploading") + QStringLiteral("\n") + QStringLiteral("Please wait..."), false);
    uploadRunning = true;
    uploadCount = changeCount;
    uploader->StartUpload(composed);
}

void CScreen::slot_CUploader_LinkReceived(QString Link)
{
    uploadRunning = false;
    // Failures are reported as "Error:..."; anything else is the link.
    const bool failed = Link.startsWith(QLatin1String("Error:"));
    if (!failed)
        keptCount = qMax(keptCount, uploadCount);
    emit ShowMessageInTray(Link, true);
    if (!singleEditor)
        return;
    toolBar->slot_EnableAction(dtUpload);
    // Only a link ends the work: after an error the capture and its objects
    // stay, to be uploaded again or saved.
    if (!failed)
        close();
}
