// Completing a sale (stamp, append to "sales", numbers, stock, one atomic
// store write) with a large sales history, paired with its floor: each round
// times the sale and then the safe write of the store file as it then stands
// (write, fsync, rename, fsync of the folder; bench_floor.h) in the same
// process, and the ratio is the median sale over the median floor.
//
//   BM_CompleteSale                 a later sale of a run.
//   BM_FirstSaleAfterStart          the first sale after a start: each round
//                                   loads the store afresh as the application
//                                   does (the load, the home lists decoded
//                                   ahead and the first sale's check, then the
//                                   home screen's loaders), untimed.
//   BM_FirstSaleBeforeTheCheck      the same, the sale coming before the
//                                   start's check has run.
// The first write after a load costs more than the later ones on the
// development machine whoever makes it, so the first-sale rows also give the
// floor made first after the same start (floor_after_load_ms).
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/models/sales_models.h"
#include "core/sales/complete_sale.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/start/home_loaders.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/time_ordered_id.h"

#include "bench_floor.h"
#include "shop_store.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

// A shop's store: settings, a catalogue and a sales history of `lines` lines.
struct Fixture {
    QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/checkout-bench-XXXXXX")};

    explicit Fixture(int lines)
    {
        AppPaths::setDataFolderOverride(dir.path());
        SharedPreferencesHelper::discardLoaded();
        appData().resetToDefaults();
        CompleteSale::forgetVerifiedHistory();
        ShopStore::write(lines);
        // The first rewrite of a file just written this way costs several
        // floors, whoever makes it (the floor too): made once untimed.
        (void)floorMs();
    }
    ~Fixture()
    {
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride({});
    }

    // One safe write of the store file as it stands, its bytes read untimed.
    double floorMs() const
    {
        const QString path = SharedPreferencesHelper::storeFilePath();
        QFile file(path);
        (void)file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        file.close();
        QElapsedTimer t;
        t.start();
        writeFloorOnce(bytes, QFile::encodeName(path), QFile::encodeName(dir.path()));
        return double(t.nsecsElapsed()) / 1e6;
    }
};

double timedSale(int round, bool *ok)
{
    ShopStore::fillBasket(round);
    const CompleteSale::SaleCheckout checkout = ShopStore::cashCheckout();
    QElapsedTimer t;
    t.start();
    *ok = CompleteSale::completeSale(checkout).ok() && *ok;
    return double(t.nsecsElapsed()) / 1e6;
}

void BM_CompleteSale(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    // The first sale of the run checks the history; the ones measured follow it.
    bool ok = ShopStore::sell(0);
    int round = 1;
    std::vector<double> op, floor;
    for (auto _ : state) {
        op.push_back(timedSale(round++, &ok));
        floor.push_back(f.floorMs());
    }
    if (!ok)
        state.SkipWithError("the sale was not stored");
    reportPaired(state, op, floor);
}

// The first sale after a start: each round loads the store again and runs
// what the start runs once it is loaded (untimed), then times the sale and
// its floor. With `checkedAhead` the start's check has run before the sale,
// as while the login shows.
void firstSaleAfterStart(benchmark::State &state, bool checkedAhead)
{
    Fixture f(int(state.range(0)));
    bool ok = true;
    int round = 0;
    std::vector<double> op, floor, floorAfterLoad;
    const auto start = [&] {
        SharedPreferencesHelper::discardLoaded();
        CompleteSale::forgetVerifiedHistory();
        ok = bool(SharedPreferencesHelper::initialize()) && ok;
        HomeLoaders::decodeAhead();
        if (checkedAhead)
            CompleteSale::checkStoredListsAhead();
        (void)HomeLoaders::loadAll();
    };
    for (auto _ : state) {
        start();
        op.push_back(timedSale(round++, &ok));
        floor.push_back(f.floorMs());
        // The first write after a load costs more than the next, whoever
        // makes it: the floor made first after the same start.
        start();
        floorAfterLoad.push_back(f.floorMs());
    }
    if (!ok)
        state.SkipWithError("the sale was not stored");
    reportPaired(state, op, floor);
    state.counters["floor_after_load_ms"] = median(floorAfterLoad);
    state.counters["ratio_to_floor_after_load"] = median(op) / median(floorAfterLoad);
}

void BM_FirstSaleAfterStart(benchmark::State &state)
{
    firstSaleAfterStart(state, true);
}

void BM_FirstSaleBeforeTheCheck(benchmark::State &state)
{
    firstSaleAfterStart(state, false);
}

} // namespace

BENCHMARK(BM_CompleteSale)->Arg(10000)->Arg(100000)->Arg(300000)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSaleAfterStart)->Arg(10000)->Arg(100000)->Arg(300000)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSaleBeforeTheCheck)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(300000)
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
