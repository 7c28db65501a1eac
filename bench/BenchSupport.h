#pragma once

#include "Platform/Linux/HugePageHeap.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <ctime>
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

// Milliseconds of the steady clock since `start`.
inline double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// CPU time of the process (every thread), in milliseconds: what a search costs, whatever else
// the machine runs meanwhile.
inline double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// What the process holds in memory now (VmRSS of /proc/self/status), in megabytes; 0 when unknown.
inline double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return 0;
}

// Times of single searches, kept per keystroke over the rounds. A keystroke's time is its median
// over the rounds (noise from the shared machine drops out); the figures are the median and the
// p99 of those over the keystrokes, the statistic bench/compare-fzy gives for fzy alike.
class KeystrokeTimes {
public:
    explicit KeystrokeTimes(qsizetype keystrokes) : m_samples(std::size_t(keystrokes)) {}
    void add(qsizetype keystroke, double ms) { m_samples[std::size_t(keystroke)].push_back(ms); }
    double overKeystrokes(double fraction) const
    {
        std::vector<double> typical;
        for (const std::vector<double>& samples : m_samples) {
            if (!samples.empty()) {
                typical.push_back(percentile(samples, 0.5));
            }
        }
        return typical.empty() ? 0.0 : percentile(typical, fraction);
    }

private:
    std::vector<std::vector<double>> m_samples;
};

// Runs the benchmarks the command line selects; 1 when it holds an argument no benchmark knows.
inline int runBenchmarks(int& argc, char** argv)
{
    // The heap as the program sets it up (src/main.cpp), for what is allocated from here on.
    HugePageHeap::adviseHeap();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchSupport
