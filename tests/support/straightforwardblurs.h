#ifndef STRAIGHTFORWARDBLURS_H
#define STRAIGHTFORWARDBLURS_H

// The blur refresh done the plain way, kept as the yardstick that the
// canvas's own refresh is compared with, pixel for pixel and in time: a full
// copy of the picture with every object drawn on it, and each patch hatched
// and blurred by a graphics scene laying its blur effect five times over it.

class CScreen;
class CVectorObject;
class CVectorSizableBlur;
class QPixmap;

namespace straightforward {

// The patch of `blur` cut from `composite`.
void prepareBackground(CVectorSizableBlur *blur, QPixmap *composite);

// Every blur patch of the canvas, as a mouse release or a deletion refreshes them.
void updateBlurs(CScreen *screen);

// The patch of the one blur `sender` that reported a move or a resize.
void blurRefresh(CScreen *screen, CVectorObject *sender);

} // namespace straightforward

#endif // STRAIGHTFORWARDBLURS_H
