#ifndef BENCHCASE_H
#define BENCHCASE_H

#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// One line of the closing table: a figure, what it is held against and the
// largest ratio allowed. Figures and references name benchmarks by the start
// of their names; a reference of "" means a fixed budget in `budget`.
struct BenchRow
{
    BenchRow(std::string label, std::string figure, std::string reference, double target,
             std::string unit = "ms", double budget = 0, std::string counter = {})
        : label(std::move(label)), figure(std::move(figure)), reference(std::move(reference)),
          target(target), unit(std::move(unit)), budget(budget), counter(std::move(counter))
    {}
    std::string label;
    std::string figure;
    std::string reference;
    double target = 1.0;
    std::string unit = "ms";
    double budget = 0;
    // Reads a counter instead of the time when not empty.
    std::string counter;
};

// Benchmarks register themselves from static initialisers in their own files;
// main() runs them all and prints the rows.
benchmark::internal::Benchmark *addBenchmark(benchmark::internal::Benchmark *b);
void addRow(const BenchRow &row);

const std::vector<benchmark::internal::Benchmark *> &registeredBenchmarks();
const std::vector<BenchRow> &registeredRows();

#endif // BENCHCASE_H
