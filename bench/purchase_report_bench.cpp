// The purchase report with 100,000 stored purchase lines: loading the report
// from the store text, and one period chip (filter and totals), which must
// stay under 50 ms.
#include "core/models/purchase_models.h"
#include "core/purchase/purchase_history.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDateTime>
#include <QString>

namespace {

// The 100,000 lines make 20,000 purchases of five lines each; the same count feeds the
// items-processed rate of the load.
constexpr int storedLines = 100000;
// A fixed clock given to every PurchaseHistory, so each period chip picks the same lines on every
// run whatever day it runs.
const QDateTime benchNow(QDate(2025, 3, 1), QTime(12, 0, 0));

// Three years of purchases ending today, five lines to a purchase, stored
// oldest first as the checkout appends them.
QString storedText()
{
    // Built once, on the first call, and shared by all the benchmarks, so making the text is never
    // timed.
    static const QString text = [] {
        QList<PurchaseModel> lines;
        lines.reserve(storedLines);
        // Three years taken as 3 × 365 = 1095 days before the fixed clock's date.
        const QDate start = benchNow.date().addDays(-3 * 365);
        const char *methods[] = {"Cash", "Account", "CASH"};
        for (int i = 0; i < storedLines; ++i) {
            const int purchase = i / 5;
            PurchaseModel l;
            l.purchaseId = QString::number(1000000000LL + purchase);
            l.invoiceNo = QString::number(purchase + 1).rightJustified(10, QLatin1Char('0'));
            l.supplierName = QStringLiteral("Supplier %1").arg(purchase % 40);
            l.vatNumber = QStringLiteral("3000000000000%1").arg(purchase % 40);
            l.paymentMethod = QString::fromLatin1(methods[purchase % 3]);
            l.barcode = QString::number(6281000000000LL + i % 5000);
            l.item = QStringLiteral("PRODUCT %1").arg(i % 5000);
            l.itemQty = 1.0 + i % 12;
            // Purchase p falls on day 1095 × p / 20000 from the start: purchase 10000 on day 547,
            // the last one (19999) on day 1094, the day before the fixed clock's date.
            l.purchaseDate =
                start.addDays(qint64(3 * 365) * purchase / (storedLines / 5)).toString(QStringLiteral("yyyy-MM-dd"));
            l.cost = 1.0 + i % 100;
            l.price = l.cost * 1.3;
            l.taxRate = 15.0;
            l.billAmount = 500.0;
            lines.append(l);
        }
        return PurchaseModel::listToText(lines);
    }();
    return text;
}

// A new PurchaseHistory each iteration, so every timed load starts from nothing.
void BM_LoadPurchaseReport(benchmark::State &state)
{
    const QString text = storedText();
    for (auto _ : state) {
        PurchaseHistory h([] { return benchNow; });
        if (!h.loadFromText(text).ok())
            state.SkipWithError("the stored purchases did not load");
        benchmark::DoNotOptimize(h.shownCount());
    }
    state.SetItemsProcessed(state.iterations() * storedLines);
}
BENCHMARK(BM_LoadPurchaseReport)->Unit(benchmark::kMillisecond);

// One chip tap: filter and totals over the 100,000 loaded lines.
void BM_PurchaseChip(benchmark::State &state, int chip)
{
    // Loaded once before the loop; only the chip's filter and totals are timed.
    PurchaseHistory h([] { return benchNow; });
    if (!h.loadFromText(storedText()).ok()) {
        state.SkipWithError("the stored purchases did not load");
        return;
    }
    for (auto _ : state) {
        h.selectPeriod(chip);
        benchmark::DoNotOptimize(h.totals().totalBillAmount);
    }
    state.counters["shown"] = double(h.shownCount());
}
// The number after each name is the chip index handed to selectPeriod.
BENCHMARK_CAPTURE(BM_PurchaseChip, Today, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PurchaseChip, ThisYear, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PurchaseChip, LastYear, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PurchaseChip, All, 6)->Unit(benchmark::kMillisecond);

// A typed text, then the calculator icon.
void BM_PurchaseTypedSearchAndTotals(benchmark::State &state)
{
    PurchaseHistory h([] { return benchNow; });
    if (!h.loadFromText(storedText()).ok()) {
        state.SkipWithError("the stored purchases did not load");
        return;
    }
    for (auto _ : state) {
        // The text occurs in invoice numbers such as "0000000123" and "0000001230".
        h.typedSearch(QStringLiteral("00000123"));
        h.calculateSearch();
        benchmark::DoNotOptimize(h.totals().totalBillAmount);
    }
    state.counters["shown"] = double(h.shownCount());
}
BENCHMARK(BM_PurchaseTypedSearchAndTotals)->Unit(benchmark::kMillisecond);

} // namespace

// The benchmark library's own main runs every benchmark registered above.
BENCHMARK_MAIN();
