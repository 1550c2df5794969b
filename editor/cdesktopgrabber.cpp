#include "cdesktopgrabber.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/mman.h>
#include <xcb/xcb.h>
// Last: its macros would clash with the toolkit's names.
#include <X11/Xlib.h>

namespace {

// The X client library is already loaded as the toolkit's own X transport;
// its entry points are looked up there rather than linked, so the program
// keeps running on every other platform.
struct Xcb
{
    decltype(&xcb_get_setup) getSetup = nullptr;
    decltype(&xcb_setup_roots_iterator) rootsIterator = nullptr;
    decltype(&xcb_setup_pixmap_formats) pixmapFormats = nullptr;
    decltype(&xcb_setup_pixmap_formats_length) pixmapFormatsLength = nullptr;
    decltype(&xcb_grab_server) grabServer = nullptr;
    decltype(&xcb_ungrab_server) ungrabServer = nullptr;
    decltype(&xcb_get_image) getImage = nullptr;
    decltype(&xcb_get_image_reply) getImageReply = nullptr;
    decltype(&xcb_flush) flush = nullptr;
    decltype(&xcb_connect) connect = nullptr;
    decltype(&xcb_connection_has_error) hasError = nullptr;
    decltype(&xcb_disconnect) disconnect = nullptr;
    decltype(&xcb_get_input_focus) getInputFocus = nullptr;
    decltype(&xcb_get_input_focus_reply) getInputFocusReply = nullptr;

    template <typename F> static bool resolve(F &function, const char *name)
    {
        function = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
        return function != nullptr;
    }

    Xcb()
    {
        complete =
            resolve(getSetup, "xcb_get_setup") &&
            resolve(rootsIterator, "xcb_setup_roots_iterator") &&
            resolve(pixmapFormats, "xcb_setup_pixmap_formats") &&
            resolve(pixmapFormatsLength, "xcb_setup_pixmap_formats_length") &&
            resolve(grabServer, "xcb_grab_server") && resolve(ungrabServer, "xcb_ungrab_server") &&
            resolve(getImage, "xcb_get_image") && resolve(getImageReply, "xcb_get_image_reply") &&
            resolve(flush, "xcb_flush") && resolve(connect, "xcb_connect") &&
            resolve(hasError, "xcb_connection_has_error") &&
            resolve(disconnect, "xcb_disconnect") &&
            resolve(getInputFocus, "xcb_get_input_focus") &&
            resolve(getInputFocusReply, "xcb_get_input_focus_reply");
    }
    bool complete = false;
};

const Xcb &xcb()
{
    static const Xcb functions;
    return functions;
}

// The picture's pixels, mapped apart so that large pages can back them: a
// 4K picture is then some sixteen page faults instead of eight thousand.
struct Pixels
{
    void *base = MAP_FAILED;
    size_t length = 0;
    uchar *data = nullptr;
};

void releasePixels(void *info)
{
    auto *pixels = static_cast<Pixels *>(info);
    munmap(pixels->base, pixels->length);
    delete pixels;
}

Pixels *mapPixels(size_t bytes)
{
    constexpr size_t largePage = size_t(2) << 20;
    auto *pixels = new Pixels;
    pixels->length = bytes + largePage;
    pixels->base =
        mmap(nullptr, pixels->length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pixels->base == MAP_FAILED) {
        delete pixels;
        return nullptr;
    }
    const auto start =
        (reinterpret_cast<uintptr_t>(pixels->base) + largePage - 1) & ~uintptr_t(largePage - 1);
    pixels->data = reinterpret_cast<uchar *>(start);
    // Both are hints: without them the pages come at the first write.
    madvise(pixels->data, bytes, MADV_HUGEPAGE);
    madvise(pixels->data, bytes, MADV_POPULATE_WRITE);
    return pixels;
}

// The toolkit's RGB32 wants 0xff in the byte the X server leaves as padding.
void copyOpaque(const uchar *from, uchar *to, size_t bytes)
{
    const auto *source = reinterpret_cast<const quint32 *>(from);
    auto *target = reinterpret_cast<quint32 *>(to);
    const size_t count = bytes / 4;
    for (size_t i = 0; i < count; ++i)
        target[i] = source[i] | 0xff000000u;
}

const xcb_visualtype_t *rootVisual(const xcb_screen_t *screen)
{
    // The depths follow the screen, each followed by its visuals.
    const auto *depth = reinterpret_cast<const xcb_depth_t *>(screen + 1);
    for (int i = 0; i < screen->allowed_depths_len; ++i) {
        const auto *visuals = reinterpret_cast<const xcb_visualtype_t *>(depth + 1);
        for (int j = 0; j < depth->visuals_len; ++j) {
            if (visuals[j].visual_id == screen->root_visual)
                return &visuals[j];
        }
        depth = reinterpret_cast<const xcb_depth_t *>(visuals + depth->visuals_len);
    }
    return nullptr;
}

// Whether pixels come as 32-bit words 0x..RRGGBB in this machine's order,
// which is what the toolkit's RGB32 holds once the pad byte is 0xff.
bool rgb32Layout(const Xcb &x, const xcb_setup_t *setup, const xcb_screen_t *screen)
{
    if (screen->root_depth != 24 || Q_BYTE_ORDER != Q_LITTLE_ENDIAN ||
        setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    const xcb_visualtype_t *visual = rootVisual(screen);
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || visual->red_mask != 0xff0000 ||
        visual->green_mask != 0xff00 || visual->blue_mask != 0xff)
        return false;
    const xcb_format_t *formats = x.pixmapFormats(setup);
    const int count = x.pixmapFormatsLength(setup);
    for (int i = 0; i < count; ++i) {
        if (formats[i].depth == 24)
            return formats[i].bits_per_pixel == 32 && formats[i].scanline_pad == 32;
    }
    return false;
}

// The X connection and root when the direct read applies to `screen`.
struct Root
{
    xcb_connection_t *connection = nullptr;
    QByteArray display;
    xcb_window_t window = XCB_WINDOW_NONE;
    int width = 0;
    int height = 0;
    size_t bytes() const { return size_t(width) * 4 * size_t(height); }
};

bool directRoot(QScreen *screen, Root *root)
{
    if (!screen || QGuiApplication::platformName() != QLatin1String("xcb") ||
        QGuiApplication::screens().size() != 1 || screen->devicePixelRatio() != 1.0)
        return false;
    auto *native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    root->connection = native ? native->connection() : nullptr;
    const Xcb &x = xcb();
    if (!root->connection || !native->display() || !x.complete)
        return false;
    root->display = DisplayString(native->display());
    const xcb_setup_t *setup = x.getSetup(root->connection);
    const xcb_screen_iterator_t roots = x.rootsIterator(setup);
    if (roots.rem != 1 || !rgb32Layout(x, setup, roots.data))
        return false;
    root->window = roots.data->root;
    root->width = roots.data->width_in_pixels;
    root->height = roots.data->height_in_pixels;
    return screen->geometry() == QRect(0, 0, root->width, root->height);
}

// What prepare() made ready for the next grab of a picture of `bytes`.
struct Prepared
{
    Pixels *pixels = nullptr;
    size_t bytes = 0;
    xcb_connection_t *reader = nullptr;
    ~Prepared()
    {
        if (pixels)
            releasePixels(pixels);
        if (reader)
            xcb().disconnect(reader);
    }
};

Prepared &prepared()
{
    static Prepared slot;
    return slot;
}

void dropPrepared()
{
    Prepared &slot = prepared();
    if (slot.pixels)
        releasePixels(slot.pixels);
    slot.pixels = nullptr;
    if (slot.reader)
        xcb().disconnect(slot.reader);
    slot.reader = nullptr;
}

// The prepared memory when it fits a picture of `bytes`; dropped otherwise.
Pixels *takePrepared(size_t bytes)
{
    Prepared &slot = prepared();
    if (slot.bytes != bytes)
        dropPrepared();
    Pixels *pixels = slot.pixels;
    slot.pixels = nullptr;
    return pixels;
}

// A connection of the grab's own to the toolkit's display: the toolkit's
// connection is read by its event thread as well, and handing each band
// over between the two threads costs about as much as reading it.
xcb_connection_t *openReader(const Xcb &x, const Root &root)
{
    xcb_connection_t *reader = x.connect(root.display.constData(), nullptr);
    if (x.hasError(reader)) {
        x.disconnect(reader);
        return nullptr;
    }
    const xcb_screen_iterator_t roots = x.rootsIterator(x.getSetup(reader));
    if (roots.rem != 1 || roots.data->root != root.window ||
        roots.data->width_in_pixels != root.width || roots.data->height_in_pixels != root.height) {
        x.disconnect(reader);
        return nullptr;
    }
    return reader;
}

xcb_connection_t *takeReader()
{
    xcb_connection_t *reader = prepared().reader;
    prepared().reader = nullptr;
    return reader;
}

// Rows read in one request: about a megabyte at 4K.
constexpr int bandRows = 32;

// Reads the root through the socket in bands of rows, each read while the
// next is on its way: a band's reply buffer is then reused for the next
// instead of one screen-sized buffer per grab. The server grab keeps the
// bands one picture, as a single request would be.
bool readBands(const Xcb &x, const Root &root, uchar *target)
{
    const size_t bytesPerLine = size_t(root.width) * 4;
    const auto request = [&](int top) {
        return x.getImage(root.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root.window, 0, int16_t(top),
                          uint16_t(root.width), uint16_t(qMin(bandRows, root.height - top)), ~0u);
    };
    x.grabServer(root.connection);
    bool complete = true;
    xcb_get_image_cookie_t next = request(0);
    for (int top = 0; top < root.height; top += bandRows) {
        const xcb_get_image_cookie_t current = next;
        const bool more = top + bandRows < root.height;
        if (more)
            next = request(top + bandRows);
        xcb_generic_error_t *error = nullptr;
        xcb_get_image_reply_t *reply = x.getImageReply(root.connection, current, &error);
        std::free(error);
        const size_t bytes = bytesPerLine * size_t(qMin(bandRows, root.height - top));
        if (!reply || size_t(reply->length) * 4 != bytes) {
            std::free(reply);
            // The band still on its way is read and dropped.
            if (more) {
                xcb_generic_error_t *late = nullptr;
                std::free(x.getImageReply(root.connection, next, &late));
                std::free(late);
            }
            complete = false;
            break;
        }
        copyOpaque(reinterpret_cast<const uchar *>(reply + 1), target + bytesPerLine * top, bytes);
        std::free(reply);
    }
    x.ungrabServer(root.connection);
    x.flush(root.connection);
    return complete;
}

} // namespace

void CDesktopGrabber::prepare(QScreen *screen)
{
    Root root;
    if (!directRoot(screen, &root))
        return;
    Prepared &slot = prepared();
    if (slot.pixels && slot.bytes == root.bytes())
        return;
    const Xcb &x = xcb();
    dropPrepared();
    slot.bytes = root.bytes();
    slot.pixels = mapPixels(slot.bytes);
    slot.reader = openReader(x, root);
    // Two bands read and dropped: the memory for the replies of the grab's
    // bands is then in use already, and the grab does not wait for it.
    xcb_connection_t *connection = slot.reader ? slot.reader : root.connection;
    const int rows = qMin(bandRows, root.height);
    const xcb_get_image_cookie_t first =
        x.getImage(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root.window, 0, 0, uint16_t(root.width),
                   uint16_t(rows), ~0u);
    const xcb_get_image_cookie_t second =
        x.getImage(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root.window, 0, 0, uint16_t(root.width),
                   uint16_t(rows), ~0u);
    for (const xcb_get_image_cookie_t &cookie : {first, second}) {
        xcb_generic_error_t *error = nullptr;
        std::free(x.getImageReply(connection, cookie, &error));
        std::free(error);
    }
}

QPixmap CDesktopGrabber::grabScreen(QScreen *screen)
{
    QPixmap direct = grabX11Root(screen);
    return direct.isNull() ? screen->grabWindow(0) : direct;
}

QPixmap CDesktopGrabber::grabX11Root(QScreen *screen)
{
    Root root;
    if (!directRoot(screen, &root))
        return QPixmap();
    const Xcb &x = xcb();
    const size_t bytes = root.bytes();
    Pixels *pixels = takePrepared(bytes);
    xcb_connection_t *reader = takeReader();
    if (!pixels)
        pixels = mapPixels(bytes);
    if (!pixels) {
        if (reader)
            x.disconnect(reader);
        return QPixmap();
    }
    if (!reader)
        reader = openReader(x, root);
    // What this program asked of the server before is done before the
    // picture is taken, as it would be on one connection: a menu it has
    // just closed is not in it.
    std::free(x.getInputFocusReply(root.connection, x.getInputFocus(root.connection), nullptr));
    Root bands = root;
    if (reader)
        bands.connection = reader;
    const bool complete = readBands(x, bands, pixels->data);
    if (reader)
        x.disconnect(reader);
    if (!complete) {
        releasePixels(pixels);
        return QPixmap();
    }
    QImage image(pixels->data, root.width, root.height, qsizetype(root.width) * 4,
                 QImage::Format_RGB32, releasePixels, pixels);
    return QPixmap::fromImage(std::move(image));
}
