#include "capture/cwindowoffscreen.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// The server's answer for the window and its frame; with the window or
// its frame gone meanwhile, nothing of it is on the screen.
bool viewedOnX11(xcb_connection_t *connection, xcb_window_t window)
{
    // A frame has a handful of levels at most.
    for (int level = 0; level < 8; ++level) {
        xcb_query_tree_reply_t *tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        if (!tree)
            return false;
        const xcb_window_t parent = tree->parent;
        const xcb_window_t root = tree->root;
        std::free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            break;
        window = parent;
    }
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    if (!attributes)
        return false;
    const bool viewed = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return viewed;
}

} // namespace

bool CWindowOffScreen::isOffScreen(const QWidget *window)
{
    auto *native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = native ? native->connection() : nullptr;
    if (!connection)
        return !window->isVisible();
    // Never given a window of its own: it was never on the display.
    const WId id = window->internalWinId();
    if (!id)
        return true;
    return !viewedOnX11(connection, xcb_window_t(id));
}

bool CWindowOffScreen::waitUntilOffScreen(const QWidget *window, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The window manager works in its own process: nothing here needs the
    // event loop to turn meanwhile.
    while (!isOffScreen(window)) {
        if (clock.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(2);
    }
    return true;
}
