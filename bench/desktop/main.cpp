// Measures the real program on a private 4K X desktop in the same run as
// its references: start-up into the tray and the memory then held (against
// a Qt program showing only a tray icon; the Debian flameshot package's for
// the record), a capture from a tray click, and the CPU of a pen drag
// (against flameshot).
// `--quick` runs each scenario once (CI keeps them working; nothing fails on
// a time), `--rows=FILE` writes the table rows for bench/run, `--runs=N`
// sets the repetitions whose median is reported, `--benchmark_filter=REGEX`
// picks scenarios by name: desktop/startup, desktop/capture/main,
// desktop/capture/single, desktop/capture/over, desktop/pen.

#include "desktopbench.h"
#include "desktopsession.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double median(QVector<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const int n = int(values.size());
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

struct Row
{
    QString label;
    double figure;
    double reference;
    QString unit;
    double target; // 0: a figure for information, with no target
};

QString programName(DesktopBench::Program program)
{
    switch (program) {
    case DesktopBench::Program::Quorvane:
        return QStringLiteral("quorvane");
    case DesktopBench::Program::Flameshot:
        return QStringLiteral("flameshot");
    case DesktopBench::Program::Floor:
        break;
    }
    return QStringLiteral("floor (Qt tray icon only)");
}

QString openGlNote(const QStringList &drivers)
{
    return drivers.isEmpty() ? QStringLiteral("no OpenGL driver mapped")
                             : QStringLiteral("OpenGL mapped: ") + drivers.join(QLatin1Char(' '));
}

void say(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);

    bool quick = false;
    int runs = 5;
    QString rowsFile;
    QRegularExpression filter;
    for (const QString &arg : QCoreApplication::arguments().mid(1)) {
        if (arg == QLatin1String("--quick"))
            quick = true;
        else if (arg.startsWith(QLatin1String("--rows=")))
            rowsFile = arg.mid(7);
        else if (arg.startsWith(QLatin1String("--runs=")))
            runs = std::max(1, arg.mid(7).toInt());
        else if (arg.startsWith(QLatin1String("--benchmark_filter=")))
            filter.setPattern(arg.mid(19));
        // Other arguments belong to the in-process benchmarks.
    }
    if (quick)
        runs = 1;
    const auto wanted = [&](const char *scenario) {
        return filter.pattern().isEmpty() ||
               filter.match(QStringLiteral("desktop/") + QLatin1String(scenario)).hasMatch();
    };

    for (const char *tool : {"Xvfb", "trayer", "xdotool", "dbus-daemon"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            say(QStringLiteral("desktop benchmarks: %1 is missing (scripts/setup installs it)")
                    .arg(QLatin1String(tool)));
            return 1;
        }
    }
    const QString noReference = DesktopSession::flameshotMissing();
    if (!noReference.isEmpty())
        say(QStringLiteral("reference rows skipped: ") + noReference);

    DesktopBench bench;
    QVector<Row> rows;
    bool failed = false;
    const auto fail = [&](const QString &what, const QString &why) {
        say(QStringLiteral("  %1 FAILED: %2").arg(what, why));
        failed = true;
    };

    if (wanted("startup")) {
        say(QStringLiteral("start-up into the tray, 3840x2160 (%1 runs each, median)").arg(runs));
        // Ours, flameshot for the record, and the reference: the floor, a
        // Qt Widgets program that shows nothing but a tray icon, for what
        // any such program costs.
        const DesktopBench::Program programs[] = {DesktopBench::Program::Quorvane,
                                                  DesktopBench::Program::Flameshot,
                                                  DesktopBench::Program::Floor};
        QVector<double> times[3], memory[3];
        bool referenceWorks = noReference.isEmpty();
        // The first start of each reads its libraries from disk: not counted.
        QList<int> order;
        for (int i = 0; i < runs + (quick ? 0 : 1); ++i)
            order << 0 << 1 << 2;
        for (int i = 0; i < order.size(); ++i) {
            const int k = order.at(i);
            const DesktopBench::Program program = programs[k];
            const bool counted = quick || i >= 3;
            if (k == 1 && !referenceWorks)
                continue;
            const DesktopBench::Startup r = bench.startup(program);
            const QString who = programName(program);
            if (!r.error.isEmpty()) {
                if (k != 1) {
                    fail(who + QStringLiteral(" start-up"), r.error);
                } else {
                    say(QStringLiteral("  flameshot start-up: %1; its rows are skipped")
                            .arg(r.error));
                    referenceWorks = false;
                }
                continue;
            }
            say(QStringLiteral("  %1%2: %3 ms to the tray icon, %4 MB resident when idle (%5 "
                               "anonymous, %6 file), %7")
                    .arg(who, counted ? QString() : QStringLiteral(" (warm-up)"))
                    .arg(r.toTrayMs, 0, 'f', 1)
                    .arg(r.residentMB, 0, 'f', 1)
                    .arg(r.anonymousMB, 0, 'f', 1)
                    .arg(r.fileMB, 0, 'f', 1)
                    .arg(openGlNote(r.openGl)));
            if (counted) {
                times[k].append(r.toTrayMs);
                memory[k].append(r.residentMB);
            }
        }
        if (!quick && referenceWorks) {
            // What the figure for the reference was: at its own
            // defaults it shows a start-up message, a window, and with it
            // loads an OpenGL stack.
            const DesktopBench::Startup r = bench.startup(DesktopBench::Program::Flameshot, true);
            if (r.error.isEmpty())
                say(QStringLiteral("  (for the record) flameshot at its own defaults, start-up "
                                   "message shown: %1 MB resident when idle, %2")
                        .arg(r.residentMB, 0, 'f', 1)
                        .arg(openGlNote(r.openGl)));
        }
        // Held against the floor: what start-up and memory this program
        // controls is what it needs beyond any Qt Widgets tray program.
        if (!times[0].isEmpty() && !times[2].isEmpty()) {
            rows.append({QStringLiteral("5. start-up to tray icon (ref: Qt tray icon only)"),
                         median(times[0]), median(times[2]), QStringLiteral("ms"), 1.2});
            rows.append({QStringLiteral("5. idle resident memory (ref: Qt tray icon only)"),
                         median(memory[0]), median(memory[2]), QStringLiteral("MB"), 1.2});
        }
        if (!times[0].isEmpty() && referenceWorks && !times[1].isEmpty()) {
            rows.append({QStringLiteral("5. start-up to tray icon (ref: flameshot)"),
                         median(times[0]), median(times[1]), QStringLiteral("ms"), 0});
            rows.append({QStringLiteral("5. idle resident memory (ref: flameshot)"),
                         median(memory[0]), median(memory[1]), QStringLiteral("MB"), 0});
        }
    }

    const auto showCapture = [&](const DesktopBench::Capture &r) {
        if (r.offScreenMs > 0)
            say(QStringLiteral("  main window off the screen after %1 ms, mapped again after %2 ms")
                    .arg(r.offScreenMs, 0, 'f', 1)
                    .arg(r.mappedMs, 0, 'f', 1));
        else
            say(QStringLiteral("  editor mapped after %1 ms, capture painted after %2 ms")
                    .arg(r.mappedMs, 0, 'f', 1)
                    .arg(r.paintedMs, 0, 'f', 1));
    };
    // Each capture scenario can be picked alone, e.g. desktop/capture/single.
    if (wanted("capture/main") || wanted("capture/single") || wanted("capture/over")) {
        // The budget: the capture timer's 250 ms, and 50 ms for grabbing,
        // showing and painting the picture.
        const double budget = 300;
        struct Scenario
        {
            const char *name;
            const char *title;
            const char *label;
            std::function<DesktopBench::Capture()> run;
        };
        const Scenario scenarios[] = {
            {"capture/main", "main window as first started", "main window",
             [&] { return bench.capture(false, false); }},
            {"capture/single", "single editor", "single editor",
             [&] { return bench.capture(true, false); }},
        };
        for (const Scenario &scenario : scenarios) {
            if (!wanted(scenario.name))
                continue;
            say(QStringLiteral("tray click to capture, %1, 3840x2160 (%2 runs, median)")
                    .arg(QLatin1String(scenario.title))
                    .arg(runs));
            QVector<double> mapped, painted;
            for (int i = 0; i < runs; ++i) {
                const DesktopBench::Capture r = scenario.run();
                if (!r.error.isEmpty()) {
                    fail(QStringLiteral("capture, ") + QLatin1String(scenario.label), r.error);
                    break;
                }
                showCapture(r);
                mapped.append(r.mappedMs);
                painted.append(r.paintedMs > 0 ? r.paintedMs : 1e9);
            }
            if (mapped.isEmpty())
                continue;
            const QString what = QLatin1String(scenario.label);
            rows.append(
                {QStringLiteral("6. tray click to capture painted, %1, 4K (budget)").arg(what),
                 median(painted), budget, QStringLiteral("ms"), 1.0});
            rows.append(
                {QStringLiteral("6. tray click to editor mapped, %1, 4K (budget)").arg(what),
                 median(mapped), budget, QStringLiteral("ms"), 0});
        }
        if (wanted("capture/over")) {
            say(QStringLiteral("second tray click, the main window open, under openbox, 3840x2160 "
                               "(%1 runs, median)")
                    .arg(quick ? 1 : 3));
            QVector<double> offScreen, back;
            for (int i = 0; i < (quick ? 1 : 3); ++i) {
                const DesktopBench::Capture r = bench.captureOverMainWindow();
                if (!r.error.isEmpty()) {
                    fail(QStringLiteral("capture over the main window"), r.error);
                    break;
                }
                showCapture(r);
                offScreen.append(r.offScreenMs);
                back.append(r.mappedMs);
            }
            if (!offScreen.isEmpty()) {
                rows.append({QStringLiteral("6. main window off the screen (window manager), 4K"),
                             median(offScreen), budget, QStringLiteral("ms"), 0});
                rows.append({QStringLiteral("6. tray click to main window mapped again, 4K"),
                             median(back), budget, QStringLiteral("ms"), 0});
            }
        }
    }

    if (wanted("pen")) {
        // Turn about, so that a change in the machine's load hits both alike.
        say(QStringLiteral("pen drag of %1 moves at 3840x2160: quorvane's main window over the "
                           "whole screen after a tray capture, flameshot's capture view "
                           "(%2 runs each, median)")
                .arg(bench.moves)
                .arg(runs));
        const auto showPen = [&](const char *who, const DesktopBench::Pen &pen) {
            say(QStringLiteral("  %1: %2 us CPU per move (X server %3 us), %4 ms, %5%6")
                    .arg(QLatin1String(who))
                    .arg(pen.cpuPerMoveUs, 0, 'f', 0)
                    .arg(pen.serverPerMoveUs, 0, 'f', 0)
                    .arg(pen.wallMs, 0, 'f', 0)
                    .arg(openGlNote(pen.openGl))
                    .arg(pen.drawn ? QString() : QStringLiteral(" (NO STROKE SEEN)")));
        };
        QVector<double> ours, reference;
        bool referenceWorks = noReference.isEmpty();
        for (int i = 0; i < runs; ++i) {
            DesktopBench::Pen pen;
            const DesktopBench::Capture r = bench.capture(false, true, &pen);
            if (!r.error.isEmpty() || !pen.error.isEmpty()) {
                fail(QStringLiteral("quorvane pen drag"), r.error.isEmpty() ? pen.error : r.error);
                break;
            }
            showPen("quorvane", pen);
            ours.append(pen.cpuPerMoveUs);
            if (!referenceWorks)
                continue;
            const DesktopBench::Pen theirs = bench.flameshotPen();
            if (!theirs.error.isEmpty()) {
                say(QStringLiteral("  flameshot pencil: %1; its row is skipped").arg(theirs.error));
                referenceWorks = false;
                continue;
            }
            showPen("flameshot", theirs);
            reference.append(theirs.cpuPerMoveUs);
        }
        if (!ours.isEmpty() && referenceWorks && !reference.isEmpty())
            rows.append({QStringLiteral("8. pen drag CPU per move, 4K (ref: flameshot)"),
                         median(ours), median(reference), QStringLiteral("us"), 0.5});
    }

    std::printf("\n");
    FILE *out = rowsFile.isEmpty() ? nullptr : std::fopen(qPrintable(rowsFile), "w");
    for (const Row &row : std::as_const(rows)) {
        const QByteArray target =
            row.target > 0 ? QByteArray::number(row.target, 'f', 2) : QByteArray();
        std::printf("%-52s %10.1f %10.1f %6.3f  %-7s %s\n", qPrintable(row.label), row.figure,
                    row.reference, row.reference > 0 ? row.figure / row.reference : 0.0,
                    target.isEmpty() ? "info" : ("<= " + target).constData(), qPrintable(row.unit));
        // An information row has an empty target field.
        if (out)
            std::fprintf(out, "%s\t%.3f\t%.3f\t%s\t%s\n", qPrintable(row.label), row.figure,
                         row.reference, qPrintable(row.unit), target.constData());
    }
    if (out)
        std::fclose(out);
    return failed ? 1 : 0;
}
