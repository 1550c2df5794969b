#ifndef DESKTOPPICTURE_H
#define DESKTOPPICTURE_H

#include <QImage>

// A deterministic stand-in for a desktop capture: a gradient wallpaper, flat
// windows with text, and a noisy photo, the mix that decides how well and how
// fast a screenshot compresses.
QImage desktopPicture(int width, int height);

#endif // DESKTOPPICTURE_H
