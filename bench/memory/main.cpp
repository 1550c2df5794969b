// Captures in one running program, the editor closed again after each, with
// the resident memory read every 50 captures: what a capture leaves behind.
// `--quick` runs a short round (CI keeps it working; nothing fails on a
// figure), `--rows=FILE` writes the table rows for bench/run,
// `--captures=N` sets the round's length.

#include "x11session.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <cstdio>

namespace {

void say(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// Resident memory in kB, from the status file.
double residentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = status.readAll();
    const QRegularExpression rss(QStringLiteral("VmRSS:\\s+(\\d+)"));
    const auto match = rss.match(QString::fromLatin1(text));
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

double cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stat.readAll().split(' ');
    return fields.size() > 15 ? fields.at(13).toDouble() + fields.at(14).toDouble() : 0;
}

// Until the process has used no CPU for a moment.
void waitQuiet(qint64 pid)
{
    double last = cpuTicks(pid);
    for (int i = 0; i < 50; ++i) {
        QThread::msleep(100);
        const double now = cpuTicks(pid);
        if (now == last)
            return;
        last = now;
    }
}

struct Round
{
    QString error;
    QList<double> samplesKb; // after each block of captures
};

Round captures(bool singleMode, int count, int every, const QSize &screen,
               const QProcessEnvironment &extra)
{
    Round round;
    X11Session session;
    if (!session.start(screen, true, {}, true)) {
        round.error = session.error();
        return round;
    }
    session.writeSettings({{QStringLiteral("EditorMode"), singleMode}});
    QProcess *program = session.startProgram({}, extra);
    QRect icon;
    if (!X11Session::waitFor([&] { return session.findTrayIcon(&icon); })) {
        round.error = QStringLiteral("no tray icon");
        return round;
    }
    const qint64 pid = program->processId();
    for (int i = 1; i <= count; ++i) {
        session.click(icon.center());
        // The capture timer, then the grab and the editor's first paint.
        QThread::msleep(400);
        waitQuiet(pid);
        if (singleMode) {
            session.key(QStringLiteral("Escape"));
        } else {
            session.key(QStringLiteral("alt+w"));
            QThread::msleep(100);
            session.key(QStringLiteral("o"));
        }
        waitQuiet(pid);
        if (i % every == 0) {
            round.samplesKb << residentKb(pid);
            say(QStringLiteral("  %1 captures: %2 kB").arg(i).arg(round.samplesKb.last()));
        }
    }
    return round;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("QUORVANE_BINARY"))
        qputenv("QUORVANE_BINARY", QUORVANE_BINARY_PATH);
    int count = 300;
    int every = 50;
    QString rowsFile;
    QProcessEnvironment extra;
    QList<bool> modes{false, true};
    for (const QString &arg : QCoreApplication::arguments().mid(1)) {
        if (arg == QLatin1String("--quick")) {
            count = 50;
            every = 25;
        } else if (arg.startsWith(QLatin1String("--captures=")))
            count = arg.mid(11).toInt();
        else if (arg.startsWith(QLatin1String("--rows=")))
            rowsFile = arg.mid(7);
        else if (arg.startsWith(QLatin1String("--env=")))
            extra.insert(arg.mid(6).section(QLatin1Char('='), 0, 0),
                         arg.mid(6).section(QLatin1Char('='), 1));
        else if (arg == QLatin1String("--single"))
            modes = {true};
        else if (arg == QLatin1String("--multi"))
            modes = {false};
    }
    QStringList rows;
    for (bool single : modes) {
        const QString mode =
            single ? QStringLiteral("single editor") : QStringLiteral("main window");
        say(mode);
        const Round round = captures(single, count, every, QSize(1600, 1000), extra);
        if (!round.error.isEmpty()) {
            say(QStringLiteral("error: ") + round.error);
            return 1;
        }
        if (round.samplesKb.size() < 2)
            continue;
        // The first block holds what the program keeps once (fonts, the
        // editor's own caches); what follows it should stay flat.
        const double perCapture = (round.samplesKb.last() - round.samplesKb.first()) /
                                  (every * (round.samplesKb.size() - 1));
        say(QStringLiteral("  growth after the first %1: %2 kB per capture")
                .arg(every)
                .arg(perCapture, 0, 'f', 2));
        rows << QStringLiteral("9. resident growth per capture after the first %1, %2 (budget)"
                               "\t%3\t2\tKB\t1")
                    .arg(every)
                    .arg(mode)
                    .arg(perCapture, 0, 'f', 2);
    }
    if (!rowsFile.isEmpty()) {
        QFile file(rowsFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        for (const QString &row : rows)
            file.write(row.toUtf8() + '\n');
    }
    return 0;
}
