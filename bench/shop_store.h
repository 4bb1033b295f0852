#pragma once

// A shop's store after years of trade, for the benchmarks that need one: the
// settings, a catalogue of 50,000 products in 100 categories, 5,000 customers,
// 500 suppliers and a sales history of N lines (about 600 bytes a line),
// written through the store into the data folder in use.
//
// The history is the trade of a busy shop: 30 sales of three lines a day
// (three years at 100,000 lines), the newest on `today()`, so that the
// sold-items list's default period shows a day's lines; eight billers, a
// customer on every fourth sale, four payment methods, both tax modes, many
// products. Line 0 is the newest; the store keeps them oldest first, as the
// sales appended them.
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/models/purchase_models.h"
#include "core/models/sales_models.h"
#include "core/sales/basket.h"
#include "core/sales/complete_sale.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/time_ordered_id.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace ShopStore {

// A shop with three years of trade keeps about 50,000 products.
constexpr int productCount = 50000;
constexpr int categoryCount = 100;
constexpr int customerCount = 5000;
constexpr int supplierCount = 500;
constexpr int billerCount = 8;
constexpr int linesPerDay = 90;
// The newest sale's invoice number; older ones count down from it.
constexpr qint64 newestInvoice = 5000000;

// The day of the newest lines: the benches' "today".
inline QDate today()
{
    return QDate(2026, 12, 15);
}

inline QString billerName(int n)
{
    return QStringLiteral("Cashier %1").arg(n % billerCount + 1);
}

inline CustomerListModel customer(int i)
{
    CustomerListModel c;
    c.name = QStringLiteral("CUSTOMER %1").arg(i);
    c.address = QStringLiteral("Street %1, Riyadh").arg(i % 300);
    c.contactNo = QStringLiteral("05%1").arg(i, 8, 10, QLatin1Char('0'));
    return c;
}

inline SalesModel soldLine(int i)
{
    const int sale = i / 3;
    const int day = i / linesPerDay;
    const int saleOfDay = (i % linesPerDay) / 3;
    const int product = int((qint64(i) * 7919) % productCount);
    SalesModel l;
    l.salesId = QString::number(3000000000LL - sale);
    l.billerName = billerName(sale);
    l.invoiceNo = QStringLiteral("%1").arg(newestInvoice - sale, 7, 10, QLatin1Char('0'));
    l.salesTokenNumber = linesPerDay / 3 - saleOfDay;
    // One shift a day.
    l.shiftId = QStringLiteral("0189c3a2%1").arg(day, 8, 16, QLatin1Char('0'));
    static const char *const methods[] = {"CASH", "CASH", "CASH", "CASH", "CARD", "CARD", "CREDIT", "ACCOUNT"};
    l.paymentMethod = QString::fromLatin1(methods[sale % 8]);
    if (sale % 4 == 0) {
        const CustomerListModel c = customer(sale % customerCount);
        l.customerName = c.name;
        l.contact = c.contactNo;
        l.customerAddress = c.address;
    }
    l.barcode = QStringLiteral("62810%1").arg(product, 5, 10, QLatin1Char('0'));
    l.category = QStringLiteral("Category %1").arg(product % categoryCount + 1);
    l.item = QStringLiteral("Product %1").arg(product);
    l.image = QStringLiteral("0189c3a2f1e04a00.jpg");
    l.itemQty = 1.0 + i % 3;
    // Sales from 08:00 to 20:00, newest last in the day.
    const QDateTime at(today().addDays(-day), QTime(20, 0, 0));
    l.salesDate = at.addSecs(-qint64(saleOfDay) * 24 * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    l.price = 1.5 + (product % 20) * 0.5;
    l.discountRate = i % 10 == 0 ? 5.0 : 0.0;
    l.cost = l.price * 0.6;
    l.profit = l.price - l.cost;
    l.taxRate = 15.0;
    l.taxInclusive = sale % 3 == 2 ? QStringLiteral("false") : QStringLiteral("true");
    l.billAmount = l.price * 3 * 1.15;
    return l;
}

inline ProductsModel stockedProduct(int i)
{
    ProductsModel p;
    p.barcode = QStringLiteral("62810%1").arg(i, 5, 10, QLatin1Char('0'));
    p.item = QStringLiteral("Product %1").arg(i);
    p.category = QStringLiteral("Category %1").arg(i % categoryCount + 1);
    p.itemQty = 1000000.0;
    p.cost = 0.85;
    p.price = 1.5;
    p.taxRate = 15.0;
    return p;
}

// Writes the settings, the catalogue, the parties and `lines` sold lines into
// the store; `adjust` changes each line before it is stored (its date, say).
inline void write(int lines, const std::function<void(SalesModel &, int)> &adjust = {})
{
    QList<SalesModel> sales;
    sales.reserve(lines);
    for (int i = lines - 1; i >= 0; --i) {
        sales.append(soldLine(i));
        if (adjust)
            adjust(sales.last(), i);
    }
    QList<ProductsModel> products;
    products.reserve(productCount);
    for (int i = 0; i < productCount; ++i)
        products.append(stockedProduct(i));
    QList<ProductCategoryModel> categories;
    for (int i = 0; i < categoryCount; ++i) {
        ProductCategoryModel c;
        c.categoryCode = i + 1;
        c.categoryName = QStringLiteral("Category %1").arg(i + 1);
        categories.append(c);
    }
    QList<CustomerListModel> customers;
    for (int i = 0; i < customerCount; ++i)
        customers.append(customer(i));
    QList<SupplierListModel> suppliers;
    for (int i = 0; i < supplierCount; ++i) {
        SupplierListModel s;
        s.supplierId = QString::number(1000 + i);
        s.name = QStringLiteral("SUPPLIER %1").arg(i);
        s.contactNo = QStringLiteral("011%1").arg(i, 7, 10, QLatin1Char('0'));
        suppliers.append(s);
    }
    (void)SharedPreferencesHelper::setString(StoreKeys::businessName, QStringLiteral("AL NOOR BAKERY"));
    (void)SharedPreferencesHelper::setString(StoreKeys::invoiceNumber, QString::number(newestInvoice + 1));
    (void)SharedPreferencesHelper::setInt(StoreKeys::tokenNumber, 1);
    (void)SharedPreferencesHelper::setString(StoreKeys::products, ProductsModel::listToText(products));
    (void)SharedPreferencesHelper::setString(StoreKeys::categories, ProductCategoryModel::listToText(categories));
    (void)SharedPreferencesHelper::setString(StoreKeys::customers, CustomerListModel::listToText(customers));
    (void)SharedPreferencesHelper::setString(StoreKeys::suppliers, SupplierListModel::listToText(suppliers));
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

// A purchase basket of three stocked products from `first` on, as the
// purchase screen leaves it.
inline void fillPurchaseBasket(int first)
{
    AppData &app = appData();
    app.purchase.purchaseCartList.clear();
    for (int k = 0; k < 3; ++k) {
        PurchaseCartListModel line;
        line.barcode = stockedProduct((first + k) % productCount).barcode;
        line.item = QStringLiteral("Mineral water 330 ml");
        line.itemQty = 12.0;
        line.cost = 1.0;
        line.price = 1.5;
        line.taxRate = 15.0;
        app.purchase.purchaseCartList.append(line);
    }
    app.purchase.purchaseSupplierName = QStringLiteral("Supplier 1");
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
