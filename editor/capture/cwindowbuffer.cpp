#include "capture/cwindowbuffer.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

void CWindowBuffer::prepare(QWidget *window)
{
    if (!window || !window->isWindow() || window->isVisible())
        return;
    // The native window, which a top-level widget has anyway, brings the
    // buffer; the first paint sizes it to the window and keeps one of that
    // size as it is.
    window->winId();
    QBackingStore *store = window->backingStore();
    if (!store)
        return;
    if (store->size() != window->size())
        store->resize(window->size());
    QPaintDevice *device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    const auto *image = static_cast<const QImage *>(device);
    auto *data = const_cast<uchar *>(image->constBits());
    const size_t length = size_t(image->sizeInBytes());
    if (!data || length == 0)
        return;
    // Asking the kernel for the pages does most of it; writing each page
    // back as it is the rest (a first write may still fault after that).
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<quintptr>(data) & ~quintptr(page - 1);
    madvise(reinterpret_cast<void *>(start), length + (reinterpret_cast<quintptr>(data) - start),
            MADV_POPULATE_WRITE);
    auto *bytes = static_cast<volatile uchar *>(data);
    for (size_t offset = 0; offset < length; offset += page)
        bytes[offset] = bytes[offset];
    bytes[length - 1] = bytes[length - 1];
}
