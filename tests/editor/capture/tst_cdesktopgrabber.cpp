// The direct read of the X11 desktop against the toolkit's own grab, on a
// private X server with windows of both depths on it: the same picture, bit
// for bit and in the same format. The comparison runs in a child process of
// this test on that display, as the test itself runs offscreen.
#include "capture/cdesktopgrabber.h"
#include "x11session.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// Noise, so that a pixel from the wrong place or in the wrong order shows.
class NoiseWindow : public QWidget
{
public:
    NoiseWindow()
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        noise = QImage(320, 240, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < noise.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                line[x] = random.generate() | 0xff000000u;
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawTiledPixmap(rect(), QPixmap::fromImage(noise));
    }

private:
    QImage noise;
};

// A 32-bit window that the server folds into the screen itself.
class TranslucentWindow : public QWidget
{
public:
    TranslucentWindow()
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor(255, 0, 0, 40));
        gradient.setColorAt(1, QColor(0, 0, 255, 220));
        painter.fillRect(rect(), gradient);
    }
};

QString firstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.format() != b.format() || a.bytesPerLine() != b.bytesPerLine())
        return QStringLiteral("size %1x%2 / %3x%4, format %5 / %6")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height())
            .arg(a.format())
            .arg(b.format());
    for (int y = 0; y < a.height(); ++y) {
        const auto *p = reinterpret_cast<const quint32 *>(a.constScanLine(y));
        const auto *q = reinterpret_cast<const quint32 *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (p[x] != q[x])
                return QStringLiteral("pixel (%1, %2): %3 / %4")
                    .arg(x)
                    .arg(y)
                    .arg(p[x], 8, 16, QLatin1Char('0'))
                    .arg(q[x], 8, 16, QLatin1Char('0'));
        }
    }
    return QString();
}

QString compare(const char *what, const QPixmap &direct, const QPixmap &toolkit)
{
    if (direct.isNull())
        return QStringLiteral("%1: the direct read did not apply").arg(QLatin1String(what));
    if (direct.depth() != toolkit.depth() || direct.hasAlpha() != toolkit.hasAlpha() ||
        direct.hasAlphaChannel() != toolkit.hasAlphaChannel() ||
        direct.devicePixelRatio() != toolkit.devicePixelRatio())
        return QStringLiteral("%1: depth %2 / %3, alpha %4 / %5, ratio %6 / %7")
            .arg(QLatin1String(what))
            .arg(direct.depth())
            .arg(toolkit.depth())
            .arg(direct.hasAlpha())
            .arg(toolkit.hasAlpha())
            .arg(direct.devicePixelRatio())
            .arg(toolkit.devicePixelRatio());
    const QString difference = firstDifference(direct.toImage(), toolkit.toImage());
    return difference.isEmpty() ? QString()
                                : QLatin1String(what) + QStringLiteral(": ") + difference;
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

// Takes every client place the server has left; the connections go with
// the process.
void takeEveryClientPlace()
{
    for (int i = 0; i < 4096; ++i) {
        xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return;
        }
    }
}

// On the private display: windows up, then every way of grabbing at once.
// `sharedMemory`: whether the server offers its memory extension; `full`:
// whether it takes no more clients, so the grab gets no connection of its own.
int compareOnDisplay(bool sharedMemory, bool full)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen->geometry();
    NoiseWindow noise;
    noise.setGeometry(40, 30, 700, 500);
    TranslucentWindow translucent;
    translucent.setGeometry(400, 300, 600, 400);
    // Partly off the screen.
    NoiseWindow corner;
    corner.setGeometry(desktop.width() - 150, desktop.height() - 100, 400, 300);
    for (QWidget *w : {static_cast<QWidget *>(&noise), static_cast<QWidget *>(&translucent),
                       static_cast<QWidget *>(&corner)}) {
        w->show();
        if (!QTest::qWaitForWindowExposed(w)) {
            std::printf("a window was never shown\n");
            return 2;
        }
    }
    QTest::qWait(300);
    if (full)
        takeEveryClientPlace();

    // Each way unprepared and prepared: a prepared grab reads into memory
    // made ready beforehand, with a read into it possibly still on its way.
    using Transport = CDesktopGrabber::Transport;
    struct Way
    {
        const char *what;
        Transport transport;
        bool prepared;
    };
    const Way ways[] = {{"any transport", Transport::Any, false},
                        {"any transport, prepared", Transport::Any, true},
                        {"shared memory", Transport::SharedMemory, false},
                        {"shared memory, prepared", Transport::SharedMemory, true},
                        {"socket", Transport::Socket, false},
                        {"socket, prepared", Transport::Socket, true}};
    const QPixmap toolkit = screen->grabWindow(0);
    const int descriptors = openDescriptors();
    QStringList failures;
    // All kept to the end: a later grab must not write into an earlier
    // picture's memory.
    QList<QPixmap> pictures;
    for (const Way &way : ways) {
        if (way.prepared)
            CDesktopGrabber::prepare(screen);
        pictures << CDesktopGrabber::grabX11Root(screen, way.transport);
    }
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const Way &way = ways[i];
        const bool expected = (sharedMemory && !full) || way.transport != Transport::SharedMemory;
        QString failure;
        if (!expected && !pictures.at(i).isNull())
            failure = QLatin1String(way.what) + QStringLiteral(": read without shared memory");
        else if (expected)
            failure = compare(way.what, pictures.at(i), toolkit);
        if (!failure.isEmpty())
            failures << failure;
    }
    if (openDescriptors() != descriptors)
        failures << QStringLiteral("%1 descriptors open before the grabs, %2 after")
                        .arg(descriptors)
                        .arg(openDescriptors());
    const QString chosen = compare("grabScreen", CDesktopGrabber::grabScreen(screen), toolkit);
    if (!chosen.isEmpty())
        failures << chosen;
    std::printf("%s\n", qPrintable(failures.join(QLatin1Char('\n'))));
    return failures.isEmpty() ? 0 : 1;
}

} // namespace

class tst_CDesktopGrabber : public QObject
{
    Q_OBJECT
private slots:
    void sameAsToolkitOnX11_data();
    void sameAsToolkitOnX11();
    void otherPlatformsGetTheToolkitsGrab();
    void desktopIsEveryScreensGrab();
};

void tst_CDesktopGrabber::sameAsToolkitOnX11_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("sharedMemory");
    QTest::addColumn<bool>("full");
    // Rows that do not fill the last band, an odd width; and 4K.
    QTest::newRow("1366x770") << QSize(1366, 770) << true << false;
    QTest::newRow("3840x2160") << QSize(3840, 2160) << true << false;
    // As on a server that cannot share memory with the program.
    QTest::newRow("1366x770 without shared memory") << QSize(1366, 770) << false << false;
    // The grab's own connection refused: the program's connection reads.
    QTest::newRow("1366x770, no client place left") << QSize(1366, 770) << true << true;
}

void tst_CDesktopGrabber::sameAsToolkitOnX11()
{
    QFETCH(QSize, screen);
    QFETCH(bool, sharedMemory);
    QFETCH(bool, full);
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QFAIL("missing tool: Xvfb");
    X11Session session;
    QStringList server;
    if (!sharedMemory)
        server << QStringLiteral("-extension") << QStringLiteral("MIT-SHM");
    if (full)
        server << QStringLiteral("-maxclients") << QStringLiteral("64");
    QVERIFY2(session.start(screen, false, server), qPrintable(session.error()));
    QByteArray output;
    QStringList arguments{QStringLiteral("--compare-on-display"),
                          sharedMemory ? QStringLiteral("shared") : QStringLiteral("socket")};
    if (full)
        arguments << QStringLiteral("full");
    const int code =
        session.run(QCoreApplication::applicationFilePath(), arguments, &output, 60000);
    QVERIFY2(code == 0, output.constData());
}

void tst_CDesktopGrabber::otherPlatformsGetTheToolkitsGrab()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    using Transport = CDesktopGrabber::Transport;
    for (Transport transport : {Transport::Any, Transport::SharedMemory, Transport::Socket})
        QVERIFY(CDesktopGrabber::grabX11Root(screen, transport).isNull());
    CDesktopGrabber::prepare(screen);
    const QImage chosen = CDesktopGrabber::grabScreen(screen).toImage();
    QCOMPARE(chosen, screen->grabWindow(0).toImage());
}

// One screen here: the desktop is its grab, and nothing when it gives none.
void tst_CDesktopGrabber::desktopIsEveryScreensGrab()
{
    QPixmap marked(64, 48);
    marked.fill(Qt::darkMagenta);
    QList<QScreen *> asked;
    CDesktopGrabber::setGrabOverride([&](QScreen *screen) {
        asked << screen;
        return marked;
    });
    const QImage desktop = CDesktopGrabber::grabDesktop().toImage();
    QCOMPARE(asked, QGuiApplication::screens());
    QCOMPARE(desktop, marked.toImage());
    CDesktopGrabber::setGrabOverride([](QScreen *) { return QPixmap(); });
    QVERIFY(CDesktopGrabber::grabDesktop().isNull());
    CDesktopGrabber::setGrabOverride({});
}

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--compare-on-display") == 0) {
        QApplication app(argc, argv);
        return compareOnDisplay(argc > 2 && std::strcmp(argv[2], "shared") == 0,
                                argc > 3 && std::strcmp(argv[3], "full") == 0);
    }
    QApplication app(argc, argv);
    tst_CDesktopGrabber test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cdesktopgrabber.moc"
