// The store's write paths against their floor, paired: each round runs the
// operation and the floor (the atomic write of the store file as it now
// stands, bench_floor.h) in the same process, the operation first in one
// round and the floor first in the next (PairedRounds), and the figures are
// medians of the rounds, of all and of each order. The store: the shop's
// (ShopStore) with a history of 100,000 lines (sales, or purchases for the
// purchase rows).
//
//   BM_Sales200       200 consecutive sales: the median and the slowest
//                     against the median floor.
//   BM_Purchase       a purchase of three lines; arg 0: the history kept
//                     newest first, 1: oldest first. First of a run too.
//   BM_SalesReturn    one sold line returned; the first of the run apart.
//   BM_PurchaseReturn one purchased line returned, either order.
#include "bench_floor.h"
#include "shop_store.h"

#include "core/global/global_values.h"
#include "core/models/purchase_models.h"
#include "core/purchase/purchase_checkout.h"
#include "core/purchase/purchase_history.h"
#include "core/purchase/purchase_returns.h"
#if __has_include("core/returns/known_history.h")
#include "core/returns/known_history.h"
#define FORGET_KNOWN(Line) KnownHistory<Line>::forget()
#else
#define FORGET_KNOWN(Line) (void)0 // a tree without it, for the figures before
#endif
#include "core/sales/complete_sale.h"
#include "core/sales_records/sales_returns.h"
#include "core/sales_records/sold_items.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/start/home_loaders.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/time_ordered_id.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr int historyLines = 100000;

struct Fixture {
    QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/store-paths-bench-XXXXXX")};

    Fixture()
    {
        AppPaths::setDataFolderOverride(dir.path());
        SharedPreferencesHelper::discardLoaded();
        appData().resetToDefaults();
        CompleteSale::forgetVerifiedHistory();
        FORGET_KNOWN(SalesModel);
        FORGET_KNOWN(PurchaseModel);
    }
    ~Fixture()
    {
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride({});
    }

    // One write of the file as it stands, the bytes read untimed.
    double floorMs()
    {
        const QString path = SharedPreferencesHelper::storeFilePath();
        QFile file(path);
        (void)file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        file.close();
        const QByteArray target = QFile::encodeName(path);
        const QByteArray folder = QFile::encodeName(dir.path());
        QElapsedTimer t;
        t.start();
        writeFloorOnce(bytes, target, folder);
        return double(t.nsecsElapsed()) / 1e6;
    }
};

template <typename Op>
double timedMs(Op op)
{
    QElapsedTimer t;
    t.start();
    op();
    return double(t.nsecsElapsed()) / 1e6;
}

// Each iteration starts as the application does: the store loaded afresh,
// what is known of its lists forgotten (`forget`), then what the start runs
// once the store is loaded (the home lists decoded ahead, the check ahead of
// the first sale, purchase and return, the home screen's loaders), untimed.
// It then times `once(0)`, the first after a start, and `once(1)` to
// `once(10)`, each paired with the floor; `before(round)`, when given, runs
// untimed before each pair, and `after(round)` untimed after a later pair.
// The ratio is that of the later rounds; the first ones are set against the
// floors paired with them ("first_...").
void firstAndLaterRounds(benchmark::State &state, Fixture &f, const std::function<void()> &forget,
                         const std::function<bool(int)> &once, const std::function<bool(int)> &after,
                         const char *failure, const std::function<void(int)> &before = {})
{
    PairedRounds first, later;
    // The first rewrite of a file the fixture has just written costs several
    // floors, whoever makes it: made once untimed.
    (void)f.floorMs();
    for (auto _ : state) {
        SharedPreferencesHelper::discardLoaded();
        (void)SharedPreferencesHelper::initialize();
        forget();
        CompleteSale::forgetVerifiedHistory();
        HomeLoaders::decodeAhead();
        CompleteSale::checkStoredListsAhead();
        (void)HomeLoaders::loadAll();
        bool ok = true;
        if (before)
            before(0);
        first.round([&] { return timedMs([&] { ok = once(0); }); }, [&] { return f.floorMs(); });
        for (int round = 1; round <= 10; ++round) {
            if (before)
                before(round);
            later.round([&] { return timedMs([&] { ok = once(round) && ok; }); }, [&] { return f.floorMs(); });
            if (after)
                ok = after(round) && ok;
        }
        if (!ok)
            state.SkipWithError(failure);
    }
    reportPaired(state, later);
    state.counters["first_ms"] = median(first.op);
    state.counters["first_floor_ms"] = median(first.floor);
    state.counters["first_ratio"] = median(first.op) / median(first.floor);
    reportOrders(state, first, "first_");
}

// ----- sales -------------------------------------------------------------------

void BM_Sales200(benchmark::State &state)
{
    Fixture f;
    ShopStore::write(historyLines);
    (void)ShopStore::sell(0); // the first of the run checks the history
    PairedRounds rounds;
    for (auto _ : state) {
        for (int round = 1; round <= 200; ++round) {
            bool ok = true;
            rounds.round([&] { return timedMs([&] { ok = ShopStore::sell(round); }); }, [&] { return f.floorMs(); });
            if (!ok)
                state.SkipWithError("the sale was not stored");
        }
    }
    reportPaired(state, rounds);
}
BENCHMARK(BM_Sales200)->Iterations(1)->Unit(benchmark::kMillisecond);

// ----- purchases ------------------------------------------------------------------

const QDate today(2026, 12, 14);

// About three years of purchases, a hundred lines a day, in the order asked.
PurchaseModel boughtLine(int i, bool newestFirst)
{
    const int k = newestFirst ? historyLines - 1 - i : i;
    PurchaseModel l;
    l.purchaseId = QString::number(1700000000000LL + k / 10);
    l.invoiceNo = QString::number(k / 10).rightJustified(10, QLatin1Char('0'));
    l.supplierName = QStringLiteral("AL WAFA TRADING");
    l.vatNumber = QStringLiteral("300123456700003");
    l.paymentMethod = QStringLiteral("Cash");
    l.barcode = QStringLiteral("62810%1").arg(k % ShopStore::productCount, 5, 10, QLatin1Char('0'));
    l.item = QStringLiteral("Product %1").arg(k % ShopStore::productCount);
    l.itemQty = 24.0;
    l.purchaseDate = today.addDays(-(historyLines - 1 - k) / 10 / 10).toString(QStringLiteral("yyyy-MM-dd"));
    l.price = 1.5;
    l.cost = 0.85;
    l.taxRate = 15.0;
    l.billAmount = 234.6;
    return l;
}

void writePurchases(bool newestFirst)
{
    ShopStore::write(0);
    QList<PurchaseModel> lines;
    lines.reserve(historyLines);
    for (int i = 0; i < historyLines; ++i)
        lines.append(boughtLine(i, newestFirst));
    (void)SharedPreferencesHelper::setString(StoreKeys::purchase, PurchaseModel::listToText(lines));
}

bool buy(int round)
{
    AppData &app = appData();
    app.purchase.purchaseId = newPurchaseId();
    app.purchase.purchaseSupplierName = QStringLiteral("AL WAFA TRADING");
    app.purchase.purchaseSupplierVat = QStringLiteral("300123456700003");
    app.purchase.purchaseCartList.clear();
    for (int i = 0; i < 3; ++i) {
        const ProductsModel p = ShopStore::stockedProduct((round * 3 + i) % ShopStore::productCount);
        PurchaseCartListModel l = BasketEngine<PurchaseSide>::lineFor(p, PurchaseBasket::LineSource());
        l.itemQty = 12.0;
        app.purchase.purchaseCartList.append(l);
    }
    PurchaseBasket::Header header;
    header.date = today.toString(QStringLiteral("yyyy-MM-dd"));
    header.invoiceNo = QString::number(90000 + round);
    return PurchaseCheckout::savePurchase(header, {QStringLiteral("Cash"), 123.0}).ok();
}

void BM_Purchase(benchmark::State &state)
{
    Fixture f;
    writePurchases(state.range(0) == 0);
    // The first of a run reads the history once; the later ones follow it.
    firstAndLaterRounds(
        state, f, [] { FORGET_KNOWN(PurchaseModel); }, buy, {}, "the purchase was not stored");
}
BENCHMARK(BM_Purchase)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

// ----- returns ----------------------------------------------------------------------

const QDateTime returnedAt(QDate(2026, 12, 15), QTime(9, 0, 0));

#if __has_include("core/returns/stored_history.h")
// A return is made from the list on screen: its lines, read untimed as the
// list reads them when opened (again after a sale or purchase, as a list
// opened then), and the returned ones taken out of them as the list does.
template <typename List, typename Line>
struct FromTheList {
    std::optional<List> list;
    QList<typename List::LineId> returned;
    quint64 returnedGeneration = 0;

    void before(int round, const QString &key)
    {
        const Result<quint64> generation = SharedPreferencesHelper::textGeneration(key);
        const quint64 stored = generation ? *generation : 0;
        if (round == 0 || !list || (returnedGeneration != stored && list->storedGeneration() != stored)) {
            list.emplace();
            (void)list->load();
        } else if (!returned.isEmpty()) {
            list->dropLines(returned, returnedGeneration);
        }
        returned.clear();
        returnedGeneration = 0;
    }
    LineReturns::ShownHistory<Line> shown() const { return {list->lines(), list->storedGeneration()}; }
    // The line's id in the list, taken out after the return.
    void pick(const Line &line)
    {
        const qsizetype id = list->lines().indexOf(line);
        if (id >= 0)
            returned.append(id);
    }
    template <typename Outcome>
    bool took(const Outcome &outcome)
    {
        if (!outcome.ok())
            return false;
        if (outcome.cutFromShown)
            returnedGeneration = outcome.historyGeneration;
        else
            returned.clear(), list.reset();
        return true;
    }
};

struct SoldList : SoldItems {
    SoldList() : SoldItems(false) {}
    Status load() { return loadSales(); }
};
#endif

void BM_SalesReturn(benchmark::State &state)
{
    Fixture f;
    ShopStore::write(historyLines);
    int next = 0;
    // A sale between two returns leaves the history known.
    const auto sellBetween = [](int round) { return round != 5 || ShopStore::sell(4); };
#if __has_include("core/returns/stored_history.h")
    FromTheList<SoldList, SalesModel> from;
    const auto returnOne = [&next, &from](int) {
        const QList<SalesModel> picked{ShopStore::soldLine(next++)};
        from.pick(picked.constFirst());
        return from.took(SalesReturns::storeReturn(picked, picked, returnedAt, from.shown()));
    };
    const auto before = [&from](int round) { from.before(round, QLatin1String(StoreKeys::sales)); };
#else
    const auto returnOne = [&next](int) {
        const QList<SalesModel> picked{ShopStore::soldLine(next++)};
        return SalesReturns::returnLines(picked, picked, returnedAt).ok();
    };
    const std::function<void(int)> before;
#endif
    firstAndLaterRounds(
        state, f, [] { FORGET_KNOWN(SalesModel); }, returnOne, sellBetween, "the return was not stored", before);
}
BENCHMARK(BM_SalesReturn)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_PurchaseReturn(benchmark::State &state)
{
    Fixture f;
    const bool newestFirst = state.range(0) == 0;
    writePurchases(newestFirst);
    int next = 0;
    const auto buyBetween = [](int round) { return round != 5 || buy(4); };
#if __has_include("core/returns/stored_history.h")
    FromTheList<PurchaseHistory, PurchaseModel> from;
    const auto returnOne = [&next, &from, newestFirst](int) {
        const QList<PurchaseModel> picked{boughtLine(next++, newestFirst)};
        from.pick(picked.constFirst());
        return from.took(PurchaseReturns::storeReturn(picked, picked, returnedAt, from.shown()));
    };
    const auto before = [&from](int round) { from.before(round, QLatin1String(StoreKeys::purchase)); };
#else
    const auto returnOne = [&next, newestFirst](int) {
        const QList<PurchaseModel> picked{boughtLine(next++, newestFirst)};
        return PurchaseReturns::returnLines(picked, picked, returnedAt).ok();
    };
    const std::function<void(int)> before;
#endif
    firstAndLaterRounds(
        state, f, [] { FORGET_KNOWN(PurchaseModel); }, returnOne, buyBetween, "the return was not stored", before);
}
BENCHMARK(BM_PurchaseReturn)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
