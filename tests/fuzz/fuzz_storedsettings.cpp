// libFuzzer target for the settings file: the input is the file as a user
// may have edited it. Every key the program reads at start-up, in the
// settings dialog and in the editor is read as they read it, and what they
// compute from it is computed: the window places brought on screen, the
// delay's milliseconds, the window size bounded by the screen.
#include "settings/cstoredsettings.h"
#include "ui/cwindowplacement.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Read as QSettings reads them, by the tray, the uploader and the editors.
const char *const plainKeys[] = {"pk", "LastOpenDirectory", "LastSaveDirectory"};

struct Session
{
    std::unique_ptr<QGuiApplication> app;
    QTemporaryDir dir;
    QString file;
};

Session *session = nullptr;

// Whether a usable part of the title bar of a window of `size` at `place`
// shows on one of `screens`, computed apart from the placement's own sums.
bool titleShows(const QPoint &place, const QSize &size, CWindowPlacement::Corner corner,
                const QList<QRect> &screens)
{
    const qint64 width = qMax(size.width(), 1);
    const qint64 need = qMin<qint64>(CWindowPlacement::UsableWidth, width);
    const qint64 top = corner == CWindowPlacement::Corner::Contents
                           ? qint64(place.y()) - CWindowPlacement::TitleHeight
                           : place.y();
    for (const QRect &area : screens) {
        const qint64 left = area.x();
        const qint64 high = area.y();
        if (place.x() <= left + area.width() - need && place.x() + width >= left + need &&
            top >= high && top + CWindowPlacement::TitleHeight <= high + area.height())
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's warnings about values it cannot parse would only slow the runs.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    session = new Session;
    session->app = std::make_unique<QGuiApplication>(*argc, *argv);
    check(session->dir.isValid());
    session->file = session->dir.filePath(QStringLiteral("Quorvane.conf"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile file(session->file);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const QSettings settings(session->file, QSettings::IniFormat);

    const QStringList keys = CStoredSettings::keys();
    for (const QString &key : keys) {
        const QVariant value = CStoredSettings::value(settings, key);
        check(value.typeId() == CStoredSettings::defaultValue(key).typeId());
    }
    for (const char *key : plainKeys)
        CStoredSettings::value(settings, QString::fromLatin1(key)).toString();

    // The tray's delay, in the timer's milliseconds.
    const int delay =
        CStoredSettings::value(settings, QStringLiteral("ScreenshotDelayInterval")).toInt();
    check(delay >= 1 && delay * 1000 > 0);
    check(CStoredSettings::value(settings, QStringLiteral("DefaultPenColor"))
              .value<QColor>()
              .isValid());
    CStoredSettings::value(settings, QStringLiteral("DefaultFont")).value<QFont>().toString();

    const QSize stored =
        CStoredSettings::value(settings, QStringLiteral("MainWindowSize")).toSize();
    check(stored.isValid() && !stored.isEmpty());
    // A screen at the desktop's origin, two side by side, one left of it.
    const QList<QList<QRect>> layouts = {
        {QRect(0, 0, 800, 600)},
        {QRect(0, 0, 1920, 1080), QRect(1920, -200, 1280, 1024)},
        {QRect(-3840, 0, 3840, 2160)},
    };
    const QList<QSize> sizes = {stored, QSize(0, 0), QSize(640, 40),
                                QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)};
    const struct
    {
        const char *key;
        CWindowPlacement::Corner corner;
    } places[] = {
        {"MainWindowPosition", CWindowPlacement::Corner::Frame},
        {"SettingsDialogPosition", CWindowPlacement::Corner::Contents},
        {"ToolBarPosition", CWindowPlacement::Corner::Contents},
    };
    for (const auto &place : places) {
        const QPoint position =
            CStoredSettings::value(settings, QLatin1String(place.key)).toPoint();
        for (const QList<QRect> &screens : layouts) {
            for (const QSize &window : sizes) {
                // The main window: its size never larger than its screen.
                const QSize bounded = window.boundedTo(screens.first().size());
                const QPoint reached =
                    CWindowPlacement::reachable(position, bounded, place.corner, screens);
                check(titleShows(reached, bounded, place.corner, screens));
                // As the window is then placed.
                const QRect geometry(reached, bounded);
                check(geometry.topLeft() == reached);
                CWindowPlacement::reachable(position, window, place.corner, screens);
            }
        }
    }
    return 0;
}
