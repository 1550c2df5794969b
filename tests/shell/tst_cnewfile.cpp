#include "cnewfile.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

class tst_CNewFile : public QObject
{
    Q_OBJECT
private slots:
    void typedSizeStaysInRange_data();
    void typedSizeStaysInRange();
};

void tst_CNewFile::typedSizeStaysInRange_data()
{
    QTest::addColumn<bool>("width");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::newRow("width in range") << true << "1024" << 1024;
    QTest::newRow("width too large") << true << "1601" << 160;
    QTest::newRow("width zero") << true << "0" << 640;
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
    // The spin box refuses the keys that would leave its range.
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Enter);
    box->interpretText();
    QCOMPARE(box->value(), value);
    QVERIFY(box->value() >= 1 && box->value() <= (width ? 1600 : 1024));
}

QTEST_MAIN(tst_CNewFile)
#include "tst_cnewfile.moc"
