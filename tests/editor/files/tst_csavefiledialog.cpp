#include "cmdiscreenform.h"
#include "cscreen.h"
#include "mainwindow.h"
#include "modaldriver.h"
#include "testsettings.h"

#include <QComboBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

enum Editor
{
    MainEditor,
    SingleEditor
};

// What the user does in the save dialog: the filter picked from the list by
// keyboard (0 is the first), and the name typed; a null name cancels.
struct Answer
{
    int filter = 0;
    QString typed;
};

// Runs the save command of one of the editors on a small picture and answers
// its dialog as a user would. Returns what the dialog proposed.
QString saveThrough(Editor editor, const Answer &answer, QString *warning = nullptr)
{
    QString proposed;
    std::unique_ptr<ModalDriver> warned;
    ModalDriver driver([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog) {
            static_cast<QDialog *>(w)->reject();
            return;
        }
        proposed = dialog->selectedFiles().value(0);
        if (answer.typed.isNull()) {
            dialog->reject();
            return;
        }
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        for (int i = 0; types && i < answer.filter; ++i)
            QTest::keyClick(types, Qt::Key_Down);
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(answer.typed);
        // A failed save answers with a message box.
        warned = std::make_unique<ModalDriver>(
            [&](QWidget *box) {
                if (auto *message = qobject_cast<QMessageBox *>(box); message && warning)
                    *warning = message->text();
                static_cast<QDialog *>(box)->reject();
            },
            1000);
        static_cast<QDialog *>(dialog)->accept();
    });
    if (editor == MainEditor) {
        MainWindow window;
        window.show();
        CMdiScreenForm *form = nullptr;
        QMetaObject::invokeMethod(&window, "createMdiScreenForm",
                                  Q_RETURN_ARG(CMdiScreenForm *, form));
        form->newImage(40, 30);
        form->show();
        window.area()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(form->parentWidget()));
        QMetaObject::invokeMethod(&window, "save");
    } else {
        CScreen canvas(nullptr, true);
        canvas.ApplyTool(dtSave);
    }
    return driver.seen() ? proposed : QStringLiteral("no save dialog");
}

QString lastFolder()
{
    return QSettings(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"))
        .value(QStringLiteral("LastSaveDirectory"))
        .toString();
}

} // namespace

// Saving from either editor: the folder the dialog proposes, the name the
// file gets and the format written into it.
class tst_CSaveFileDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void writtenFormatMatchesName_data();
    void writtenFormatMatchesName();
    void proposesWritableFolder_data();
    void proposesWritableFolder();
    void folderKeptOnlyAfterSave_data();
    void folderKeptOnlyAfterSave();

private:
    QByteArray home;
};

void tst_CSaveFileDialog::initTestCase()
{
    QVERIFY(TestSettings::isolated());
    home = qgetenv("HOME");
}

void tst_CSaveFileDialog::init()
{
    TestSettings::clear();
}

void tst_CSaveFileDialog::cleanup()
{
    qputenv("HOME", home);
}

void tst_CSaveFileDialog::writtenFormatMatchesName_data()
{
    QTest::addColumn<int>("editor");
    QTest::addColumn<int>("filter"); // 0: PNG, 1: JPG
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");

    struct Case
    {
        const char *tag;
        int filter;
        const char *typed;
        const char *written;
        const char *format;
    };
    const Case cases[] = {
        {"no suffix, PNG", 0, "shot", "shot.png", "png"},
        {"no suffix, JPG", 1, "shot", "shot.jpg", "jpeg"},
        {"png name, JPG filter", 1, "shot.png", "shot.png", "png"},
        {"jpeg name, PNG filter", 0, "shot.jpeg", "shot.jpeg", "jpeg"},
        {"upper-case JPG", 0, "Shot.JPG", "Shot.JPG", "jpeg"},
        {"bmp", 0, "shot.bmp", "shot.bmp", "bmp"},
        {"dot but no image suffix, PNG", 0, "my.shot", "my.shot.png", "png"},
        {"dot but no image suffix, JPG", 1, "my.shot", "my.shot.jpg", "jpeg"},
    };
    for (const Case &c : cases) {
        for (int editor : {MainEditor, SingleEditor}) {
            QTest::addRow("%s, %s", editor == MainEditor ? "main window" : "single editor", c.tag)
                << editor << c.filter << QString::fromLatin1(c.typed)
                << QString::fromLatin1(c.written) << QByteArray(c.format);
        }
    }
}

void tst_CSaveFileDialog::writtenFormatMatchesName()
{
    QFETCH(int, editor);
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);
    QTemporaryDir dir;
    QSettings(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"))
        .setValue(QStringLiteral("LastSaveDirectory"), dir.path());

    const QString proposed = saveThrough(Editor(editor), {filter, typed});
    QVERIFY2(proposed.startsWith(dir.path()), qPrintable(proposed));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(QImageReader::imageFormat(dir.filePath(written)), format);
}

void tst_CSaveFileDialog::proposesWritableFolder_data()
{
    QTest::addColumn<int>("editor");
    QTest::addColumn<QString>("stored"); // "HOME" stands for the test's home folder
    QTest::addColumn<bool>("picturesFolder");
    QTest::addColumn<QString>("proposedFolder");
    for (int editor : {MainEditor, SingleEditor}) {
        const char *name = editor == MainEditor ? "main window" : "single editor";
        QTest::addRow("%s, stored folder", name)
            << editor << "HOME/elsewhere" << true << "HOME/elsewhere";
        QTest::addRow("%s, pictures folder", name) << editor << "" << true << "HOME/Pictures";
        QTest::addRow("%s, no pictures folder", name) << editor << "" << false << "HOME";
    }
}

void tst_CSaveFileDialog::proposesWritableFolder()
{
    QFETCH(int, editor);
    QFETCH(QString, stored);
    QFETCH(bool, picturesFolder);
    QFETCH(QString, proposedFolder);
    QTemporaryDir fakeHome;
    const QString homePath = QDir(fakeHome.path()).canonicalPath();
    qputenv("HOME", homePath.toLocal8Bit());
    if (picturesFolder)
        QVERIFY(QDir(homePath).mkdir(QStringLiteral("Pictures")));
    QVERIFY(QDir(homePath).mkdir(QStringLiteral("elsewhere")));
    if (!stored.isEmpty())
        QSettings(QStringLiteral("Olvenmark Works"), QStringLiteral("Quorvane"))
            .setValue(QStringLiteral("LastSaveDirectory"),
                      stored.replace(QLatin1String("HOME"), homePath));

    const QString proposed = saveThrough(Editor(editor), {});
    const QFileInfo info(proposed);
    QCOMPARE(info.absolutePath(), proposedFolder.replace(QLatin1String("HOME"), homePath));
    // The dialog shows the stamp alone and adds the chosen filter's suffix.
    QVERIFY2(QRegularExpression(QStringLiteral("^screenshot_\\d{4}(_\\d\\d){5}\\.png$"))
                 .match(info.fileName())
                 .hasMatch(),
             qPrintable(proposed));
    // Cancelled: nothing written, nothing remembered.
    QCOMPARE(lastFolder(), stored);
}

void tst_CSaveFileDialog::folderKeptOnlyAfterSave_data()
{
    QTest::addColumn<int>("editor");
    QTest::newRow("main window") << int(MainEditor);
    QTest::newRow("single editor") << int(SingleEditor);
}

void tst_CSaveFileDialog::folderKeptOnlyAfterSave()
{
    QFETCH(int, editor);
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing"));
    QString warning;
    saveThrough(Editor(editor), {0, missing + QStringLiteral("/shot.png")}, &warning);
    QVERIFY2(!warning.isEmpty(), "the failed save gave no warning");
    QVERIFY(!QFile::exists(missing));
    QCOMPARE(lastFolder(), QString());

    saveThrough(Editor(editor), {0, dir.filePath(QStringLiteral("shot.png"))});
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("shot.png"))));
    QCOMPARE(lastFolder(), dir.path());
}

QTEST_MAIN(tst_CSaveFileDialog)
#include "tst_csavefiledialog.moc"
