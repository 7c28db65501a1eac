#pragma once

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

// Shared by the benchmarks: the texts as typed one character at a time, the percentile figures the
// keystroke benchmarks report, and the run of every benchmark a program registers.
namespace BenchSupport {

template <std::size_t N> QStringList keystrokesOf(const char* const (&typed)[N])
{
    QStringList out;
    for (const char* text : typed) {
        const QString whole = QString::fromUtf8(text);
        for (qsizetype n = 1; n <= whole.size(); ++n) {
            out.append(whole.left(n));
        }
    }
    return out;
}

// Nearest-rank percentile; `fraction` 0.5 is the median.
inline double percentile(std::vector<double> samples, double fraction)
{
    std::sort(samples.begin(), samples.end());
    const auto index = std::size_t(fraction * double(samples.size() - 1) + 0.5);
    return samples[std::min(index, samples.size() - 1)];
}

// Runs the benchmarks the command line selects; 1 when it holds an argument no benchmark knows.
inline int runBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchSupport
