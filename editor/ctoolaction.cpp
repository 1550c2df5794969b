#include "ctoolaction.h"

#include "ui/csharedicons.h"

#include <QIcon>
#include <QKeySequence>

namespace {

struct ToolRow
{
    DrawTools type;
    const char *icon;
    const char *text;
    const char *statusTip;
    Qt::Key key; // pressed with Ctrl; Key_unknown for none
};

// Delete takes the platform's delete key instead of a Ctrl combination.
const ToolRow toolRows[] = {
    {dtNone, ":/images/editor/box32x32.png", QT_TRANSLATE_NOOP("CToolAction", "Boxing"),
     QT_TRANSLATE_NOOP("CToolAction", "I hate my screen :)"), Qt::Key_unknown},
    {dtPen, ":/images/editor/pencil32x32.png", QT_TRANSLATE_NOOP("CToolAction", "Pencil"),
     QT_TRANSLATE_NOOP("CToolAction", "Pencil"), Qt::Key_6},
    {dtEllipse, ":/images/editor/ellipse32x32.png", QT_TRANSLATE_NOOP("CToolAction", "Ellipse"),
     QT_TRANSLATE_NOOP("CToolAction", "Draw ellipse"), Qt::Key_4},
    {dtRectangle, ":/images/editor/rectangle32x32.png",
     QT_TRANSLATE_NOOP("CToolAction", "Rectangle"),
     QT_TRANSLATE_NOOP("CToolAction", "Draw rectangle"), Qt::Key_3},
    {dtLine, ":/images/editor/line32x32.png", QT_TRANSLATE_NOOP("CToolAction", "Line"),
     QT_TRANSLATE_NOOP("CToolAction", "Draw line"), Qt::Key_5},
    {dtArrow, ":/images/editor/arrow32x32.png", QT_TRANSLATE_NOOP("CToolAction", "Arrow"),
     QT_TRANSLATE_NOOP("CToolAction", "Draw arrow"), Qt::Key_2},
    {dtCrop, ":/images/editor/crop32x32.png", QT_TRANSLATE_NOOP("CToolAction", "Crop"),
     QT_TRANSLATE_NOOP("CToolAction", "Crop"), Qt::Key_1},
    {dtText, ":/images/editor/text32x32.png", QT_TRANSLATE_NOOP("CToolAction", "Text"),
     QT_TRANSLATE_NOOP("CToolAction", "Draw Text"), Qt::Key_T},
    {dtSlingshot, ":/images/editor/box32x32.png", QT_TRANSLATE_NOOP("CToolAction", "Boxing"),
     QT_TRANSLATE_NOOP("CToolAction", "I hate my screen :)"), Qt::Key_unknown},
    {dtBlur, ":/images/editor/blur32x32.png", QT_TRANSLATE_NOOP("CToolAction", "Blur area"),
     QT_TRANSLATE_NOOP("CToolAction", "Hide area under Blur"), Qt::Key_unknown},
    {dtArrowBug, ":/images/editor/bug32x32.png", QT_TRANSLATE_NOOP("CToolAction", "Bug Arrow"),
     QT_TRANSLATE_NOOP("CToolAction", "Draw Bug Arrow"), Qt::Key_7},
    {dtArrowOk, ":/images/editor/ok32x32.png", QT_TRANSLATE_NOOP("CToolAction", "OK Arrow"),
     QT_TRANSLATE_NOOP("CToolAction", "Draw OK Arrow"), Qt::Key_8},
    {dtArrowQuestion, ":/images/editor/question32x32.png",
     QT_TRANSLATE_NOOP("CToolAction", "Question Arrow"),
     QT_TRANSLATE_NOOP("CToolAction", "Draw Question Arrow"), Qt::Key_9},
    {dtArrowWtf, ":/images/editor/wtf32x32.png", QT_TRANSLATE_NOOP("CToolAction", "WTF? Arrow"),
     QT_TRANSLATE_NOOP("CToolAction", "Draw WTF Arrow"), Qt::Key_unknown},
    {dtArrowBlonde, ":/images/editor/blonde32x32.png",
     QT_TRANSLATE_NOOP("CToolAction", "Blonde Arrow"),
     QT_TRANSLATE_NOOP("CToolAction", "Draw Blonde Arrow"), Qt::Key_unknown},
    {dtArrowCounter, ":/images/editor/counter32x32.png",
     QT_TRANSLATE_NOOP("CToolAction", "Numbered Arrow"),
     QT_TRANSLATE_NOOP("CToolAction", "Draw Numbered Arrows"), Qt::Key_0},
    {dtArrowCancel, ":/images/editor/cancel32x32.png",
     QT_TRANSLATE_NOOP("CToolAction", "Cancel Arrow"),
     QT_TRANSLATE_NOOP("CToolAction", "Draw Cancel Arrows"), Qt::Key_unknown},
    {dtPicture, ":/images/editor/image32x32.png", QT_TRANSLATE_NOOP("CToolAction", "Add picture"),
     QT_TRANSLATE_NOOP("CToolAction", "Add another picture inside screenshot"), Qt::Key_unknown},
    {dtDelete, ":/images/delete32x32.png", QT_TRANSLATE_NOOP("CToolAction", "Delete"),
     QT_TRANSLATE_NOOP("CToolAction", "Delete selected object"), Qt::Key_unknown},
    {dtPenColor, ":/images/color32x32.png", QT_TRANSLATE_NOOP("CToolAction", "Pen color"),
     QT_TRANSLATE_NOOP("CToolAction", "Select draw pen color"), Qt::Key_unknown},
    {dtPenWidth, ":/images/width32x32.png", QT_TRANSLATE_NOOP("CToolAction", "Pen width"),
     QT_TRANSLATE_NOOP("CToolAction", "Select draw pen width"), Qt::Key_unknown},
    {dtUpload, ":/images/upload32x32.png",
     QT_TRANSLATE_NOOP("CToolAction", "Upload screenshot on server"),
     QT_TRANSLATE_NOOP("CToolAction", "Upload screenshot on server"), Qt::Key_unknown},
    {dtSave, ":/images/save32x32.png", QT_TRANSLATE_NOOP("CToolAction", "Save screenshot on disk"),
     QT_TRANSLATE_NOOP("CToolAction", "Save screenshot on disk"), Qt::Key_unknown},
    {dtClose, ":/images/close32x32.png", QT_TRANSLATE_NOOP("CToolAction", "Close"),
     QT_TRANSLATE_NOOP("CToolAction", "Close"), Qt::Key_unknown},
    {dtArrowLeftMouse, ":/images/editor/leftmouse32x32.png",
     QT_TRANSLATE_NOOP("CToolAction", "Left mouse click Arrow"),
     QT_TRANSLATE_NOOP("CToolAction", "Draw Left mouse click Arrow"), Qt::Key_unknown},
    {dtArrowRightMouse, ":/images/editor/rightmouse32x32.png",
     QT_TRANSLATE_NOOP("CToolAction", "Right mouse click Arrow"),
     QT_TRANSLATE_NOOP("CToolAction", "Draw Right mouse click Arrow"), Qt::Key_unknown},
};

} // namespace

CToolAction::CToolAction(QObject *parent, DrawTools type) : QAction(parent), type(type)
{
    setCheckable(true);
    for (const ToolRow &row : toolRows) {
        if (row.type != type)
            continue;
        iconPath = QString::fromLatin1(row.icon);
        setText(tr(row.text));
        setStatusTip(tr(row.statusTip));
        if (row.key != Qt::Key_unknown)
            setShortcut(QKeySequence(Qt::CTRL | row.key));
        break;
    }
    if (type == dtDelete) {
        setShortcut(QKeySequence(QKeySequence::Delete));
        setEnabled(false);
    }
    setIcon(CSharedIcons::icon(iconPath));
}

CToolAction::~CToolAction() = default;
