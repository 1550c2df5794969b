#include "ui/cwindowplacement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// How far the strip has to move along one axis to show `need` of its
// `length` inside the span from `low` of `span`.
int shift(int start, int length, int need, int low, int span)
{
    if (start > low + span - need)
        return low + span - need - start;
    if (start + length < low + need)
        return low + need - (start + length);
    return 0;
}

// The gap between two rectangles along both axes; 0 where they meet.
qint64 gap(const QRect &a, const QRect &b)
{
    const qint64 dx =
        qMax<qint64>(0, qMax<qint64>(qint64(b.left()) - a.right(), qint64(a.left()) - b.right()));
    const qint64 dy =
        qMax<qint64>(0, qMax<qint64>(qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()));
    return dx + dy;
}

// The start that puts a strip of `length` inside the span, its start first
// where it is longer.
int inside(int start, int length, int low, int span)
{
    return int(qMax<qint64>(low, qMin<qint64>(start, qint64(low) + span - length)));
}

QList<QRect> availableAreas()
{
    QList<QRect> areas;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens)
        areas.append(screen->availableGeometry());
    return areas;
}

} // namespace

QPoint CWindowPlacement::position(const QWidget *window)
{
    // geometry() is the contents' place; pos() includes the frame.
    return window->geometry().topLeft();
}

void CWindowPlacement::restore(QWidget *window, const QPoint &stored)
{
    const bool resized = window->testAttribute(Qt::WA_Resized);
    // The size it will show at: style and layout known.
    window->ensurePolished();
    if (window->layout())
        window->layout()->activate();
    const QSize size = resized ? window->size() : window->sizeHint();
    // setGeometry() places the contents whatever the window is made of yet,
    // where move() places the frame's corner whenever the frame is known.
    // The size stays the showing's to choose, as it was.
    window->setGeometry(QRect(reachable(stored, size, Corner::Contents), window->size()));
    window->setAttribute(Qt::WA_Resized, resized);
}

QPoint CWindowPlacement::reachable(const QPoint &stored, const QSize &size, Corner corner,
                                   const QList<QRect> &screens)
{
    const int width = qMax(size.width(), 1);
    const int need = qMin(UsableWidth, width);
    // The title bar stands above the contents, or at the top of the frame.
    const int top = corner == Corner::Contents ? stored.y() - TitleHeight : stored.y();

    // A window with nothing of it on any screen would come back as a strip
    // at an edge: it opens whole on the nearest screen instead, frame and all.
    const QPoint frameCorner =
        corner == Corner::Contents ? stored - QPoint(BorderWidth, TitleHeight) : stored;
    const QRect frame(frameCorner, QSize(width, qMax(size.height(), 1)) +
                                       QSize(2 * BorderWidth, TitleHeight + BorderWidth));
    if (!screens.isEmpty() && std::none_of(screens.begin(), screens.end(), [&](const QRect &area) {
            return area.intersects(frame);
        }))
        return whole(stored, size, corner, screens);

    QPoint best = stored;
    int bestDistance = INT_MAX;
    for (const QRect &area : screens) {
        if (area.width() < need || area.height() < TitleHeight)
            continue;
        const int dx = shift(stored.x(), width, need, area.x(), area.width());
        const int dy = shift(top, TitleHeight, TitleHeight, area.y(), area.height());
        if (!dx && !dy)
            return stored;
        const int distance = std::abs(dx) + std::abs(dy);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = stored + QPoint(dx, dy);
        }
    }
    return best;
}

QPoint CWindowPlacement::reachable(const QPoint &stored, const QSize &size, Corner corner)
{
    return reachable(stored, size, corner, availableAreas());
}

QPoint CWindowPlacement::whole(const QPoint &stored, const QSize &size, Corner corner,
                               const QList<QRect> &screens)
{
    const QPoint frameCorner =
        corner == Corner::Contents ? stored - QPoint(BorderWidth, TitleHeight) : stored;
    const QSize frameSize =
        size.expandedTo(QSize(1, 1)) + QSize(2 * BorderWidth, TitleHeight + BorderWidth);
    const QRect *nearest = nullptr;
    qint64 nearestGap = 0;
    for (const QRect &area : screens) {
        const qint64 distance = gap(QRect(frameCorner, frameSize), area);
        if (!area.isEmpty() && (!nearest || distance < nearestGap)) {
            nearest = &area;
            nearestGap = distance;
        }
    }
    if (!nearest)
        return stored;
    const QPoint placed(
        inside(frameCorner.x(), frameSize.width(), nearest->x(), nearest->width()),
        inside(frameCorner.y(), frameSize.height(), nearest->y(), nearest->height()));
    return placed + (stored - frameCorner);
}

QPoint CWindowPlacement::whole(const QPoint &stored, const QSize &size, Corner corner)
{
    return whole(stored, size, corner, availableAreas());
}
