#ifndef STRAIGHTFORWARDBLURS_H
#define STRAIGHTFORWARDBLURS_H

// The blur refresh done the plain way, kept as the yardstick that the
// canvas's own refresh is compared with, pixel for pixel and in time: the
// whole picture drawn where the canvas shows it, every object drawn on it, and
// each patch pixelated block by block, hatched and blurred by a graphics scene
// laying its blur effect five times over it.

class CScreen;
class CVectorObject;
class CVectorSizableBlur;
class QImage;
class QPixmap;

namespace straightforward {

// Each block of the grid from the top left corner of a 32-bit `image` filled
// with the rounded mean of its pixels, channel by channel.
void pixelate(QImage *image, int block);

// The patch of `blur` cut from `composite`.
void prepareBackground(CVectorSizableBlur *blur, QPixmap *composite);

// A blur's patch made from `area` as it stands, sized to fit it.
QImage blurred(const QImage &area);

// What the blurs of the canvas cut their patches from, before any object is
// drawn on it, in canvas coordinates: the picture where the canvas shows it,
// in the document over the frame lines.
QPixmap canvasSource(const CScreen *screen);

// Every blur patch of the canvas, as a mouse release or a deletion refreshes them.
void updateBlurs(CScreen *screen);

// The patch of the one blur `sender` that reported a move or a resize.
void blurRefresh(CScreen *screen, CVectorObject *sender);

} // namespace straightforward

#endif // STRAIGHTFORWARDBLURS_H
