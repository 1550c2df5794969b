#ifndef CSCREEN_H
#define CSCREEN_H

#include "drawtools.h"

#include <memory>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QWidget>

class CDialogTextEditor;
class CMyToolBar;
class CUploader;
class CVectorObject;
class QSettings;

// The annotation canvas: one picture with a list of drawing objects over it.
// Built either as the stand-alone editor window (with its own floating tool
// bar) or as the canvas of a document, which draws the picture inside a
// one-pixel frame. Object geometry is kept in widget coordinates in both modes.
class CScreen : public QWidget
{
    Q_OBJECT
public:
    CScreen(QWidget *parent, bool singleEditor);
    ~CScreen() override;

    void GrabDesktop();
    void PasteFromClipboard();
    void NewImage(int width, int height);
    bool LoadFromFile(const QString &fileName);
    // Writes the composed picture; false when the file could not be written.
    bool SaveToFile(const QString &fileName);
    void ApplyTool(DrawTools tool);
    void DeleteSelected();
    void UpdateBlurs();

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
    void selectWalk(QMouseEvent *event);
    void deselectAll();
    QPixmap composedPicture() const;
    // Where the picture lies on the canvas: inside the document's frame.
    QPoint pictureOffset() const;
    // What a blur object's patch is cut from, in canvas coordinates, and the
    // blur source where the given rectangles of it are read: the canvas as it
    // shows the picture, in the document inside its frame.
    QRect blurSourceRect(const CVectorObject *object) const;
    QPixmap blurSource(const QList<QRect> &read) const;
    void saveFromDialog();

    QString saveError;

    // What paintEvent painted last, kept so that a paint redraws only what
    // changed since.
    struct FrameCache;
    std::unique_ptr<FrameCache> frameCache;
};

#endif // CSCREEN_H
