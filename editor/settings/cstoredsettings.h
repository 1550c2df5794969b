#ifndef CSTOREDSETTINGS_H
#define CSTOREDSETTINGS_H

#include <memory>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QVariant>

class QObject;
class QSettings;

// The stored preferences that hold a number, a choice, a colour or a font,
// read the same way wherever they are read: each key has one default, the
// one the settings dialog shows on a fresh store, and a value that was edited
// by hand into something the program cannot use reads as that default, so
// that it can neither empty the clipboard nor spoil a save.
class CStoredSettings
{
public:
    // The names of the stored keys, spelt as earlier versions wrote them so
    // that their files still read. Those with a default here:
    static constexpr QLatin1StringView EditorMode{"EditorMode"};
    static constexpr QLatin1StringView OutputPixmapFormat{"OutputPixmapFormat"};
    static constexpr QLatin1StringView OutputPixmapQuality{"OutputPixmapQuality"};
    static constexpr QLatin1StringView Turbo{"Turbo"};
    static constexpr QLatin1StringView TurboMode{"TurboMode"};
    static constexpr QLatin1StringView AutoOpenBrowser{"cbAutoOpenBrowser"};
    static constexpr QLatin1StringView ScreenshotDelayInterval{"ScreenshotDelayInterval"};
    static constexpr QLatin1StringView ClipboardContent{"ClipboardContent"};
    static constexpr QLatin1StringView LinkTemplate{"Template1"};
    static constexpr QLatin1StringView UseWatermark{"UseWatermark"};
    static constexpr QLatin1StringView WatermarkPosition{"WatermarkPosition"};
    static constexpr QLatin1StringView WatermarkType{"WatermarkType"};
    static constexpr QLatin1StringView WatermarkPictureFile{"WatermarkPictureFile"};
    static constexpr QLatin1StringView WatermarkText{"WatermarkText"};
    static constexpr QLatin1StringView MainWindowSize{"MainWindowSize"};
    static constexpr QLatin1StringView MainWindowPosition{"MainWindowPosition"};
    static constexpr QLatin1StringView SettingsDialogPosition{"SettingsDialogPosition"};
    static constexpr QLatin1StringView ToolBarPosition{"ToolBarPosition"};
    static constexpr QLatin1StringView DefaultPenColor{"DefaultPenColor"};
    static constexpr QLatin1StringView DefaultPenWidth{"DefaultPenWidth"};
    static constexpr QLatin1StringView DefaultFont{"DefaultFont"};
    // Those read with their own default where they are read: a folder, or a
    // key whose absence means something.
    static constexpr QLatin1StringView LastOpenDirectory{"LastOpenDirectory"};
    static constexpr QLatin1StringView LastSaveDirectory{"LastSaveDirectory"};
    // The random key that identifies the installation to the image host.
    static constexpr QLatin1StringView InstallationKey{"pk"};
    // The account key as an earlier version kept it, in the clear.
    static constexpr QLatin1StringView LegacyAccountKey{"uk"};

    // Whose settings store it is.
    static constexpr QLatin1StringView Organisation{"Olvenmark Works"};
    static constexpr QLatin1StringView Application{"Quorvane"};
    // The program's settings store, the one every reader and writer opens.
    static std::unique_ptr<QSettings> open();
    // The same, owned by owner.
    static QSettings *open(QObject *owner);

    // The key's default, of the type the key holds; an invalid QVariant for
    // a key not kept here.
    static QVariant defaultValue(const QString &key);

    // The stored value as the key's type (bool, int, qlonglong, QString,
    // QSize, QPoint, QColor or QFont). The default where the key is missing, is not
    // of that type, or lies outside the values the program uses;
    // ScreenshotDelayInterval is brought into its range instead. A key not
    // kept here reads as QSettings reads it.
    static QVariant value(const QSettings &settings, const QString &key);

    // The keys kept here.
    static QStringList keys();
};

#endif // CSTOREDSETTINGS_H
