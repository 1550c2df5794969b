#ifndef DRAWTOOLS_H
#define DRAWTOOLS_H

#include <QMetaType>

// Tool identifiers exchanged between the tool bar, the canvas and the main
// window. The values are part of the signal contract: keep them fixed.
enum DrawTools
{
    dtNone = 0,
    dtPen = 1,
    dtEllipse = 2,
    dtRectangle = 3,
    dtLine = 4,
    dtArrow = 5,
    dtCrop = 6,
    dtText = 7,
    dtSlingshot = 8,
    dtBlur = 9,
    dtArrowBug = 10,
    dtArrowOk = 11,
    dtArrowQuestion = 12,
    dtArrowWtf = 13,
    dtArrowBlonde = 14,
    dtArrowCounter = 15,
    dtArrowCancel = 16,
    dtPicture = 17,
    dtDelete = 18,
    dtWatermark = 19,
    dtPenColor = 20,
    dtPenWidth = 21,
    dtUpload = 22,
    dtSave = 23,
    dtClose = 24,
    dtArrowLeftMouse = 25,
    dtArrowRightMouse = 26
};

// Badge kinds of an arrow; each names a 48 x 48 picture.
enum DrawAddon
{
    daNone = 0,
    daBug = 1,
    daOk = 2,
    daQuestion = 3,
    daWtf = 4,
    daBlonde = 5,
    daCounter = 6,
    daCancel = 7,
    daLeftMouse = 8,
    daRightMouse = 9
};

// Selection state of a drawing object; anything but osIdle counts as selected.
enum ObjectState
{
    osIdle = 0,
    osDrawing = 1,
    osMoving = 2,
    osResizing = 3
};

Q_DECLARE_METATYPE(DrawTools)

#endif // DRAWTOOLS_H
