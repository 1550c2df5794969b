#include "../canvasfixture.h"
#include "cdialogtexteditor.h"
#include "cscreen.h"
#include "csettings.h"
#include "files/cpngwriter.h"
#include "settings/cstoredsettings.h"
#include "testhttpserver.h"
#include "testsecretstore.h"
#include "testsettings.h"
#include "upload/cuploader.h"
#include "upload/cuploadreply.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImageWriter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSize>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

namespace {

QString settingsFile()
{
    QScopedPointer<QSettings> settings(TestSettings::open());
    return settings->fileName();
}

// The file as a user leaves it after editing it by hand.
void handEdit(const QString &key, const QByteArray &text)
{
    const QString name = settingsFile();
    QVERIFY(QDir().mkpath(QFileInfo(name).absolutePath()));
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[General]\n" + key.toLatin1() + '=' + text + '\n');
}

template <typename T> T *widget(QWidget &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// The number of the checked button among the named ones, -1 for none.
int checkedOf(QWidget &dialog, const QList<const char *> &names)
{
    for (int i = 0; i < names.size(); ++i)
        if (widget<QRadioButton>(dialog, names.at(i))->isChecked())
            return i;
    return -1;
}

} // namespace

class tst_CStoredSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void openIsTheProgramsStore();
    void badValuesReadAsDefault_data();
    void badValuesReadAsDefault();
    void freshStoreReadsWhatTheDialogShows();
    void saveQualityFollowsTheDialog_data();
    void saveQualityFollowsTheDialog();
};

void tst_CStoredSettings::initTestCase()
{
    // The settings dialog reads the account key; never from the user's keyring.
    TestSecretStore::prepare();
    QVERIFY(TestSettings::isolated());
}

void tst_CStoredSettings::init()
{
    TestSettings::clear();
}

// Every reader and writer opens the store through open(): it must be the
// file earlier versions wrote, or a user's settings are lost on update.
void tst_CStoredSettings::openIsTheProgramsStore()
{
    QCOMPARE(CStoredSettings::open()->fileName(), settingsFile());
    handEdit(QStringLiteral("EditorMode"), "true");
    QCOMPARE(CStoredSettings::value(*CStoredSettings::open(), CStoredSettings::EditorMode),
             QVariant(true));

    QObject owner;
    QPointer<QSettings> owned = CStoredSettings::open(&owner);
    QCOMPARE(owned->parent(), &owner);
    QCOMPARE(owned->fileName(), settingsFile());
}

void tst_CStoredSettings::badValuesReadAsDefault_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QVariant>("read");

    const auto row = [](const char *key, const QByteArray &text, const QVariant &read) {
        QTest::addRow("%s=%s", key, text.constData()) << QString::fromLatin1(key) << text << read;
    };
    // Out of range it put an empty text on the clipboard.
    row("ClipboardContent", "7", 0);
    row("ClipboardContent", "-1", 0);
    row("ClipboardContent", "two", 0);
    row("ClipboardContent", "", 0);
    row("ClipboardContent", "3", 3);
    // Not a number it saved JPEG at quality 0.
    row("OutputPixmapQuality", "fine", 90);
    row("OutputPixmapQuality", "80.5", 90);
    row("OutputPixmapQuality", "95", 90);
    row("OutputPixmapQuality", "5", 90);
    row("OutputPixmapQuality", "10", 10);
    row("OutputPixmapQuality", "55", 55);
    // Out of range it overflowed the timer's milliseconds: brought into range.
    row("ScreenshotDelayInterval", "-5", 1);
    row("ScreenshotDelayInterval", "0", 1);
    row("ScreenshotDelayInterval", "3000000", 100);
    row("ScreenshotDelayInterval", "2147483647", 100);
    row("ScreenshotDelayInterval", "99999999999999999999", 5);
    row("ScreenshotDelayInterval", "soon", 5);
    row("ScreenshotDelayInterval", "12", 12);
    row("WatermarkPosition", "4", 3);
    row("WatermarkPosition", "left", 3);
    row("WatermarkPosition", "0", 0);
    row("WatermarkType", "3", 0);
    row("WatermarkType", "-2", 0);
    row("WatermarkType", "2", 2);
    row("DefaultPenWidth", "0", 6);
    row("DefaultPenWidth", "51", 6);
    row("DefaultPenWidth", "thick", 6);
    row("DefaultPenWidth", "50", 50);
    row("TurboMode", "0", 1);
    row("TurboMode", "7", 1);
    row("TurboMode", "3", 3);
    row("Turbo", "-3", qlonglong(0));
    row("Turbo", "many", qlonglong(0));
    row("Turbo", "12345678901", qlonglong(12345678901));
    row("EditorMode", "maybe", false);
    row("EditorMode", "true", true);
    row("EditorMode", "1", true);
    row("cbAutoOpenBrowser", "nope", true);
    row("cbAutoOpenBrowser", "false", false);
    row("cbAutoOpenBrowser", "0", false);
    row("UseWatermark", "yes", false);
    row("UseWatermark", "true", true);
    row("OutputPixmapFormat", "gif", QStringLiteral("png"));
    row("OutputPixmapFormat", "", QStringLiteral("png"));
    row("OutputPixmapFormat", "PNG", QStringLiteral("png"));
    row("OutputPixmapFormat", "JPEG", QStringLiteral("jpeg"));
    row("OutputPixmapFormat", "jpg", QStringLiteral("jpeg"));
    row("MainWindowSize", "@Size(0 0)", QSize(640, 480));
    row("MainWindowSize", "@Size(-5 10)", QSize(640, 480));
    row("MainWindowSize", "big", QSize(640, 480));
    row("MainWindowSize", "@Size(800 600)", QSize(800, 600));
    // At the ends of the integer range they overflowed the placement's sums.
    row("MainWindowSize", "@Size(2147483647 600)", QSize(640, 480));
    row("MainWindowSize", "@Size(16777215 16777215)", QSize(16777215, 16777215));
    row("MainWindowPosition", "@Point(2147483647 2147483647)", QPoint(200, 200));
    row("MainWindowPosition", "@Point(-2147483648 0)", QPoint(200, 200));
    row("MainWindowPosition", "@Point(0 16777216)", QPoint(200, 200));
    row("MainWindowPosition", "@Point(-16777215 16777215)", QPoint(-16777215, 16777215));
    row("MainWindowPosition", "@Point(5000 -300)", QPoint(5000, -300));
    row("MainWindowPosition", "left", QPoint(200, 200));
    row("SettingsDialogPosition", "@Point(-2147483648 -2147483648)", QPoint());
    row("SettingsDialogPosition", "@Point(320 240)", QPoint(320, 240));
    row("ToolBarPosition", "@Point(2147483647 -2147483648)", QPoint(100, 100));
    row("ToolBarPosition", "@Point(-20 700)", QPoint(-20, 700));
    row("DefaultPenColor", "no colour", QColor(Qt::red));
    row("DefaultPenColor", "#00ff00", QColor(Qt::green));
    QFont font;
    font.fromString(QStringLiteral("DejaVu Sans,12"));
    row("DefaultFont", "\"Sans,12,3\"", QFont(QStringLiteral("Tahoma"), 30));
    row("DefaultFont", "\"DejaVu Sans,12\"", font);
    // Texts are taken as they are.
    row("WatermarkText", "(c) me", QStringLiteral("(c) me"));
}

void tst_CStoredSettings::badValuesReadAsDefault()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, text);
    QFETCH(QVariant, read);
    handEdit(key, text);
    const QByteArray edited = [] {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    QScopedPointer<QSettings> settings(TestSettings::open());
    const QVariant value = CStoredSettings::value(*settings, key);
    QCOMPARE(value.typeId(), CStoredSettings::defaultValue(key).typeId());
    QCOMPARE(value, read);

    // Reading mends nothing in the file: the user's values stay theirs.
    settings.reset();
    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), edited);
}

void tst_CStoredSettings::freshStoreReadsWhatTheDialogShows()
{
    CSettings dialog;
    const auto stored = [](const char *key) {
        return CStoredSettings::defaultValue(QString::fromLatin1(key));
    };
    QCOMPARE(widget<QRadioButton>(dialog, "rbSingleMode")->isChecked(),
             stored("EditorMode").toBool());
    QCOMPARE(widget<QRadioButton>(dialog, "rbPNG")->isChecked(),
             stored("OutputPixmapFormat") == QStringLiteral("png"));
    QCOMPARE(widget<QSlider>(dialog, "PixmapQuality")->value(),
             stored("OutputPixmapQuality").toInt());
    QCOMPARE(widget<QCheckBox>(dialog, "cbAutoOpenBrowser")->isChecked(),
             stored("cbAutoOpenBrowser").toBool());
    QCOMPARE(widget<QSpinBox>(dialog, "spinBoxDelay")->value(),
             stored("ScreenshotDelayInterval").toInt());
    QCOMPARE(checkedOf(dialog,
                       {"rbDirectLink", "rbBBLink", "rbShortLink", "rbBlogLink", "rbTeplateLink"}),
             stored("ClipboardContent").toInt());
    QCOMPARE(widget<QTextEdit>(dialog, "teTemplate")->toPlainText(),
             stored("Template1").toString());
    QCOMPARE(widget<QCheckBox>(dialog, "cbWatermark")->isChecked(),
             stored("UseWatermark").toBool());
    QCOMPARE(checkedOf(dialog, {"rbLeftTop", "rbLeftBottom", "rbRightTop", "rbRightBottom"}),
             stored("WatermarkPosition").toInt());
    QCOMPARE(checkedOf(dialog, {"rbWatermarkText", "rbWatermarkPicture", "rbWatermarkDateTime"}),
             stored("WatermarkType").toInt());
    QCOMPARE(widget<QLineEdit>(dialog, "EditFile")->text(),
             stored("WatermarkPictureFile").toString());
    QCOMPARE(widget<QLineEdit>(dialog, "EditWatermarkText")->text(),
             stored("WatermarkText").toString());
    QCOMPARE(widget<QPushButton>(dialog, "btnTurbo")->text(),
             QStringLiteral("%1x Turbo").arg(stored("TurboMode").toInt()));

    const int quality = widget<QSlider>(dialog, "PixmapQuality")->value();
    const int clipboardMode = checkedOf(
        dialog, {"rbDirectLink", "rbBBLink", "rbShortLink", "rbBlogLink", "rbTeplateLink"});
    const QString pattern = widget<QTextEdit>(dialog, "teTemplate")->toPlainText();
    const bool opensBrowser = widget<QCheckBox>(dialog, "cbAutoOpenBrowser")->isChecked();

    // And the program's own readers use the same on a fresh store: the
    // editor's new objects and texts...
    CScreen screen(nullptr, false);
    screen.NewImage(64, 48);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    screen.ApplyTool(dtRectangle);
    canvas::drag(&screen, QPoint(10, 10), QPoint(40, 30));
    QCOMPARE(screen.objects.size(), 1);
    QCOMPARE(screen.objects.constFirst()->penColor,
             CStoredSettings::defaultValue(QStringLiteral("DefaultPenColor")).value<QColor>());
    QCOMPARE(screen.objects.constFirst()->penWidth,
             CStoredSettings::defaultValue(QStringLiteral("DefaultPenWidth")).toInt());
    CDialogTextEditor text(nullptr);
    QCOMPARE(widget<QPlainTextEdit>(text, "newTextEdit")->font(),
             CStoredSettings::defaultValue(QStringLiteral("DefaultFont")).value<QFont>());

    // ...and the uploader: the picture's format and quality, what reaches
    // the clipboard and whether the browser opens.
    TestHttpServer host;
    const QByteArray answer = "http://127.0.0.1/v/a\\rforum\\rblog\\rhttp://127.0.0.1/s\\r"
                              "http://127.0.0.1/a.png";
    host.setResponse(TestHttpServer::response(answer));
    QVERIFY(host.start());
    const QString address = QStringLiteral("127.0.0.1:%1").arg(host.serverPort());
    qputenv("QUORVANE_UPLOAD_HOST", address.toLatin1());
    const auto restore = qScopeGuard([] {
        qunsetenv("QUORVANE_UPLOAD_HOST");
        CUploader::SetUrlOpener({});
    });
    QList<QUrl> opened;
    CUploader::SetUrlOpener([&](const QUrl &url) { opened.append(url); });
    QImage picture(64, 40, QImage::Format_RGB32);
    picture.fill(qRgb(20, 120, 200));
    CUploader uploader(nullptr);
    QSignalSpy reports(&uploader, &CUploader::LinkReceived);
    uploader.StartUpload(QPixmap::fromImage(picture));
    QVERIFY(reports.wait(10000));
    QVERIFY(host.request().contains(CPngWriter::encode(picture, quality)));
    const QString clip = CUploadReply::ClipboardText(
        clipboardMode, CUploadReply::SplitFields(CUploadReply::DecodeAnswer(answer)), pattern,
        address);
    QCOMPARE(QGuiApplication::clipboard()->text(), clip);
    const bool opens = opensBrowser && CUploadReply::ModeOpensBrowser(clipboardMode) &&
                       !CUploadReply::WebLink(clip).isEmpty();
    QCOMPARE(opened, opens ? QList<QUrl>{CUploadReply::WebLink(clip)} : QList<QUrl>());

    // Nothing was written by reading.
    QScopedPointer<QSettings> settings(TestSettings::open());
    const QStringList written = settings->allKeys();
    for (const QString &key : written)
        QVERIFY2(!CStoredSettings::keys().contains(key), qPrintable(key));
}

void tst_CStoredSettings::saveQualityFollowsTheDialog_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("fresh store") << QVariant();
    QTest::newRow("not a number") << QVariant(QStringLiteral("fine"));
    QTest::newRow("out of range") << QVariant(95);
    QTest::newRow("chosen") << QVariant(30);
}

// A save uses the quality the dialog shows (and would store on Apply).
void tst_CStoredSettings::saveQualityFollowsTheDialog()
{
    QFETCH(QVariant, stored);
    if (stored.isValid()) {
        QScopedPointer<QSettings> settings(TestSettings::open());
        settings->setValue(QStringLiteral("OutputPixmapQuality"), stored);
    }
    int shown = 0;
    {
        CSettings dialog;
        shown = widget<QSlider>(dialog, "PixmapQuality")->value();
    }
    QTemporaryDir dir;
    CScreen screen(nullptr, false);
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    screen.picture = QPixmap::fromImage(picture);
    const QString file = dir.filePath(QStringLiteral("quality.jpg"));
    QVERIFY(screen.SaveToFile(file));

    QByteArray expected;
    QBuffer buffer(&expected);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(shown);
    QVERIFY(writer.write(screen.picture.toImage()));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), expected);
}

QTEST_MAIN(tst_CStoredSettings)
#include "tst_cstoredsettings.moc"
