// Store load and write cost with a large sales history, next to the floor of
// writing the same bytes safely (write, fsync, rename, fsync of the folder).
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/app_paths.h"

#include "bench_floor.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// One sold line as the history keeps it.
QByteArray saleLine(int i)
{
    return QStringLiteral(
               R"({"customer_name":"","contact":"","customer_address":"","customer_tax_no":"","sales_id":"%1",)"
               R"("biller_name":"Cashier One","invoice_no":"%2","sales_token_number":%3,"shift_id":"0189c3a2f1e04a00",)"
               R"("payment_method":"CASH","barcode":"62810%4","category":"Drinks","item":"Mineral water 330 ml",)"
               R"("image":"0189c3a2f1e04a00.jpg","item_qty":2.0,"sales_date":"2026-12-14 10:15:%5",)"
               R"("sales_return_date":"","price":1.5,"discount_rate":0.0,"cost":0.85,"profit":0.65,"tax_rate":15.0,)"
               R"("bill_amount":3.45,"tax_inclusive":"true","third_party_invoice":false})")
        .arg(3000000000LL + i)
        .arg(i % 10000000, 7, 10, QLatin1Char('0'))
        .arg(i % 100)
        .arg(i % 100000, 5, 10, QLatin1Char('0'))
        .arg(i % 60, 2, 10, QLatin1Char('0'))
        .toUtf8();
}

QString salesText(int lines)
{
    QByteArray out = "[";
    for (int i = 0; i < lines; ++i) {
        if (i)
            out += ',';
        out += saleLine(i);
    }
    out += ']';
    return QString::fromUtf8(out);
}

// A store as a shop has it: the settings and a sales history of the given size.
struct Fixture {
    QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/store-bench-XXXXXX")};

    explicit Fixture(int lines)
    {
        AppPaths::setDataFolderOverride(dir.path());
        SharedPreferencesHelper::discardLoaded();
        (void)SharedPreferencesHelper::setString(StoreKeys::businessName, QStringLiteral("AL NOOR BAKERY"));
        (void)SharedPreferencesHelper::setString(StoreKeys::invoiceNumber, QStringLiteral("1"));
        (void)SharedPreferencesHelper::setInt(StoreKeys::tokenNumber, 1);
        (void)SharedPreferencesHelper::setString(StoreKeys::sales, salesText(lines));
    }
    ~Fixture()
    {
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride({});
    }
};

void BM_StoreLoad(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    for (auto _ : state) {
        SharedPreferencesHelper::discardLoaded();
        if (!SharedPreferencesHelper::initialize())
            state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(state.iterations() * QFile(SharedPreferencesHelper::storeFilePath()).size());
}

// A small key changes while "sales" holds the history: the common write.
void BM_StoreSetString(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    qint64 n = 0;
    for (auto _ : state) {
        if (!SharedPreferencesHelper::setString(StoreKeys::invoiceNumber, QString::number(++n)))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * QFile(SharedPreferencesHelper::storeFilePath()).size());
}

// The first write after a load, which encodes every member once.
void BM_StoreFirstWriteAfterLoad(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        SharedPreferencesHelper::discardLoaded();
        (void)SharedPreferencesHelper::initialize();
        state.ResumeTiming();
        (void)SharedPreferencesHelper::setString(StoreKeys::invoiceNumber, QStringLiteral("9"));
    }
}

// The floor: the same bytes written with write, fsync, rename and a folder fsync.
void BM_FloorWriteFsyncRename(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    measureWriteFloor(state, SharedPreferencesHelper::storeFilePath(), f.dir.path());
}

} // namespace

BENCHMARK(BM_StoreLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreSetString)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreFirstWriteAfterLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorWriteFsyncRename)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
