#include "testsecretstore.h"
#include "testsettings.h"
#include "upload/caccountkey.h"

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
    void readLater_data();
    void readLater();
    void readLaterForAnOwnerGone();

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

void TestCAccountKey::readLater_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("leftInSettings");
    QTest::addColumn<QString>("key");

    QTest::newRow("nothing stored") << QString() << QString() << QStringLiteral("undefined");
    QTest::newRow("stored key") << QStringLiteral("k3y in the st0re") << QString()
                                << QStringLiteral("k3y in the st0re");
    QTest::newRow("key left in the settings file")
        << QString() << QStringLiteral("old-clear-text-key")
        << QStringLiteral("old-clear-text-key");
}

void TestCAccountKey::readLater()
{
    QFETCH(QString, stored);
    QFETCH(QString, leftInSettings);
    QFETCH(QString, key);
    if (!stored.isNull())
        CAccountKey::write(stored);
    QScopedPointer<QSettings> settings(TestSettings::open());
    if (!leftInSettings.isNull()) {
        settings->setValue(QStringLiteral("uk"), leftInSettings);
        settings->sync();
    }

    QObject owner;
    QStringList got;
    CAccountKey::readLater(&owner, [&got](const QString &read) { got.append(read); });
    // Never from inside the call, so that a caller can rely on returning first.
    QVERIFY(got.isEmpty());
    QTRY_COMPARE(got, QStringList{key});
    QTest::qWait(50);
    QCOMPARE(got.size(), 1);

    // The same as a waiting read gives, with the same move out of the file.
    QCOMPARE(CAccountKey::read(), key);
    QCOMPARE(CAccountKey::sessionOnly(), !withService);
    settings->sync();
    if (withService) {
        QCOMPARE(TestSecretStore::lookup(), key == QLatin1String("undefined") ? QString() : key);
        QVERIFY(!settings->contains(QStringLiteral("uk")));
    } else if (!leftInSettings.isNull()) {
        QCOMPARE(settings->value(QStringLiteral("uk")).toString(), leftInSettings);
    }
}

void TestCAccountKey::readLaterForAnOwnerGone()
{
    CAccountKey::write(QStringLiteral("some key"));
    bool called = false;
    {
        QObject owner;
        CAccountKey::readLater(&owner, [&called](const QString &) { called = true; });
    }
    QTest::qWait(withService ? 1000 : 100);
    QVERIFY(!called);
}

QTEST_GUILESS_MAIN(TestCAccountKey)
#include "tst_caccountkey.moc"
