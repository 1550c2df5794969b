#ifndef CSCREEN_H
#define CSCREEN_H

#include "drawtools.h"

#include <memory>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QWidget>

class CCanvasBlurs;
class CDialogTextEditor;
class CMyToolBar;
class CObjectFactory;
class CRepaintCache;
class CUploader;
class CVectorObject;
class QSettings;

// The annotation canvas: one picture with a list of drawing objects over it.
// Built either as the stand-alone editor window (with its own floating tool
// bar) or as the canvas of a document, which draws the picture inside a
// one-pixel frame. Object geometry is kept in widget coordinates in both modes;
// the saved picture and the crop read it shifted by pictureOffset(), so they
// take the pixels the objects cover on screen.
class CScreen : public QWidget
{
    Q_OBJECT
public:
    CScreen(QWidget *parent, bool singleEditor);
    ~CScreen() override;

    // False when the grab gave no picture (as under a platform that cannot
    // read the screen); the canvas then keeps the picture it had.
    bool GrabDesktop();
    void PasteFromClipboard();
    void NewImage(int width, int height);
    // False, with loadErrorString() saying why, when the file is no picture.
    bool LoadFromFile(const QString &fileName);
    // Writes the composed picture; false, with saveErrorString() saying why,
    // when the file could not be written.
    bool SaveToFile(const QString &fileName);
    QString saveErrorString() const;
    QString loadErrorString() const;
    void ApplyTool(DrawTools tool);
    void DeleteSelected();
    void UpdateBlurs();
    // Whether the drawing changed since it was last saved or uploaded: an
    // object added, changed or deleted, a crop, or a new picture under
    // objects. A picture alone, as it was captured or opened, is no change.
    bool isModified() const { return changeCount != keptCount; }

    // Drawing order: first is drawn first; a watermark, if any, is first.
    QList<CVectorObject *> objects;
    DrawTools currentTool;
    const bool singleEditor;
    QPixmap picture;
    QSettings *settings;
    CDialogTextEditor *textDialog;
    CUploader *uploader;
    CMyToolBar *toolBar; // single editor only

signals:
    void signal_DisableAction(DrawTools CurrentTool);
    void signal_EnableAction(DrawTools CurrentTool);
    // Where the object being drawn or moved lies, in picture pixels.
    void signal_ObjectInfoChanged(QPointF PointFrom, QPointF PointTo, DrawTools ToolType);
    void ShowMessageInTray(QString, bool EnableUploadAction);

public slots:
    void slot_CVectorObject_Blured(QRectF BlurArea);
    void slot_CVectorObject_Cropped(QRectF CropArea);
    void slot_TextDoubleClick(CVectorObject *object);
    void slot_CVectorObject_Selected(bool isSelected);
    void slot_CUploader_LinkReceived(QString Link);
    void slot_ActionTriggered(DrawTools SetTool);
    void slot_StartUpload();
    void slot_CVectorObjectInfo(QPointF PointFrom, QPointF PointTo, DrawTools ToolType);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setPictureSize();
    void connectStandard(CVectorObject *object);
    void createObject(QMouseEvent *event);
    void createText(QPointF point);
    void selectWalk(QMouseEvent *event);
    void deselectAll();
    // Where the picture's top-left pixel lies on the canvas: inside the
    // document's one-pixel frame, at the origin in the single editor.
    QPoint pictureOffset() const;
    // The picture with every object drawn over it as it lies on the canvas,
    // unselected: what is saved and uploaded.
    QPixmap composedPicture() const;
    void saveFromDialog();
    void noteChange() { ++changeCount; }
    void pictureReplaced();

    QString saveError;
    // An upload was started and has not reported yet.
    bool uploadRunning = false;
    // Changes counted so far, and the count when the drawing was last saved
    // or uploaded (and when the upload under way was started).
    quint64 changeCount = 0;
    quint64 keptCount = 0;
    quint64 uploadCount = 0;
    // The event loop level the upload was started at: the editor closes
    // there, not inside a dialog opened meanwhile.
    int uploadLoopLevel = 0;
    QString loadError;
    std::unique_ptr<CObjectFactory> objectFactory;
    std::unique_ptr<CCanvasBlurs> blurs;
    std::unique_ptr<CRepaintCache> repaintCache;
};

#endif // CSCREEN_H
