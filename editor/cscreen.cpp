#include "cscreen.h"

#include "capture/cdesktopgrabber.h"
#include "ccanvasblurs.h"
#include "cdialogtexteditor.h"
#include "cdocumentframe.h"
#include "cmytoolbar.h"
#include "cobjectfactory.h"
#include "crepaintcache.h"
#include "cunselectedobjects.h"
#include "files/cimagefilereader.h"
#include "files/cimagefilewriter.h"
#include "files/csavefiledialog.h"
#include "objects/cvectorpen.h"
#include "objects/cvectorsizableimage.h"
#include "objects/cvectortext.h"
#include "objects/cvectorwatermark.h"
#include "settings/cstoredsettings.h"
#include "ui/cclosewhenoutofdialogs.h"
#include "ui/cwindowplacement.h"
#include "upload/cuploader.h"

#include <algorithm>
#include <QClipboard>
#include <QColorSpace>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QThread>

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

bool isGrabbed(const CVectorObject *object)
{
    return object->state == osMoving || object->state == osResizing;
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
                const QList<CVectorObject *> &order, const CRepaintCache &cache)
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
            CDocumentFrame::draw(painter, screen.size());
        painter->drawPixmap(1, 1, screen.picture);
    }
    painter->setBrush(Qt::NoBrush);
    bool drawn = false;
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (cache.reaches(i, area)) {
            order.at(i)->Draw(painter);
            drawn = true;
        }
    }
    return drawn;
}

} // namespace

CScreen::CScreen(QWidget *parent, bool singleEditor)
    : QWidget(parent), currentTool(dtNone), singleEditor(singleEditor), toolBar(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    settings = CStoredSettings::open(this);
    objectFactory = std::make_unique<CObjectFactory>(settings);
    blurs = std::make_unique<CCanvasBlurs>(!singleEditor);
    repaintCache = std::make_unique<CRepaintCache>();

    if (singleEditor) {
        toolBar = new CMyToolBar(this, true);
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        // The window's background is painted here, only where the picture
        // leaves it bare: filled first by the toolkit, every pixel of a
        // screen-sized buffer would be written twice at each full paint.
        setAttribute(Qt::WA_OpaquePaintEvent);
        CWindowPlacement::restore(
            toolBar, CStoredSettings::value(*settings, CStoredSettings::ToolBarPosition).toPoint());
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

    if (CVectorWatermark *watermark = objectFactory->createWatermark())
        objects.append(watermark);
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
        settings->setValue(CStoredSettings::ToolBarPosition, CWindowPlacement::position(toolBar));
}

void CScreen::setPictureSize()
{
    const QSize size = picture.size() + QSize(2, 2);
    setMinimumSize(size);
    resize(size);
}

bool CScreen::GrabDesktop()
{
    const QPixmap grabbed = CDesktopGrabber::grabDesktop();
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
    // Without an image there the canvas keeps its picture, and its drawing
    // stays as saved or not.
    const bool replaced = data && data->hasImage();
    if (replaced)
        picture = QPixmap::fromImage(clipboard->image(QClipboard::Clipboard));
    setPictureSize();
    if (replaced)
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

// The picture and its objects in drawing order, painted through the cache
// of what the last paint left.
void CScreen::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        QRegion bare = event->region();
        // Whole pixels under the picture only: a half-covered one is filled.
        const QSizeF covered = picture.deviceIndependentSize();
        if (!picture.hasAlphaChannel())
            bare -= QRect(pictureOffset(), QSize(int(covered.width()), int(covered.height())));
        for (const QRect &r : bare)
            painter.fillRect(r, palette().brush(QPalette::Window));
    }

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
    // The font is handed over as a font: its key would cost a string at
    // every paint.
    const QRect everything = rect();
    repaintCache->paint(painter, this, event->region() & everything, order, canvasKey, font(),
                        everything, picture, QRect(pictureOffset(), picture.size()) & everything,
                        [&](QPainter *onto, const QRegion &area) {
                            return drawCanvas(onto, *this, area, order, *repaintCache);
                        });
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
    const QPointF point = event->position();
    if (currentTool == dtText) {
        createText(point);
        return;
    }
    CVectorObject *created = objectFactory->create(currentTool, point, objects);
    if (!created)
        return;
    objects.append(created);
    // A crop frame is no drawing: it cuts the picture once drawn, and goes.
    if (created->type == dtCrop) {
        connect(created, &CVectorObject::Cropped, this, &CScreen::slot_CVectorObject_Cropped);
        connect(created, &CVectorObject::signal_ObjectInfo, this, &CScreen::slot_CVectorObjectInfo);
        return;
    }
    if (created->type == dtBlur)
        connect(created, &CVectorObject::Blured, this, &CScreen::slot_CVectorObject_Blured);
    connectStandard(created);
    noteChange();
}

void CScreen::createText(QPointF point)
{
    textDialog->setModal(true);
    textDialog->SetText(QString());
    // The dialog shows the font the text gets, not that of the last text
    // edited; a font picked there is stored by the dialog and taken here.
    textDialog->SetFont(objectFactory->defaultFont());
    const bool accepted = textDialog->exec() == QDialog::Accepted;
    CVectorText *text = nullptr;
    if (accepted) {
        text = objectFactory->createText(textDialog->GetFont(), point, textDialog->GetText());
        objects.append(text);
        connect(text, &CVectorObject::DoubleClick, this, &CScreen::slot_TextDoubleClick);
        noteChange();
    }
    emit signal_DisableAction(dtNone);
    currentTool = dtNone;
    if (text)
        connectStandard(text);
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
        // Only what it then draws differently is a change of the drawing,
        // and a crop frame is none until it cuts.
        const qsizetype had = area.size();
        bool changed = false;
        // A stroke being drawn tells what a new point changed without
        // describing all its points.
        auto *stroke = object->type == dtPen && object->state == osDrawing
                           ? dynamic_cast<CVectorPen *>(object)
                           : nullptr;
        if (stroke) {
            stroke->MouseMove(event);
            for (const QRectF &r : stroke->GrowthArea())
                area.append(r.toAlignedRect());
        } else {
            QList<CVectorObject::DrawnPart> before, after;
            const bool described = object->DescribeDrawing(&before);
            object->MouseMove(event);
            if (!described || !object->DescribeDrawing(&after)) {
                everything = true;
                changed = true;
            } else {
                CRepaintCache::addChangedParts(&area, before, after);
            }
        }
        if ((changed || area.size() != had) && object->type != dtCrop)
            noteChange();
    }
    if (everything) {
        update();
        return;
    }
    const QRegion changed = CRepaintCache::regionOf(area) & rect();
    if (changed.isEmpty())
        return;
    // Wide lines come out exactly only when drawn whole.
    update(repaintCache->withWholeLines(changed, rect()));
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
            settings->value(CStoredSettings::LastOpenDirectory, QString()).toString(),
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
            settings->setValue(CStoredSettings::LastOpenDirectory, QFileInfo(name).absolutePath());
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
        settings->value(CStoredSettings::LastSaveDirectory, QString()).toString(),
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
    // Objects report canvas coordinates; the user reads the picture's.
    const QPointF offset = pictureOffset();
    emit signal_ObjectInfoChanged(PointFrom - offset, PointTo - offset, ToolType);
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
    const CUnselectedObjects unselected(objects);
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
    return composed;
}

void CScreen::UpdateBlurs()
{
    blurs->refreshAll(objects, picture, size());
}

void CScreen::slot_CVectorObject_Blured(QRectF)
{
    blurs->refresh(qobject_cast<CVectorObject *>(sender()), objects, picture, size());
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
        CStoredSettings::value(*settings, CStoredSettings::OutputPixmapQuality).toInt();
    CImageFileWriter writer(fileName);
    writer.setQuality(quality);
    const bool written = writer.write(composed);
    saveError = written ? QString() : writer.errorString();
    if (written) {
        keptCount = changeCount;
        settings->setValue(CStoredSettings::LastSaveDirectory, QFileInfo(fileName).absolutePath());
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
    uploadLoopLevel = QThread::currentThread()->loopLevel();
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
    // stay, to be uploaded again or saved. A dialog of the editor open
    // meanwhile ends first: the editor goes with its close.
    if (!failed)
        CCloseWhenOutOfDialogs::close(this, uploadLoopLevel);
}
