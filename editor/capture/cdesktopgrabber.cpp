#include "capture/cdesktopgrabber.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
// Last: its macros would clash with the toolkit's names.
#include <X11/Xlib.h>

namespace {

// The picture's memory: a memory file, so that the X server can write the
// screen into it directly, or plain anonymous memory where there is none.
struct Pixels
{
    uchar *data = nullptr;
    size_t length = 0;
    // Handed to the server with the first attachment, which closes it.
    int fd = -1;
};

void releasePixels(void *info)
{
    auto *pixels = static_cast<Pixels *>(info);
    munmap(pixels->data, pixels->length);
    if (pixels->fd >= 0)
        close(pixels->fd);
    delete pixels;
}

Pixels *mapPixels(size_t bytes)
{
    auto *pixels = new Pixels;
    pixels->length = bytes;
    // A memory file goes with its last mapping and descriptor: nothing is
    // left behind in the system however this process or the server ends.
    pixels->fd = memfd_create("quorvane-capture", MFD_CLOEXEC);
    void *base = MAP_FAILED;
    if (pixels->fd >= 0 && ftruncate(pixels->fd, off_t(bytes)) == 0)
        base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, pixels->fd, 0);
    if (base == MAP_FAILED) {
        if (pixels->fd >= 0)
            close(pixels->fd);
        pixels->fd = -1;
        base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    }
    if (base == MAP_FAILED) {
        delete pixels;
        return nullptr;
    }
    pixels->data = static_cast<uchar *>(base);
    return pixels;
}

// Makes the pages of the picture's memory ready for this process to write.
// Asking the kernel for them (a hint) does most of it; a write into each page
// the rest: on some machines the first write into a page still costs several
// microseconds after that, which at 4K adds up to some fifty milliseconds.
void touchPixels(Pixels *pixels, bool write)
{
    madvise(pixels->data, pixels->length, MADV_POPULATE_WRITE);
    if (!write)
        return;
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    for (size_t offset = 0; offset < pixels->length; offset += page)
        static_cast<volatile uchar *>(pixels->data)[offset] = 0;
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
bool rgb32Layout(const xcb_setup_t *setup, const xcb_screen_t *screen)
{
    if (screen->root_depth != 24 || Q_BYTE_ORDER != Q_LITTLE_ENDIAN ||
        setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    const xcb_visualtype_t *visual = rootVisual(screen);
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || visual->red_mask != 0xff0000 ||
        visual->green_mask != 0xff00 || visual->blue_mask != 0xff)
        return false;
    const xcb_format_t *formats = xcb_setup_pixmap_formats(setup);
    const int count = xcb_setup_pixmap_formats_length(setup);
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
    if (!root->connection || !native->display())
        return false;
    root->display = DisplayString(native->display());
    const xcb_setup_t *setup = xcb_get_setup(root->connection);
    const xcb_screen_iterator_t roots = xcb_setup_roots_iterator(setup);
    if (roots.rem != 1 || !rgb32Layout(setup, roots.data))
        return false;
    root->window = roots.data->root;
    root->width = roots.data->width_in_pixels;
    root->height = roots.data->height_in_pixels;
    return screen->geometry() == QRect(0, 0, root->width, root->height);
}

// A connection of the grab's own to the toolkit's display: the toolkit's
// connection is read by its event thread as well, and handing each band
// over between the two threads costs about as much as reading it.
struct Reader
{
    xcb_connection_t *connection = nullptr;
    // The picture's memory as the server knows it; none when it cannot
    // share memory with this process.
    xcb_shm_seg_t segment = 0;
    // A read into that memory still on its way, made only for the server to
    // touch every page of it once ahead of the grab.
    bool warming = false;
    xcb_shm_get_image_cookie_t warmup = {0};
};

bool openReader(const Root &root, Reader *reader)
{
    *reader = Reader();
    xcb_connection_t *connection = xcb_connect(root.display.constData(), nullptr);
    const xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (xcb_connection_has_error(connection) || roots.rem != 1 || roots.data->root != root.window ||
        roots.data->width_in_pixels != root.width || roots.data->height_in_pixels != root.height) {
        xcb_disconnect(connection);
        return false;
    }
    reader->connection = connection;
    return true;
}

void closeReader(Reader *reader)
{
    // The server lets go of the memory with the connection.
    if (reader->connection)
        xcb_disconnect(reader->connection);
    *reader = Reader();
}

// Lets the server write into the picture's memory: a memory file passed
// over the local socket (version 1.2 of the extension). Nothing when the
// server is remote, has no such extension, or refuses the file.
void attachPixels(const Root &root, Reader *reader, Pixels *pixels)
{
    if (!reader->connection || reader->segment || pixels->fd < 0)
        return;
    xcb_connection_t *c = reader->connection;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_shm_id);
    if (!extension || !extension->present)
        return;
    xcb_shm_query_version_reply_t *version =
        xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr);
    const bool passesFiles =
        version && (version->major_version > 1 ||
                    (version->major_version == 1 && version->minor_version >= 2));
    std::free(version);
    if (!passesFiles)
        return;
    const xcb_shm_seg_t segment = xcb_generate_id(c);
    // The library closes the descriptor once it is sent.
    const int fd = pixels->fd;
    pixels->fd = -1;
    xcb_generic_error_t *error = xcb_request_check(c, xcb_shm_attach_fd_checked(c, segment, fd, 0));
    if (error || xcb_connection_has_error(c)) {
        std::free(error);
        // A connection that could not pass the file is closed by the library.
        if (xcb_connection_has_error(c)) {
            closeReader(reader);
            openReader(root, reader);
        }
        return;
    }
    reader->segment = segment;
}

xcb_shm_get_image_cookie_t requestShared(const Root &root, const Reader &reader)
{
    return xcb_shm_get_image(reader.connection, root.window, 0, 0, uint16_t(root.width),
                             uint16_t(root.height), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, reader.segment,
                             0);
}

void endWarmup(Reader *reader)
{
    if (!reader->warming)
        return;
    reader->warming = false;
    xcb_generic_error_t *error = nullptr;
    std::free(xcb_shm_get_image_reply(reader->connection, reader->warmup, &error));
    std::free(error);
}

// One request for the whole screen, written by the server straight into the
// picture's memory.
bool readShared(const Root &root, Reader *reader, uchar *target)
{
    endWarmup(reader);
    xcb_generic_error_t *error = nullptr;
    xcb_shm_get_image_reply_t *reply =
        xcb_shm_get_image_reply(reader->connection, requestShared(root, *reader), &error);
    std::free(error);
    const bool complete = reply && reply->depth == 24 && reply->size == root.bytes();
    std::free(reply);
    if (complete)
        copyOpaque(target, target, root.bytes());
    return complete;
}

// Rows read in one request: about a megabyte at 4K.
constexpr int bandRows = 32;

// Reads the root through the socket in bands of rows, each read while the
// next is on its way: a band's reply buffer is then reused for the next
// instead of one screen-sized buffer per grab. The server grab keeps the
// bands one picture, as a single request would be.
bool readBands(const Root &root, xcb_connection_t *connection, uchar *target)
{
    const size_t bytesPerLine = size_t(root.width) * 4;
    const auto request = [&](int top) {
        return xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root.window, 0, int16_t(top),
                             uint16_t(root.width), uint16_t(qMin(bandRows, root.height - top)),
                             ~0u);
    };
    xcb_grab_server(connection);
    bool complete = true;
    xcb_get_image_cookie_t next = request(0);
    for (int top = 0; top < root.height; top += bandRows) {
        const xcb_get_image_cookie_t current = next;
        const bool more = top + bandRows < root.height;
        if (more)
            next = request(top + bandRows);
        xcb_generic_error_t *error = nullptr;
        xcb_get_image_reply_t *reply = xcb_get_image_reply(connection, current, &error);
        std::free(error);
        const size_t bytes = bytesPerLine * size_t(qMin(bandRows, root.height - top));
        if (!reply || size_t(reply->length) * 4 != bytes) {
            std::free(reply);
            // The band still on its way is read and dropped.
            if (more) {
                xcb_generic_error_t *late = nullptr;
                std::free(xcb_get_image_reply(connection, next, &late));
                std::free(late);
            }
            complete = false;
            break;
        }
        copyOpaque(reinterpret_cast<const uchar *>(reply + 1), target + bytesPerLine * top, bytes);
        std::free(reply);
    }
    xcb_ungrab_server(connection);
    xcb_flush(connection);
    return complete;
}

// What prepare() made ready for the next grab of a picture of `bytes`.
struct Prepared
{
    Pixels *pixels = nullptr;
    size_t bytes = 0;
    // Its segment, if any, is `pixels`: the grab takes both together.
    Reader reader;
    // Touches the pages of `pixels` while the program goes on preparing;
    // joined before they are read, written or freed.
    std::thread toucher;
    void join()
    {
        if (toucher.joinable())
            toucher.join();
    }
    void drop()
    {
        join();
        closeReader(&reader);
        if (pixels)
            releasePixels(pixels);
        pixels = nullptr;
        bytes = 0;
    }
    ~Prepared() { drop(); }
};

Prepared &prepared()
{
    static Prepared slot;
    return slot;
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
    slot.drop();
    slot.pixels = mapPixels(root.bytes());
    if (!slot.pixels)
        return;
    slot.bytes = root.bytes();
    Pixels *pixels = slot.pixels;
    slot.toucher = std::thread([pixels] { touchPixels(pixels, true); });
    if (!openReader(root, &slot.reader))
        return;
    attachPixels(root, &slot.reader, slot.pixels);
    // A first read, dropped: the server's first write into each page of the
    // memory costs some ten times the read itself, and is then paid while
    // this process goes on preparing the capture. Through the socket, two
    // bands read make the memory for the replies of the grab's bands ready.
    xcb_connection_t *c = slot.reader.connection;
    if (slot.reader.segment) {
        slot.reader.warmup = requestShared(root, slot.reader);
        slot.reader.warming = true;
        xcb_flush(c);
        return;
    }
    const int rows = qMin(bandRows, root.height);
    const xcb_get_image_cookie_t first = xcb_get_image(
        c, XCB_IMAGE_FORMAT_Z_PIXMAP, root.window, 0, 0, uint16_t(root.width), uint16_t(rows), ~0u);
    const xcb_get_image_cookie_t second = xcb_get_image(
        c, XCB_IMAGE_FORMAT_Z_PIXMAP, root.window, 0, 0, uint16_t(root.width), uint16_t(rows), ~0u);
    for (const xcb_get_image_cookie_t &cookie : {first, second}) {
        xcb_generic_error_t *error = nullptr;
        std::free(xcb_get_image_reply(c, cookie, &error));
        std::free(error);
    }
}

static CDesktopGrabber::Grab &grabOverride()
{
    static CDesktopGrabber::Grab grab;
    return grab;
}

void CDesktopGrabber::setGrabOverride(Grab grab)
{
    grabOverride() = std::move(grab);
}

QPixmap CDesktopGrabber::grabScreen(QScreen *screen)
{
    if (grabOverride())
        return grabOverride()(screen);
    QPixmap direct = grabX11Root(screen);
    return direct.isNull() ? screen->grabWindow(0) : direct;
}

QPixmap CDesktopGrabber::grabX11Root(QScreen *screen, Transport transport)
{
    Root root;
    if (!directRoot(screen, &root))
        return QPixmap();
    const size_t bytes = root.bytes();
    Prepared &slot = prepared();
    if (slot.bytes != bytes)
        slot.drop();
    slot.join();
    Pixels *pixels = slot.pixels;
    Reader reader = slot.reader;
    slot.pixels = nullptr;
    slot.bytes = 0;
    slot.reader = Reader();
    if (!pixels) {
        // Unprepared, the server's first writes into fresh shared pages cost
        // more than sending the picture through the socket.
        if (transport == Transport::Any)
            transport = Transport::Socket;
        pixels = mapPixels(bytes);
        if (pixels)
            touchPixels(pixels, false);
    }
    if (!pixels) {
        closeReader(&reader);
        return QPixmap();
    }
    if (!reader.connection)
        openReader(root, &reader);
    if (transport != Transport::Socket)
        attachPixels(root, &reader, pixels);
    // What this program asked of the server before is done before the
    // picture is taken, as it would be on one connection: a menu it has
    // just closed is not in it.
    std::free(
        xcb_get_input_focus_reply(root.connection, xcb_get_input_focus(root.connection), nullptr));
    // The pixels are not written while a read into them may still come.
    endWarmup(&reader);
    bool complete = false;
    if (reader.segment && transport != Transport::Socket)
        complete = readShared(root, &reader, pixels->data);
    if (!complete && transport != Transport::SharedMemory)
        complete =
            readBands(root, reader.connection ? reader.connection : root.connection, pixels->data);
    closeReader(&reader);
    // The picture keeps its mapping; the file is not needed any more.
    if (pixels->fd >= 0)
        close(pixels->fd);
    pixels->fd = -1;
    if (!complete) {
        releasePixels(pixels);
        return QPixmap();
    }
    QImage image(pixels->data, root.width, root.height, qsizetype(root.width) * 4,
                 QImage::Format_RGB32, releasePixels, pixels);
    return QPixmap::fromImage(std::move(image));
}

QPixmap CDesktopGrabber::grabDesktop()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return QPixmap();
    if (screens.size() == 1)
        return grabScreen(screens.first());
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    QPixmap whole(desktop.size());
    whole.fill(Qt::black);
    QPainter painter(&whole);
    bool any = false;
    for (QScreen *screen : screens) {
        const QPixmap part = grabScreen(screen);
        any = any || !part.isNull();
        painter.drawPixmap(screen->geometry().translated(-desktop.topLeft()), part);
    }
    painter.end();
    return any ? whole : QPixmap();
}
