#ifndef CBLURFILTER_H
#define CBLURFILTER_H

#include <QImage>
#include <QPixmap>
#include <QSize>

// What a blur area shows instead of the picture under it. A blur alone
// leaves text readable once its strokes are wide next to the blur's kernel,
// so the picture is first cut into square blocks, each filled with its
// average colour, as large as keeps text that fits in the picture from being
// read. Hatched with a white diagonal cross, it is then blurred as a graphics
// scene renders a pixmap item with a QGraphicsBlurEffect of radius 8 and the
// quality hint onto it, five times over, which turns the blocks into frosted
// glass.
class CBlurFilter
{
public:
    // The side of the blocks for a picture of `size`: half its smaller side,
    // so that text that fits in the picture loses its shapes at any size
    // (with a third, the OCR engine still reads runs of digits 96 px high;
    // with at most 24 pixels, whole lines of 128 px), while small areas keep
    // the fine blocks that look like frosted glass once blurred.
    static int blockSize(const QSize &size);
    // The filtered picture, of the same size and device pixel ratio; a null
    // picture stays null.
    static QPixmap apply(QPixmap picture);
    // Every block of block x block pixels, counted from the top left corner
    // (shorter ones along the right and bottom edges), set to the rounded
    // mean of each of its four channels; on 32-bit pictures, premultiplied or
    // opaque.
    static void pixelate(QImage &image, int block);
};

#endif // CBLURFILTER_H
