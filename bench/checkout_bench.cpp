// Completing a sale (stamp, append to "sales", numbers, stock, one atomic
// store write) with a large sales history (ShopStore), paired with its floor:
// each round times the sale and the safe write of the store file as it then
// stands (write, fsync, rename, fsync of the folder; bench_floor.h) in the
// same process, the sale first in one round and the floor first in the next
// (PairedRounds), and the ratio is the median sale over the median floor,
// over all rounds and for each order.
//
//   BM_CompleteSale                 a later sale of a run.
//   BM_FirstSaleAfterStart          the first sale after a start: each round
//                                   loads the store afresh as the application
//                                   does (the load, the home lists decoded
//                                   ahead and the first sale's check, then the
//                                   home screen's loaders), untimed.
//   BM_FirstSaleBeforeTheCheck      the same, the sale coming before the
//                                   start's check has run.
//   BM_FirstSaleAfterRestore        the first sale after the settings' restore
//                                   of a backup of the same store and the home
//                                   screen's loaders, untimed.
// The first write after a load costs more than the later ones on the
// development machine whoever makes it: in the floor-first rounds of the
// first-sale rows it is the floor that comes first after the load.
#include "core/backup/manual_backup.h"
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

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

// A shop's store: settings, a catalogue and a sales history of `lines` lines.
struct Fixture {
    QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/checkout-bench-XXXXXX")};

    explicit Fixture(int lines)
    {
        AppPaths::setDataFolderOverride(dir.path() + QStringLiteral("/data"));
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
        writeFloorOnce(bytes, QFile::encodeName(path), QFile::encodeName(AppPaths::dataFolder()));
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
    PairedRounds rounds;
    for (auto _ : state)
        rounds.round([&] { return timedSale(round++, &ok); }, [&] { return f.floorMs(); });
    if (!ok)
        state.SkipWithError("the sale was not stored");
    reportPaired(state, rounds);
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
    PairedRounds rounds;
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
        rounds.round([&] { return timedSale(round++, &ok); }, [&] { return f.floorMs(); });
    }
    if (!ok)
        state.SkipWithError("the sale was not stored");
    reportPaired(state, rounds);
}

void BM_FirstSaleAfterStart(benchmark::State &state)
{
    firstSaleAfterStart(state, true);
}

void BM_FirstSaleBeforeTheCheck(benchmark::State &state)
{
    firstSaleAfterStart(state, false);
}

// The first sale after a restore: each round restores a backup of the store
// as the settings screen does (the copy and the reload, on this thread here)
// and runs the home screen's loaders, as the start over after it does,
// untimed; then the sale and its floor. The copy of the replaced data that
// the restore keeps beside the backup is removed untimed.
void BM_FirstSaleAfterRestore(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    const QString documents = f.dir.path() + QStringLiteral("/documents");
    const QString backup = documents + QStringLiteral("/Tindrel");
    bool ok = bool(ManualBackup::backup(AppPaths::dataFolder(), backup));
    const QDateTime restoredAt(ShopStore::today(), QTime(12, 0, 0));
    int round = 0;
    PairedRounds rounds;
    for (auto _ : state) {
        ok = bool(ManualBackup::restoreStore(backup, AppPaths::dataFolder(), restoredAt)) && ok;
        ManualBackup::forgetUsers();
        for (const QString &kept : QDir(documents).entryList({QStringLiteral("Tindrel.replaced-*")}, QDir::Dirs))
            QDir(documents + QLatin1Char('/') + kept).removeRecursively();
        (void)HomeLoaders::loadAll();
        rounds.round([&] { return timedSale(round++, &ok); }, [&] { return f.floorMs(); });
    }
    if (!ok)
        state.SkipWithError("the restore or the sale failed");
    reportPaired(state, rounds);
    state.counters["store_MB"] = double(QFileInfo(SharedPreferencesHelper::storeFilePath()).size()) / 1e6;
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

BENCHMARK(BM_FirstSaleAfterRestore)->Arg(100000)->Arg(300000)->Iterations(6)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
