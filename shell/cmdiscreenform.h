#ifndef CMDISCREENFORM_H
#define CMDISCREENFORM_H

#include "drawtools.h"

#include <QWidget>

class CScreen;
class QScrollArea;

// One document of the main window: a canvas in a scroll area. Its window
// title names the document.
class CMdiScreenForm : public QWidget
{
    Q_OBJECT
public:
    explicit CMdiScreenForm(QWidget *parent = nullptr);
    ~CMdiScreenForm() override;

    void startUpload();
    void applyTool(DrawTools tool);
    // Whether the file was written.
    bool saveImage(const QString &fileName);
    bool openImage(const QString &fileName);
    // False when the grab gave no picture.
    bool captureScreen();
    void captureClipboard();
    void newImage(int width, int height);

    // The user agreed to lose this document's drawing: its close asks nothing.
    void allowDiscard() { discardAllowed = true; }

    CScreen *screen;
    QScrollArea *scrollArea;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    static int blankImageCounter;
    bool discardAllowed = false;
};

#endif // CMDISCREENFORM_H
