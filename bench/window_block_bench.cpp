// How long the window's thread is held while the store is written: a timer
// ticks every 2 ms on the UI thread during a sales return (100,000 and
// 300,000 sold lines), a purchase return, a purchase (100,000 stored lines
// each), a sale (100,000 sold lines) and the restore's reload of a store of
// 300,000 sold lines, all in the shop's store (ShopStore), and the largest gap
// between two ticks is the longest block (counter "block_ms", the worst round;
// "block_end_ms", when in its round it ended). The work runs as the screens
// run it: the write as a StoreJob, then what the screens do with the result
// on the UI thread. "job_ms" is the time until the result was applied; the
// ..._OnUiThread rounds run the same steps on the UI thread, as before, where
// the whole of it is one block.
#include "shop_store.h"

#include "core/backup/manual_backup.h"
#include "core/catalogue/product_ops.h"
#include "core/models/purchase_models.h"
#include "core/purchase/purchase_basket.h"
#include "core/purchase/purchase_checkout.h"
#include "core/purchase/purchase_history.h"
#include "core/purchase/purchase_returns.h"
#include "core/sales/complete_sale.h"
#include "core/sales_records/sales_returns.h"
#include "core/sales_records/sold_items.h"
#include "core/shared_preferences/store_job.h"
#include "core/utilities/app_paths.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr int storedLines = 100000;
// After the last of the shop's sales today.
const QDateTime benchNow(ShopStore::today(), QTime(20, 30, 0));

// The largest gap between two ticks of a 2 ms timer on this thread while
// `running` holds.
class GapMeter {
public:
    GapMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 gap = m_sinceTick.restart();
            if (gap > m_longest) {
                m_longest = gap;
                m_longestEnd = m_sinceStart.elapsed();
            }
        });
    }
    void start()
    {
        m_longest = 0;
        m_longestEnd = 0;
        m_sinceStart.start();
        m_sinceTick.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        if (const qint64 last = m_sinceTick.elapsed(); last > m_longest) {
            m_longest = last;
            m_longestEnd = m_sinceStart.elapsed();
        }
        return m_longest;
    }
    // When the longest gap ended, in ms from the start.
    qint64 longestEnd() const { return m_longestEnd; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceStart;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
    qint64 m_longestEnd = 0;
};

// The longest follow-up of the round, timed by the follow-ups themselves.
double g_longestApply = 0;

struct ApplyTimer {
    QElapsedTimer t;
    ApplyTimer() { t.start(); }
    ~ApplyTimer() { g_longestApply = std::max(g_longestApply, double(t.nsecsElapsed()) / 1e6); }
};

// Runs `startJob` (which starts a StoreJob) with the meter on, until the job
// handed back; gives the longest block, the longest follow-up on the UI thread
// ("apply_ms") and the job's time.
void measureJob(benchmark::State &state, const std::function<void()> &startJob)
{
    GapMeter meter;
    double worstBlock = 0;
    double blockEnd = 0;
    double blockJob = 0;
    double jobs = 0;
    g_longestApply = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QElapsedTimer job;
        meter.start();
        job.start();
        // The job starts from the event loop, as a click does.
        QTimer::singleShot(0, [&] { startJob(); });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (StoreJob::pending() == 0)
                loop.quit();
        });
        poll.start(1);
        loop.exec();
        jobs += double(job.elapsed());
        const double block = double(meter.stop());
        if (block > worstBlock) {
            worstBlock = block;
            blockEnd = double(meter.longestEnd());
            blockJob = double(job.elapsed());
        }
    }
    state.counters["block_ms"] = worstBlock;
    // Where in its round the longest block ended, and that round's job.
    state.counters["block_end_ms"] = blockEnd;
    state.counters["block_round_job_ms"] = blockJob;
    state.counters["apply_ms"] = g_longestApply;
    state.counters["job_ms"] = jobs / double(state.iterations());
}

struct DataFolder {
    QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/window-block-bench-XXXXXX")};
    DataFolder()
    {
        AppPaths::setDataFolderOverride(dir.path() + QStringLiteral("/data"));
        AppPaths::setDocumentsFolderOverride(dir.path() + QStringLiteral("/documents"));
        SharedPreferencesHelper::discardLoaded();
        appData().resetToDefaults();
    }
    ~DataFolder()
    {
        StoreJob::waitForAll();
        SharedPreferencesHelper::discardLoaded();
        appData().resetToDefaults();
        AppPaths::setDataFolderOverride({});
        AppPaths::setDocumentsFolderOverride({});
    }
};

// The machine's own noise: the same meter over 3 s with no job.
void BM_Idle(benchmark::State &state)
{
    GapMeter meter;
    double worst = 0;
    for (auto _ : state) {
        QEventLoop loop;
        meter.start();
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        worst = std::max(worst, double(meter.stop()));
    }
    state.counters["block_ms"] = worst;
}
BENCHMARK(BM_Idle)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// ---- sales return ----------------------------------------------------------

// The ids in a list of the lines a bench picks one after another, found
// before the clock runs, as a screen has them from its selection; a line
// taken out moves the ids after it up by one.
struct PickedIds {
    std::vector<qsizetype> ids;
    template <typename Line, typename Make>
    PickedIds(const QList<Line> &lines, Make line)
    {
        for (int i = 0; i < 30; ++i)
            ids.push_back(lines.indexOf(line(i)));
    }
    qsizetype take(int i)
    {
        const qsizetype id = ids.at(size_t(i));
        for (qsizetype &later : ids) {
            if (later > id)
                --later;
        }
        return id;
    }
};

// The sold-items list opened on the shop's history: today's lines shown, as
// the list opens; the lines returned are today's, picked from them.
struct SalesShop : DataFolder {
    SoldItems items{false, [] { return benchNow; }};
    int next = 0;
    std::optional<PickedIds> ids;
    explicit SalesShop(int lines)
    {
        ShopStore::write(lines);
        (void)ProductCatalogue::loadProducts();
        (void)items.loadSales();
        appData().lists.sales = items.lines();
        ids.emplace(items.lines(), &ShopStore::soldLine);
    }
    QList<SalesModel> pick() { return {ShopStore::soldLine(next)}; }
    qsizetype pickedId() { return ids->take(next++); }
};

struct FollowUpSteps {
    double shown = 0;
    double dropped = 0;
    double filtered = 0;
} g_steps;

// As the sold-items list runs it: the return cut from the list's lines, which
// then takes the returned line out of its own and shows the highlighted
// chip's period again, with its totals (SalesList::afterReturn).
void BM_SalesReturn(benchmark::State &state)
{
    SalesShop shop(int(state.range(0)));
    g_steps = {};
    measureJob(state, [&] {
        const QList<SalesModel> picked = shop.pick();
        const QList<SoldItems::LineId> ids{shop.pickedId()};
        struct Returned {
            SalesReturns::Outcome outcome;
            SoldItems::Loaded loaded;
        };
        StoreJob::run(
            [picked, shown = LineReturns::ShownHistory<SalesModel>{shop.items.lines(),
                                                                   shop.items.storedGeneration()}]() mutable {
                Returned r{SalesReturns::storeReturn(picked, picked, benchNow, shown), {}};
                shown = {};
                if (r.outcome.ok() && !r.outcome.cutFromShown) {
                    r.loaded = SoldItems::loadedFrom(std::move(r.outcome.remaining));
                    r.loaded.generation = r.outcome.historyGeneration;
                }
                return r;
            },
            [&shop, ids](Returned r) {
                const ApplyTimer timed;
                QElapsedTimer step;
                step.start();
                SalesReturns::showReturned(r.outcome);
                g_steps.shown = std::max(g_steps.shown, double(step.nsecsElapsed()) / 1e6);
                step.restart();
                if (r.outcome.ok() && r.outcome.cutFromShown) {
                    appData().lists.sales.clear();
                    shop.items.dropLines(ids, r.outcome.historyGeneration);
                    appData().lists.sales = shop.items.lines();
                } else if (r.outcome.ok()) {
                    QList<SalesModel> replaced = shop.items.lines();
                    shop.items.adopt(std::move(r.loaded));
                    appData().lists.sales = shop.items.lines();
                    StoreJob::dropOffThread(std::move(replaced));
                }
                g_steps.dropped = std::max(g_steps.dropped, double(step.nsecsElapsed()) / 1e6);
                step.restart();
                if (r.outcome.ok())
                    shop.items.selectPeriod(shop.items.selectedPeriod(), QString());
                g_steps.filtered = std::max(g_steps.filtered, double(step.nsecsElapsed()) / 1e6);
                if (shop.items.shownCount() == 0)
                    qFatal("the list shows no lines after the return");
            });
    });
    // The follow-up's steps, the slowest of the rounds: the catalogue's stock
    // and AppData, the lines taken out of the list, the chip's period again.
    state.counters["stock_ms"] = g_steps.shown;
    state.counters["drop_ms"] = g_steps.dropped;
    state.counters["filter_ms"] = g_steps.filtered;
}
BENCHMARK(BM_SalesReturn)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_SalesReturn_OnUiThread(benchmark::State &state)
{
    SalesShop shop(int(state.range(0)));
    for (auto _ : state) {
        const QList<SalesModel> picked = shop.pick();
        SalesReturns::Outcome outcome = SalesReturns::returnLines(picked, picked, benchNow);
        shop.items.adopt(SoldItems::loadedFrom(outcome.remaining));
        shop.items.selectPeriod(shop.items.selectedPeriod(), QString());
    }
}
BENCHMARK(BM_SalesReturn_OnUiThread)
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

// ---- purchase return -------------------------------------------------------

PurchaseModel boughtLine(int i)
{
    const int purchase = i / 5;
    PurchaseModel l;
    l.purchaseId = QString::number(1000000000LL + purchase);
    l.invoiceNo = QString::number(purchase + 1).rightJustified(10, QLatin1Char('0'));
    l.supplierName = QStringLiteral("Supplier %1").arg(purchase % 40);
    l.paymentMethod = QStringLiteral("Cash");
    l.barcode = QStringLiteral("62810%1").arg(i % ShopStore::productCount, 5, 10, QLatin1Char('0'));
    l.item = QStringLiteral("Product %1").arg(i % ShopStore::productCount);
    l.itemQty = 1.0 + i % 12;
    // Newest first, as the history is kept.
    l.purchaseDate = benchNow.date().addDays(-purchase / 20).toString(QStringLiteral("yyyy-MM-dd"));
    l.cost = 1.0 + i % 100;
    l.price = l.cost * 1.3;
    l.taxRate = 15.0;
    l.billAmount = 500.0;
    return l;
}

struct PurchaseShop : DataFolder {
    PurchaseHistory history{[] { return benchNow; }};
    int next = 0;
    PurchaseShop()
    {
        ShopStore::write(0);
        QList<PurchaseModel> lines;
        lines.reserve(storedLines);
        for (int i = 0; i < storedLines; ++i)
            lines.append(boughtLine(i));
        (void)SharedPreferencesHelper::setString(StoreKeys::purchase, PurchaseModel::listToText(lines));
        (void)ProductCatalogue::loadProducts();
        (void)history.load();
        appData().lists.purchases = history.lines();
        ids.emplace(history.lines(), &boughtLine);
    }
    std::optional<PickedIds> ids;
    QList<PurchaseModel> pick() { return {boughtLine(next)}; }
    qsizetype pickedId() { return ids->take(next++); }
};

// As the purchase report runs it: the return cut from the report's lines.
void BM_PurchaseReturn(benchmark::State &state)
{
    PurchaseShop shop;
    measureJob(state, [&] {
        const QList<PurchaseModel> picked = shop.pick();
        const QList<PurchaseHistory::LineId> ids{shop.pickedId()};
        StoreJob::run(
            [picked, shown = LineReturns::ShownHistory<PurchaseModel>{shop.history.lines(),
                                                                      shop.history.storedGeneration()}]() mutable {
                PurchaseReturns::Outcome outcome = PurchaseReturns::storeReturn(picked, picked, benchNow, shown);
                shown = {};
                return outcome;
            },
            [&shop, ids](PurchaseReturns::Outcome outcome) {
                const ApplyTimer timed;
                QList<PurchaseModel> replaced;
                if (!outcome.cutFromShown)
                    replaced = shop.history.lines();
                PurchaseReturns::showReturned(outcome);
                if (outcome.ok() && outcome.cutFromShown) {
                    appData().lists.purchases.clear();
                    shop.history.dropLines(ids, outcome.historyGeneration);
                    appData().lists.purchases = shop.history.lines();
                } else if (outcome.ok()) {
                    shop.history.adopt(outcome.remaining, outcome.historyGeneration);
                }
                StoreJob::dropOffThread(std::move(replaced));
            });
    });
}
BENCHMARK(BM_PurchaseReturn)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_PurchaseReturn_OnUiThread(benchmark::State &state)
{
    PurchaseShop shop;
    for (auto _ : state) {
        const QList<PurchaseModel> picked = shop.pick();
        PurchaseReturns::Outcome outcome = PurchaseReturns::returnLines(picked, picked, benchNow);
        shop.history.adopt(outcome.remaining);
    }
}
BENCHMARK(BM_PurchaseReturn_OnUiThread)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// ---- purchase ----------------------------------------------------------------

// A purchase of three products into the history of 100,000 purchase lines,
// kept newest first, as the purchase screen stores it: the write as a
// StoreJob and, when it is back, the one clearing for the next purchase, which
// sets the bought products' stored stock in the catalogue of 50,000 products
// ("clear_ms", inside "apply_ms").
PurchaseBasket::Header purchaseHeader(int round)
{
    PurchaseBasket::Header header;
    header.date = benchNow.date().toString(QStringLiteral("yyyy-MM-dd"));
    header.invoiceNo = QString::number(90000 + round);
    return header;
}

void BM_Purchase(benchmark::State &state)
{
    PurchaseShop shop;
    double longestClear = 0;
    measureJob(state, [&] {
        ShopStore::fillPurchaseBasket(shop.next * 3);
        const PurchaseCheckout::PurchaseDraft draft =
            PurchaseCheckout::draftPurchase(purchaseHeader(shop.next++), {QStringLiteral("Cash"), 123.0});
        StoreJob::run([draft] { return PurchaseCheckout::storePurchase(draft); },
                      [&](const PurchaseCheckout::Outcome &outcome) {
                          const ApplyTimer timed;
                          if (!outcome.ok())
                              qFatal("the purchase was not stored: %s", qPrintable(outcome.detail));
                          QElapsedTimer t;
                          t.start();
                          PurchaseCheckout::showStored(outcome);
                          longestClear = std::max(longestClear, double(t.nsecsElapsed()) / 1e6);
                      });
    });
    state.counters["clear_ms"] = longestClear;
}
BENCHMARK(BM_Purchase)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_Purchase_OnUiThread(benchmark::State &state)
{
    PurchaseShop shop;
    for (auto _ : state) {
        ShopStore::fillPurchaseBasket(shop.next * 3);
        if (!PurchaseCheckout::savePurchase(purchaseHeader(shop.next++), {QStringLiteral("Cash"), 123.0}).ok())
            state.SkipWithError("the purchase was not stored");
    }
}
BENCHMARK(BM_Purchase_OnUiThread)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// ---- sale ------------------------------------------------------------------

struct SaleShop : DataFolder {
    int next = 0;
    SaleShop()
    {
        ShopStore::write(storedLines);
        (void)ProductCatalogue::loadProducts();
    }
    // A basket of three products, other ones each time.
    void fillBasket() { ShopStore::fillBasket(next++); }
};

void BM_Sale(benchmark::State &state)
{
    SaleShop shop;
    measureJob(state, [&] {
        shop.fillBasket();
        const CompleteSale::SaleDraft draft =
            CompleteSale::draftSale(ShopStore::cashCheckout(), [] { return benchNow; });
        StoreJob::run([draft] { return CompleteSale::storeSale(draft); },
                      [draft](const CompleteSale::Outcome &outcome) {
                          const ApplyTimer timed;
                          if (!outcome.ok())
                              qFatal("the sale was not stored: %s", qPrintable(outcome.detail));
                          CompleteSale::showStored(outcome, draft);
                      });
    });
}
BENCHMARK(BM_Sale)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_Sale_OnUiThread(benchmark::State &state)
{
    SaleShop shop;
    for (auto _ : state) {
        shop.fillBasket();
        if (!CompleteSale::completeSale(ShopStore::cashCheckout(), [] { return benchNow; }).ok())
            state.SkipWithError("the sale was not stored");
    }
}
BENCHMARK(BM_Sale_OnUiThread)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// ---- restore ---------------------------------------------------------------

// The shop's store with 300,000 sold lines: about 200 MB. The reload ends
// with the lists read ahead, as a start's load does.
constexpr int restoredLines = 300000;

struct RestoreShop : DataFolder {
    QString backup = dir.path() + QStringLiteral("/documents/Tindrel");
    RestoreShop()
    {
        ShopStore::write(restoredLines);
        if (!ManualBackup::backup(AppPaths::dataFolder(), backup))
            qFatal("no backup was made");
    }
};

void BM_RestoreReload(benchmark::State &state)
{
    RestoreShop shop;
    measureJob(state, [&] {
        StoreJob::run([&shop] { return ManualBackup::restoreStore(shop.backup, AppPaths::dataFolder(), benchNow); },
                      [](const Status &restored) {
                          const ApplyTimer timed;
                          if (!restored)
                              qFatal("the restore failed: %s", qPrintable(restored.error()));
                          ManualBackup::forgetUsers();
                      });
    });
}
BENCHMARK(BM_RestoreReload)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_RestoreReload_OnUiThread(benchmark::State &state)
{
    RestoreShop shop;
    for (auto _ : state) {
        if (!ManualBackup::restore(shop.backup, AppPaths::dataFolder(), benchNow))
            state.SkipWithError("the restore failed");
    }
}
BENCHMARK(BM_RestoreReload_OnUiThread)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
