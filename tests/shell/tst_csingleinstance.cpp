#include "csingleinstance.h"

#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <grp.h>
#include <unistd.h>

namespace {

constexpr uint nobody = 65534;

// The child side of the tests: holds the instance of its own user on the
// session until its input closes, after telling the outcome.
int holdInstance(const char *session)
{
    CSingleInstance instance(CSingleInstance::defaultKey(QString::fromLocal8Bit(session)));
    std::printf("%d\n", int(instance.acquire()));
    std::fflush(stdout);
    char byte;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}

void runAsNobody(QProcess *process)
{
    process->setChildProcessModifier([] {
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
            _exit(99);
    });
}

} // namespace

// One instance per user and display session: the segment's key tells them
// apart, a live instance of the same user and session still wins, and a
// segment nobody can use is reported instead of taken for a running instance.
class tst_CSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void keysApart_data();
    void keysApart();
    void secondOfSameKeyFindsItRunning();
    void differentKeysRunSideBySide();
    void anotherUsersInstanceDoesNotLockOut();
    void unusableSegmentIsReported();

private:
    QString session;
};

void tst_CSingleInstance::initTestCase()
{
    // Apart from any instance really running on this machine, and from other
    // runs of this test.
    qputenv("QUORVANE_INSTANCE_KEY",
            "quorvane-tst-instance-" + QByteArray::number(QCoreApplication::applicationPid()));
    session = QStringLiteral(":4%1").arg(QCoreApplication::applicationPid() % 1000);
}

void tst_CSingleInstance::keysApart_data()
{
    QTest::addColumn<uint>("uidA");
    QTest::addColumn<QString>("sessionA");
    QTest::addColumn<uint>("uidB");
    QTest::addColumn<QString>("sessionB");
    QTest::addColumn<bool>("same");

    QTest::newRow("same user, same display") << 1000u << ":0" << 1000u << ":0" << true;
    QTest::newRow("two users, one display") << 1000u << ":0" << 1001u << ":0" << false;
    QTest::newRow("one user, two displays") << 1000u << ":0" << 1000u << ":1" << false;
    QTest::newRow("uid digits do not run into the display")
        << 10u << "0:1" << 100u << ":1" << false;
    QTest::newRow("X and Wayland") << 1000u << ":0" << 1000u << "wayland-0" << false;
    QTest::newRow("no display at all") << 1000u << "" << 1001u << "" << false;
}

void tst_CSingleInstance::keysApart()
{
    QFETCH(uint, uidA);
    QFETCH(QString, sessionA);
    QFETCH(uint, uidB);
    QFETCH(QString, sessionB);
    QFETCH(bool, same);
    QCOMPARE(CSingleInstance::keyFor(uidA, sessionA) == CSingleInstance::keyFor(uidB, sessionB),
             same);
    QCOMPARE(CSingleInstance::defaultKey(sessionA),
             CSingleInstance::keyFor(uint(getuid()), sessionA));
}

void tst_CSingleInstance::secondOfSameKeyFindsItRunning()
{
    const QString key = CSingleInstance::defaultKey(session);
    {
        CSingleInstance first(key);
        QCOMPARE(first.acquire(), CSingleInstance::Outcome::Acquired);
        QVERIFY(first.isHolder());
        CSingleInstance second(key);
        QCOMPARE(second.acquire(), CSingleInstance::Outcome::Running);
        QVERIFY(!second.isHolder());
        QVERIFY(first.isHolder());
    }
    // Released with its holder: the next start takes it.
    CSingleInstance next(key);
    QCOMPARE(next.acquire(), CSingleInstance::Outcome::Acquired);
}

void tst_CSingleInstance::differentKeysRunSideBySide()
{
    CSingleInstance user(CSingleInstance::keyFor(1000, session));
    CSingleInstance other(CSingleInstance::keyFor(1001, session));
    CSingleInstance elsewhere(CSingleInstance::keyFor(1000, session + QLatin1Char('1')));
    QCOMPARE(user.acquire(), CSingleInstance::Outcome::Acquired);
    QCOMPARE(other.acquire(), CSingleInstance::Outcome::Acquired);
    QCOMPARE(elsewhere.acquire(), CSingleInstance::Outcome::Acquired);
}

void tst_CSingleInstance::anotherUsersInstanceDoesNotLockOut()
{
    if (getuid() != 0)
        QSKIP("needs root to start the other user's instance");
    QProcess other;
    runAsNobody(&other);
    other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), session});
    QVERIFY(other.waitForStarted());
    QVERIFY(other.waitForReadyRead(10000));
    QCOMPARE(other.readLine().trimmed().toInt(), int(CSingleInstance::Outcome::Acquired));

    // While the other user's instance runs on the same display, this one starts.
    CSingleInstance mine(CSingleInstance::defaultKey(session));
    QCOMPARE(mine.acquire(), CSingleInstance::Outcome::Acquired);

    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(10000));
    QCOMPARE(other.exitCode(), 0);
}

void tst_CSingleInstance::unusableSegmentIsReported()
{
    if (getuid() != 0)
        QSKIP("needs root to make a segment another user cannot open");
    const QString binary = qEnvironmentVariable("QUORVANE_BINARY");
    QVERIFY(QFile::exists(binary));
    // A segment under the other user's key that only this user may open.
    CSingleInstance squatter(CSingleInstance::keyFor(nobody, session));
    QCOMPARE(squatter.acquire(), CSingleInstance::Outcome::Acquired);

    QProcess program;
    runAsNobody(&program);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), session);
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    program.setProcessEnvironment(env);
    program.start(binary, {});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() != 0 && program.exitCode() != 99,
             qPrintable(QString::number(program.exitCode())));
    // One line naming what failed and why.
    const QByteArray said = program.readAllStandardError().trimmed();
    QVERIFY2(said.startsWith("quorvane:") && said.contains("single-instance") &&
                 !said.contains('\n') && !said.endsWith(':'),
             said.constData());
}

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0)
        return holdInstance(argv[2]);
    QCoreApplication app(argc, argv);
    tst_CSingleInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_csingleinstance.moc"
