#ifndef CCANVASBLURS_H
#define CCANVASBLURS_H

#include <QList>
#include <QPixmap>
#include <QRect>
#include <QSize>

class CVectorObject;

// The canvas side of its blurs: what each blur object cuts its patch from,
// and when. The source is the canvas as it shows the picture (in the
// document inside its frame, at (1, 1)) with the objects below the blur
// drawn over it unselected, as the saved picture has them.
class CCanvasBlurs
{
public:
    // `framed`: the document's canvas, with its picture inside a frame.
    explicit CCanvasBlurs(bool framed);

    // Every blur's patch made anew, as after a mouse release or a deletion;
    // the watermark's anchor follows the picture.
    void refreshAll(const QList<CVectorObject *> &objects, const QPixmap &picture,
                    QSize canvas) const;
    // The patch of the one blur that reported a move or a resize.
    void refresh(CVectorObject *blur, const QList<CVectorObject *> &objects, const QPixmap &picture,
                 QSize canvas) const;

    // What a blur object's patch is cut from, in canvas coordinates, and the
    // source where the given rectangles of it are read.
    QRect sourceRect(const CVectorObject *object, const QPixmap &picture) const;
    QPixmap source(const QList<QRect> &read, const QPixmap &picture, QSize canvas) const;

private:
    QPoint offset() const;

    bool framed;
};

#endif // CCANVASBLURS_H
