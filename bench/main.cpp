// Runs every registered benchmark of the editor's code and prints the rows
// of the closing table; `--quick` runs each once (CI keeps them working),
// `--rows=FILE` also writes the rows for bench/run to merge.

#include "benchcase.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <QApplication>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace {

struct Result
{
    double ms = 0;
    std::map<std::string, double> counters;
};

// Keeps the console output and collects the figures for the table.
class TableReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            Result r;
            r.ms =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
            for (const auto &[name, counter] : run.counters)
                r.counters[name] = counter.value;
            results[run.benchmark_name()] = r;
        }
    }
    std::map<std::string, Result> results;
};

const Result *find(const std::map<std::string, Result> &results, const std::string &prefix)
{
    for (const auto &[name, r] : results)
        if (name.rfind(prefix, 0) == 0)
            return &r;
    return nullptr;
}

double value(const Result &r, const BenchRow &row)
{
    if (row.counter.empty())
        return row.unit == "us" ? r.ms * 1e3 : r.ms;
    const auto it = r.counters.find(row.counter);
    return it == r.counters.end() ? 0 : it->second;
}

} // namespace

int main(int argc, char **argv)
{
    // Never the user's settings: the canvas and the uploader read and write them.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    bool quick = false;
    std::string rowsFile;
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
        else if (std::strncmp(argv[i], "--rows=", 7) == 0)
            rowsFile = argv[i] + 7;
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    QApplication app(count, args.data());

    if (quick)
        for (benchmark::internal::Benchmark *b : registeredBenchmarks())
            b->Iterations(1);

    // The application keeps a reference to its count; the library edits its own.
    int benchCount = count;
    std::vector<char *> benchArgs = args;
    benchmark::Initialize(&benchCount, benchArgs.data());
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    FILE *out = rowsFile.empty() ? nullptr : std::fopen(rowsFile.c_str(), "w");
    std::printf("\n");
    bool complete = true;
    for (const BenchRow &row : registeredRows()) {
        const Result *figure = find(reporter.results, row.figure);
        const Result *reference =
            row.reference.empty() ? nullptr : find(reporter.results, row.reference);
        if (!figure || (!row.reference.empty() && !reference)) {
            complete = false;
            continue;
        }
        const double f = value(*figure, row);
        const double ref = reference ? value(*reference, row) : row.budget;
        // A target of 0 marks a row kept for information.
        char target[32] = "";
        if (row.target > 0)
            std::snprintf(target, sizeof target, "%.2f", row.target);
        std::printf("%-46s %12.3f %12.3f %8.3f  %2s %-5s %s\n", row.label.c_str(), f, ref,
                    ref > 0 ? f / ref : 0.0, row.target > 0 ? "<=" : "", target, row.unit.c_str());
        if (out)
            std::fprintf(out, "%s\t%.3f\t%.3f\t%s\t%s\n", row.label.c_str(), f, ref,
                         row.unit.c_str(), target);
    }
    if (out)
        std::fclose(out);
    // A filtered run leaves rows out on purpose; a full run must fill them all.
    return complete || benchCount > 1 ? 0 : 1;
}
