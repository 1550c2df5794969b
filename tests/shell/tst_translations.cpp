#include "cdialogtexteditor.h"
#include "cmytoolbar.h"
#include "csettings.h"
#include "ctoolaction.h"
#include "systemtray.h"
#include "testsecretstore.h"
#include "testsettings.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>
#include <utility>

namespace {

// The program's translation for a locale name, looked up as main does it.
std::unique_ptr<QTranslator> programTranslator(const QString &locale)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/translations/lng/quorvane_") + locale))
        return nullptr;
    return translator;
}

QByteArray resourceBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_Translations : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void builtInFiles();
    void ukrainianRussianIsRussian();
    void translation_data();
    void translation();
    void otherLocalesStayUntranslated_data();
    void otherLocalesStayUntranslated();
    void widgetsPickUpTheirContext();
    void qtOwnTranslation_data();
    void qtOwnTranslation();
};

void tst_Translations::initTestCase()
{
    // The settings dialog reads the account key; never from the user's keyring.
    TestSecretStore::prepare();
    QVERIFY(TestSettings::isolated());
}

void tst_Translations::init()
{
    TestSettings::clear();
}

void tst_Translations::builtInFiles()
{
    // Exactly the three files: a "quorvane_de.qm" or "quorvane.qm" beside them
    // would become the fallback of every other German (or any) locale.
    QStringList found;
    QDirIterator it(QStringLiteral(":/translations"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    found.sort();
    QCOMPARE(found, QStringList({":/translations/lng/quorvane_de_DE.qm",
                                 ":/translations/lng/quorvane_ru_RU.qm",
                                 ":/translations/lng/quorvane_ru_UA.qm"}));

    for (const auto &[locale, language] :
         {std::pair{"ru_RU", "ru_RU"}, std::pair{"ru_UA", "ru_RU"}, std::pair{"de_DE", "de_DE"}}) {
        const auto translator = programTranslator(locale);
        QVERIFY2(translator, locale);
        QVERIFY(!translator->isEmpty());
        QCOMPARE(translator->language(), QString(language));
    }
}

void tst_Translations::ukrainianRussianIsRussian()
{
    const QByteArray russia = resourceBytes(QStringLiteral(":/translations/lng/quorvane_ru_RU.qm"));
    QVERIFY(!russia.isEmpty());
    QCOMPARE(resourceBytes(QStringLiteral(":/translations/lng/quorvane_ru_UA.qm")), russia);
}

void tst_Translations::translation_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *locale, const char *context, const char *source,
                        const char *expected) {
        QTest::addRow("%s %s: %s", locale, context, source)
            << QString(locale) << QByteArray(context) << QByteArray(source)
            << QString::fromUtf8(expected);
    };
    row("de_DE", "SystemTray", "&Screenshot with delay", "Bildschirmfoto mit &Verzögerung");
    row("ru_RU", "SystemTray", "&Settings...", "&Настройки...");
    row("ru_UA", "SystemTray", "&Quit", "В&ыход");
    row("de_DE", "CToolAction", "WTF? Arrow", "WTF?-Pfeil");
    row("ru_RU", "CToolAction", "Draw Numbered Arrows", "Нарисовать нумерованные стрелки");
    row("de_DE", "CMyToolBar", "Pixels:", "Pixel:");
    row("ru_RU", "CMyToolBar", "Quorvane Plus - Tool bar", "Quorvane Plus - Панель инструментов");
    row("de_DE", "CDialogTextEditor", "Type your text:", "Geben Sie Ihren Text ein:");
    row("ru_RU", "CScreen", "Uploading", "Идёт загрузка на сервер");
    row("de_DE", "CScreen", "Image Files (*.png *.jpg *.bmp)", "Bilddateien (*.png *.jpg *.bmp)");
    row("ru_RU", "CUploader",
        "It has been copied into clipboard.\nPress CTRL+V or SHIFT+INS for paste link anywhere.",
        "Она скопирована в буфер обмена.\nНажмите CTRL+V или SHIFT+INS, чтобы вставить ссылку в "
        "любое место.");
    row("de_DE", "MainWindow", "Close &All", "&Alle schließen");
    row("ru_RU", "MainWindow", "&%1 %2", "&%1 %2");
    row("de_DE", "CMdiScreenForm", "Screen%1", "Bild%1");
    row("ru_RU", "CNewFile", "New image size", "Размер нового изображения");
    row("de_DE", "CSettings", "Add watermark on screenshots",
        "Wasserzeichen in Bildschirmfotos einfügen");
    row("ru_RU", "CSettings", "Quality", "Качество");
    row("de_DE", "QObject", "I can not detect any system tray on this system.",
        "Auf diesem System wurde kein Infobereich (System-Tray) gefunden.");
    row("ru_RU", "QObject", "Your Quorvane version ", "Ваша версия Quorvane ");
}

void tst_Translations::translation()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, source);
    QFETCH(QString, expected);

    const auto translator = programTranslator(locale);
    QVERIFY(translator);
    QCOMPARE(translator->translate(context.constData(), source.constData()), expected);
}

void tst_Translations::otherLocalesStayUntranslated_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("German (Austria)") << QStringLiteral("de_AT");
    QTest::newRow("Ukrainian") << QStringLiteral("uk_UA");
    QTest::newRow("English (US)") << QStringLiteral("en_US");
}

void tst_Translations::otherLocalesStayUntranslated()
{
    QFETCH(QString, locale);
    QVERIFY(!programTranslator(locale));
}

void tst_Translations::widgetsPickUpTheirContext()
{
    // The classes look their texts up under their own names; a context that
    // differs from the one in the files leaves the texts in English.
    const auto translator = programTranslator(QStringLiteral("de_DE"));
    QVERIFY(translator);
    QVERIFY(QCoreApplication::installTranslator(translator.get()));

    const CToolAction pencil(nullptr, dtPen);
    QCOMPARE(pencil.text(), QStringLiteral("Stift"));
    const CMyToolBar bar(nullptr, false);
    QCOMPARE(bar.windowTitle(), QStringLiteral("Quorvane Plus - Werkzeugleiste"));
    const CDialogTextEditor dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Texteditor"));

    const SystemTray tray;
    QCOMPARE(tray.menu()->actions().value(0)->text(), QStringLiteral("&Bildschirmfoto"));

    // The form's captions and the dialog's own texts share the dialog's context.
    CSettings settings(nullptr);
    QCOMPARE(settings.findChild<QPushButton *>(QStringLiteral("btnApply"))->text(),
             QStringLiteral("Übernehmen"));
    QCOMPARE(settings.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->tabText(3),
             QStringLiteral("Wasserzeichen"));
    QCOMPARE(settings.findChild<QLabel *>(QStringLiteral("labelQuality"))->text(),
             QStringLiteral("Qualität 100%"));

    QVERIFY(QCoreApplication::removeTranslator(translator.get()));
}

void tst_Translations::qtOwnTranslation_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("catalogue");
    QTest::newRow("de_DE") << QStringLiteral("de_DE") << QStringLiteral("qt_de.qm");
    QTest::newRow("ru_RU") << QStringLiteral("ru_RU") << QStringLiteral("qt_ru.qm");
}

void tst_Translations::qtOwnTranslation()
{
    QFETCH(QString, locale);
    QFETCH(QString, catalogue);

    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QVERIFY2(QFile::exists(folder + QLatin1Char('/') + catalogue), qPrintable(folder));

    // Only the language's file exists: the load falls back from the locale to it.
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("qt_") + locale, folder));
    const QString cancel = translator.translate("QPlatformTheme", "Cancel");
    QVERIFY(!cancel.isEmpty());
    QVERIFY(cancel != QLatin1String("Cancel"));
}

QTEST_MAIN(tst_Translations)
#include "tst_translations.moc"
