// Reads the title bars that openbox draws for the program's dialogs, in each
// language, with OCR: each shows its whole title, never shortened.
#include "e2efixture.h"
#include "testhttpserver.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

class tst_DialogTitlesProgram : public E2EFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void titlesShowWhole_data();
    void titlesShowWhole();

private:
    bool startInLanguage(const QString &lang, const QString &versionHost);
    bool waitForShown(const QString &name, X11Session::Window *found);
    // What tesseract reads on the window's title bar, as one line.
    QString readTitleBar(const X11Session::Window &window, const QString &language);
    // Waits until the window's title bar reads the whole title, without an
    // ellipsis; `read` keeps the last reading.
    bool titleBarShows(const QString &title, const QString &language, QString *read);
    // Does what opens the window until it shows, a few times at most.
    bool retried(const std::function<void()> &open, const QString &name);
    // The pen-width button of the tool bar docked in the main window.
    bool dockedBarButton(const X11Session::Window &mainWindow, QRect *button);
};

namespace {

// The main window's bar ends in pen colour, pen width, save and upload.
constexpr int MinimumBarButtons = 14;
constexpr int PenWidthFromTheRight = 2;

QString collapsed(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.replace(space, QString()).trimmed();
}

} // namespace

void tst_DialogTitlesProgram::initTestCase()
{
    QVERIFY(haveTools(
        {"Xvfb", "trayer", "openbox", "xdotool", "xwininfo", "xprop", "import", "tesseract"}));
    QProcess langs;
    langs.start(QStringLiteral("tesseract"), {QStringLiteral("--list-langs")});
    QVERIFY(langs.waitForFinished(10000));
    const QByteArray listed = langs.readAllStandardOutput() + langs.readAllStandardError();
    for (const char *lang : {"eng", "deu", "rus"}) {
        if (!listed.split('\n').contains(lang))
            QFAIL(qPrintable(QStringLiteral("tesseract lacks the language %1 (scripts/setup "
                                            "installs it)")
                                 .arg(QLatin1String(lang))));
    }
}

void tst_DialogTitlesProgram::cleanup()
{
    finishTest();
}

bool tst_DialogTitlesProgram::startInLanguage(const QString &lang, const QString &versionHost)
{
    if (!startSession()) {
        qWarning() << sessionError();
        return false;
    }
    // Default settings: the main window; the folder also takes the OCR input.
    QProcessEnvironment env = session->environmentInLocale(lang);
    env.insert(QStringLiteral("QUORVANE_VERSION_HOST"), versionHost);
    session->startProcess(qEnvironmentVariable("QUORVANE_BINARY"), {}, env);
    return true;
}

bool tst_DialogTitlesProgram::waitForShown(const QString &name, X11Session::Window *found)
{
    return X11Session::waitFor([&] {
        for (const X11Session::Window &w : session->shownWindows()) {
            if (w.parent.isEmpty() && w.name == name) {
                *found = w;
                return true;
            }
        }
        return false;
    });
}

QString tst_DialogTitlesProgram::readTitleBar(const X11Session::Window &window,
                                              const QString &language)
{
    const QRect frame = session->frameGeometry(window);
    const QRect bar(frame.left(), frame.top(), frame.width(), window.geometry.top() - frame.top());
    if (bar.height() < 8)
        return QString();
    // Title bars draw small light text on a gradient: enlarged, and only
    // the text kept, dark on light, tesseract reads it reliably.
    const QImage strip = session->screenshot().copy(bar).convertToFormat(QImage::Format_Grayscale8);
    QImage large = strip.scaled(strip.size() * 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int y = 0; y < large.height(); ++y) {
        uchar *line = large.scanLine(y);
        for (int x = 0; x < large.width(); ++x)
            line[x] = line[x] > 204 ? 0 : 255;
    }
    const QString file = session->configHome() + QStringLiteral("/titlebar.png");
    if (!large.save(file))
        return QString();
    QProcess ocr;
    // Its own threads only spin against each other on a busy machine.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    ocr.setProcessEnvironment(env);
    ocr.start(QStringLiteral("tesseract"),
              {file, QStringLiteral("stdout"), QStringLiteral("-l"), language,
               QStringLiteral("--psm"), QStringLiteral("7")});
    if (!ocr.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(ocr.readAllStandardOutput()).simplified();
}

bool tst_DialogTitlesProgram::titleBarShows(const QString &title, const QString &language,
                                            QString *read)
{
    // The window manager may draw its frame a moment after the window maps;
    // on a busy machine each reading takes seconds.
    return X11Session::waitFor(
        [&] {
            X11Session::Window window;
            if (!waitForShown(title, &window))
                return false;
            *read = readTitleBar(window, language);
            return collapsed(*read).contains(collapsed(title)) && !read->contains(QChar(0x2026)) &&
                   !read->contains(QLatin1String("..."));
        },
        45000);
}

bool tst_DialogTitlesProgram::retried(const std::function<void()> &open, const QString &name)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        open();
        if (X11Session::waitFor([&] { return session->findWindow(name); }, 5000))
            return true;
    }
    return false;
}

bool tst_DialogTitlesProgram::dockedBarButton(const X11Session::Window &mainWindow, QRect *button)
{
    // Every widget has a window of its own: the bar is the main window's
    // child with the most buttons in it.
    const QList<X11Session::Window> all = session->shownWindows();
    QList<QRect> buttons;
    for (const X11Session::Window &bar : all) {
        if (bar.parent != mainWindow.id)
            continue;
        QList<QRect> inBar;
        for (const X11Session::Window &w : all) {
            if (w.parent == bar.id && w.geometry.width() >= 16 && w.geometry.height() >= 16)
                inBar << w.geometry;
        }
        if (inBar.size() > buttons.size())
            buttons = inBar;
    }
    if (buttons.size() < MinimumBarButtons)
        return false;
    std::sort(buttons.begin(), buttons.end(),
              [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
    *button = buttons.at(buttons.size() - 1 - PenWidthFromTheRight);
    return true;
}

void tst_DialogTitlesProgram::titlesShowWhole_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("ocrLanguage");
    QTest::addColumn<QString>("penWidth");
    QTest::addColumn<QString>("newImage");
    QTest::addColumn<QString>("versionBox");

    QTest::newRow("English") << "en_US.UTF-8"
                             << "eng"
                             << "Customize pen width"
                             << "New image"
                             << "Your Quorvane version 3.0";
    QTest::newRow("German") << "de_DE.UTF-8"
                            << "deu"
                            << "Stiftbreite anpassen"
                            << "Neues Bild"
                            << "Ihre Quorvane-Version 3.0";
    QTest::newRow("Russian") << "ru_RU.UTF-8"
                             << "rus+eng"
                             << "Настройка толщины пера"
                             << "Новое изображение"
                             << "Ваша версия Quorvane 3.0";
}

void tst_DialogTitlesProgram::titlesShowWhole()
{
    QFETCH(QString, lang);
    QFETCH(QString, ocrLanguage);
    QFETCH(QString, penWidth);
    QFETCH(QString, newImage);
    QFETCH(QString, versionBox);

    TestHttpServer server;
    QVERIFY(server.start());
    server.setResponse(TestHttpServer::response("3.1"));
    QVERIFY(startInLanguage(lang, server.address()));
    QString read;

    // The main window, with a capture.
    QRect icon;
    QVERIFY2(waitForTrayIcon(&icon), "the tray icon never docked");
    session->click(icon.center());
    X11Session::Window window;
    QVERIFY2(X11Session::waitFor([&] {
                 for (const X11Session::Window &w : session->shownWindows()) {
                     if (w.parent.isEmpty() &&
                         w.name.startsWith(QLatin1String("Quorvane Plus - ["))) {
                         window = w;
                         return true;
                     }
                 }
                 return false;
             }),
             "no main window");

    // The new image, from File > New.
    // A key sent while the window manager still moves the focus is lost: sent again.
    QVERIFY2(retried(
                 [&] {
                     session->focusWindow(window.id);
                     session->key(QStringLiteral("ctrl+n"));
                 },
                 newImage),
             "no new-image dialog");
    QVERIFY2(titleBarShows(newImage, ocrLanguage, &read), qPrintable(read));
    session->key(QStringLiteral("Escape"));
    QVERIFY(X11Session::waitFor([&] { return !session->findWindow(newImage); }));

    // The pen width, from the docked bar, with room to show all its buttons.
    session->xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), window.id,
                      QStringLiteral("1000"), QStringLiteral("700")});
    QRect penWidthButton;
    QVERIFY2(X11Session::waitFor([&] { return dockedBarButton(window, &penWidthButton); }),
             "no tool bar in the main window");
    QVERIFY2(retried([&] { session->click(penWidthButton.center()); }, penWidth),
             "no pen-width dialog");
    QVERIFY2(titleBarShows(penWidth, ocrLanguage, &read), qPrintable(read));
    session->key(QStringLiteral("Escape"));
    QVERIFY(X11Session::waitFor([&] { return !session->findWindow(penWidth); }));

    // The version box, from the settings dialog: its first button of the
    // bottom row asks for the version.
    QVERIFY(session->openTrayMenu(icon.center()));
    session->key(QStringLiteral("Down Down Down Down Return"));
    X11Session::Window dialog;
    QVERIFY2(waitForShown(QStringLiteral("Quorvane v(3.0)"), &dialog), "no settings dialog");
    QRect updates;
    QVERIFY(X11Session::waitFor([&] {
        QList<QRect> row;
        for (const X11Session::Window &w : session->shownWindows()) {
            if (w.parent == dialog.id && w.geometry.width() >= 16)
                row << w.geometry;
        }
        if (row.isEmpty())
            return false;
        const int bottom = std::max_element(row.cbegin(), row.cend(), [](QRect a, QRect b) {
                               return a.bottom() < b.bottom();
                           })->bottom();
        row.erase(std::remove_if(row.begin(), row.end(),
                                 [bottom](QRect r) { return r.bottom() != bottom; }),
                  row.end());
        std::sort(row.begin(), row.end(), [](QRect a, QRect b) { return a.x() < b.x(); });
        updates = row.first();
        return row.size() == 4;
    }));
    QVERIFY2(retried([&] { session->click(updates.center()); }, versionBox), "no version box");
    QVERIFY2(titleBarShows(versionBox, ocrLanguage, &read), qPrintable(read));
}

QTEST_GUILESS_MAIN(tst_DialogTitlesProgram)
#include "tst_dialogtitlesprogram.moc"
