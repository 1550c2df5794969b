// The least a Qt Widgets tray program does: an application on xcb and one
// tray icon made from a small PNG. The desktop benchmark starts it the way
// it starts the real program, as the floor of what such a program costs.

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QImageReader reader(QStringLiteral(":/images/mainicon32x32.png"), "PNG");
    reader.setAutoDetectImageFormat(false);
    QSystemTrayIcon icon(QIcon(QPixmap::fromImage(reader.read())));
    icon.show();
    return QApplication::exec();
}
