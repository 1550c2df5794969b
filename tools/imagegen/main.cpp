#include "badges.h"
#include "icons.h"
#include "stamps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <cstdio>
#include <functional>

namespace {

struct Picture
{
    QString path; // relative to the output root, as under ":/"
    QSize size;
    qreal box; // drawing units across the picture's width
    std::function<void(QPainter &)> draw;
};

QList<Picture> pictures()
{
    const auto badge = [](Badge b) { return [b](QPainter &p) { drawBadge(p, b); }; };
    const auto badgeArrow = [](Badge b) { return [b](QPainter &p) { drawBadgeArrow(p, b); }; };
    const QSize icon(32, 32);
    const QSize badgeSize(48, 48);
    return {
        {"images/mainicon32x32.png", icon, 32, drawMainIcon},
        {"images/new32x32.png", icon, 32, drawNew},
        {"images/open32x32.png", icon, 32, drawOpen},
        {"images/save32x32.png", icon, 32, drawSave},
        {"images/font32x32.png", icon, 32, drawFont},
        {"images/objects32x32.png", icon, 32, drawObjects},
        {"images/color32x32.png", icon, 32, drawColor},
        {"images/width32x32.png", icon, 32, drawWidth},
        {"images/upload32x32.png", icon, 32, drawUpload},
        {"images/close32x32.png", icon, 32, drawClose},
        {"images/delete32x32.png", icon, 32, drawDelete},

        {"images/editor/arrow32x32.png", icon, 32, drawArrow},
        {"images/editor/bug32x32.png", icon, 32, badgeArrow(Badge::Bug)},
        {"images/editor/ok32x32.png", icon, 32, badgeArrow(Badge::Ok)},
        {"images/editor/question32x32.png", icon, 32, badgeArrow(Badge::Question)},
        {"images/editor/wtf32x32.png", icon, 32, badgeArrow(Badge::Wtf)},
        {"images/editor/blonde32x32.png", icon, 32, badgeArrow(Badge::Blonde)},
        {"images/editor/counter32x32.png", icon, 32, badgeArrow(Badge::Counter)},
        {"images/editor/cancel32x32.png", icon, 32, badgeArrow(Badge::Cancel)},
        {"images/editor/leftmouse32x32.png", icon, 32, badgeArrow(Badge::LeftMouse)},
        {"images/editor/rightmouse32x32.png", icon, 32, badgeArrow(Badge::RightMouse)},
        {"images/editor/box32x32.png", icon, 32, drawBox},
        {"images/editor/crop32x32.png", icon, 32, drawCrop},
        {"images/editor/rectangle32x32.png", icon, 32, drawRectangle},
        {"images/editor/ellipse32x32.png", icon, 32, drawEllipse},
        {"images/editor/line32x32.png", icon, 32, drawLine},
        {"images/editor/pencil32x32.png", icon, 32, drawPencil},
        {"images/editor/text32x32.png", icon, 32, drawText},
        {"images/editor/blur32x32.png", icon, 32, drawBlur},
        {"images/editor/image32x32.png", icon, 32, drawImage},
        {"images/editor/point12x12.png", QSize(12, 12), 12, drawHandlePoint},
        {"images/editor/arrow64x64.png", QSize(64, 64), 64, drawArrow64},

        {"images/editor/drawAddon/daBug.png", badgeSize, 48, badge(Badge::Bug)},
        {"images/editor/drawAddon/daOk.png", badgeSize, 48, badge(Badge::Ok)},
        {"images/editor/drawAddon/daQuestion.png", badgeSize, 48, badge(Badge::Question)},
        {"images/editor/drawAddon/daWtf.png", badgeSize, 48, badge(Badge::Wtf)},
        {"images/editor/drawAddon/daBlonde.png", badgeSize, 48, badge(Badge::Blonde)},
        {"images/editor/drawAddon/daCounter.png", badgeSize, 48, badge(Badge::Counter)},
        {"images/editor/drawAddon/daCancel.png", badgeSize, 48, badge(Badge::Cancel)},
        {"images/editor/drawAddon/daLeftMouse.png", badgeSize, 48, badge(Badge::LeftMouse)},
        {"images/editor/drawAddon/daRightMouse.png", badgeSize, 48, badge(Badge::RightMouse)},

        {"images/box/01.png", QSize(64, 64), 64, drawStampGlove},
        {"images/box/02.png", QSize(128, 128), 128, drawStampPow},
        {"images/box/03.png", QSize(256, 256), 256, drawStampKnockOut},
        {"images/box/04.png", QSize(1024, 800), 1024, drawStampRing},
        {"images/box/05.png", QSize(1024, 800), 1024, drawStampPunch},
    };
}

// Qt writes RGB without alpha for formats without an alpha channel; the
// resources must all be 8-bit RGBA, so check what actually landed on disk.
bool isRgba8Png(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(26);
    return head.size() == 26 && head.startsWith("\x89PNG\r\n\x1a\n") && head.mid(12, 4) == "IHDR" &&
           head.at(24) == 8 && head.at(25) == 6;
}

} // namespace

int main(int argc, char *argv[])
{
    // Text is laid out with the platform's fonts, but no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvane-imagegen <output-root>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (const Picture &picture : pictures()) {
        QImage image(picture.size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            const qreal scale = picture.size.width() / picture.box;
            painter.scale(scale, scale);
            picture.draw(painter);
        }
        const QString fileName = root.filePath(picture.path);
        if (!QDir().mkpath(QFileInfo(fileName).path()) || !image.save(fileName, "PNG") ||
            !isRgba8Png(fileName)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(fileName));
            return 1;
        }
    }
    return 0;
}
