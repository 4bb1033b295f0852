#pragma once

// A shop's store after years of trade, for the benchmarks that need one: the
// settings, a catalogue of 50,000 products and a sales history of N lines
// (about 550 bytes a line), written through the store into the data folder in
// use.
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/models/sales_models.h"
#include "core/sales/basket.h"
#include "core/sales/complete_sale.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/time_ordered_id.h"

#include <QList>
#include <QString>

#include <functional>

namespace ShopStore {

// A shop with three years of trade keeps about 50,000 products.
constexpr int productCount = 50000;

inline SalesModel soldLine(int i)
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

inline ProductsModel stockedProduct(int i)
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

// Writes the settings, the catalogue and `lines` sold lines into the store;
// `adjust` changes each line before it is stored (its date, say).
inline void write(int lines, const std::function<void(SalesModel &, int)> &adjust = {})
{
    QList<SalesModel> sales;
    sales.reserve(lines);
    for (int i = 0; i < lines; ++i) {
        sales.append(soldLine(i));
        if (adjust)
            adjust(sales.last(), i);
    }
    QList<ProductsModel> products;
    products.reserve(productCount);
    for (int i = 0; i < productCount; ++i)
        products.append(stockedProduct(i));
    (void)SharedPreferencesHelper::setString(StoreKeys::businessName, QStringLiteral("AL NOOR BAKERY"));
    (void)SharedPreferencesHelper::setString(StoreKeys::invoiceNumber, QString::number(lines / 3 + 1));
    (void)SharedPreferencesHelper::setInt(StoreKeys::tokenNumber, 1);
    (void)SharedPreferencesHelper::setString(StoreKeys::products, ProductsModel::listToText(products));
    (void)SharedPreferencesHelper::setString(StoreKeys::sales, SalesModel::listToText(sales));
    appData().business.tokenNumber = 1;
}

// A basket of three lines, as the sales screen leaves it; each round sells
// other products.
inline void fillBasket(int round)
{
    AppData &app = appData();
    app.sale.salesId = newSalesId();
    app.sale.salesDateTime.clear();
    app.sale.cartList.clear();
    for (int i = 0; i < 3; ++i) {
        const ProductsModel p = stockedProduct((round * 3 + i) % productCount);
        CartListModel l = BasketEngine<SaleSide>::lineFor(p, SalesBasket::LineSource());
        l.salesId = app.sale.salesId;
        l.category = p.category;
        l.itemQty = 1.0;
        l.onHandQty = p.itemQty;
        app.sale.cartList.append(l);
    }
}

// The sale of the basket fillBasket() filled, paid in cash.
inline CompleteSale::SaleCheckout cashCheckout()
{
    CompleteSale::SaleCheckout checkout;
    checkout.paymentMethod = QStringLiteral("CASH");
    checkout.decision.billAmount = 5.175;
    return checkout;
}

inline bool sell(int round)
{
    fillBasket(round);
    return CompleteSale::completeSale(cashCheckout()).ok();
}

} // namespace ShopStore
