#ifndef CWINDOWBUFFER_H
#define CWINDOWBUFFER_H

class QWidget;

// The buffer a top-level widget is painted through, made ready ahead of the
// widget's first showing: a screen-sized buffer is fresh memory, and the
// first write into each of its pages costs more than the paint into it, which
// otherwise comes between the window's mapping and its first picture.
class CWindowBuffer
{
public:
    // Creates the hidden window's native window and its buffer at the
    // window's present size, and makes the buffer's memory ready. What the
    // buffer holds is unchanged. Nothing for a shown window or a child.
    static void prepare(QWidget *window);
};

#endif // CWINDOWBUFFER_H
