#include "caccountkey.h"
#include "testsecretstore.h"
#include "testsettings.h"

#include <QFile>
#include <QtTest>

// Runs twice under ctest: inside a private secret service and with no
// session bus at all; each case checks what its run must give.
class TestCAccountKey : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void nothingStored();
    void writtenKeyReadsBack_data();
    void writtenKeyReadsBack();
    void keyLeftInSettingsFile();

private:
    static QByteArray settingsFileBytes();
    bool withService = false;
};

QByteArray TestCAccountKey::settingsFileBytes()
{
    QScopedPointer<QSettings> settings(TestSettings::open());
    settings->sync();
    QFile file(settings->fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestCAccountKey::initTestCase()
{
    withService = TestSecretStore::prepare();
    QVERIFY(TestSettings::isolated());
}

void TestCAccountKey::init()
{
    TestSettings::clear();
    CAccountKey::forgetSession();
    if (withService)
        TestSecretStore::clear();
}

void TestCAccountKey::nothingStored()
{
    QCOMPARE(CAccountKey::read(), QStringLiteral("undefined"));
    QCOMPARE(CAccountKey::sessionOnly(), !withService);
}

void TestCAccountKey::writtenKeyReadsBack_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("plain") << QStringLiteral("k3y-0f-the-acc0unt");
    QTest::newRow("blanks and non-Latin") << QStringLiteral("  ключ key  ");
    QTest::newRow("empty") << QString();
}

void TestCAccountKey::writtenKeyReadsBack()
{
    QFETCH(QString, key);
    QScopedPointer<QSettings> settings(TestSettings::open());
    settings->setValue(QStringLiteral("OutputPixmapFormat"), QStringLiteral("png"));
    settings->sync();

    CAccountKey::write(key);

    QCOMPARE(CAccountKey::read(), key);
    QCOMPARE(CAccountKey::sessionOnly(), !withService);
    if (withService)
        QCOMPARE(TestSecretStore::lookup(), key);
    settings->sync();
    QVERIFY(!settings->contains(QStringLiteral("uk")));
    if (!key.isEmpty())
        QVERIFY(!settingsFileBytes().contains(key.toUtf8()));
}

void TestCAccountKey::keyLeftInSettingsFile()
{
    const QString old = QStringLiteral("old-clear-text-key");
    QScopedPointer<QSettings> settings(TestSettings::open());
    settings->setValue(QStringLiteral("uk"), old);
    settings->sync();

    QCOMPARE(CAccountKey::read(), old);
    settings->sync();
    if (withService) {
        QCOMPARE(TestSecretStore::lookup(), old);
        QVERIFY(!settings->contains(QStringLiteral("uk")));
        QVERIFY(!settingsFileBytes().contains(old.toUtf8()));
        QCOMPARE(CAccountKey::read(), old);
    } else {
        // Nowhere safer to keep it: the copy stays rather than being lost,
        // also when the same key is written back.
        QCOMPARE(settings->value(QStringLiteral("uk")).toString(), old);
        CAccountKey::write(old);
        settings->sync();
        QCOMPARE(settings->value(QStringLiteral("uk")).toString(), old);
    }

    // A new key replaces the clear-text one in every case.
    CAccountKey::write(QStringLiteral("new-key"));
    settings->sync();
    QVERIFY(!settings->contains(QStringLiteral("uk")));
    QVERIFY(!settingsFileBytes().contains(old.toUtf8()));
    QCOMPARE(CAccountKey::read(), QStringLiteral("new-key"));
}

QTEST_GUILESS_MAIN(TestCAccountKey)
#include "tst_caccountkey.moc"
