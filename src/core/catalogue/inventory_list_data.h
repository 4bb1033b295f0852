#pragma once

#include "core/catalogue/product_ops.h"
#include "core/models/product_models.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class AppData;

// What the inventory list document prints, worked out without a page: the
// business block, one row of texts per product, the totals and the date.
// Figures are C-locale texts with fixed decimals, so the document only lays
// them out.
namespace InventoryList {

inline constexpr const char *dateTimeFormat = "yyyy-MM-dd HH:mm:ss";
inline constexpr const char *fileNamePrefix = "Tindrel-inventories-as-of-";

// The business as the document's head and footer show it.
struct Business {
    QString name;
    QString type;
    // Every pair of spaces already made one.
    QString address;
    QString contactNumber;
    QString email;
    QString website;
    QString taxNumber;
    QString footerText2;

    static Business fromAppData(const AppData &data);
};

// One product row: position from 1, name, expiry date as stored, stock
// (3 decimals), price, cost, tax rate and unit profit (2 decimals).
struct Row {
    QString number;
    QString item;
    QString expiryDate;
    QString stock;
    QString price;
    QString cost;
    QString taxRate;
    QString profit;

    bool operator==(const Row &) const = default;
};

// The totals row: every product counts under `items`; only a stock of 1 or
// more adds to the money figures.
struct Totals {
    QString items;
    QString price;
    QString cost;
    QString profit;

    bool operator==(const Totals &) const = default;
};

struct Data {
    Business business;
    QList<Row> rows;
    Totals totals;
    // The moment of the body's date line and of the later pages' header.
    QString dateTime;
};

// The address as the document prints it: each pair of spaces made one,
// left to right without overlap (four spaces give two).
QString singleSpaced(QString text);

Row rowOf(int position, const ProductsModel &product);
Totals totalsOf(const ProductCatalogue::StockTotals &totals);

// Every product of `products`, in that order (null entries skipped and not numbered).
Data build(const QList<ProductRef> &products, const Business &business, const QDateTime &now);

// "Tindrel-inventories-as-of-" + `today` as yyyy-MM-dd + ".pdf".
QString fileName(const QDate &today);

} // namespace InventoryList
