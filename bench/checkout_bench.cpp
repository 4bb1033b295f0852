// Completing a sale (stamp, append to "sales", numbers, stock, one atomic
// store write) with a large sales history, next to the floor of rewriting the
// same store file safely (write, fsync, rename, fsync of the folder).
// BM_CompleteSale is every sale after the first of a run; the first one also
// reads the whole stored history (BM_CompleteSaleFirstOfRun).
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/models/sales_models.h"
#include "core/sales/complete_sale.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/time_ordered_id.h"

#include "bench_floor.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A shop with three years of trade keeps about 50,000 products.
constexpr int productCount = 50000;

SalesModel soldLine(int i)
{
    SalesModel l;
    l.salesId = QString::number(3000000000LL + i / 3);
    l.billerName = QStringLiteral("Cashier One");
    l.invoiceNo = QStringLiteral("%1").arg(i / 3, 7, 10, QLatin1Char('0'));
    l.shiftId = QStringLiteral("0189c3a2f1e04a00");
    l.paymentMethod = QStringLiteral("CASH");
    l.barcode = QStringLiteral("62810%1").arg(i % productCount, 5, 10, QLatin1Char('0'));
    l.category = QStringLiteral("Drinks");
    l.item = QStringLiteral("Mineral water 330 ml");
    l.image = QStringLiteral("0189c3a2f1e04a00.jpg");
    l.itemQty = 2.0;
    l.salesDate = QStringLiteral("2026-12-14 10:15:%1").arg(i % 60, 2, 10, QLatin1Char('0'));
    l.price = 1.5;
    l.cost = 0.85;
    l.profit = 0.65;
    l.taxRate = 15.0;
    l.billAmount = 3.45;
    l.taxInclusive = QStringLiteral("true");
    return l;
}

ProductsModel stockedProduct(int i)
{
    ProductsModel p;
    p.barcode = QStringLiteral("62810%1").arg(i, 5, 10, QLatin1Char('0'));
    p.item = QStringLiteral("Product %1").arg(i);
    p.category = QStringLiteral("Drinks");
    p.itemQty = 1000000.0;
    p.cost = 0.85;
    p.price = 1.5;
    p.taxRate = 15.0;
    return p;
}

// A shop's store: settings, a catalogue and a sales history of `lines` lines.
struct Fixture {
    QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/checkout-bench-XXXXXX")};

    explicit Fixture(int lines)
    {
        AppPaths::setDataFolderOverride(dir.path());
        SharedPreferencesHelper::discardLoaded();
        appData().resetToDefaults();
        QList<SalesModel> sales;
        sales.reserve(lines);
        for (int i = 0; i < lines; ++i)
            sales.append(soldLine(i));
        QList<ProductsModel> products;
        for (int i = 0; i < productCount; ++i)
            products.append(stockedProduct(i));
        (void)SharedPreferencesHelper::setString(StoreKeys::businessName, QStringLiteral("AL NOOR BAKERY"));
        (void)SharedPreferencesHelper::setString(StoreKeys::invoiceNumber, QString::number(lines / 3 + 1));
        (void)SharedPreferencesHelper::setInt(StoreKeys::tokenNumber, 1);
        (void)SharedPreferencesHelper::setString(StoreKeys::products, ProductsModel::listToText(products));
        (void)SharedPreferencesHelper::setString(StoreKeys::sales, SalesModel::listToText(sales));
        appData().business.tokenNumber = 1;
    }
    ~Fixture()
    {
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride({});
    }
};

// A basket of three lines, as the sales screen leaves it.
void fillBasket(int round)
{
    AppData &app = appData();
    app.sale.salesId = newSalesId();
    app.sale.salesDateTime.clear();
    app.sale.cartList.clear();
    for (int i = 0; i < 3; ++i) {
        const ProductsModel p = stockedProduct((round * 3 + i) % productCount);
        CartListModel l;
        l.salesId = app.sale.salesId;
        l.barcode = p.barcode;
        l.item = p.item;
        l.category = p.category;
        l.itemQty = 1.0;
        l.onHandQty = p.itemQty;
        l.cost = p.cost;
        l.price = p.price;
        l.taxRate = p.taxRate;
        app.sale.cartList.append(l);
    }
}

void BM_CompleteSale(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    CompleteSale::SaleCheckout checkout;
    checkout.paymentMethod = QStringLiteral("CASH");
    checkout.decision.billAmount = 5.175;
    // The first sale of the run reads the history; the ones measured follow it.
    fillBasket(0);
    if (!CompleteSale::completeSale(checkout).ok())
        state.SkipWithError("the sale was not stored");
    int round = 1;
    for (auto _ : state) {
        state.PauseTiming();
        fillBasket(round++);
        state.ResumeTiming();
        if (!CompleteSale::completeSale(checkout).ok())
            state.SkipWithError("the sale was not stored");
    }
    state.SetBytesProcessed(state.iterations() * QFile(SharedPreferencesHelper::storeFilePath()).size());
}

// The first sale after a start: the store loaded again (not timed), so
// nothing is known of the stored history and products. With `checkedAhead`,
// as the application has it: the start-up's check ahead
// (CompleteSale::checkAhead, run while the login shows) has finished, not timed.
void firstSaleAfterStart(benchmark::State &state, bool checkedAhead)
{
    Fixture f(int(state.range(0)));
    CompleteSale::SaleCheckout checkout;
    checkout.paymentMethod = QStringLiteral("CASH");
    checkout.decision.billAmount = 5.175;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fillBasket(round++);
        SharedPreferencesHelper::discardLoaded();
        (void)SharedPreferencesHelper::initialize();
        CompleteSale::forgetVerifiedHistory();
        if (checkedAhead)
            CompleteSale::checkAhead().waitForFinished();
        state.ResumeTiming();
        if (!CompleteSale::completeSale(checkout).ok())
            state.SkipWithError("the sale was not stored");
    }
}

void BM_CompleteSaleFirstOfRun(benchmark::State &state)
{
    firstSaleAfterStart(state, false);
}

void BM_CompleteSaleFirstAfterStart(benchmark::State &state)
{
    firstSaleAfterStart(state, true);
}

// The floor: the same bytes written with write, fsync, rename and a folder fsync.
void BM_CheckoutFloorWriteFsyncRename(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    measureWriteFloor(state, SharedPreferencesHelper::storeFilePath(), f.dir.path());
}

} // namespace

BENCHMARK(BM_CompleteSale)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompleteSaleFirstOfRun)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompleteSaleFirstAfterStart)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckoutFloorWriteFsyncRename)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
