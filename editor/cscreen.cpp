#include "cscreen.h"

#include "cdesktopgrabber.h"
#include "cdialogtexteditor.h"
#include "cmytoolbar.h"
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

#include <algorithm>
#include <QClipboard>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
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

} // namespace

CScreen::CScreen(QWidget *parent, bool singleEditor)
    : QWidget(parent), currentTool(dtNone), singleEditor(singleEditor), toolBar(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    settings = new QSettings(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"), this);

    if (singleEditor) {
        toolBar = new CMyToolBar(this, true);
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        toolBar->move(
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

    if (settings->value(QStringLiteral("UseWatermark"), false).toBool()) {
        // Only a starting anchor: every paint moves the watermark to its
        // corner of the current picture.
        QPoint corner(0, 0);
        switch (settings->value(QStringLiteral("WatermarkPosition"), 3).toInt()) {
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
        const int position = settings->value(QStringLiteral("WatermarkPosition"), 3).toInt();
        const QString text = settings->value(QStringLiteral("WatermarkText"), QString()).toString();
        const QString file =
            settings->value(QStringLiteral("WatermarkPictureFile"), QString()).toString();
        const int kind = settings->value(QStringLiteral("WatermarkType"), 0).toInt();
        objects.append(new CVectorWatermark(position, corner.x(), corner.y(), text, file, kind));
    }
}

CScreen::~CScreen()
{
    while (!objects.isEmpty())
        delete objects.takeFirst();
    delete uploader;
    uploader = nullptr;
    if (singleEditor)
        settings->setValue(QStringLiteral("ToolBarPosition"), toolBar->pos());
}

void CScreen::setPictureSize()
{
    const QSize size = picture.size() + QSize(2, 2);
    setMinimumSize(size);
    resize(size);
}

void CScreen::GrabDesktop()
{
    // The whole virtual desktop, every screen at its place in it.
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    if (screens.size() == 1) {
        picture = CDesktopGrabber::grabScreen(screens.first());
    } else {
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        QPixmap whole(desktop.size());
        whole.fill(Qt::black);
        QPainter painter(&whole);
        for (QScreen *screen : screens)
            painter.drawPixmap(screen->geometry().translated(-desktop.topLeft()),
                               screen->grabWindow(0));
        painter.end();
        picture = whole;
    }
    setPictureSize();
}

void CScreen::PasteFromClipboard()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard->mimeData(QClipboard::Clipboard);
    if (data && data->hasImage())
        picture = QPixmap::fromImage(clipboard->image(QClipboard::Clipboard));
    setPictureSize();
}

void CScreen::NewImage(int width, int height)
{
    setMinimumSize(width + 2, height + 2);
    picture = whitePicture(width, height);
    resize(width, height);
}

bool CScreen::LoadFromFile(const QString &fileName)
{
    QPixmap loaded;
    if (!loaded.load(fileName))
        return false;
    picture = loaded;
    setPictureSize();
    return true;
}

void CScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width(), h = height();
    if (singleEditor) {
        painter.drawPixmap(0, 0, picture);
        painter.setPen(framePen(Qt::red, 3));
        painter.drawRect(QRect(QPoint(0, 0), QPoint(w - 2, h - 2)));
    } else {
        drawDocumentFrame(&painter, w, h);
        painter.drawPixmap(1, 1, picture);
    }
    painter.setBrush(Qt::NoBrush);

    CVectorObject *watermark = nullptr;
    const QRectF pictureRect(0, 0, picture.width(), picture.height());
    for (CVectorObject *object : std::as_const(objects)) {
        if (object->type == dtWatermark) {
            object->MoveBy(0, 0, pictureRect);
            if (!watermark)
                watermark = object;
        } else {
            object->Draw(&painter);
        }
    }
    // On screen the watermark stays readable over every other object.
    if (watermark)
        watermark->Draw(&painter);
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
        settings->value(QStringLiteral("DefaultPenColor"), QColor(Qt::red)).value<QColor>();
    const int width = settings->value(QStringLiteral("DefaultPenWidth"), 6).toInt();
    const QFont font =
        settings->value(QStringLiteral("DefaultFont"), QFont(QStringLiteral("Tahoma"), 30))
            .value<QFont>();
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
        const bool accepted = textDialog->exec() == QDialog::Accepted;
        CVectorText *text = nullptr;
        if (accepted) {
            // The font read at the press, not the dialog's: a font picked in
            // the dialog applies from the next text on.
            text = new CVectorText(font, point, textDialog->GetText(), width, color);
            objects.append(text);
            connect(text, &CVectorObject::DoubleClick, this, &CScreen::slot_TextDoubleClick);
            text->state = osIdle;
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

void CScreen::mouseMoveEvent(QMouseEvent *event)
{
    for (CVectorObject *object : std::as_const(objects))
        object->MouseMove(event);
    update();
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
            objects.append(image);
            connectStandard(image);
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
    const QString proposed =
        settings->value(QStringLiteral("LastSaveDirectory"), QString()).toString() +
        QStringLiteral("/screenshot_") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss"));
    const QString name = QFileDialog::getSaveFileName(this, tr("Save screenshot to file"), proposed,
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
    if (singleEditor)
        toolBar->setVisible(true);
}

// Composition. Canvas coordinates are taken as picture coordinates in both
// modes, so a document's composed picture sits one pixel off its view.

QPixmap CScreen::composedPicture() const
{
    QPixmap composed = picture.copy();
    QPainter painter(&composed);
    for (CVectorObject *object : objects)
        object->Draw(&painter);
    return composed;
}

void CScreen::UpdateBlurs()
{
    QPixmap source = picture.copy();
    QPainter painter(&source);
    drawDocumentFrame(&painter, width(), height());
    const QRectF pictureRect(0, 0, picture.width(), picture.height());
    for (CVectorObject *object : std::as_const(objects)) {
        if (object->type == dtWatermark)
            object->MoveBy(0, 0, pictureRect);
        if (object->type == dtBlur) {
            // The blur cuts its patch from the pixmap the painter is on;
            // flush what has been drawn so far.
            painter.end();
            object->PrepareBackground(&source);
            painter.begin(&source);
        }
        object->Draw(&painter);
    }
}

void CScreen::slot_CVectorObject_Blured(QRectF)
{
    auto *blur = qobject_cast<CVectorObject *>(sender());
    QPixmap source = picture.copy();
    QPainter painter(&source);
    for (CVectorObject *object : std::as_const(objects)) {
        if (object == blur) {
            painter.end();
            object->PrepareBackground(&source);
            painter.begin(&source);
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

    const qreal x = CropArea.x(), y = CropArea.y();
    const qreal w = qMin(CropArea.width(), qreal(picture.width()));
    const qreal h = qMin(CropArea.height(), qreal(picture.height()));
    const QRect cut(qRound(x), qRound(y), qRound(w), qRound(h));
    const QSize canvasSize(int(CropArea.width()), int(CropArea.height()));
    // A click with the crop tool gives an empty frame, which would copy the
    // whole picture, shift every object and shrink the canvas to nothing.
    if (cut.isEmpty() || canvasSize.isEmpty()) {
        update();
        return;
    }

    picture = picture.copy(cut);
    for (CVectorObject *object : std::as_const(objects))
        object->MoveBy(qRound(-x), qRound(-y), QRectF(x, y, w, h));
    const QPoint screenPos = mapToGlobal(QPoint(qRound(x), qRound(y)));
    setMinimumSize(canvasSize);
    resize(canvasSize);
    if (singleEditor)
        move(screenPos);
    update();
}

bool CScreen::SaveToFile(const QString &fileName)
{
    const QPixmap composed = composedPicture();
    const QByteArray format = fileName.toLower().contains(QLatin1String(".png")) ? "PNG" : "JPG";
    QImageWriter writer(fileName, format);
    writer.setQuality(settings->value(QStringLiteral("OutputPixmapQuality"), 80).toInt());
    const bool written = writer.write(composed.toImage());
    saveError = written ? QString() : writer.errorString();
    settings->setValue(QStringLiteral("LastSaveDirectory"), QFileInfo(fileName).absolutePath());
    return written;
}

void CScreen::slot_StartUpload()
{
    const QPixmap composed = composedPicture();
    emit ShowMessageInTray(
        tr("Uploading") + QStringLiteral("\n") + QStringLiteral("Please wait..."), false);
    uploader->StartUpload(composed);
}

void CScreen::slot_CUploader_LinkReceived(QString Link)
{
    emit ShowMessageInTray(Link, true);
    if (singleEditor) {
        toolBar->slot_EnableAction(dtUpload);
        close();
    }
}
