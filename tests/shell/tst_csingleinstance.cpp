#include "csingleinstance.h"

#include <QDir>
#include <QProcess>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint nobody = 65534;

void untilInputCloses()
{
    char byte;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
}

// The child side of the tests: holds the instance of its own user on the
// session until its input closes, after telling the outcome.
int holdInstance(const char *session)
{
    CSingleInstance instance(QString::fromLocal8Bit(session));
    std::printf("%d\n", int(instance.acquire()));
    std::fflush(stdout);
    untilInputCloses();
    return 0;
}

// The child side of a squatter: takes, before this user, every name in the
// shared folders this user's marker had or could have, then waits as above.
int squat(const char *owner, const char *session)
{
    // The segment the marker used to be, under the key its user would use.
    QSharedMemory segment(qEnvironmentVariable("QUORVANE_INSTANCE_KEY") + QStringLiteral("-uid") +
                          QString::fromLatin1(owner) + QStringLiteral("-display") +
                          QString::fromLocal8Bit(session));
    const bool made = segment.create(1);
    // The folder of the user's own in /tmp.
    const QString folder = QStringLiteral("/tmp/") + qEnvironmentVariable("QUORVANE_INSTANCE_KEY") +
                           QLatin1Char('-') + QString::fromLatin1(owner);
    const bool taken = mkdir(QFile::encodeName(folder).constData(), 0700) == 0;
    std::printf("%d\n", int(made && taken));
    std::fflush(stdout);
    untilInputCloses();
    rmdir(QFile::encodeName(folder).constData());
    return 0;
}

void runAsNobody(QProcess *process)
{
    process->setChildProcessModifier([] {
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
            _exit(99);
    });
}

// A child of this test in one of its roles, once it has said its outcome.
int startChild(QProcess *child, const QStringList &arguments)
{
    child->start(QCoreApplication::applicationFilePath(), arguments);
    if (!child->waitForStarted() || !child->waitForReadyRead(10000))
        return -1;
    return child->readLine().trimmed().toInt();
}

bool endChild(QProcess *child)
{
    child->closeWriteChannel();
    return child->waitForFinished(10000) && child->exitCode() == 0;
}

} // namespace

// One instance per user and display session: a live instance of the same
// user and session wins however the display is written, other users and
// sessions never see it, and no other user can take its marker first.
class tst_CSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sessionNames_data();
    void sessionNames();
    void secondOfSameSessionFindsItRunning_data();
    void secondOfSameSessionFindsItRunning();
    void differentSessionsRunSideBySide();
    void temporaryFolderDoesNotMatter();
    void runtimeFolderOnlyWhenPrivate_data();
    void runtimeFolderOnlyWhenPrivate();
    void anotherUsersInstanceDoesNotLockOut_data();
    void anotherUsersInstanceDoesNotLockOut();
    void anotherUserTakingTheNamesFirstDoesNotLockOut();
    void unusableFolderIsReported();

private:
    QString session;
    QTemporaryDir runtime;
};

void tst_CSingleInstance::initTestCase()
{
    // Apart from any instance really running on this machine, and from other
    // runs of this test.
    qputenv("QUORVANE_INSTANCE_KEY",
            "quorvane-tst-instance-" + QByteArray::number(QCoreApplication::applicationPid()));
    session = QStringLiteral(":4%1").arg(QCoreApplication::applicationPid() % 1000);
    QVERIFY(runtime.isValid());
}

void tst_CSingleInstance::init()
{
    // A runtime folder as the session manager makes it.
    QVERIFY(QFile::setPermissions(runtime.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
}

void tst_CSingleInstance::cleanup()
{
    qunsetenv("TMPDIR");
    // The folders in /tmp the tests made, this user's and the other's.
    for (const uint uid : {uint(getuid()), nobody})
        QDir(QStringLiteral("/tmp/") + qEnvironmentVariable("QUORVANE_INSTANCE_KEY") +
             QLatin1Char('-') + QString::number(uid))
            .removeRecursively();
}

void tst_CSingleInstance::sessionNames_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");

    QTest::newRow(":4 and :4") << ":4"
                               << ":4" << true;
    QTest::newRow(":4 and unix:4") << ":4"
                                   << "unix:4" << true;
    QTest::newRow(":4 and localhost:4") << ":4"
                                        << "localhost:4" << true;
    QTest::newRow(":4 and :4.0") << ":4"
                                 << ":4.0" << true;
    QTest::newRow(":4 and unix:4.1") << ":4"
                                     << "unix:4.1" << true;
    QTest::newRow(":4 and 127.0.0.1:4") << ":4"
                                        << "127.0.0.1:4" << true;
    QTest::newRow(":4 and unix/:4") << ":4"
                                    << "unix/:4" << true;
    QTest::newRow(":4 and :04") << ":4"
                                << ":04" << true;
    QTest::newRow(":4 and :5") << ":4"
                               << ":5" << false;
    QTest::newRow(":4 and :40") << ":4"
                                << ":40" << false;
    QTest::newRow(":4 and another host") << ":4"
                                         << "far.example:4" << false;
    QTest::newRow("two other hosts") << "far.example:4"
                                     << "near.example:4" << false;
    QTest::newRow("X and Wayland") << ":0"
                                   << "wayland-0" << false;
    QTest::newRow("no display and a display") << ""
                                              << ":0" << false;
    QTest::newRow("a path does not leave the folder") << "../../x:1"
                                                      << "x:1" << false;
}

void tst_CSingleInstance::sessionNames()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(CSingleInstance::sessionName(a) == CSingleInstance::sessionName(b), same);
    for (const QString &name : {CSingleInstance::sessionName(a), CSingleInstance::sessionName(b)})
        QVERIFY2(!name.isEmpty() && !name.contains(QLatin1Char('/')), qPrintable(name));
}

void tst_CSingleInstance::secondOfSameSessionFindsItRunning_data()
{
    QTest::addColumn<QString>("second");
    QTest::newRow("written alike") << "";
    QTest::newRow("with the screen") << ".0";
    QTest::newRow("unix: and the screen") << "unix.0";
    QTest::newRow("localhost") << "localhost";
}

void tst_CSingleInstance::secondOfSameSessionFindsItRunning()
{
    QFETCH(QString, second);
    QString other = session;
    if (second.startsWith(QLatin1String("unix")) || second.startsWith(QLatin1String("localhost")))
        other = second.section(QLatin1Char('.'), 0, 0) + session;
    if (second.endsWith(QLatin1String(".0")))
        other += QStringLiteral(".0");
    {
        CSingleInstance first(session);
        QCOMPARE(first.acquire(), CSingleInstance::Outcome::Acquired);
        QVERIFY(first.isHolder());
        CSingleInstance again(other);
        QCOMPARE(again.acquire(), CSingleInstance::Outcome::Running);
        QVERIFY(!again.isHolder());
        QVERIFY(first.isHolder());
    }
    // Released with its holder: the next start takes it.
    CSingleInstance next(other);
    QCOMPARE(next.acquire(), CSingleInstance::Outcome::Acquired);
}

void tst_CSingleInstance::differentSessionsRunSideBySide()
{
    CSingleInstance here(session);
    CSingleInstance elsewhere(session + QLatin1Char('1'));
    CSingleInstance wayland(QStringLiteral("wayland-%1").arg(session.mid(1)));
    QCOMPARE(here.acquire(), CSingleInstance::Outcome::Acquired);
    QCOMPARE(elsewhere.acquire(), CSingleInstance::Outcome::Acquired);
    QCOMPARE(wayland.acquire(), CSingleInstance::Outcome::Acquired);
}

// Two starts of one user on one display find each other whatever TMPDIR holds
// for each, and with or without a runtime folder.
void tst_CSingleInstance::temporaryFolderDoesNotMatter()
{
    QTemporaryDir one;
    QTemporaryDir two;
    qunsetenv("XDG_RUNTIME_DIR");
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), one.path());
    first.setProcessEnvironment(env);
    QCOMPARE(startChild(&first, {QStringLiteral("--hold"), session}),
             int(CSingleInstance::Outcome::Acquired));

    for (const QString &folder : {two.path(), QString(), QStringLiteral("/nonexistent")}) {
        qputenv("TMPDIR", QFile::encodeName(folder));
        CSingleInstance second(session);
        QCOMPARE(second.acquire(), CSingleInstance::Outcome::Running);
    }
    QVERIFY(endChild(&first));
}

void tst_CSingleInstance::runtimeFolderOnlyWhenPrivate_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("used");
    QTest::newRow("0700") << 0700 << true;
    QTest::newRow("0755") << 0755 << false;
    QTest::newRow("0770") << 0770 << false;
    QTest::newRow("0777") << 0777 << false;
}

void tst_CSingleInstance::runtimeFolderOnlyWhenPrivate()
{
    QFETCH(int, mode);
    QFETCH(bool, used);
    QCOMPARE(chmod(QFile::encodeName(runtime.path()).constData(), mode_t(mode)), 0);
    CSingleInstance instance(session);
    QCOMPARE(instance.acquire(), CSingleInstance::Outcome::Acquired);
    QCOMPARE(QFileInfo(instance.markerPath()).absolutePath() == runtime.path(), used);
    // Wherever it lies, only this user may write where it lies.
    const QFileInfo folder(QFileInfo(instance.markerPath()).absolutePath());
    QCOMPARE(folder.ownerId(), uint(getuid()));
    QCOMPARE(folder.permissions() & (QFile::WriteGroup | QFile::WriteOther),
             QFileDevice::Permissions());
}

void tst_CSingleInstance::anotherUsersInstanceDoesNotLockOut_data()
{
    QTest::addColumn<bool>("otherFirst");
    QTest::newRow("the other user first") << true;
    QTest::newRow("this user first") << false;
}

void tst_CSingleInstance::anotherUsersInstanceDoesNotLockOut()
{
    if (getuid() != 0)
        QSKIP("needs root to start the other user's instance");
    QFETCH(bool, otherFirst);
    // The other user's runtime folder is not theirs: it is the same variable.
    CSingleInstance mine(session);
    if (!otherFirst)
        QCOMPARE(mine.acquire(), CSingleInstance::Outcome::Acquired);
    QProcess other;
    runAsNobody(&other);
    QCOMPARE(startChild(&other, {QStringLiteral("--hold"), session}),
             int(CSingleInstance::Outcome::Acquired));
    // While the other user's instance runs on the same display, this one starts.
    if (otherFirst)
        QCOMPARE(mine.acquire(), CSingleInstance::Outcome::Acquired);
    QVERIFY(endChild(&other));
}

void tst_CSingleInstance::anotherUserTakingTheNamesFirstDoesNotLockOut()
{
    if (getuid() != 0)
        QSKIP("needs root to start the other user");
    qunsetenv("XDG_RUNTIME_DIR");
    QProcess other;
    runAsNobody(&other);
    QCOMPARE(startChild(&other, {QStringLiteral("--squat"), QString::number(getuid()), session}),
             1);
    {
        CSingleInstance mine(session);
        QCOMPARE(mine.acquire(), CSingleInstance::Outcome::Acquired);
        // Not in the folder the other user made.
        QVERIFY(!mine.markerPath().startsWith(QStringLiteral("/tmp/")));
        CSingleInstance again(session);
        QCOMPARE(again.acquire(), CSingleInstance::Outcome::Running);
        QDir(QFileInfo(mine.markerPath()).absolutePath()).removeRecursively();
    }
    QVERIFY(endChild(&other));
}

void tst_CSingleInstance::unusableFolderIsReported()
{
    if (getuid() != 0)
        QSKIP("needs root to take the other user's folder");
    const QString binary = qEnvironmentVariable("QUORVANE_BINARY");
    QVERIFY(QFile::exists(binary));
    // The other user has no runtime folder and no home, and its folder in
    // /tmp is root's: no place is its own.
    const QString taken = QStringLiteral("/tmp/") + qEnvironmentVariable("QUORVANE_INSTANCE_KEY") +
                          QLatin1Char('-') + QString::number(nobody);
    QVERIFY(QDir().mkpath(taken));
    const auto removeTaken = qScopeGuard([&] { QDir(taken).removeRecursively(); });

    QProcess program;
    runAsNobody(&program);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), session);
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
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
    if (argc == 4 && std::strcmp(argv[1], "--squat") == 0)
        return squat(argv[2], argv[3]);
    QCoreApplication app(argc, argv);
    tst_CSingleInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_csingleinstance.moc"
