#include "settings/cstoredsettings.h"

#include "upload/cuploadreply.h"

#include <limits>
#include <optional>
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSettings>
#include <QSize>
#include <QWidget>
#include <vector>

namespace {

// No window is larger than the toolkit allows, nor placed farther off than
// that: within these bounds the placement arithmetic (a place plus a size,
// a distance between two places) cannot overflow an int.
constexpr int Farthest = QWIDGETSIZE_MAX;

enum class Kind
{
    Bool,
    Int,
    LongLong,
    String,
    // "png" or "jpeg", in any case; "jpg" is taken for "jpeg".
    ImageFormat,
    Size,
    // A window's place on the desktop.
    Point,
    Color,
    Font
};

struct Key
{
    QString name;
    Kind kind;
    QVariant fallback;
    qlonglong least = 0;
    qlonglong most = 0;
    // Out of range: the nearest value in range rather than the default.
    bool clamp = false;
};

const std::vector<Key> &keys()
{
    static const std::vector<Key> table = {
        {CStoredSettings::EditorMode, Kind::Bool, false},
        {CStoredSettings::OutputPixmapFormat, Kind::ImageFormat, QStringLiteral("png")},
        {CStoredSettings::OutputPixmapQuality, Kind::Int, 90, 10, 90},
        {CStoredSettings::Turbo, Kind::LongLong, qlonglong(0), 0,
         std::numeric_limits<qlonglong>::max()},
        {CStoredSettings::TurboMode, Kind::Int, 1, 1, 3},
        {CStoredSettings::AutoOpenBrowser, Kind::Bool, true},
        // A delay beyond its range would overflow the timer's milliseconds.
        {CStoredSettings::ScreenshotDelayInterval, Kind::Int, 5, 1, 100, true},
        {CStoredSettings::ClipboardContent, Kind::Int, 0, 0, 4},
        {CStoredSettings::LinkTemplate, Kind::String, CUploadReply::DefaultTemplate()},
        {CStoredSettings::UseWatermark, Kind::Bool, false},
        {CStoredSettings::WatermarkPosition, Kind::Int, 3, 0, 3},
        {CStoredSettings::WatermarkType, Kind::Int, 0, 0, 2},
        {CStoredSettings::WatermarkPictureFile, Kind::String, QString()},
        {CStoredSettings::WatermarkText, Kind::String, QString()},
        {CStoredSettings::MainWindowSize, Kind::Size, QSize(640, 480)},
        {CStoredSettings::MainWindowPosition, Kind::Point, QPoint(200, 200)},
        {CStoredSettings::SettingsDialogPosition, Kind::Point, QPoint()},
        {CStoredSettings::ToolBarPosition, Kind::Point, QPoint(100, 100)},
        {CStoredSettings::DefaultPenColor, Kind::Color, QColor(Qt::red)},
        {CStoredSettings::DefaultPenWidth, Kind::Int, 6, 1, 50},
        {CStoredSettings::DefaultFont, Kind::Font, QFont(QStringLiteral("Tahoma"), 30)},
    };
    return table;
}

const Key *find(const QString &name)
{
    for (const Key &key : keys())
        if (key.name == name)
            return &key;
    return nullptr;
}

// A whole number stored as one or as its text (the settings file keeps
// numbers as text); nothing for anything else.
std::optional<qlonglong> wholeNumber(const QVariant &stored)
{
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return stored.toLongLong();
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        bool ok = false;
        const qlonglong number = stored.toString().trimmed().toLongLong(&ok);
        if (ok)
            return number;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<bool> truthValue(const QVariant &stored)
{
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    if (stored.typeId() == QMetaType::QString || stored.typeId() == QMetaType::QByteArray) {
        const QString text = stored.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("0"))
            return false;
        return std::nullopt;
    }
    if (const std::optional<qlonglong> number = wholeNumber(stored);
        number && (*number == 0 || *number == 1))
        return *number == 1;
    return std::nullopt;
}

QVariant checked(const Key &key, const QVariant &stored)
{
    switch (key.kind) {
    case Kind::Bool:
        if (const std::optional<bool> truth = truthValue(stored))
            return *truth;
        return key.fallback;
    case Kind::Int:
    case Kind::LongLong: {
        const std::optional<qlonglong> number = wholeNumber(stored);
        if (!number)
            return key.fallback;
        qlonglong value = *number;
        if (value < key.least || value > key.most) {
            if (!key.clamp)
                return key.fallback;
            value = qBound(key.least, value, key.most);
        }
        return key.kind == Kind::Int ? QVariant(int(value)) : QVariant(value);
    }
    case Kind::String:
        return stored.toString();
    case Kind::ImageFormat: {
        const QString format = stored.toString().trimmed().toLower();
        if (format == QLatin1String("png"))
            return QStringLiteral("png");
        if (format == QLatin1String("jpeg") || format == QLatin1String("jpg"))
            return QStringLiteral("jpeg");
        return key.fallback;
    }
    case Kind::Size: {
        const QSize size = stored.typeId() == QMetaType::QSize ? stored.toSize() : QSize();
        return size.width() > 0 && size.height() > 0 && size.width() <= Farthest &&
                       size.height() <= Farthest
                   ? QVariant(size)
                   : key.fallback;
    }
    case Kind::Point: {
        if (stored.typeId() != QMetaType::QPoint)
            return key.fallback;
        const QPoint point = stored.toPoint();
        return qAbs(qlonglong(point.x())) <= Farthest && qAbs(qlonglong(point.y())) <= Farthest
                   ? QVariant(point)
                   : key.fallback;
    }
    case Kind::Color: {
        QColor color;
        if (stored.typeId() == QMetaType::QColor)
            color = stored.value<QColor>();
        else if (stored.typeId() == QMetaType::QString)
            color = QColor::fromString(stored.toString().trimmed());
        return color.isValid() ? QVariant(color) : key.fallback;
    }
    case Kind::Font: {
        if (stored.typeId() == QMetaType::QFont)
            return stored;
        QFont font;
        if (stored.typeId() == QMetaType::QString && font.fromString(stored.toString()))
            return font;
        return key.fallback;
    }
    }
    return key.fallback;
}

} // namespace

QVariant CStoredSettings::defaultValue(const QString &name)
{
    const Key *key = find(name);
    return key ? key->fallback : QVariant();
}

QVariant CStoredSettings::value(const QSettings &settings, const QString &name)
{
    const Key *key = find(name);
    if (!key)
        return settings.value(name);
    if (!settings.contains(name))
        return key->fallback;
    return checked(*key, settings.value(name));
}

std::unique_ptr<QSettings> CStoredSettings::open()
{
    return std::make_unique<QSettings>(QString(Organisation), QString(Application));
}

QSettings *CStoredSettings::open(QObject *owner)
{
    QSettings *settings = open().release();
    settings->setParent(owner);
    return settings;
}

QStringList CStoredSettings::keys()
{
    QStringList names;
    for (const Key &key : ::keys())
        names << key.name;
    return names;
}
