#include "benchcase.h"

namespace {

std::vector<benchmark::internal::Benchmark *> &benchmarks()
{
    static std::vector<benchmark::internal::Benchmark *> list;
    return list;
}

std::vector<BenchRow> &rows()
{
    static std::vector<BenchRow> list;
    return list;
}

} // namespace

benchmark::internal::Benchmark *addBenchmark(benchmark::internal::Benchmark *b)
{
    benchmarks().push_back(b);
    return b;
}

void addRow(const BenchRow &row)
{
    rows().push_back(row);
}

const std::vector<benchmark::internal::Benchmark *> &registeredBenchmarks()
{
    return benchmarks();
}

const std::vector<BenchRow> &registeredRows()
{
    return rows();
}
