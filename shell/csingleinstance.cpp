#include "csingleinstance.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Safe as one file name, whatever the environment held.
QString fileNamePart(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString prefix()
{
    const QString given = qEnvironmentVariable("QUORVANE_INSTANCE_KEY");
    return given.isEmpty() ? QStringLiteral("quorvane") : fileNamePart(given);
}

QString systemError(const QString &what, int code)
{
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(code));
}

// A folder this user owns and no one else may write into, not a link to one.
bool isPrivate(const QString &folder, QString *why)
{
    struct stat info;
    if (lstat(QFile::encodeName(folder).constData(), &info) != 0) {
        *why = systemError(folder, errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != getuid() || (info.st_mode & 077) != 0) {
        *why = folder + QStringLiteral(" is not a folder of this user's alone");
        return false;
    }
    return true;
}

// `folder`, made for this user alone unless it is there.
bool makePrivate(const QString &folder, QString *why)
{
    if (mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
        *why = systemError(folder, errno);
        return false;
    }
    return isPrivate(folder, why);
}

QString homeFolder()
{
    // The account's own, not HOME, which a start may have changed.
    const passwd *account = getpwuid(getuid());
    return account && account->pw_dir ? QFile::decodeName(account->pw_dir) : QString();
}

QString hostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return QString();
    return QString::fromLocal8Bit(name).toLower();
}

} // namespace

CSingleInstance::CSingleInstance(const QString &displaySession) : session(displaySession) {}

CSingleInstance::~CSingleInstance()
{
    if (descriptor >= 0)
        close(descriptor);
}

QString CSingleInstance::sessionName(const QString &displaySession)
{
    // [protocol/][host]:display[.screen], as the X libraries read it.
    static const QRegularExpression x(
        QStringLiteral("^(?:(?:unix|local|tcp|inet|inet6)/)?([^:]*):(\\d+)(?:\\.\\d+)?$"));
    const QRegularExpressionMatch match = x.match(displaySession.trimmed());
    if (!match.hasMatch())
        return QStringLiteral("session-") + fileNamePart(displaySession);
    QString host = match.captured(1).toLower();
    if (host == QLatin1String("unix") || host == QLatin1String("localhost") ||
        host == QLatin1String("127.0.0.1") || host == hostName())
        host.clear();
    const QString number = QString::number(match.captured(2).toULongLong());
    return host.isEmpty() ? QStringLiteral("x11-") + number
                          : QStringLiteral("x11-") + fileNamePart(host) + QLatin1Char('-') + number;
}

QString CSingleInstance::folder(QString *why)
{
    QString reason;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.startsWith(QLatin1Char('/')) && isPrivate(runtime, &reason))
        return runtime;
    const QString shared =
        QStringLiteral("/tmp/") + prefix() + QLatin1Char('-') + QString::number(getuid());
    if (makePrivate(shared, &reason))
        return shared;
    // The name in /tmp was taken first: the home folder is this user's alone.
    const QString home = homeFolder();
    const QString cache = home + QStringLiteral("/.cache");
    const QString own =
        cache + QLatin1Char('/') + prefix() + QLatin1Char('-') + fileNamePart(hostName());
    if (!home.isEmpty() &&
        (mkdir(QFile::encodeName(cache).constData(), 0700) == 0 || errno == EEXIST) &&
        makePrivate(own, &reason))
        return own;
    if (why)
        *why = reason;
    return QString();
}

CSingleInstance::Outcome CSingleInstance::acquire()
{
    if (descriptor >= 0)
        return Outcome::Acquired;
    const QString place = folder(&error);
    if (place.isEmpty())
        return Outcome::Failed;
    path = place + QLatin1Char('/') + prefix() + QLatin1Char('-') + sessionName(session) +
           QStringLiteral(".lock");
    const int file =
        open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0) {
        error = systemError(path, errno);
        return Outcome::Failed;
    }
    // A lock of the open file, not of the process: a second marker of the
    // same session in this very process is refused as well.
    if (flock(file, LOCK_EX | LOCK_NB) == 0) {
        descriptor = file;
        return Outcome::Acquired;
    }
    const int code = errno;
    close(file);
    if (code == EWOULDBLOCK)
        return Outcome::Running;
    error = systemError(path, code);
    return Outcome::Failed;
}

bool CSingleInstance::skipsInstanceTest(int argc, char **argv)
{
    if (argc != 2 || !argv[1])
        return false;
    return std::strcmp(argv[1], "-c") == 0 || std::strcmp(argv[1], "-capture") == 0;
}
