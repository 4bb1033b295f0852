// The sold-items list with 100,000 stored sale lines: loading the list from the
// store text, and one period chip (filter and totals), which must stay under
// 50 ms.
#include "core/models/sales_models.h"
#include "core/sales_records/sold_items.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/app_paths.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace {

constexpr int storedLines = 100000;
const QDateTime benchNow(QDate(2025, 3, 1), QTime(12, 0, 0));

// Three years of sales ending today, about 90 lines a day, three lines to a
// sale, stored oldest first as the checkout appends them.
QString storedText()
{
    static const QString text = [] {
        QList<SalesModel> lines;
        lines.reserve(storedLines);
        const QDateTime start = benchNow.addDays(-3 * 365);
        const qint64 span = start.secsTo(benchNow);
        const char *methods[] = {"CASH", "Card", "CREDIT", "account", "UPI"};
        for (int i = 0; i < storedLines; ++i) {
            const int sale = i / 3;
            SalesModel l;
            l.customerName = QStringLiteral("Customer %1").arg(sale % 500);
            l.billerName = QStringLiteral("Biller %1").arg(sale % 7);
            l.salesId = QString::number(1000000000LL + sale);
            l.invoiceNo = QString::number(sale + 1).rightJustified(7, QLatin1Char('0'));
            l.shiftId = QString::number(4000 + sale / 200);
            l.paymentMethod = QString::fromLatin1(methods[sale % 5]);
            l.barcode = QString::number(6281000000000LL + i % 5000);
            l.category = QStringLiteral("Grocery");
            l.item = QStringLiteral("PRODUCT %1").arg(i % 5000);
            l.itemQty = 1.0 + i % 4;
            l.salesDate =
                start.addSecs(span * sale / (storedLines / 3)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            l.price = 2.5 + i % 100;
            l.discountRate = i % 10 == 0 ? 5.0 : 0.0;
            l.cost = 1.0 + i % 100;
            l.profit = l.price - l.cost;
            l.taxRate = 15.0;
            l.billAmount = 100.0;
            l.taxInclusive = sale % 2 ? QStringLiteral("true") : QStringLiteral("false");
            lines.append(l);
        }
        return SalesModel::listToText(lines);
    }();
    return text;
}

void BM_LoadSoldItems(benchmark::State &state)
{
    const QString text = storedText();
    for (auto _ : state) {
        SoldItems s(true, [] { return benchNow; });
        const Status st = s.loadFromText(text);
        if (!st.ok())
            state.SkipWithError("the stored sales did not load");
        benchmark::DoNotOptimize(s.shownCount());
    }
    state.SetItemsProcessed(state.iterations() * storedLines);
}
BENCHMARK(BM_LoadSoldItems)->Unit(benchmark::kMillisecond);

// Opening the list as the screen does after its fixed wait: the stored text
// read from the loaded store, parsed, sorted, and today's lines shown.
void BM_OpenFromStore(benchmark::State &state)
{
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/sold-items-bench-XXXXXX"));
    AppPaths::setDataFolderOverride(dir.path());
    SharedPreferencesHelper::discardLoaded();
    if (!SharedPreferencesHelper::setString(StoreKeys::sales, storedText()).ok())
        state.SkipWithError("the store was not written");
    SharedPreferencesHelper::discardLoaded();
    if (!SharedPreferencesHelper::initialize().ok())
        state.SkipWithError("the store was not loaded");
    for (auto _ : state) {
        SoldItems s(true, [] { return benchNow; });
        const auto stored = SoldItems::readStoredText();
        Result<SoldItems::Loaded> loaded =
            stored ? SoldItems::parseStoredText(*stored) : Result<SoldItems::Loaded>::failure(stored.error());
        if (!loaded)
            state.SkipWithError("the stored sales did not load");
        else
            s.adopt(std::move(loaded).value());
        benchmark::DoNotOptimize(s.shownCount());
    }
    SharedPreferencesHelper::discardLoaded();
    AppPaths::setDataFolderOverride({});
}
BENCHMARK(BM_OpenFromStore)->Unit(benchmark::kMillisecond);

// The parse alone (what a worker thread could take off the screen's thread).
void BM_ParseStoredSales(benchmark::State &state)
{
    const QString text = storedText();
    for (auto _ : state) {
        Result<SoldItems::Loaded> loaded = SoldItems::parseStoredText(text);
        benchmark::DoNotOptimize(loaded.ok());
    }
}
BENCHMARK(BM_ParseStoredSales)->Unit(benchmark::kMillisecond);

// The records' own decode, which the two above include: what is left of
// them is the sort and the per-line figures.
void BM_DecodeRecordsOnly(benchmark::State &state)
{
    const QString text = storedText();
    for (auto _ : state) {
        Result<QList<SalesModel>> lines = SalesModel::listFromText(text);
        benchmark::DoNotOptimize(lines.ok());
    }
}
BENCHMARK(BM_DecodeRecordsOnly)->Unit(benchmark::kMillisecond);

// One chip tap: filter and totals over the 100,000 loaded lines.
void BM_Chip(benchmark::State &state, SoldItems::Period period)
{
    SoldItems s(true, [] { return benchNow; });
    if (!s.loadFromText(storedText()).ok()) {
        state.SkipWithError("the stored sales did not load");
        return;
    }
    const int chip = s.chipIndex(period);
    for (auto _ : state) {
        s.selectPeriod(chip, QStringLiteral("4100"));
        benchmark::DoNotOptimize(s.totals().billTotal);
    }
    state.counters["shown"] = double(s.shownCount());
}
BENCHMARK_CAPTURE(BM_Chip, Today, SoldItems::Period::Today)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chip, ThisYear, SoldItems::Period::ThisYear)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chip, LastYear, SoldItems::Period::LastYear)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chip, RunningShift, SoldItems::Period::RunningShift)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chip, All, SoldItems::Period::All)->Unit(benchmark::kMillisecond);

// A typed text (three fields searched per line), then the calculator button.
void BM_TypedSearchAndTotals(benchmark::State &state)
{
    SoldItems s(true, [] { return benchNow; });
    if (!s.loadFromText(storedText()).ok()) {
        state.SkipWithError("the stored sales did not load");
        return;
    }
    for (auto _ : state) {
        s.typedSearch(QStringLiteral("Biller 3"));
        s.calculateTotals();
        benchmark::DoNotOptimize(s.totals().billTotal);
    }
    state.counters["shown"] = double(s.shownCount());
}
BENCHMARK(BM_TypedSearchAndTotals)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
