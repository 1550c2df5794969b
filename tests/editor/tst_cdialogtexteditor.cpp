#include "cdialogtexteditor.h"
#include "modaldriver.h"
#include "testsettings.h"
#include "ui_cdialogtexteditor.h"

#include <QFontDialog>
#include <QImage>
#include <QStyle>
#include <QtTest>

namespace {
const QString Key = QStringLiteral("DefaultFont");

QPlainTextEdit *textEditOf(QDialog &dialog)
{
    return dialog.findChild<QPlainTextEdit *>(QStringLiteral("newTextEdit"));
}

QPushButton *fontButtonOf(QDialog &dialog)
{
    return dialog.findChild<QPushButton *>(QStringLiteral("btnFont"));
}

bool sameFace(const QFont &a, const QFont &b)
{
    return a.family() == b.family() && a.pointSize() == b.pointSize() && a.italic() == b.italic();
}
} // namespace

class tst_CDialogTextEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void captions();
    void text_data();
    void text();
    void typedLinesJoinedByLineFeed();
    void setFont();
    void fontAtConstruction_data();
    void fontAtConstruction();
    void fontButton_data();
    void fontButton();
    void fontButtonOpensFontDialog();
    void confirmedFontSurvivesCancelledRun();
    void run_data();
    void run();
    void focusOnEveryShow();

private:
    CDialogTextEditor::FontChooser defaultChooser;
};

void tst_CDialogTextEditor::initTestCase()
{
    QVERIFY(TestSettings::isolated());
    defaultChooser = CDialogTextEditor::fontChooser;
}

void tst_CDialogTextEditor::init()
{
    TestSettings::clear();
}

void tst_CDialogTextEditor::cleanup()
{
    CDialogTextEditor::fontChooser = defaultChooser;
}

void tst_CDialogTextEditor::form()
{
    CDialogTextEditor dialog(nullptr);
    QCOMPARE(dialog.objectName(), QStringLiteral("CDialogTextEditor"));
    QCOMPARE(dialog.size(), QSize(400, 205));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowStaysOnTopHint));
    QCOMPARE(dialog.windowModality(), Qt::NonModal);

    auto *vertical = qobject_cast<QVBoxLayout *>(dialog.layout());
    QVERIFY(vertical);
    QCOMPARE(vertical->objectName(), QStringLiteral("verticalLayout"));
    QCOMPARE(vertical->spacing(), 6);
    int left, top, right, bottom;
    vertical->getContentsMargins(&left, &top, &right, &bottom);
    QCOMPARE(top, 6);
    QCOMPARE(bottom, 6);
    QCOMPARE(left, dialog.style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &dialog));
    QCOMPARE(right, dialog.style()->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, &dialog));
    QCOMPARE(vertical->count(), 3);

    auto *horizontal = qobject_cast<QHBoxLayout *>(vertical->itemAt(0)->layout());
    QVERIFY(horizontal);
    QCOMPARE(horizontal->objectName(), QStringLiteral("horizontalLayout"));
    QCOMPARE(horizontal->spacing(), 6);
    QCOMPARE(horizontal->count(), 3);
    auto *label = qobject_cast<QLabel *>(horizontal->itemAt(0)->widget());
    QVERIFY(label);
    QCOMPARE(label->objectName(), QStringLiteral("label"));
    QSpacerItem *spacer = horizontal->itemAt(1)->spacerItem();
    QVERIFY(spacer);
    QCOMPARE(spacer->sizeHint(), QSize(40, 20));
    QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(horizontal->itemAt(2)->widget(), fontButtonOf(dialog));

    QCOMPARE(vertical->itemAt(1)->widget(), textEditOf(dialog));
    auto *buttons = qobject_cast<QDialogButtonBox *>(vertical->itemAt(2)->widget());
    QVERIFY(buttons);
    QCOMPARE(buttons->objectName(), QStringLiteral("buttonBox"));
    QCOMPARE(buttons->orientation(), Qt::Horizontal);
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    for (QWidget *w : {static_cast<QWidget *>(label), static_cast<QWidget *>(fontButtonOf(dialog)),
                       static_cast<QWidget *>(textEditOf(dialog)), static_cast<QWidget *>(buttons)})
        QCOMPARE(w->parentWidget(), &dialog);
}

void tst_CDialogTextEditor::captions()
{
    CDialogTextEditor dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Text editor"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label"))->text(),
             QStringLiteral("Type your text:"));
    QCOMPARE(fontButtonOf(dialog)->text(), QStringLiteral("Font"));
    const QString iconFile = QStringLiteral(":/images/font32x32.png");
    QCOMPARE(fontButtonOf(dialog)->icon().pixmap(32, 32).toImage().convertToFormat(
                 QImage::Format_ARGB32),
             QImage(iconFile).convertToFormat(QImage::Format_ARGB32));
    QVERIFY(!dialog.testAttribute(Qt::WA_SetWindowIcon));
    QCOMPARE(textEditOf(dialog)->documentTitle(), QString());
    QCOMPARE(dialog.GetText(), QString());
}

void tst_CDialogTextEditor::text_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("one line") << "Hello";
    QTest::newRow("two lines") << "first\nsecond";
    QTest::newRow("empty middle line") << "a\n\nb";
    QTest::newRow("final line feed") << "a\n";
    QTest::newRow("non-Latin") << QStringLiteral("Grüße, мир");
}

void tst_CDialogTextEditor::text()
{
    QFETCH(QString, text);
    CDialogTextEditor dialog(nullptr);
    dialog.SetText(QStringLiteral("something before"));
    dialog.SetText(text);
    QCOMPARE(dialog.GetText(), text);
    QCOMPARE(textEditOf(dialog)->toPlainText(), text);
}

void tst_CDialogTextEditor::typedLinesJoinedByLineFeed()
{
    CDialogTextEditor dialog(nullptr);
    QPlainTextEdit *edit = textEditOf(dialog);
    QTest::keyClicks(edit, QStringLiteral("ab"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("cd"));
    QCOMPARE(dialog.GetText(), QStringLiteral("ab\ncd"));
}

void tst_CDialogTextEditor::setFont()
{
    CDialogTextEditor dialog(nullptr);
    const QFont font(QStringLiteral("DejaVu Serif"), 17, QFont::Bold, true);
    dialog.SetFont(font);
    QVERIFY(sameFace(textEditOf(dialog)->font(), font));
    QVERIFY(sameFace(dialog.GetFont(), font));
    QCOMPARE(dialog.GetFont().bold(), true);
    // Shown only: the stored default is the font button's alone.
    QVERIFY(!TestSettings::open()->contains(Key));
}

void tst_CDialogTextEditor::fontAtConstruction_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QFont>("expected");
    QTest::newRow("nothing stored") << false << QFont(QStringLiteral("Tahoma"), 30);
    QTest::newRow("stored") << true << QFont(QStringLiteral("DejaVu Sans Mono"), 11);
}

void tst_CDialogTextEditor::fontAtConstruction()
{
    QFETCH(bool, stored);
    QFETCH(QFont, expected);
    if (stored) {
        QScopedPointer<QSettings> settings(TestSettings::open());
        settings->setValue(Key, expected);
    }
    CDialogTextEditor dialog(nullptr);
    QVERIFY2(sameFace(dialog.GetFont(), expected), qPrintable(dialog.GetFont().toString()));
}

void tst_CDialogTextEditor::fontButton_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("nothing stored, confirmed") << false << true;
    QTest::newRow("nothing stored, cancelled") << false << false;
    QTest::newRow("stored, confirmed") << true << true;
    QTest::newRow("stored, cancelled") << true << false;
}

void tst_CDialogTextEditor::fontButton()
{
    QFETCH(bool, stored);
    QFETCH(bool, confirm);
    const QFont storedFont(QStringLiteral("DejaVu Sans Mono"), 11);
    const QFont picked(QStringLiteral("DejaVu Serif"), 23, QFont::Normal, true);
    if (stored) {
        QScopedPointer<QSettings> settings(TestSettings::open());
        settings->setValue(Key, storedFont);
    }
    const QFont initialExpected = stored ? storedFont : QFont(QStringLiteral("Tahoma"), 30);

    CDialogTextEditor dialog(nullptr);
    // A font given by the caller, which a cancelled pick must not keep.
    dialog.SetFont(QFont(QStringLiteral("DejaVu Sans"), 9));

    int calls = 0;
    QFont initialSeen;
    QWidget *parentSeen = nullptr;
    CDialogTextEditor::fontChooser = [&](bool *ok, const QFont &initial, QWidget *parent) {
        ++calls;
        initialSeen = initial;
        parentSeen = parent;
        *ok = confirm;
        return confirm ? picked : initial;
    };
    fontButtonOf(dialog)->click();

    QCOMPARE(calls, 1);
    QVERIFY(sameFace(initialSeen, initialExpected));
    QCOMPARE(parentSeen, &dialog);
    QScopedPointer<QSettings> settings(TestSettings::open());
    if (confirm) {
        QVERIFY(sameFace(settings->value(Key).value<QFont>(), picked));
        QVERIFY(sameFace(dialog.GetFont(), picked));
    } else {
        QCOMPARE(settings->contains(Key), stored);
        if (stored)
            QVERIFY(sameFace(settings->value(Key).value<QFont>(), storedFont));
        QVERIFY(sameFace(dialog.GetFont(), initialExpected));
    }
}

void tst_CDialogTextEditor::fontButtonOpensFontDialog()
{
    CDialogTextEditor dialog(nullptr);
    const QFont picked(QStringLiteral("DejaVu Serif"), 19);
    QFont initialShown;
    ModalDriver driver([&](QWidget *w) {
        auto *fontDialog = qobject_cast<QFontDialog *>(w);
        if (!fontDialog) {
            ModalDriver::reject()(w);
            return;
        }
        initialShown = fontDialog->currentFont();
        fontDialog->setCurrentFont(picked);
        fontDialog->accept();
    });
    fontButtonOf(dialog)->click();

    QVERIFY(driver.seen());
    QCOMPARE(driver.dialogClass(), QStringLiteral("QFontDialog"));
    QCOMPARE(initialShown.pointSize(), 30);
    QScopedPointer<QSettings> settings(TestSettings::open());
    // The font dialog may settle on a style of its own; family and size are ours.
    const QFont stored = settings->value(Key).value<QFont>();
    QCOMPARE(stored.family(), picked.family());
    QCOMPARE(stored.pointSize(), picked.pointSize());
    QVERIFY(sameFace(dialog.GetFont(), stored));
}

void tst_CDialogTextEditor::confirmedFontSurvivesCancelledRun()
{
    const QFont picked(QStringLiteral("DejaVu Serif"), 21);
    CDialogTextEditor::fontChooser = [&](bool *ok, const QFont &, QWidget *) {
        *ok = true;
        return picked;
    };
    CDialogTextEditor dialog(nullptr);
    ModalDriver driver([](QWidget *w) {
        fontButtonOf(*static_cast<QDialog *>(w))->click();
        ModalDriver::reject()(w);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(driver.seen());
    QScopedPointer<QSettings> settings(TestSettings::open());
    QVERIFY(sameFace(settings->value(Key).value<QFont>(), picked));
}

void tst_CDialogTextEditor::run_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("result");
    QTest::newRow("Ok") << "ok" << int(QDialog::Accepted);
    QTest::newRow("Cancel") << "cancel" << int(QDialog::Rejected);
    QTest::newRow("Escape") << "escape" << int(QDialog::Rejected);
}

void tst_CDialogTextEditor::run()
{
    QFETCH(QString, answer);
    QFETCH(int, result);
    CDialogTextEditor dialog(nullptr);
    dialog.SetText(QStringLiteral("kept"));
    ModalDriver driver([answer](QWidget *w) {
        auto *box = w->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        if (answer == QLatin1String("ok"))
            box->button(QDialogButtonBox::Ok)->click();
        else if (answer == QLatin1String("cancel"))
            box->button(QDialogButtonBox::Cancel)->click();
        else
            QTest::keyClick(w->findChild<QPlainTextEdit *>(QStringLiteral("newTextEdit")),
                            Qt::Key_Escape);
    });
    QCOMPARE(dialog.exec(), result);
    QVERIFY(driver.seen());
    QCOMPARE(driver.dialogClass(), QStringLiteral("CDialogTextEditor"));
    QCOMPARE(dialog.GetText(), QStringLiteral("kept"));
}

void tst_CDialogTextEditor::focusOnEveryShow()
{
    CDialogTextEditor dialog(nullptr);
    for (int run = 0; run < 2; ++run) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.focusWidget(), textEditOf(dialog));
        fontButtonOf(dialog)->setFocus();
        QCOMPARE(dialog.focusWidget(), fontButtonOf(dialog));
        dialog.hide();
    }
}

QTEST_MAIN(tst_CDialogTextEditor)
#include "tst_cdialogtexteditor.moc"
