#include "cmytoolbar.h"

#include "ctoolaction.h"
#include "settings/cstoredsettings.h"
#include "ui/csharedicons.h"
#include "ui/titlebarwidth.h"

#include <QActionGroup>
#include <QColorDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

CMyToolBar::CMyToolBar(QWidget *parent, bool floating)
    : QToolBar(parent), settings(CStoredSettings::open(this)), floating(floating)
{
    if (floating) {
        // No minimize button: a window manager minimizes the windows a tool
        // window belongs to with it, and the frameless editor has no way
        // back from there.
        setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                       Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        setFloatable(true);
        if (parent)
            parent->installEventFilter(this);
    }
    setWindowTitle(tr("Quorvane Plus - Tool bar"));

    toolGroup = new QActionGroup(this);
    connect(toolGroup, &QActionGroup::triggered, this, &CMyToolBar::slot_ToolButtonClicked);
    toolGroup->setExclusive(true);
    addTools(toolGroup, {dtCrop, dtRectangle, dtEllipse, dtLine, dtPen, dtText});

    shapeGroup = new QActionGroup(this);
    connect(shapeGroup, &QActionGroup::triggered, this, &CMyToolBar::slot_ToolButtonClicked);

    if (floating) {
        auto *menu = new QMenu(this);
        addTools(shapeGroup, {dtArrow, dtArrowBug, dtArrowOk, dtArrowQuestion, dtArrowWtf,
                              dtArrowCounter, dtArrowCancel, dtArrowLeftMouse, dtArrowRightMouse});
        addGroupSeparator(shapeGroup);
        addTools(shapeGroup, {dtArrowBlonde, dtSlingshot});
        shapeGroup->setExclusive(true);
        menu->addActions(shapeGroup->actions());

        shapesButton = new QToolButton(this);
        shapesButton->setIcon(CSharedIcons::icon(QStringLiteral(":/images/objects32x32.png")));
        shapesButton->setMenu(menu);
        shapesButton->setPopupMode(QToolButton::DelayedPopup);
        shapesButton->setDefaultAction(shapeGroup->actions().constFirst());
        connect(shapesButton, &QToolButton::pressed, this, &CMyToolBar::slot_ToolButtonClick);
        connect(shapesButton, &QToolButton::triggered, this,
                &CMyToolBar::slot_ToolButtonShapesActionClicked);
    } else {
        addGroupSeparator(toolGroup);
        addTools(toolGroup, {dtArrow, dtArrowBug, dtArrowOk, dtArrowQuestion, dtArrowWtf,
                             dtArrowCounter, dtArrowCancel, dtArrowLeftMouse, dtArrowRightMouse});
        addGroupSeparator(toolGroup);
        addTools(toolGroup, {dtArrowBlonde, dtSlingshot});
    }

    addGroupSeparator(toolGroup);
    addTools(toolGroup, {dtPicture, dtBlur, dtDelete});
    addGroupSeparator(toolGroup);
    addTools(toolGroup, {dtPenColor, dtPenWidth});
    addGroupSeparator(toolGroup);
    addTools(toolGroup, {dtSave, dtUpload});
    if (floating) {
        addGroupSeparator(toolGroup);
        addTools(toolGroup, {dtClose});
    }

    addActions(toolGroup->actions());
    if (shapesButton)
        insertWidget(toolGroup->actions().at(1), shapesButton);

    // A shortcut acts only while a window showing its action is active: the
    // floating bar's tools answer them in the window it floats beside too,
    // where the keyboard is while one draws.
    if (floating && parent) {
        for (QActionGroup *group : {toolGroup, shapeGroup}) {
            for (QAction *action : group->actions()) {
                if (!action->isSeparator())
                    parent->addAction(action);
            }
        }
    }
}

CMyToolBar::~CMyToolBar() = default;

void CMyToolBar::keepInside(const QRect &area)
{
    // The frame once shown; before, the contents at the size they will take.
    const QRect frame = isVisible() ? frameGeometry()
                                    : QRect(geometry().topLeft(),
                                            testAttribute(Qt::WA_Resized) ? size() : sizeHint());
    if (!floating || area.isEmpty() || area.contains(frame))
        return;
    const QScreen *on = QGuiApplication::screenAt(frame.center());
    const QRect home = on ? on->geometry() : area;
    QPoint at = area.topLeft() + (frame.topLeft() - home.topLeft());
    at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() + 1 - frame.width())));
    at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() + 1 - frame.height())));
    move(at);
}

bool CMyToolBar::eventFilter(QObject *watched, QEvent *event)
{
    // The editor the bar floats beside has no frame to bring it back from
    // the task bar: minimized some other way, it comes back at once.
    if (event->type() == QEvent::WindowStateChange && watched == parent()) {
        auto *editor = static_cast<QWidget *>(watched);
        if (editor->isMinimized())
            QTimer::singleShot(0, editor, [editor] {
                if (editor->isMinimized())
                    editor->setWindowState(editor->windowState() & ~Qt::WindowMinimized);
            });
    }
    return QToolBar::eventFilter(watched, event);
}

void CMyToolBar::changeEvent(QEvent *event)
{
    // Nor may the bar be lost: the tools are on it.
    if (event->type() == QEvent::WindowStateChange && floating && isMinimized())
        QTimer::singleShot(0, this, [this] {
            if (isMinimized())
                setWindowState(windowState() & ~Qt::WindowMinimized);
        });
    QToolBar::changeEvent(event);
}

void CMyToolBar::addTools(QActionGroup *group, std::initializer_list<DrawTools> types)
{
    for (DrawTools type : types)
        group->addAction(new CToolAction(this, type));
}

void CMyToolBar::addGroupSeparator(QActionGroup *group)
{
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    group->addAction(separator);
}

void CMyToolBar::slot_ToolButtonClicked(QAction *Action)
{
    if (!Action->isChecked()) {
        emit signal_ActionTriggered(dtNone);
        return;
    }
    auto *tool = qobject_cast<CToolAction *>(Action);
    if (!tool)
        return;

    switch (tool->type) {
    case dtPenColor:
        choosePenColor();
        tool->setChecked(false);
        break;
    case dtPenWidth:
        choosePenWidth();
        tool->setChecked(false);
        break;
    case dtUpload:
        // Stays disabled until the owner reports the upload has finished.
        tool->setEnabled(false);
        emit signal_StartUpload();
        break;
    default:
        emit signal_ActionTriggered(tool->type);
        switch (tool->type) {
        case dtPen:
        case dtEllipse:
        case dtRectangle:
        case dtLine:
        case dtCrop:
        case dtText:
        case dtSlingshot:
        case dtBlur:
        case dtPicture:
        case dtDelete:
        case dtSave:
            // The shapes button mirrors its own group, which this pick does not clear.
            if (shapesButton)
                shapesButton->setChecked(false);
            break;
        default:
            break;
        }
        break;
    }
}

void CMyToolBar::choosePenColor()
{
    const QColor current =
        CStoredSettings::value(*settings, CStoredSettings::DefaultPenColor).value<QColor>();
    const QColor chosen = QColorDialog::getColor(current, this, tr("Select Color"));
    if (!chosen.isValid())
        return;
    settings->setValue(CStoredSettings::DefaultPenColor, chosen);
    emit signal_PenColorIsChanged(chosen);
}

void CMyToolBar::choosePenWidth()
{
    const int current = CStoredSettings::value(*settings, CStoredSettings::DefaultPenWidth).toInt();
    QInputDialog dialog(this);
    dialog.setWindowTitle(tr("Customize pen width"));
    dialog.setLabelText(tr("Pixels:"));
    dialog.setIntRange(1, 50);
    dialog.setIntValue(current);
    dialog.setIntStep(1);
    // A width typed out of range means the nearest one, not the last one.
    if (auto *box = dialog.findChild<QSpinBox *>())
        box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // Wide enough for the window manager to show the whole title; the dialog's
    // own layout would keep it to the label and the spin box.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(titleBarWidth(&dialog), 0)));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int chosen = dialog.intValue();
    settings->setValue(CStoredSettings::DefaultPenWidth, chosen);
    emit signal_PenWidthIsChanged(chosen);
}

void CMyToolBar::slot_DisableAction(DrawTools CurrentTool)
{
    Q_UNUSED(CurrentTool);
    for (QAction *action : shapeGroup->actions()) {
        if (auto *tool = qobject_cast<CToolAction *>(action))
            tool->setChecked(false);
    }
    for (QAction *action : toolGroup->actions()) {
        auto *tool = qobject_cast<CToolAction *>(action);
        if (!tool)
            continue;
        tool->setChecked(false);
        if (tool->type == dtDelete)
            tool->setEnabled(false);
    }
    emit signal_ActionTriggered(dtNone);
}

void CMyToolBar::slot_EnableAction(DrawTools CurrentTool)
{
    for (QAction *action : toolGroup->actions()) {
        auto *tool = qobject_cast<CToolAction *>(action);
        if (!tool || tool->type != CurrentTool)
            continue;
        tool->setEnabled(true);
        if (CurrentTool == dtUpload)
            tool->setChecked(false);
        return;
    }
}

void CMyToolBar::slot_ToolButtonClick()
{
    slot_DisableAction(dtNone);
}

void CMyToolBar::slot_ToolButtonShapesActionClicked(QAction *Action)
{
    // The docked bar has no drop-down.
    if (shapesButton)
        shapesButton->setDefaultAction(Action);
}
