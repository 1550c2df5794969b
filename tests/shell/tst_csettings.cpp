#include "csettings.h"
#include "cversioncheck.h"
#include "layoutcheck.h"
#include "modaldriver.h"
#include "testhttpserver.h"
#include "testsecretstore.h"
#include "testsettings.h"
#include "upload/caccountkey.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

// Runs twice under ctest: inside a private secret service and with no
// session bus at all; the account-key cases check what their run must give.
class TestCSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstRun();
    void wholeCaptions_data();
    void wholeCaptions();
    void applyWritesEveryKey();
    void storedValues_data();
    void storedValues();
    void typedDelay_data();
    void typedDelay();
    void qualityLabelFollowsSlider_data();
    void qualityLabelFollowsSlider();
    void turbo_data();
    void turbo();
    void closingWithoutApply_data();
    void closingWithoutApply();

    void watermarkEnabling();
    void loadedWatermarkStates_data();
    void loadedWatermarkStates();
    void oneCornerAtATime();
    void browse_data();
    void browse();

    void versionAnswer_data();
    void versionAnswer();
    void versionWithoutAnswer();
    void versionAfterDialogClosed();

    void keyNeverInSettingsFile();
    void keyFromOldSettingsFile();

private:
    bool withService = false;
};

namespace {

template <typename T> T *widget(QWidget &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

QSettings *store()
{
    return TestSettings::open();
}

void storeValue(const QString &key, const QVariant &value)
{
    QScopedPointer<QSettings> settings(store());
    settings->setValue(key, value);
    settings->sync();
}

QByteArray settingsFileBytes()
{
    QScopedPointer<QSettings> settings(store());
    settings->sync();
    QFile file(settings->fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Clicks a button on its indicator: radio buttons and check boxes take clicks
// only on their indicator and caption, not on the rest of their width.
void click(QWidget &dialog, const char *name)
{
    auto *button = widget<QAbstractButton>(dialog, name);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

const QString defaultTemplate = QStringLiteral("<a href=\"[LINK]\"><img src=\"[FILE]\"></a>");

// What the version box showed.
struct Box
{
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

ModalDriver::Answer readBox(Box &box)
{
    return [&box](QWidget *w) {
        if (auto *message = qobject_cast<QMessageBox *>(w)) {
            box.title = message->windowTitle();
            box.text = message->text();
            box.format = message->textFormat();
        }
        if (auto *d = qobject_cast<QDialog *>(w))
            d->accept();
    };
}

} // namespace

void TestCSettings::initTestCase()
{
    withService = TestSecretStore::prepare();
    QVERIFY(TestSettings::isolated());
}

void TestCSettings::init()
{
    TestSettings::clear();
    CAccountKey::forgetSession();
    if (withService)
        TestSecretStore::clear();
}

void TestCSettings::cleanup()
{
    qunsetenv("QUORVANE_VERSION_HOST");
    CVersionCheck::setTransferTimeout(60000);
}

void TestCSettings::firstRun()
{
    CSettings dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Quorvane v(3.0)"));
    // Nothing stored: the top left corner, with room for the title bar.
    QCOMPARE(dialog.geometry().top(), 30);
    QVERIFY(dialog.frameGeometry().left() >= 0 && dialog.frameGeometry().left() < 10);
    // The dialog takes the size its layout needs at the current font, and
    // keeps it.
    const QSize fixed = dialog.size();
    QCOMPARE(dialog.minimumSize(), fixed);
    QCOMPARE(dialog.maximumSize(), fixed);
    dialog.resize(600, 600);
    QCOMPARE(dialog.size(), fixed);
    dialog.resize(200, 200);
    QCOMPARE(dialog.size(), fixed);
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QCOMPARE(widget<QTabWidget>(dialog, "tabWidget")->currentIndex(), 0);

    QVERIFY(widget<QRadioButton>(dialog, "rbExtendedMode")->isChecked());
    QVERIFY(!widget<QRadioButton>(dialog, "rbSingleMode")->isChecked());
    QVERIFY(widget<QRadioButton>(dialog, "rbPNG")->isChecked());
    QCOMPARE(widget<QSlider>(dialog, "PixmapQuality")->value(), 90);
    QCOMPARE(widget<QLabel>(dialog, "labelQuality")->text(), QStringLiteral("Quality 100%"));
    QVERIFY(widget<QCheckBox>(dialog, "cbAutoOpenBrowser")->isChecked());
    QCOMPARE(widget<QSpinBox>(dialog, "spinBoxDelay")->value(), 5);
    QCOMPARE(widget<QPushButton>(dialog, "btnTurbo")->text(), QStringLiteral("1x Turbo"));

    auto *key = widget<QLineEdit>(dialog, "leUserKey");
    QCOMPARE(key->text(), QStringLiteral("undefined"));
    QCOMPARE(key->echoMode(), QLineEdit::Password);

    QVERIFY(widget<QRadioButton>(dialog, "rbDirectLink")->isChecked());
    QCOMPARE(widget<QTextEdit>(dialog, "teTemplate")->toPlainText(), defaultTemplate);
    // The examples keep their markup visible.
    auto *blog = widget<QLabel>(dialog, "label_10");
    QCOMPARE(blog->textFormat(), Qt::PlainText);
    // Each example has the form the image host answers with, "..." standing
    // for an upload's name.
    const auto form = [](QString example) {
        // The blog example breaks its one line in two.
        example.remove(QLatin1Char('\n'));
        return QRegularExpression(
            QRegularExpression::anchoredPattern(QRegularExpression::escape(example).replace(
                QLatin1String("\\.\\.\\."), QLatin1String("[0-9a-z.]+"))));
    };
    const QString page = QStringLiteral("http://127.0.0.1:8466/v/0123456789ab");
    const QString thumb = QStringLiteral("http://127.0.0.1:8466/small/0123456789ab.png");
    QVERIFY(form(widget<QLabel>(dialog, "label_7")->text())
                .match(QStringLiteral("[url=%1][img]%2[/img][/url]").arg(page, thumb))
                .hasMatch());
    QVERIFY(form(blog->text())
                .match(QStringLiteral("<a href=\"%1\"><img src=\"%2\" alt=\"Screenshot\"></a>")
                           .arg(page, thumb))
                .hasMatch());

    QVERIFY(!widget<QCheckBox>(dialog, "cbWatermark")->isChecked());
    QVERIFY(!widget<QGroupBox>(dialog, "gbWatermarkPosition")->isEnabled());
    QVERIFY(!widget<QGroupBox>(dialog, "gbWaretmarkType")->isEnabled());
    QVERIFY(widget<QRadioButton>(dialog, "rbRightBottom")->isChecked());
    QVERIFY(widget<QRadioButton>(dialog, "rbWatermarkText")->isChecked());
    QCOMPARE(widget<QLineEdit>(dialog, "EditWatermarkText")->text(), QString());
    QCOMPARE(widget<QLineEdit>(dialog, "EditFile")->text(), QString());
}

void TestCSettings::wholeCaptions_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << QStringLiteral("en");
    QTest::newRow("German") << QStringLiteral("de_DE");
    QTest::newRow("Russian") << QStringLiteral("ru_RU");
}

void TestCSettings::wholeCaptions()
{
    QFETCH(QString, locale);
    const auto language = LayoutCheck::installLanguage(locale);
    CSettings dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *tabs = widget<QTabWidget>(dialog, "tabWidget");
    QStringList cut = LayoutCheck::cutTabs(tabs->tabBar());
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        cut += LayoutCheck::cutWidgets(&dialog);
    }
    // The Turbo button's widest caption.
    click(dialog, "btnTurbo");
    click(dialog, "btnTurbo");
    QCOMPARE(widget<QPushButton>(dialog, "btnTurbo")->text(), QStringLiteral("3x(unstable)"));
    QCoreApplication::processEvents();
    cut += LayoutCheck::cutWidgets(&dialog);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void TestCSettings::applyWritesEveryKey()
{
    CSettings dialog;
    QTimer::singleShot(0, widget<QPushButton>(dialog, "btnApply"), &QPushButton::click);
    QTimer::singleShot(5000, &dialog, &QDialog::accept);
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));

    QScopedPointer<QSettings> settings(store());
    const QVariantMap expected{
        {QStringLiteral("EditorMode"), false},
        {QStringLiteral("OutputPixmapFormat"), QStringLiteral("png")},
        {QStringLiteral("OutputPixmapQuality"), 90},
        {QStringLiteral("SettingsDialogPosition"), QPoint(0, 30)},
        {QStringLiteral("Turbo"), qlonglong(0)},
        {QStringLiteral("TurboMode"), 1},
        {QStringLiteral("cbAutoOpenBrowser"), true},
        {QStringLiteral("ScreenshotDelayInterval"), 5},
        {QStringLiteral("ClipboardContent"), 0},
        {QStringLiteral("Template1"), defaultTemplate},
        {QStringLiteral("UseWatermark"), false},
        {QStringLiteral("WatermarkPosition"), 3},
        {QStringLiteral("WatermarkType"), 0},
        {QStringLiteral("WatermarkPictureFile"), QString()},
        {QStringLiteral("WatermarkText"), QString()},
    };
    // The sixteenth key, uk, goes to the secret store, not the file.
    QCOMPARE(settings->allKeys().size(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(settings->value(it.key()), it.value());
    QCOMPARE(CAccountKey::read(), QStringLiteral("undefined"));
    if (withService)
        QCOMPARE(TestSecretStore::lookup(), QStringLiteral("undefined"));
}

void TestCSettings::storedValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("widgetName");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("shown");
    QTest::addColumn<QVariant>("written");

    QTest::newRow("quality above the slider")
        << "OutputPixmapQuality" << QVariant(95) << "PixmapQuality" << QByteArray("value")
        << QVariant(90) << QVariant(90);
    QTest::newRow("quality below the slider")
        << "OutputPixmapQuality" << QVariant(5) << "PixmapQuality" << QByteArray("value")
        << QVariant(90) << QVariant(90);
    QTest::newRow("quality not a number")
        << "OutputPixmapQuality" << QVariant("fine") << "PixmapQuality" << QByteArray("value")
        << QVariant(90) << QVariant(90);
    QTest::newRow("quality label") << "OutputPixmapQuality" << QVariant(80) << "labelQuality"
                                   << QByteArray("text") << QVariant("Quality 90%") << QVariant(80);
    QTest::newRow("format PNG in capitals")
        << "OutputPixmapFormat" << QVariant("PNG") << "rbPNG" << QByteArray("checked")
        << QVariant(true) << QVariant("png");
    QTest::newRow("format jpg") << "OutputPixmapFormat" << QVariant("jpg") << "rbJPG"
                                << QByteArray("checked") << QVariant(true) << QVariant("jpeg");
    QTest::newRow("format other text: the default")
        << "OutputPixmapFormat" << QVariant("Bmp") << "rbPNG" << QByteArray("checked")
        << QVariant(true) << QVariant("png");
    QTest::newRow("clipboard out of range")
        << "ClipboardContent" << QVariant(7) << "rbDirectLink" << QByteArray("checked")
        << QVariant(true) << QVariant(0);
    QTest::newRow("clipboard template") << "ClipboardContent" << QVariant(4) << "rbTeplateLink"
                                        << QByteArray("checked") << QVariant(true) << QVariant(4);
    QTest::newRow("corner out of range") << "WatermarkPosition" << QVariant(9) << "rbRightBottom"
                                         << QByteArray("checked") << QVariant(true) << QVariant(3);
    QTest::newRow("corner left top") << "WatermarkPosition" << QVariant(0) << "rbLeftTop"
                                     << QByteArray("checked") << QVariant(true) << QVariant(0);
    QTest::newRow("delay as text") << "ScreenshotDelayInterval" << QVariant("12") << "spinBoxDelay"
                                   << QByteArray("value") << QVariant(12) << QVariant(12);
    QTest::newRow("delay above the box")
        << "ScreenshotDelayInterval" << QVariant(500) << "spinBoxDelay" << QByteArray("value")
        << QVariant(100) << QVariant(100);
    QTest::newRow("editor mode") << "EditorMode" << QVariant(true) << "rbSingleMode"
                                 << QByteArray("checked") << QVariant(true) << QVariant(true);
    QTest::newRow("browser off") << "cbAutoOpenBrowser" << QVariant(false) << "cbAutoOpenBrowser"
                                 << QByteArray("checked") << QVariant(false) << QVariant(false);
    QTest::newRow("template as plain text")
        << "Template1" << QVariant("<b>[LINK]</b>") << "teTemplate" << QByteArray("plainText")
        << QVariant("<b>[LINK]</b>") << QVariant("<b>[LINK]</b>");
    QTest::newRow("watermark text")
        << "WatermarkText" << QVariant("(c) me") << "EditWatermarkText" << QByteArray("text")
        << QVariant("(c) me") << QVariant("(c) me");
}

void TestCSettings::storedValues()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QString, widgetName);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, shown);
    QFETCH(QVariant, written);
    storeValue(key, stored);

    CSettings dialog;
    QCOMPARE(widget<QWidget>(dialog, widgetName.toLatin1().constData())->property(property.data()),
             shown);

    click(dialog, "btnApply");
    QScopedPointer<QSettings> settings(store());
    QCOMPARE(settings->value(key), written);
}

void TestCSettings::typedDelay_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("asShipped");
    QTest::addColumn<QAbstractSpinBox::CorrectionMode>("correction");
    QTest::addColumn<int>("stored");

    // Whichever way the box corrects a value outside its range, what Apply
    // stores is what the box then shows.
    const struct
    {
        const char *name;
        const char *typed;
        int previous;
        int nearest;
    } rows[] = {
        // The box refuses the digit that would leave its range.
        {"too many nines", "99999", 99, 99},
        {"smallest", "1", 1, 1},
        {"largest", "100", 100, 100},
        {"above the largest", "101", 10, 10},
        // Below the range, or nothing typed: corrected as the box corrects.
        {"zero", "0", 99, 1},
        {"emptied", "", 99, 1},
    };
    for (const auto &row : rows) {
        QTest::addRow("%s, to the previous value", row.name)
            << QString::fromLatin1(row.typed) << false << QAbstractSpinBox::CorrectToPreviousValue
            << row.previous;
        QTest::addRow("%s, to the nearest value", row.name)
            << QString::fromLatin1(row.typed) << false << QAbstractSpinBox::CorrectToNearestValue
            << row.nearest;
        // The dialog's own box takes the nearest allowed value.
        QTest::addRow("%s, as the dialog comes", row.name)
            << QString::fromLatin1(row.typed) << true << QAbstractSpinBox::CorrectToNearestValue
            << row.nearest;
    }
}

void TestCSettings::typedDelay()
{
    QFETCH(QString, typed);
    QFETCH(bool, asShipped);
    QFETCH(QAbstractSpinBox::CorrectionMode, correction);
    QFETCH(int, stored);
    storeValue(QStringLiteral("ScreenshotDelayInterval"), 7);

    CSettings dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *box = widget<QSpinBox>(dialog, "spinBoxDelay");
    if (!asShipped)
        box->setCorrectionMode(correction);
    // The user's first entry, then the one under test typed over it.
    for (const QString &entry : {QStringLiteral("99"), typed}) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, entry);
    }

    // Pressed as a shortcut or an accessibility tool presses it: the box
    // keeps the focus, so nothing has settled the text still being typed.
    widget<QPushButton>(dialog, "btnApply")->click();
    QCOMPARE(box->cleanText(), QString::number(stored));
    QScopedPointer<QSettings> settings(store());
    QCOMPARE(settings->value(QStringLiteral("ScreenshotDelayInterval")), QVariant(stored));
}

void TestCSettings::qualityLabelFollowsSlider_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("value");

    QTest::newRow("two clicks on the groove") << "groove" << 70;
    QTest::newRow("keys") << "keys" << 10;
    QTest::newRow("wheel") << "wheel" << 87;
}

// The label shows the value plus ten, whatever moved the slider.
void TestCSettings::qualityLabelFollowsSlider()
{
    QFETCH(QString, how);
    QFETCH(int, value);
    CSettings dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *slider = widget<QSlider>(dialog, "PixmapQuality");
    QCOMPARE(slider->value(), 90);
    if (how == QLatin1String("groove")) {
        // On the groove left of the handle, which sits at the right end.
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        option.tickPosition = slider->tickPosition();
        option.tickInterval = slider->tickInterval();
        const QRect groove = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                             QStyle::SC_SliderGroove, slider);
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier,
                              QPoint(groove.left() + 4, groove.center().y()));
    } else if (how == QLatin1String("keys")) {
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Left);
        QTest::keyClick(slider, Qt::Key_Home);
    } else {
        const QPointF at(slider->width() / 2.0, slider->height() / 2.0);
        QWheelEvent wheel(at, slider->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &wheel);
    }
    QCOMPARE(slider->value(), value);
    QCOMPARE(widget<QLabel>(dialog, "labelQuality")->text(),
             QStringLiteral("Quality %1%").arg(value + 10));
    click(dialog, "btnApply");
    QScopedPointer<QSettings> settings(store());
    QCOMPARE(settings->value(QStringLiteral("OutputPixmapQuality")), QVariant(value));
}

void TestCSettings::turbo_data()
{
    QTest::addColumn<QVariant>("storedMode");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("writtenMode");

    QTest::newRow("first run") << QVariant() << 0 << "1x Turbo" << 1;
    QTest::newRow("one click") << QVariant() << 1 << "2x Turbo" << 2;
    QTest::newRow("two clicks") << QVariant() << 2 << "3x(unstable)" << 3;
    QTest::newRow("wraps round") << QVariant() << 3 << "1x Turbo" << 1;
    // Out of the three modes: the first.
    QTest::newRow("stored 0") << QVariant(0) << 0 << "1x Turbo" << 1;
    QTest::newRow("stored 0, one click") << QVariant(0) << 1 << "2x Turbo" << 2;
    QTest::newRow("stored 7") << QVariant(7) << 0 << "1x Turbo" << 1;
    QTest::newRow("stored 7, one click") << QVariant(7) << 1 << "2x Turbo" << 2;
    QTest::newRow("stored 3") << QVariant(3) << 0 << "3x(unstable)" << 3;
}

void TestCSettings::turbo()
{
    QFETCH(QVariant, storedMode);
    QFETCH(int, clicks);
    QFETCH(QString, text);
    QFETCH(int, writtenMode);
    if (storedMode.isValid())
        storeValue(QStringLiteral("TurboMode"), storedMode);
    storeValue(QStringLiteral("Turbo"), qlonglong(40));

    CSettings dialog;
    for (int i = 0; i < clicks; ++i)
        click(dialog, "btnTurbo");
    QCOMPARE(widget<QPushButton>(dialog, "btnTurbo")->text(), text);

    click(dialog, "btnApply");
    QScopedPointer<QSettings> settings(store());
    QCOMPARE(settings->value(QStringLiteral("TurboMode")).toInt(), writtenMode);
    QCOMPARE(settings->value(QStringLiteral("Turbo")).toLongLong(), qlonglong(40 + clicks));
}

void TestCSettings::closingWithoutApply_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << QStringLiteral("cancel");
    QTest::newRow("Escape") << QStringLiteral("escape");
    QTest::newRow("close button") << QStringLiteral("close");
}

void TestCSettings::closingWithoutApply()
{
    QFETCH(QString, how);
    {
        CSettings dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (int i = 0; i < 5; ++i)
            click(dialog, "btnTurbo");
        widget<QRadioButton>(dialog, "rbSingleMode")->setChecked(true);
        widget<QLineEdit>(dialog, "leUserKey")->setText(QStringLiteral("typed-but-cancelled"));

        if (how == QLatin1String("cancel"))
            click(dialog, "btnCancel");
        else if (how == QLatin1String("escape"))
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    QScopedPointer<QSettings> settings(store());
    QVERIFY(settings->allKeys().isEmpty());
    QCOMPARE(CAccountKey::read(), QStringLiteral("undefined"));
    CSettings reopened;
    QCOMPARE(widget<QPushButton>(reopened, "btnTurbo")->text(), QStringLiteral("1x Turbo"));
}

void TestCSettings::watermarkEnabling()
{
    CSettings dialog;
    dialog.show();
    widget<QTabWidget>(dialog, "tabWidget")->setCurrentIndex(3);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *text = widget<QLineEdit>(dialog, "EditWatermarkText");
    auto *file = widget<QLineEdit>(dialog, "EditFile");
    auto *label = widget<QLabel>(dialog, "labelFile");
    auto *browse = widget<QPushButton>(dialog, "btnBrowse");

    // Disabled groups take no clicks.
    click(dialog, "rbLeftTop");
    click(dialog, "rbWatermarkPicture");
    QVERIFY(widget<QRadioButton>(dialog, "rbRightBottom")->isChecked());
    QVERIFY(widget<QRadioButton>(dialog, "rbWatermarkText")->isChecked());
    QVERIFY(!browse->isEnabled());

    click(dialog, "cbWatermark");
    QVERIFY(widget<QGroupBox>(dialog, "gbWatermarkPosition")->isEnabled());
    QVERIFY(widget<QGroupBox>(dialog, "gbWaretmarkType")->isEnabled());
    QVERIFY(text->isEnabled());
    QVERIFY(!browse->isEnabled());

    click(dialog, "rbWatermarkPicture");
    QVERIFY(!text->isEnabled());
    QVERIFY(label->isEnabled() && file->isEnabled() && browse->isEnabled());

    click(dialog, "rbWatermarkDateTime");
    QVERIFY(!text->isEnabled());
    QVERIFY(!label->isEnabled() && !file->isEnabled() && !browse->isEnabled());

    click(dialog, "rbWatermarkPicture");
    click(dialog, "cbWatermark");
    QVERIFY(!browse->isEnabled());
    // Checking the box again brings the controls back as they were.
    click(dialog, "cbWatermark");
    QVERIFY(browse->isEnabled());
    QVERIFY(widget<QRadioButton>(dialog, "rbWatermarkPicture")->isChecked());
}

void TestCSettings::loadedWatermarkStates_data()
{
    QTest::addColumn<bool>("use");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("checkedType");
    QTest::addColumn<bool>("groups");
    QTest::addColumn<bool>("textOn");
    QTest::addColumn<bool>("fileOn");

    QTest::newRow("off, picture") << false << 1 << "rbWatermarkPicture" << false << false << false;
    QTest::newRow("on, text") << true << 0 << "rbWatermarkText" << true << true << false;
    QTest::newRow("on, picture") << true << 1 << "rbWatermarkPicture" << true << false << true;
    QTest::newRow("on, date") << true << 2 << "rbWatermarkDateTime" << true << false << false;
    QTest::newRow("on, unknown type") << true << 7 << "rbWatermarkText" << true << true << false;
}

void TestCSettings::loadedWatermarkStates()
{
    QFETCH(bool, use);
    QFETCH(int, type);
    QFETCH(QString, checkedType);
    QFETCH(bool, groups);
    QFETCH(bool, textOn);
    QFETCH(bool, fileOn);
    storeValue(QStringLiteral("UseWatermark"), use);
    storeValue(QStringLiteral("WatermarkType"), type);

    CSettings dialog;
    QVERIFY(widget<QRadioButton>(dialog, checkedType.toLatin1().constData())->isChecked());
    QCOMPARE(widget<QGroupBox>(dialog, "gbWatermarkPosition")->isEnabled(), groups);
    QCOMPARE(widget<QGroupBox>(dialog, "gbWaretmarkType")->isEnabled(), groups);
    QCOMPARE(widget<QLineEdit>(dialog, "EditWatermarkText")->isEnabled(), textOn);
    QCOMPARE(widget<QPushButton>(dialog, "btnBrowse")->isEnabled(), fileOn);
    QCOMPARE(widget<QLineEdit>(dialog, "EditFile")->isEnabled(), fileOn);
    QCOMPARE(widget<QLabel>(dialog, "labelFile")->isEnabled(), fileOn);
}

void TestCSettings::oneCornerAtATime()
{
    storeValue(QStringLiteral("UseWatermark"), true);
    CSettings dialog;
    dialog.show();
    widget<QTabWidget>(dialog, "tabWidget")->setCurrentIndex(3);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const char *corners[] = {"rbLeftTop", "rbRightTop", "rbLeftBottom", "rbRightBottom",
                             "rbLeftTop"};
    for (const char *corner : corners) {
        click(dialog, corner);
        for (const char *other : corners)
            QCOMPARE(widget<QRadioButton>(dialog, other)->isChecked(), qstrcmp(other, corner) == 0);
    }
    click(dialog, "rbRightTop");
    click(dialog, "btnApply");
    QScopedPointer<QSettings> settings(store());
    QCOMPARE(settings->value(QStringLiteral("WatermarkPosition")), QVariant(2));
}

void TestCSettings::browse_data()
{
    QTest::addColumn<bool>("choose");
    QTest::newRow("file chosen") << true;
    QTest::newRow("cancelled") << false;
}

void TestCSettings::browse()
{
    QFETCH(bool, choose);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString picture = folder.filePath(QStringLiteral("mark.png"));
    QImage(4, 4, QImage::Format_ARGB32).save(picture);
    storeValue(QStringLiteral("UseWatermark"), true);
    storeValue(QStringLiteral("WatermarkType"), 1);
    storeValue(QStringLiteral("WatermarkPictureFile"), QStringLiteral("/old/mark.png"));

    CSettings dialog;
    QString caption;
    QStringList filters;
    ModalDriver driver([&](QWidget *w) {
        if (auto *files = qobject_cast<QFileDialog *>(w)) {
            caption = files->windowTitle();
            filters = files->nameFilters();
        }
        (choose ? ModalDriver::chooseFile(picture) : ModalDriver::reject())(w);
    });
    click(dialog, "btnBrowse");
    QVERIFY(driver.seen());
    QCOMPARE(caption, QStringLiteral("Select Watermark picture"));
    QCOMPARE(filters, QStringList{QStringLiteral("Image Files (*.png *.jpg *.bmp)")});

    const QString expected = choose ? picture : QString();
    QCOMPARE(widget<QLineEdit>(dialog, "EditFile")->text(), expected);
    click(dialog, "btnApply");
    QScopedPointer<QSettings> settings(store());
    QCOMPARE(settings->value(QStringLiteral("WatermarkPictureFile")).toString(), expected);
}

void TestCSettings::versionAnswer_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");

    QTest::newRow("new version") << QByteArray("3.1") << QStringLiteral("3.1");
    QTest::newRow("zero byte ends it") << QByteArray("3.1\0and more", 12) << QStringLiteral("3.1");
    QTest::newRow("markup shown as text")
        << QByteArray("<h1>3.1</h1><a href=\"http://127.0.0.1:1/\">get</a>")
        << QStringLiteral("<h1>3.1</h1><a href=\"http://127.0.0.1:1/\">get</a>");
}

void TestCSettings::versionAnswer()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    TestHttpServer server;
    QVERIFY(server.start());
    server.setResponse(TestHttpServer::response(body));
    qputenv("QUORVANE_VERSION_HOST", server.address().toLatin1());

    CSettings dialog;
    Box box;
    ModalDriver driver(readBox(box));
    click(dialog, "btnUpdates");
    QTRY_VERIFY(driver.seen());

    QCOMPARE(box.title, QStringLiteral("Your Quorvane version 3.0"));
    QCOMPARE(box.text, text);
    QCOMPARE(box.format, Qt::PlainText);
    QVERIFY(server.request().startsWith("POST /get_current_version.php HTTP/1.1\r\n"));
}

void TestCSettings::versionWithoutAnswer()
{
    TestHttpServer server;
    QVERIFY(server.start());
    qputenv("QUORVANE_VERSION_HOST", server.address().toLatin1());
    server.close();

    CSettings dialog;
    Box box;
    box.text = QStringLiteral("not shown");
    ModalDriver driver(readBox(box));
    click(dialog, "btnUpdates");
    QTRY_VERIFY(driver.seen());
    QCOMPARE(box.title, QStringLiteral("Your Quorvane version 3.0"));
    // Not an empty box: it says why there is no answer.
    QCOMPARE(box.text, QStringLiteral("Connection refused"));
}

void TestCSettings::versionAfterDialogClosed()
{
    TestHttpServer server;
    QVERIFY(server.start());
    server.setSilent(true);
    server.setResponse(TestHttpServer::response("3.1"));
    qputenv("QUORVANE_VERSION_HOST", server.address().toLatin1());

    auto *dialog = new CSettings;
    click(*dialog, "btnUpdates");
    QTRY_VERIFY(server.headerReceived());
    delete dialog;

    ModalDriver driver(ModalDriver::accept(), 500);
    server.answer();
    QTest::qWait(700);
    QVERIFY(!driver.seen());
}

void TestCSettings::keyNeverInSettingsFile()
{
    const QString key = QStringLiteral("acc3ss-k3y-typed-in");
    {
        CSettings dialog;
        widget<QLineEdit>(dialog, "leUserKey")->setText(key);
        click(dialog, "btnApply");
    }
    QVERIFY(!settingsFileBytes().contains(key.toUtf8()));
    QScopedPointer<QSettings> settings(store());
    QVERIFY(!settings->contains(QStringLiteral("uk")));
    if (withService)
        QCOMPARE(TestSecretStore::lookup(), key);

    CSettings reopened;
    QCOMPARE(widget<QLineEdit>(reopened, "leUserKey")->text(), key);
    // Without a store the key lasts for this session, and the dialog says so.
    auto *note = reopened.findChild<QLabel *>(QStringLiteral("labelKeyStoreNote"));
    QCOMPARE(note != nullptr, !withService);
    if (note)
        QVERIFY(note->text().contains(QLatin1String("until the program ends")));
}

void TestCSettings::keyFromOldSettingsFile()
{
    storeValue(QStringLiteral("uk"), QStringLiteral("key-from-an-old-version"));
    {
        CSettings dialog;
        QCOMPARE(widget<QLineEdit>(dialog, "leUserKey")->text(),
                 QStringLiteral("key-from-an-old-version"));
        click(dialog, "btnApply");
    }
    QCOMPARE(CAccountKey::read(), QStringLiteral("key-from-an-old-version"));
    QScopedPointer<QSettings> settings(store());
    if (withService) {
        QCOMPARE(TestSecretStore::lookup(), QStringLiteral("key-from-an-old-version"));
        QVERIFY(!settings->contains(QStringLiteral("uk")));
        QVERIFY(!settingsFileBytes().contains("key-from-an-old-version"));
    } else {
        // With nowhere safer to move it, the unchanged old copy is not lost.
        QCOMPARE(settings->value(QStringLiteral("uk")).toString(),
                 QStringLiteral("key-from-an-old-version"));
    }
}

QTEST_MAIN(TestCSettings)
#include "tst_csettings.moc"
