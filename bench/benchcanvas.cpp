#include "benchcanvas.h"

#include "desktoppicture.h"
#include "objects/cvectorsizable.h"

#include <cmath>
#include <QCoreApplication>

const QPixmap &benchDesktop()
{
    static const QPixmap picture = QPixmap::fromImage(desktopPicture(BenchWidth, BenchHeight));
    return picture;
}

QTemporaryDir &benchOutputDir()
{
    static QTemporaryDir dir;
    return dir;
}

std::unique_ptr<CScreen> benchCanvas()
{
    auto screen = std::make_unique<CScreen>(nullptr, false);
    screen->picture = benchDesktop();
    screen->setMinimumSize(benchDesktop().size() + QSize(2, 2));
    screen->resize(benchDesktop().size() + QSize(2, 2));
    return screen;
}

CVectorObject *frameObject(CVectorSizable *object, const QRectF &rect)
{
    object->rect = rect;
    object->startCorner = rect.topLeft();
    object->endCorner = rect.bottomRight();
    return idleObject(object);
}

QPolygonF benchStroke(int points, QPointF origin)
{
    QPolygonF line;
    for (int i = 0; i < points; ++i)
        line << origin + QPointF(i * 0.15, 200 * std::sin(i * 0.01) + 40 * std::sin(i * 0.13));
    return line;
}

void sendMouse(QWidget *w, QEvent::Type type, QPointF pos)
{
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}
