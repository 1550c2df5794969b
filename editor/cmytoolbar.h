#ifndef CMYTOOLBAR_H
#define CMYTOOLBAR_H

#include "drawtools.h"

#include <initializer_list>
#include <QColor>
#include <QRect>
#include <QToolBar>

class QAction;
class QActionGroup;
class QSettings;
class QToolButton;

// The editor's tool bar: docked and flat in the main window, or a floating
// always-on-top tool window beside the stand-alone canvas, where the arrows
// and the stamp sit behind one drop-down button. Keeps the tool choice
// exclusive, reports it as DrawTools values and runs the pen dialogs itself.
class CMyToolBar : public QToolBar
{
    Q_OBJECT
public:
    CMyToolBar(QWidget *parent, bool floating);
    ~CMyToolBar() override;

    // Every button on the bar but the floating bar's shapes; the main window
    // lists it in its Edit menu.
    QActionGroup *toolGroup;

    // Puts the floating bar whole inside `area` (a monitor's available
    // part) where it isn't already, at its place relative to the area.
    void keepInside(const QRect &area);

signals:
    void signal_ActionTriggered(DrawTools TriggeredTool);
    void signal_StartUpload();
    void signal_PenColorIsChanged(QColor NewColor);
    void signal_PenWidthIsChanged(int NewWidth);

public slots:
    void slot_ToolButtonClicked(QAction *Action);
    void slot_DisableAction(DrawTools CurrentTool);
    void slot_EnableAction(DrawTools CurrentTool);
    void slot_ToolButtonClick();
    void slot_ToolButtonShapesActionClicked(QAction *Action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void addTools(QActionGroup *group, std::initializer_list<DrawTools> types);
    void addGroupSeparator(QActionGroup *group);
    void choosePenColor();
    void choosePenWidth();

    QActionGroup *shapeGroup;
    QToolButton *shapesButton = nullptr;
    QSettings *settings;
    bool floating = false;
};

#endif // CMYTOOLBAR_H
