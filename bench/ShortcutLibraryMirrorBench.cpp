// Mirroring the registered websites into the shortcut library, as each showing of the settings
// window and each website edit does on the main thread: a library that already holds every
// website's mirror (the usual case) and one that holds none yet (the first showing).
#include "BenchSupport.h"
#include "Services/ShortcutLibraryMirror.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QJsonObject>

namespace {

QList<RegisteredWebsite> websites(int count)
{
    QList<RegisteredWebsite> sites;
    sites.reserve(count);
    for (int i = 0; i < count; ++i) {
        RegisteredWebsite site;
        site.id = QUuid::createUuid();
        site.name = QStringLiteral("Site %1").arg(i);
        site.urlString = QStringLiteral("https://site%1.example.com/start").arg(i);
        sites.append(site);
    }
    return sites;
}

// The user's own services first, then the mirrors (with a shortcut row each, as edited ones have).
QJsonArray library(const QList<RegisteredWebsite>& sites, bool withMirrors)
{
    QJsonArray profiles;
    for (int i = 0; i < 20; ++i) {
        profiles.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("user.shortcut.%1").arg(i)},
                                    {QStringLiteral("name"), QStringLiteral("Tool %1").arg(i)},
                                    {QStringLiteral("shortcuts"), QJsonArray{QStringLiteral("command+k")}}});
    }
    if (withMirrors) {
        profiles = ShortcutLibraryMirror::mirrored(profiles, sites, {});
    }
    return profiles;
}

void mirror(benchmark::State& state, bool withMirrors)
{
    const QList<RegisteredWebsite> sites = websites(int(state.range(0)));
    const QJsonArray before = library(sites, withMirrors);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ShortcutLibraryMirror::mirrored(before, sites, {}));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MirrorIntoMirroredLibrary(benchmark::State& state)
{
    mirror(state, true);
}
BENCHMARK(BM_MirrorIntoMirroredLibrary)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_MirrorIntoNewLibrary(benchmark::State& state)
{
    mirror(state, false);
}
BENCHMARK(BM_MirrorIntoNewLibrary)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
