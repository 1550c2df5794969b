#include "desktoppicture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

namespace {

void drawWindow(QPainter &p, const QRect &frame, const QString &title, QRandomGenerator &random)
{
    p.fillRect(frame, QColor(246, 246, 246));
    p.fillRect(QRect(frame.topLeft(), QSize(frame.width(), 36)), QColor(52, 101, 164));
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 13, QFont::Bold));
    p.drawText(frame.topLeft() + QPoint(14, 25), title);

    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    p.setPen(QColor(30, 30, 30));
    static const char *const words[] = {"screenshot", "annotation", "editor", "canvas", "upload",
                                        "picture",    "arrow",      "blur",   "text",   "the",
                                        "of",         "and",        "a",      "file"};
    const int lineHeight = 18;
    for (int y = frame.top() + 60; y < frame.bottom() - 10; y += lineHeight) {
        QString line;
        while (line.size() < frame.width() / 8)
            line += QLatin1String(words[random.bounded(int(std::size(words)))]) + QLatin1Char(' ');
        p.drawText(QRect(frame.left() + 14, y, frame.width() - 28, lineHeight), Qt::AlignLeft,
                   line);
    }
}

// Smooth colour fields with per-pixel noise: nearly incompressible, like a photo.
void drawPhoto(QImage &image, const QRect &area, QRandomGenerator &random)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const int n = int(random.bounded(24)) - 12;
            const int r = qBound(0, 120 + (x - area.left()) * 100 / area.width() + n, 255);
            const int g = qBound(0, 90 + (y - area.top()) * 120 / area.height() + n, 255);
            const int b = qBound(0, 60 + ((x + y) % 200) / 2 + n, 255);
            row[x] = qRgb(r, g, b);
        }
    }
}

} // namespace

QImage desktopPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(20240611);
    {
        QPainter p(&image);
        QLinearGradient wallpaper(0, 0, width, height);
        wallpaper.setColorAt(0, QColor(18, 40, 90));
        wallpaper.setColorAt(1, QColor(120, 40, 110));
        p.fillRect(image.rect(), wallpaper);

        const int w = width / 3, h = height / 2;
        drawWindow(p, QRect(width / 20, height / 16, w, h), QStringLiteral("Notes"), random);
        drawWindow(p, QRect(width / 2, height / 10, w + w / 3, h + h / 4),
                   QStringLiteral("Terminal"), random);
        drawWindow(p, QRect(width / 8, height / 2 + height / 12, w, h / 2 + h / 4),
                   QStringLiteral("Mail"), random);
        p.fillRect(QRect(0, height - 48, width, 48), QColor(40, 40, 40));
    }
    drawPhoto(image, QRect(width * 3 / 5, height / 2 + height / 8, width / 3, height / 3), random);
    return image;
}
