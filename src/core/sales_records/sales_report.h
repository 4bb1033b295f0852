#pragma once

#include "core/models/party_models.h"
#include "core/models/sales_models.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

// The figures of the sales reports over the lines the sold-items list shows:
// the collection slips (80 mm) and the A4 sales reports, overall and per user.
// Money is counted sale by sale, each sale's shown lines figured as its
// receipt figures them (SaleMoney), exactly as the list's totals strip does:
// every figure a report shares with the strip is the strip's, to the cent.
namespace SalesReport {

// The eight sums of a collection slip, in cents.
struct CollectionTotals {
    qint64 cash = 0;
    qint64 credit = 0;
    qint64 account = 0;
    qint64 card = 0;
    qint64 discount = 0;
    qint64 taxable = 0; // the total less its tax
    qint64 tax = 0;
    qint64 total = 0; // whatever the payment method

    bool operator==(const CollectionTotals &) const = default;
};

// The ten sums of an A4 sales report; money in cents.
struct SalesReportTotals {
    qint64 cash = 0;
    qint64 credit = 0;
    qint64 account = 0;
    qint64 card = 0;
    qint64 net = 0;   // discounted, before tax is added (tax included where prices include it)
    qint64 total = 0; // tax included, whatever the payment method
    double quantity = 0.0;
    qint64 discount = 0;
    qint64 vat = 0;
    double profit = 0.0; // unrounded, as the strip adds it

    // What the lines cost before discount.
    qint64 price() const { return net + discount; }

    bool operator==(const SalesReportTotals &) const = default;
};

CollectionTotals collectionTotals(const QList<SalesModel> &lines);
SalesReportTotals salesReportTotals(const QList<SalesModel> &lines);

// One section of a per-user report: a user's lines, or those of a biller
// who is no user.
struct Section {
    QString name;
    bool isUser = true;
    QList<SalesModel> lines; // in the order of the shown list
};

// The shown lines split by biller, each line in one section only. Users come
// first, in their list order, each with the lines whose biller_name is their
// name without regard to case; a user whose name an earlier user already
// took, and a user without lines, gets no section. Then one section for each
// other biller (compared without regard to case, named as first seen), in
// the order they first appear. The sections add up to the whole list.
QList<Section> userSections(const QList<SalesModel> &lines, const QList<UserListModel> &users);

// The ten cells of a line's row in the A4 report's item table; `position`
// counts from 1.
QStringList itemCells(const SalesModel &line, qsizetype position);

// A stored sales_date ("yyyy-MM-dd HH:mm:ss") as the slips print it:
// "dd-MM-yyyy hh:mm a"; the text as stored when it is no date.
QString slipDate(const QString &salesDate);
QString slipDate(const QDateTime &moment);

// The oldest and newest of the shown lines (newest first): the last line's
// and the first line's sales_date; "" for no lines.
QString startDate(const QList<SalesModel> &lines);
QString endDate(const QList<SalesModel> &lines);

// "SALES-" and the first line's day with "_" for "-", ".pdf"; cleaned for a file name.
QString reportFileName(const QList<SalesModel> &lines);
// "SALES REPORT - USER BASED.pdf".
QString userReportFileName();
// The print job of both collection slips.
QString slipJobName();
// The print job of a listed invoice's 80 mm reprint.
QString listReprintJobName();

// Money as the reports print it: 2 decimals, no grouping, no currency.
QString money(qint64 cents);
QString money(double amount);
QString quantity(double value, int decimals);

// The documents wait this long before they are built.
inline constexpr int buildDelayMs = 250;

} // namespace SalesReport
