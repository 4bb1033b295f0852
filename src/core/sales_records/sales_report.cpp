/*
 * Turns the shown sold-items lines into the sums and texts of the collection slips and A4 reports.
 * countSales groups lines into sales by sales id, invoice number, payment method and tax mode, and
 * adds each line's money to its sale's SaleMoney::Sums. collectionTotals and salesReportTotals
 * then figure each sale as a receipt, in cents, and spread its total over the payment methods.
 * userSections splits the lines by biller for the per-user report, and the remaining functions
 * format cells, dates, file names and money.
 */
#include "core/sales_records/sales_report.h"

#include "core/catalogue/number_text.h"
#include "core/sales/sale_money.h"
#include "core/sales_records/sold_items.h"
#include "core/utilities/safe_file_name.h"

#include <QHash>
#include <QLocale>

#include <vector>

namespace SalesReport {

namespace {

using Payment = SoldItems::Payment;

// One receipt's worth: a sale's shown lines. Lines of one sale share its
// sales id, invoice number, payment method and tax mode, as the list's
// totals count them.
struct Sale {
    SaleMoney::Sums sums;
    bool taxInclusive = false;
    Payment payment = Payment::Other;
};

// All lines are counted in one pass: the sales for the money, and quantity and profit added line
// by line, unrounded.
struct Counted {
    std::vector<Sale> sales;
    double quantity = 0.0;
    double profit = 0.0;
};

Counted countSales(const QList<SalesModel> &lines)
{
    Counted out;
    QHash<QString, qsizetype> slots;
    // The separator sits between sales id and invoice number, so that "1" with "23" and "12" with
    // "3" give different keys unless a field itself holds that character. The key is the one
    // numberSales builds for the sold-items list.
    const QChar separator(0x1F);
    for (const SalesModel &l : lines) {
        const Payment payment = SoldItems::paymentOf(l.paymentMethod);
        const bool inclusive = SoldItems::isTaxInclusive(l);
        const QString key =
            l.salesId + separator + l.invoiceNo + separator + QChar(u'0' + int(payment)) + (inclusive ? u'i' : u'e');
        auto it = slots.constFind(key);
        if (it == slots.constEnd()) {
            // A new sale's slot is its index in out.sales, so the sales keep the order in which
            // their first lines appear.
            it = slots.insert(key, qsizetype(out.sales.size()));
            out.sales.push_back({{}, inclusive, payment});
        }
        const SoldItems::Figures f = SoldItems::figuresOf(l);
        // Each line's money goes into its sale's sums together with its quantity; the sale is
        // figured only later, once, by Sums::figures.
        out.sales[size_t(it.value())].sums.add(f.money, l.itemQty);
        out.quantity += l.itemQty;
        out.profit += f.profit;
    }
    return out;
}

// Other payments add to no method, so the four method sums can fall short of the total.
void addPayment(Payment payment, qint64 amount, qint64 &cash, qint64 &credit, qint64 &account, qint64 &card)
{
    switch (payment) {
    case Payment::Cash:
        cash += amount;
        break;
    case Payment::Credit:
        credit += amount;
        break;
    case Payment::Account:
        account += amount;
        break;
    case Payment::Card:
        card += amount;
        break;
    case Payment::Other:
        break;
    }
}

} // namespace

CollectionTotals collectionTotals(const QList<SalesModel> &lines)
{
    CollectionTotals t;
    for (const Sale &sale : countSales(lines).sales) {
        const SaleMoney::Figures f = sale.sums.figures(sale.taxInclusive);
        addPayment(sale.payment, f.total, t.cash, t.credit, t.account, t.card);
        t.discount += f.discount;
        t.tax += f.vat;
        t.total += f.total;
        // Taxable is each sale's total less its VAT, summed over the sales, so it always equals
        // total less tax.
        t.taxable += f.total - f.vat;
    }
    return t;
}

SalesReportTotals salesReportTotals(const QList<SalesModel> &lines)
{
    const Counted counted = countSales(lines);
    SalesReportTotals t;
    for (const Sale &sale : counted.sales) {
        const SaleMoney::Figures f = sale.sums.figures(sale.taxInclusive);
        // These are the same sales and the same payment split as collectionTotals; quantity and
        // profit come from countSales unrounded.
        addPayment(sale.payment, f.total, t.cash, t.credit, t.account, t.card);
        t.net += f.net;
        t.total += f.total;
        t.discount += f.discount;
        t.vat += f.vat;
    }
    t.quantity = counted.quantity;
    t.profit = counted.profit;
    return t;
}

QList<Section> userSections(const QList<SalesModel> &lines, const QList<UserListModel> &users)
{
    QList<Section> sections;
    // Per lower-cased name, the section that takes its lines; -1 for a user
    // whose name an earlier user took.
    QHash<QString, qsizetype> byName;
    // Users are placed first, in list order; a later user whose lower-cased name is already taken
    // adds no section.
    for (const UserListModel &user : users) {
        const QString key = user.name.toLower();
        if (byName.contains(key))
            continue;
        byName.insert(key, sections.size());
        sections.append(Section{user.name, true, {}});
    }
    for (const SalesModel &line : lines) {
        const QString key = line.billerName.toLower();
        auto it = byName.constFind(key);
        // A biller who matches no user gets a section when first seen, named with that line's
        // spelling, and later lines in any case join it. Example: billers "ann", "Bob", "ANN" with
        // the single user "Ann" give the sections Ann (two lines) and Bob.
        if (it == byName.constEnd()) {
            it = byName.insert(key, sections.size());
            sections.append(Section{line.billerName, false, {}});
        }
        sections[it.value()].lines.append(line);
    }
    // Users without lines are dropped only here, after every line has found its section.
    sections.removeIf([](const Section &s) { return s.lines.isEmpty(); });
    return sections;
}

QStringList itemCells(const SalesModel &line, qsizetype position)
{
    const SoldItems::Figures f = SoldItems::figuresOf(line);
    // The date cell is the part before the first blank. Discount, tax, bill and profit come from
    // the line's own figures, not from its sale's.
    return {QString::number(position),
            line.paymentMethod,
            line.salesDate.section(QLatin1Char(' '), 0, 0),
            line.item,
            money(line.price),
            quantity(line.itemQty, 3),
            money(f.money.discount),
            money(f.tax),
            money(f.bill),
            money(f.profit)};
}

QString slipDate(const QDateTime &moment)
{
    // The C locale keeps the AM/PM marks and the digits the same whatever the system language.
    return QLocale::c().toString(moment, QStringLiteral("dd-MM-yyyy hh:mm AP"));
}

QString slipDate(const QString &salesDate)
{
    const QDateTime moment = QDateTime::fromString(salesDate, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A text that does not parse in the stored form is printed as it stands.
    return moment.isValid() ? slipDate(moment) : salesDate;
}

QString startDate(const QList<SalesModel> &lines)
{
    return lines.isEmpty() ? QString() : lines.last().salesDate;
}

QString endDate(const QList<SalesModel> &lines)
{
    return lines.isEmpty() ? QString() : lines.first().salesDate;
}

QString reportFileName(const QList<SalesModel> &lines)
{
    if (lines.isEmpty())
        return QString();
    // The first line is the newest, so the name carries the newest day, with "yyyy-MM-dd" turned
    // into "yyyy_MM_dd".
    QString day = lines.first().salesDate.section(QLatin1Char(' '), 0, 0);
    day.replace(QLatin1Char('-'), QLatin1Char('_'));
    return safeFileName(QStringLiteral("SALES-") + day, QStringLiteral(".pdf"));
}

QString userReportFileName()
{
    return QStringLiteral("SALES REPORT - USER BASED.pdf");
}

QString slipJobName()
{
    return QStringLiteral("Tindrel POS");
}

QString listReprintJobName()
{
    return QStringLiteral("Tindrel");
}

QString money(qint64 cents)
{
    return SaleMoney::centsText(cents);
}

QString money(double amount)
{
    return fixedText(amount, 2);
}

QString quantity(double value, int decimals)
{
    return fixedText(value, decimals);
}

} // namespace SalesReport
