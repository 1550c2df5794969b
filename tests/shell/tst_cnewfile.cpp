#include "cnewfile.h"
#include "layoutcheck.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTranslator>
#include <QtTest>

class tst_CNewFile : public QObject
{
    Q_OBJECT
private slots:
    void typedSizeStaysInRange_data();
    void typedSizeStaysInRange();
    void wholeCaptions_data();
    void wholeCaptions();
};

void tst_CNewFile::typedSizeStaysInRange_data()
{
    QTest::addColumn<bool>("width");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::newRow("width in range") << true << "1024" << 1024;
    QTest::newRow("width too large") << true << "1601" << 160;
    QTest::newRow("width zero") << true << "0" << 1;
    QTest::newRow("height in range") << false << "1024" << 1024;
    QTest::newRow("height too large") << false << "1025" << 102;
}

void tst_CNewFile::typedSizeStaysInRange()
{
    QFETCH(bool, width);
    QFETCH(QString, typed);
    QFETCH(int, value);
    CNewFile dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("New image"));
    QCOMPARE(dialog.spinBoxWidth->value(), 640);
    QCOMPARE(dialog.spinBoxHeight->value(), 480);
    dialog.show();
    QSpinBox *box = width ? dialog.spinBoxWidth : dialog.spinBoxHeight;
    box->setFocus();
    box->selectAll();
    // The spin box refuses the keys that would leave its range above; below
    // it, the number becomes the smallest allowed.
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Enter);
    box->interpretText();
    QCOMPARE(box->value(), value);
    QVERIFY(box->value() >= 1 && box->value() <= (width ? 1600 : 1024));
}

void tst_CNewFile::wholeCaptions_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << QStringLiteral("en");
    QTest::newRow("German") << QStringLiteral("de_DE");
    QTest::newRow("Russian") << QStringLiteral("ru_RU");
}

void tst_CNewFile::wholeCaptions()
{
    QFETCH(QString, locale);
    const auto language = LayoutCheck::installLanguage(locale);
    CNewFile dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.width() >= 220 && dialog.height() >= 140);
    QVERIFY2(dialog.width() >= LayoutCheck::titleBarWidth(&dialog),
             qPrintable(QString::number(dialog.width())));
    QStringList cut = LayoutCheck::cutWidgets(&dialog);
    // Nor when the user makes it as small as it goes.
    dialog.resize(1, 1);
    QCoreApplication::processEvents();
    QVERIFY(dialog.width() >= LayoutCheck::titleBarWidth(&dialog));
    cut += LayoutCheck::cutWidgets(&dialog);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

QTEST_MAIN(tst_CNewFile)
#include "tst_cnewfile.moc"
