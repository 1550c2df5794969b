#include "xdisplay.h"

#include <xcb/xcbext.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/uio.h>

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> reply(T *raw)
{
    return Reply<T>(raw, &std::free);
}

// XTEST FakeInput as it goes on the wire (the library binding is not
// installed here, the protocol is small).
struct FakeInputRequest
{
    quint8 majorOpcode;
    quint8 minorOpcode;
    quint16 length;
    quint8 type;
    quint8 detail;
    quint8 pad0[2];
    quint32 time;
    xcb_window_t root;
    quint8 pad1[8];
    qint16 rootX;
    qint16 rootY;
    quint8 pad2[7];
    quint8 deviceId;
};
static_assert(sizeof(FakeInputRequest) == 36, "XTEST FakeInput is 36 bytes");

// The process a _NET_WM_PID property names, or 0.
qint64 ownerOf(const xcb_get_property_reply_t *property)
{
    if (!property || property->format != 32 || xcb_get_property_value_length(property) < 4)
        return 0;
    return *static_cast<const quint32 *>(xcb_get_property_value(property));
}

xcb_extension_t xtestExtension = {"XTEST", 0};
constexpr quint8 xtestFakeInput = 2;

} // namespace

XDisplay::XDisplay(const QString &display)
{
    int number = 0;
    connection = xcb_connect(display.toLocal8Bit().constData(), &number);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        connection = nullptr;
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < number && it.rem; ++i)
        xcb_screen_next(&it);
    screen = it.data;
    pidAtom = atom("_NET_WM_PID");
    nameAtom = atom("_NET_WM_NAME");
    utf8Atom = atom("UTF8_STRING");
    const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(connection, &xtestExtension);
    hasInput = xtest && xtest->present;
}

XDisplay::~XDisplay()
{
    if (connection)
        xcb_disconnect(connection);
}

xcb_window_t XDisplay::root() const
{
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_atom_t XDisplay::atom(const char *name)
{
    auto r = reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QList<xcb_window_t> XDisplay::children(xcb_window_t window)
{
    QList<xcb_window_t> result;
    auto r = reply(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!r)
        return result;
    const xcb_window_t *ids = xcb_query_tree_children(r.get());
    const int count = xcb_query_tree_children_length(r.get());
    result.reserve(count);
    for (int i = 0; i < count; ++i)
        result.append(ids[i]);
    return result;
}

bool XDisplay::isViewable(xcb_window_t window)
{
    auto r = reply(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

QRect XDisplay::geometry(xcb_window_t window)
{
    auto g =
        reply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!g)
        return QRect();
    auto t = reply(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root(), 0, 0), nullptr));
    if (!t)
        return QRect();
    return QRect(t->dst_x, t->dst_y, g->width, g->height);
}

qint64 XDisplay::pid(xcb_window_t window)
{
    auto r = reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    return ownerOf(r.get());
}

QString XDisplay::name(xcb_window_t window)
{
    auto r = reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, nameAtom, utf8Atom, 0, 1024), nullptr));
    if (r && xcb_get_property_value_length(r.get()) > 0)
        return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r.get())),
                                 xcb_get_property_value_length(r.get()));
    r = reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 1024), nullptr));
    if (!r)
        return QString();
    return QString::fromLocal8Bit(static_cast<const char *>(xcb_get_property_value(r.get())),
                                  xcb_get_property_value_length(r.get()));
}

QList<xcb_window_t> XDisplay::shownTopLevels(qint64 processId)
{
    // A few round trips whatever the number of windows: the attributes of
    // all in one go, then the owners of the shown ones not seen before.
    const QList<xcb_window_t> all = children(root());
    QList<xcb_get_window_attributes_cookie_t> cookies;
    cookies.reserve(all.size());
    for (xcb_window_t w : all)
        cookies.append(xcb_get_window_attributes(connection, w));
    QList<xcb_window_t> shown;
    for (int i = 0; i < all.size(); ++i) {
        auto r = reply(xcb_get_window_attributes_reply(connection, cookies.at(i), nullptr));
        if (r && r->map_state == XCB_MAP_STATE_VIEWABLE)
            shown.append(all.at(i));
    }
    QList<xcb_window_t> unknown;
    QList<xcb_get_property_cookie_t> owners;
    for (xcb_window_t w : shown) {
        if (!owner.contains(w)) {
            unknown.append(w);
            owners.append(xcb_get_property(connection, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1));
        }
    }
    for (int i = 0; i < unknown.size(); ++i) {
        auto r = reply(xcb_get_property_reply(connection, owners.at(i), nullptr));
        owner.insert(unknown.at(i), ownerOf(r.get()));
    }
    QList<xcb_window_t> result;
    for (xcb_window_t w : shown) {
        if (owner.value(w) == processId)
            result.append(w);
    }
    return result;
}

bool XDisplay::trayIcon(qint64 processId, QRect *where)
{
    if (panel == XCB_WINDOW_NONE) {
        // Under a window manager the panel lies inside its frame.
        for (xcb_window_t w : descendants(root())) {
            if (name(w) == QLatin1String("panel")) {
                panel = w;
                break;
            }
        }
        if (panel == XCB_WINDOW_NONE)
            return false;
    }
    // trayer puts a socket window into its panel for each icon and
    // reparents the icon's own window into it.
    for (xcb_window_t socket : children(panel)) {
        for (xcb_window_t icon : children(socket)) {
            if (pid(icon) == processId && isViewable(icon)) {
                if (where)
                    *where = geometry(icon);
                return true;
            }
        }
    }
    return false;
}

QList<xcb_window_t> XDisplay::descendants(xcb_window_t window)
{
    QList<xcb_window_t> result;
    for (xcb_window_t child : children(window)) {
        result.append(child);
        result.append(descendants(child));
    }
    return result;
}

QRgb XDisplay::pixel(const QPoint &at)
{
    auto r = reply(xcb_get_image_reply(connection,
                                       xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root(),
                                                     qint16(at.x()), qint16(at.y()), 1, 1, ~0u),
                                       nullptr));
    if (!r || xcb_get_image_data_length(r.get()) < 4)
        return 0;
    quint32 value = 0;
    std::memcpy(&value, xcb_get_image_data(r.get()), 4);
    return qRgb(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}

void XDisplay::setRootColor(QRgb color)
{
    const quint32 value = color & 0xffffff;
    xcb_change_window_attributes(connection, root(), XCB_CW_BACK_PIXEL, &value);
    xcb_clear_area(connection, 0, root(), 0, 0, 0, 0);
    sync();
}

void XDisplay::showPatch(const QRect &area, QRgb color)
{
    const xcb_window_t window = xcb_generate_id(connection);
    const quint32 values[] = {color & 0xffffff, 1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root(), qint16(area.x()),
                      qint16(area.y()), quint16(area.width()), quint16(area.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection, window);
    sync();
}

xcb_window_t XDisplay::topLevelOf(xcb_window_t window)
{
    for (;;) {
        auto r =
            reply(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (!r || r->parent == XCB_WINDOW_NONE || r->parent == r->root)
            return window;
        window = r->parent;
    }
}

void XDisplay::fakeInput(quint8 type, quint8 detail, const QPoint &at)
{
    if (!hasInput)
        return;
    FakeInputRequest request{};
    request.type = type;
    request.detail = detail;
    request.root = root();
    request.rootX = qint16(at.x());
    request.rootY = qint16(at.y());
    // xcb writes the header and needs two spare slots before the parts.
    struct iovec parts[4];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof(request);
    parts[3].iov_base = nullptr;
    parts[3].iov_len = 0;
    xcb_protocol_request_t info = {2, &xtestExtension, xtestFakeInput, 1};
    xcb_send_request(connection, 0, parts + 2, &info);
    xcb_flush(connection);
}

void XDisplay::movePointer(const QPoint &to)
{
    fakeInput(XCB_MOTION_NOTIFY, 0, to);
}

void XDisplay::button(int number, bool press)
{
    fakeInput(press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, quint8(number), QPoint());
}

void XDisplay::sync()
{
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}
