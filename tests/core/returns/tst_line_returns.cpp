/*
 * Runs each return case once for sold lines and once for bought lines. Each test's rows carry a
 * side, and Side<SalesModel> or Side<PurchaseModel> supplies the line type, the stored keys, the
 * direction stock moves and the list types, so one generic body covers both. onEitherSide fetches
 * the side and seeds products A and B at 10, in the store and in the catalogue, with a four-line
 * history stored. It then runs the case with the side as a tag value. The cases check the stored
 * text byte for byte, stored and shown stock, the returns lists' order, search and totals,
 * failures that must write nothing, clearing under the admin's password, and putting an invoice
 * back into a basket. main also serves as a crash child, chosen by history key, for the kill
 * rounds.
 */
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/models/purchase_models.h"
#include "core/models/sales_models.h"
#include "core/purchase/purchase_basket.h"
#include "core/purchase/purchase_history.h"
#include "core/purchase/purchase_return_list.h"
#include "core/purchase/purchase_returns.h"
#include "core/sales/basket.h"
#include "core/sales_records/sales_return_list.h"
#include "core/sales_records/sales_returns.h"
#include "core/sales_records/sold_items.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/password_helper.h"

#include "support/both_sides.h"
#include "support/kill_rounds.h"
#include "support/store_fixture.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>

// The returns of sold and of bought lines. Each case is written once and runs
// for both sides as rows named after the side; a Side says how the two differ
// (the lines, the keys, which way the stock moves, the lists that show them).
namespace {

using BothSides::bothSides;
using BothSides::forBoth;
using BothSides::sideColumn;
using BothSides::SideId;

const QString stampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QDateTime selectedAt(QDate(2025, 3, 10), QTime(9, 0, 0));
const QDateTime returnedAt(QDate(2025, 3, 10), QTime(17, 30, 0));
const QDate firstDay(2025, 3, 9);
const QDate secondDay(2025, 3, 10);

// The figures that tell the two sides apart.
struct Facts {
    const char *historyKey; // also the side's name in the rows
    const char *returnKey;
    double stockSign;       // how a returned line moves the stored stock
    double basketStep;      // how a unit in an open basket moves the shown stock
    bool totalsFollowShown; // the lists total the lines they show, not every line
    // The cost of a unit on the side's lines and products; a sold line's profit is price minus
    // this, 40 a unit.
    double unitCost;
    double unitPrice;
};

// Bundles a side's types with a pointer to the line's return-date member, so generic code reads
// and sets that date as l.*S::returnDate whatever the field is called.
template <typename L, typename Returned, typename History, QString L::*ReturnDate>
struct SideTypes {
    using Line = L;
    using ReturnList = Returned;
    using HistoryList = History;
    static constexpr QString L::*returnDate = ReturnDate;
};

// Declared only; the two specializations below are the only definitions, so any other line type
// fails to compile.
template <typename L>
struct Side;

// A sold line comes back onto the shelf, a unit in an open basket is off it,
// and the lists total what they show.
template <>
struct Side<SalesModel> : SideTypes<SalesModel, SalesReturnList, SoldItems, &SalesModel::salesReturnDate> {
    // Sales: a return puts stock back, a unit scanned into a basket takes one off the shown stock,
    // and the lists total only what the search shows.
    static constexpr Facts facts{.historyKey = "sales",
                                 .returnKey = "sales_return",
                                 .stockSign = 1.0,
                                 .basketStep = -1.0,
                                 .totalsFollowShown = true,
                                 .unitCost = 60.0,
                                 .unitPrice = 100.0};

    // What a sold line holds besides what every line holds.
    static void describe(SalesModel &l, int invoice, const QDate &day)
    {
        // A two-digit id, S01 for invoice 1. The invoice number is padded to seven digits, so
        // invoice 1 becomes 0000001, as the sales figures test expects.
        l.salesId = QStringLiteral("S%1").arg(invoice, 2, 10, QLatin1Char('0'));
        l.invoiceNo = QString::number(invoice).rightJustified(7, QLatin1Char('0'));
        l.billerName = QStringLiteral("Sara");
        l.shiftId = QStringLiteral("0990");
        l.salesDate = day.toString(QStringLiteral("yyyy-MM-dd 08:00:00"));
        l.price = facts.unitPrice;
        l.profit = facts.unitPrice - facts.unitCost;
    }

    static SalesReturns::Outcome returnLines(const QList<SalesModel> &selected, const QList<SalesModel> &stamped,
                                             const QDateTime &now)
    {
        return SalesReturns::returnLines(selected, stamped, now);
    }
    static SalesReturns::Outcome returnFromList(const QList<SalesModel> &selected, const QList<SalesModel> &stamped,
                                                const QDateTime &now, const SoldItems &list)
    {
        // Returns against the lines the list holds and the store generation they were read at,
        // instead of reading the history again; the outcome says whether the lines could be cut
        // from those shown.
        return SalesReturns::storeReturn(selected, stamped, now, {list.lines(), list.storedGeneration()});
    }
    static SalesReturns::Outcome clearHistory(const QString &typed) { return SalesReturns::clearHistory(typed); }
    static SalesReturns::Outcome clearReturns(const QString &typed) { return SalesReturns::clearReturns(typed); }
    static const QList<SalesModel> &shownReturns() { return appData().lists.salesReturns; }
    // The exact English text that a repeated sales return must show.
    static QString changedMessage() { return QStringLiteral("NOT RETURNED: THE SALES HAVE CHANGED, PLEASE TRY AGAIN"); }

    static bool scanIntoBasket(const QString &barcode)
    {
        // Each call builds its own basket; the cart those scans fill is the shared one in app data
        // that basket() reads, so the scans add up.
        SalesBasket basket;
        return basket.findBarcodeItem(barcode, {}).outcome == SalesBasket::ScanOutcome::Added;
    }
    static const QList<CartListModel> &basket() { return appData().sale.cartList; }

    // The false flag is passed as it stands; the clock decides what today is for the list.
    static SoldItems historyList(const ReturnableList::Clock &clock) { return SoldItems(false, clock); }
    static Status load(SoldItems &list) { return list.loadSales(); }
    // The sold-items list hands back selected ids; each one is turned back into its line.
    static QList<SalesModel> selectedLines(const SoldItems &list)
    {
        QList<SalesModel> picked;
        for (SoldItems::LineId id : list.selectedIds())
            picked.append(list.line(id));
        return picked;
    }
    static void adopt(SoldItems &list, const QList<SalesModel> &remaining)
    {
        list.adopt(SoldItems::loadedFrom(remaining));
    }
    // The sold-items screen shows the chip again after a return.
    static QString periodAfterReturn(SoldItems &list) { return list.selectPeriod(list.selectedPeriod(), QString()); }
    // A sales list counts only the lines it shows.
    static qsizetype linesTotalled(const SoldItems &list) { return list.totals().salesCount; }
};

// A returned purchase leaves the shelf, a unit in an open basket is on it, and
// the lists total every line whatever they show.
template <>
struct Side<PurchaseModel>
    : SideTypes<PurchaseModel, PurchaseReturnList, PurchaseHistory, &PurchaseModel::purchaseReturnDate> {
    // Purchases: a return takes stock off, a unit scanned into a basket adds to the shown stock,
    // and the lists total every line whatever they show.
    static constexpr Facts facts{.historyKey = "purchase",
                                 .returnKey = "purchase_return",
                                 .stockSign = -1.0,
                                 .basketStep = 1.0,
                                 .totalsFollowShown = false,
                                 .unitCost = 10.0,
                                 .unitPrice = 12.0};

    // What a bought line holds besides what every line holds; the second
    // purchase went on account.
    static void describe(PurchaseModel &l, int invoice, const QDate &day)
    {
        // P1 for invoice 1; the invoice number is INV plus that id.
        l.purchaseId = QStringLiteral("P%1").arg(invoice);
        l.invoiceNo = QStringLiteral("INV") + l.purchaseId;
        l.supplierName = QStringLiteral("Nahda Traders");
        // Runs after line() has set Cash, so invoice 2 alone is paid on account.
        if (invoice == 2)
            l.paymentMethod = QStringLiteral("Account");
        // Purchase dates carry no time of day, unlike sales dates.
        l.purchaseDate = day.toString(QStringLiteral("yyyy-MM-dd"));
    }

    static PurchaseReturns::Outcome returnLines(const QList<PurchaseModel> &selected,
                                                const QList<PurchaseModel> &stamped, const QDateTime &now)
    {
        return PurchaseReturns::returnLines(selected, stamped, now);
    }
    static PurchaseReturns::Outcome returnFromList(const QList<PurchaseModel> &selected,
                                                   const QList<PurchaseModel> &stamped, const QDateTime &now,
                                                   const PurchaseHistory &list)
    {
        return PurchaseReturns::storeReturn(selected, stamped, now, {list.lines(), list.storedGeneration()});
    }
    static PurchaseReturns::Outcome clearHistory(const QString &typed)
    {
        return PurchaseReturns::clearHistory(typed);
    }
    static PurchaseReturns::Outcome clearReturns(const QString &typed)
    {
        return PurchaseReturns::clearReturns(typed);
    }
    static const QList<PurchaseModel> &shownReturns() { return appData().lists.purchaseReturns; }
    static QString changedMessage()
    {
        return QStringLiteral("NOT RETURNED: THE PURCHASES HAVE CHANGED, PLEASE TRY AGAIN");
    }

    static bool scanIntoBasket(const QString &barcode)
    {
        // A static call; the purchase basket keeps its cart in app data, which basket() reads.
        return PurchaseBasket::findBarcodeItem(barcode, {}).outcome == BasketOutcome::Added;
    }
    static const QList<PurchaseCartListModel> &basket() { return appData().purchase.purchaseCartList; }

    static PurchaseHistory historyList(const ReturnableList::Clock &clock) { return PurchaseHistory(clock); }
    static Status load(PurchaseHistory &list) { return list.load(); }
    static QList<PurchaseModel> selectedLines(const PurchaseHistory &list) { return list.selectedLines(); }
    static void adopt(PurchaseHistory &list, const QList<PurchaseModel> &remaining) { list.adopt(remaining); }
    // A purchase report keeps the searched text as the period it shows.
    static QString periodAfterReturn(PurchaseHistory &list) { return list.searchText(); }
    static qsizetype linesTotalled(const PurchaseHistory &list) { return list.totals().purchaseCount; }
};

using SalesReturnSide = Side<SalesModel>;
using PurchaseReturnSide = Side<PurchaseModel>;

// ----- What either side stores and shows ---------------------------------------

// A line of the given invoice, 15 % tax, paid cash.
template <typename S>
typename S::Line line(S, int invoice, const QString &barcode, double qty, const QDate &day = firstDay)
{
    // The side is passed only as a tag to pick S. describe runs last, so it can override the Cash
    // payment and the defaults set here.
    typename S::Line l;
    l.paymentMethod = QStringLiteral("Cash");
    l.barcode = barcode;
    l.item = QStringLiteral("Item ") + barcode;
    l.itemQty = qty;
    l.cost = S::facts.unitCost;
    l.taxRate = 15.0;
    S::describe(l, invoice, day);
    return l;
}

// A product priced like the side's lines, with the same 15 % tax.
template <typename S>
ProductsModel product(S, const QString &barcode, double stock)
{
    ProductsModel p;
    p.barcode = barcode;
    p.item = QStringLiteral("Item ") + barcode;
    p.itemQty = stock;
    p.cost = S::facts.unitCost;
    p.price = S::facts.unitPrice;
    p.taxRate = 15.0;
    return p;
}

// Gives the empty string when the key holds nothing.
QString storedText(const char *key)
{
    return SharedPreferencesHelper::getString(QLatin1String(key)).value().value_or(QString());
}

template <typename S>
QList<typename S::Line> stored(S, const char *key)
{
    return S::Line::listFromText(storedText(key)).value();
}

// Reads the stored products; -1 means no stored product has the barcode.
double stockOf(const QString &barcode)
{
    const QList<ProductsModel> products = ProductsModel::listFromText(storedText("products")).value();
    for (const ProductsModel &p : products) {
        if (p.barcode == barcode)
            return p.itemQty;
    }
    return -1.0;
}

// Reads the shown catalogue, which returns and baskets move in memory; -1 when the barcode is
// absent.
double shownStockOf(const QString &barcode)
{
    for (const ProductRef &p : std::as_const(appData().catalogue.products)) {
        if (p->barcode == barcode)
            return p->itemQty;
    }
    return -1.0;
}

// The first invoice holds barcode A twice (2 and 3 units) and B once; the
// second, a day later, holds A.
template <typename S>
QList<typename S::Line> history(S side)
{
    return {line(side, 1, QStringLiteral("A"), 2), line(side, 1, QStringLiteral("A"), 3),
            line(side, 1, QStringLiteral("B"), 1), line(side, 2, QStringLiteral("A"), 4, secondDay)};
}

template <typename S>
QList<typename S::Line> stamped(S, QList<typename S::Line> lines)
{
    // Writes selectedAt into whichever field S::returnDate names.
    for (auto &l : lines)
        l.*(S::returnDate) = selectedAt.toString(stampFormat);
    return lines;
}

template <typename S>
auto returnLines(S side, const QList<typename S::Line> &picked)
{
    // Returns the picked lines with copies stamped at selectedAt, the return itself happening at
    // the later returnedAt.
    return S::returnLines(picked, stamped(side, picked), returnedAt);
}

// Products A and B, 10 of each, stored and shown, and the history stored.
template <typename S>
bool seed(S side)
{
    // The drawer shares the catalogue's refs, so a change to a product shows in both; both start
    // at 10.
    const QList<ProductsModel> products{product(side, QStringLiteral("A"), 10), product(side, QStringLiteral("B"), 10)};
    appData().catalogue.products = toProductRefs(products);
    appData().catalogue.drawerProducts = appData().catalogue.products;
    return StoreFixture::storeProducts(products)
           && SharedPreferencesHelper::setString(QLatin1String(S::facts.historyKey), S::Line::listToText(history(side)))
                  .ok();
}

// For a case whose rows carry the side: seeds that side's store and runs the case.
template <typename Case>
void onEitherSide(Case &&run)
{
    QFETCH(SideId, side);
    // withSide turns the runtime id into a Side tag value, so the generic lambda is built with
    // that side's types.
    BothSides::withSide<Side>(side, [&](auto s) {
        QVERIFY(seed(s));
        run(s);
    });
}

UserListModel user(const QString &role)
{
    UserListModel u;
    u.username = QStringLiteral("amy");
    u.password = PasswordHelper::hashPassword(QStringLiteral("secret")).value();
    u.role = role;
    u.status = QStringLiteral("Active");
    return u;
}

// ----- The crash child ---------------------------------------------------------

constexpr int crashLines = 400;
constexpr double crashStock = 1000.0;

template <typename S>
int returnChild(S side, const QString &folder)
{
    // Captures the tag so the picked lines can be stamped; the child returns at the real clock.
    return KillRounds::returnChild<typename S::Line>(folder, S::facts.historyKey, [side](const auto &picked) {
        return S::returnLines(picked, stamped(side, picked), QDateTime::currentDateTime()).ok();
    });
}

int runReturnChild(const QString &historyKey, const QString &folder)
{
    // The key after --return-child names the side; an unknown key exits with 4 without returning
    // anything.
    if (historyKey == QLatin1String(SalesReturnSide::facts.historyKey))
        return returnChild(SalesReturnSide(), folder);
    if (historyKey == QLatin1String(PurchaseReturnSide::facts.historyKey))
        return returnChild(PurchaseReturnSide(), folder);
    return 4;
}

} // namespace

class TestLineReturns : public QObject {
    Q_OBJECT

    StoreFixture::TempStore m_store;

private Q_SLOTS:
    void initTestCase() { PasswordHelper::useMinimumCostLimits(); }

    void init()
    {
        QVERIFY(m_store.open());
        appData().resetToDefaults();
    }

    void cleanup() { appData().resetToDefaults(); }

    void returningOneOfTwoLinesOfABarcodeLeavesTheOther_data()
    {
        sideColumn();
        QTest::addColumn<bool>("equalLines");
        // Where each line of the history is given back after the return: the
        // sales as stored, the purchases newest first.
        QTest::addColumn<QList<int>>("remainingOrder");
        forBoth([](SideId id, const QString &side) {
            const QList<int> order = id == SideId::Sales ? QList<int>{1, 2, 3} : QList<int>{3, 1, 2};
            QTest::newRow(qPrintable(side + "other quantity")) << id << false << order;
            QTest::newRow(qPrintable(side + "equal in every field")) << id << true << order;
        });
    }

    void returningOneOfTwoLinesOfABarcodeLeavesTheOther()
    {
        QFETCH(bool, equalLines);
        QFETCH(QList<int>, remainingOrder);
        onEitherSide([&](auto side) {
            using S = decltype(side);
            auto lines = history(side);
            if (equalLines) {
                lines[1].itemQty = 2;
                QVERIFY(SharedPreferencesHelper::setString(S::facts.historyKey, S::Line::listToText(lines)).ok());
            }
            const auto outcome = returnLines(side, {lines.at(0)});
            QVERIFY2(outcome.ok(), qPrintable(outcome.detail));

            // The other line of A in the same invoice stays; the stored text
            // keeps its order, byte for byte.
            auto left = lines;
            left.removeAt(0);
            QCOMPARE(stored(side, S::facts.historyKey), left);
            QCOMPARE(storedText(S::facts.historyKey), S::Line::listToText(left));
            decltype(left) given;
            for (int i : remainingOrder)
                given.append(lines.at(i));
            QCOMPARE(outcome.remaining, given);
            // The first return ever keeps the moment each line was selected.
            const auto returns = stored(side, S::facts.returnKey);
            QCOMPARE(returns.size(), 1);
            // 2 units of A, so A moves by stockSign × 2 both stored and shown: 12 for sales, 8 for
            // purchases.
            QCOMPARE(returns.at(0).itemQty, 2.0);
            QCOMPARE(returns.at(0).*(S::returnDate), QStringLiteral("2025-03-10 09:00:00"));
            QCOMPARE(S::shownReturns(), returns);
            QCOMPARE(stockOf(QStringLiteral("A")), 10.0 + S::facts.stockSign * 2);
            QCOMPARE(stockOf(QStringLiteral("B")), 10.0);
            QCOMPARE(shownStockOf(QStringLiteral("A")), 10.0 + S::facts.stockSign * 2);
        });
    }

    // The returned lines are cut out of the stored text: the rest of it stays
    // as it was, byte for byte, in whatever layout it was written.
    void theHistoryLosesOnlyTheReturnedLinesText_data()
    {
        sideColumn();
        QTest::addColumn<QList<int>>("picked");
        QTest::addColumn<bool>("spaced");
        forBoth([](SideId id, const QString &side) {
            for (const bool spaced : {false, true}) {
                const QString layout = side + (spaced ? "spaced, " : "compact, ");
                QTest::newRow(qPrintable(layout + "first")) << id << QList<int>{0} << spaced;
                QTest::newRow(qPrintable(layout + "middle")) << id << QList<int>{2} << spaced;
                QTest::newRow(qPrintable(layout + "last")) << id << QList<int>{4} << spaced;
                QTest::newRow(qPrintable(layout + "first and last")) << id << QList<int>{4, 0} << spaced;
                QTest::newRow(qPrintable(layout + "two side by side and one apart"))
                    << id << QList<int>{1, 2, 4} << spaced;
                QTest::newRow(qPrintable(layout + "every line")) << id << QList<int>{0, 1, 2, 3, 4} << spaced;
            }
        });
    }

    void theHistoryLosesOnlyTheReturnedLinesText()
    {
        QFETCH(QList<int>, picked);
        QFETCH(bool, spaced);
        onEitherSide([&](auto side) {
            using S = decltype(side);
            using Line = typename S::Line;
            QList<Line> lines;
            // Five lines, invoices 0 to 4, with B at even indexes and A at odd ones, holding 1 to
            // 5 units.
            for (int i = 0; i < 5; ++i)
                lines.append(line(side, i, i % 2 ? QStringLiteral("A") : QStringLiteral("B"), i + 1));
            QStringList records;
            for (const Line &l : lines)
                records.append(Line::listToText({l}).mid(1).chopped(1));
            // A text as another writer may leave it: blanks around everything and
            // the basket's own layout for one line.
            if (spaced)
                records[3] = Line::listToText({lines[3]}).mid(1).chopped(2) + QStringLiteral(",\"on_hand_qty\":1.0}");
            // Spaced: blanks and a newline between records and around the brackets. Compact:
            // records joined by bare commas.
            const QString text =
                spaced ? QString(QStringLiteral(" [ ") + records.join(QStringLiteral(" ,\n ")) + QStringLiteral(" ] "))
                       : QString(QLatin1Char('[') + records.join(QLatin1Char(',')) + QLatin1Char(']'));
            QVERIFY(SharedPreferencesHelper::setString(S::facts.historyKey, text).ok());

            QList<Line> chosen;
            // The {4, 0} row picks lines out of order.
            for (int i : picked)
                chosen.append(lines.at(i));
            const auto outcome = returnLines(side, chosen);
            QVERIFY2(outcome.ok(), qPrintable(outcome.detail));

            QList<Line> left;
            QStringList leftRecords;
            for (int i = 0; i < 5; ++i) {
                // Each line not returned is kept together with its own record text.
                if (!picked.contains(i))
                    left.append(lines.at(i)), leftRecords.append(records.at(i));
            }
            QCOMPARE(stored(side, S::facts.historyKey), left);
            QCOMPARE(outcome.remaining, left);
            const QString after = storedText(S::facts.historyKey);
            // Only the compact text can equal a fresh serialisation; the spaced one is checked
            // record by record, so record 3's extra field must survive.
            if (!spaced)
                QCOMPARE(after, Line::listToText(left));
            for (const QString &record : leftRecords)
                QVERIFY2(after.contains(record), qPrintable(after));
        });
    }

    // A return made from the list's own lines, read from the history as
    // stored, finds the selected lines by their date and cuts them out: the
    // store ends as a full read would leave it, and the list, taking the lines
    // out of what it holds, holds what a fresh load gives.
    void aReturnFromTheListsLinesLeavesWhatAFullReadLeaves_data()
    {
        sideColumn();
        QTest::addColumn<QList<int>>("picked");
        QTest::addColumn<bool>("changedSinceLoad");
        forBoth([](SideId id, const QString &side) {
            QTest::newRow(qPrintable(side + "one line")) << id << QList<int>{2} << false;
            QTest::newRow(qPrintable(side + "one of two equal lines")) << id << QList<int>{1} << false;
            QTest::newRow(qPrintable(side + "both equal lines")) << id << QList<int>{1, 0} << false;
            QTest::newRow(qPrintable(side + "lines of two days")) << id << QList<int>{3, 2} << false;
            QTest::newRow(qPrintable(side + "a line stored since the load")) << id << QList<int>{2} << true;
        });
    }

    void aReturnFromTheListsLinesLeavesWhatAFullReadLeaves()
    {
        QFETCH(QList<int>, picked);
        QFETCH(bool, changedSinceLoad);
        onEitherSide([&](auto side) {
            using S = decltype(side);
            using Line = typename S::Line;
            auto lines = history(side);
            lines[1].itemQty = 2; // the first two lines are equal in every field
            const char *key = S::facts.historyKey;
            QVERIFY(SharedPreferencesHelper::setString(key, Line::listToText(lines)).ok());
            // The clock is fixed so that every list below sees the same day.
            const auto clock = [] { return returnedAt; };
            auto list = S::historyList(clock);
            QVERIFY(S::load(list).ok());
            // A non-zero generation records which stored text the list was read from.
            QVERIFY(list.storedGeneration() != 0);
            // Rewriting the history after the load moves its generation on, so the list no longer
            // matches the store.
            if (changedSinceLoad) {
                lines.append(line(side, 3, QStringLiteral("B"), 5, secondDay));
                QVERIFY(SharedPreferencesHelper::setString(key, Line::listToText(lines)).ok());
            }

            QList<Line> chosen;
            QList<ReturnableList::LineId> ids;
            // Each picked line maps to the first list id holding an equal line that is not taken
            // yet, so the equal pair 0 and 1 get two different ids.
            for (int i : picked) {
                chosen.append(lines.at(i));
                for (qsizetype id = 0; id < list.lines().size(); ++id) {
                    if (list.line(id) == lines.at(i) && !ids.contains(id)) {
                        ids.append(id);
                        break;
                    }
                }
            }
            QCOMPARE(ids.size(), picked.size());
            const auto outcome = S::returnFromList(chosen, stamped(side, chosen), returnedAt, list);
            QVERIFY2(outcome.ok(), qPrintable(outcome.detail));

            auto left = lines;
            QList<int> gone = picked;
            // Removing the highest index first keeps earlier removals from shifting the later
            // indexes.
            std::sort(gone.begin(), gone.end(), std::greater<int>());
            for (int i : gone)
                left.removeAt(i);
            QCOMPARE(storedText(key), Line::listToText(left));
            // The outcome reports the generation that the write left in the store.
            QCOMPARE(outcome.historyGeneration, SharedPreferencesHelper::textGeneration(key).value());
            QCOMPARE(stockOf(QStringLiteral("B")), 10.0 + S::facts.stockSign * (picked.contains(2) ? 1 : 0));

            // A list read before a later write holds other lines than the
            // store: it is given the history as now stored.
            QCOMPARE(outcome.cutFromShown, !changedSinceLoad);
            // When the lines were cut from those shown, no remaining list comes back and the list
            // drops the ids itself; otherwise it takes the history as now stored.
            if (outcome.cutFromShown) {
                QVERIFY(outcome.remaining.isEmpty());
                list.dropLines(ids, outcome.historyGeneration);
            } else {
                S::adopt(list, outcome.remaining);
            }
            auto fresh = S::historyList(clock);
            QVERIFY(S::load(fresh).ok());
            QCOMPARE(list.lines(), fresh.lines());
            // Totalled as a list given the history back after a return.
            auto reloaded = S::historyList(clock);
            QVERIFY(S::load(reloaded).ok());
            // A list reloaded and given the fresh lines is the reference its totals are compared
            // with.
            S::adopt(reloaded, fresh.lines());
            QCOMPARE(list.totalTexts(), reloaded.totalTexts());
            if (!changedSinceLoad)
                QCOMPARE(list.storedGeneration(), fresh.storedGeneration());

            // The list as it now stands returns from its lines again.
            if (!changedSinceLoad && !left.isEmpty()) {
                // The unstamped line is also passed as its own stamped copy; the list's updated
                // generation must still match the store.
                const QList<Line> next{left.constLast()};
                const auto again = S::returnFromList(next, next, returnedAt, list);
                QVERIFY2(again.ok(), qPrintable(again.detail));
                QVERIFY(again.cutFromShown);
                left.removeLast();
                QCOMPARE(storedText(key), Line::listToText(left));
            }
        });
    }

    void laterReturnsCarryTheirMomentAndMoveTheStockByTheirQuantitiesOnly_data() { bothSides(); }

    void laterReturnsCarryTheirMomentAndMoveTheStockByTheirQuantitiesOnly()
    {
        onEitherSide([](auto side) {
            using S = decltype(side);
            const auto lines = history(side);
            // An open basket took 4 of A in memory; the store never saw it.
            for (int i = 0; i < 4; ++i)
                QVERIFY(S::scanIntoBasket(QStringLiteral("A")));
            // After four scans, sales show 6 and purchases 14.
            QCOMPARE(shownStockOf(QStringLiteral("A")), 10.0 + S::facts.basketStep * 4);
            const auto basket = S::basket();

            // B's single line first, then A's lines of 3 and 4 units in one call.
            QVERIFY(returnLines(side, {lines.at(2)}).ok());
            QCOMPARE(stored(side, S::facts.historyKey).size(), 3);
            QVERIFY(returnLines(side, {lines.at(1), lines.at(3)}).ok());
            QCOMPARE(stored(side, S::facts.historyKey).size(), 1);

            // A moved by 3 + 4 = 7 and B by 1; the basket's 4 units never reached the store.
            QCOMPARE(stockOf(QStringLiteral("A")), 10.0 + S::facts.stockSign * 7);
            QCOMPARE(stockOf(QStringLiteral("B")), 10.0 + S::facts.stockSign * 1);
            // In memory the returns move the stock on top of the basket's own moves.
            QCOMPARE(shownStockOf(QStringLiteral("A")), 10.0 + S::facts.basketStep * 4 + S::facts.stockSign * 7);
            QCOMPARE(shownStockOf(QStringLiteral("B")), 10.0 + S::facts.stockSign * 1);
            // The returns leave the basket's lines as they were.
            QCOMPARE(S::basket(), basket);

            // Every line returned leaves the empty list, not the empty text.
            QVERIFY(returnLines(side, {lines.at(0)}).ok());
            QCOMPARE(storedText(S::facts.historyKey), QStringLiteral("[]"));
            QCOMPARE(stockOf(QStringLiteral("A")), 10.0 + S::facts.stockSign * 9);
            const auto returns = stored(side, S::facts.returnKey);
            QCOMPARE(returns.size(), 4);
            // Only the first return, into an empty returns key, keeps selectedAt; the three later
            // lines carry returnedAt.
            QCOMPARE(returns.at(0).*(S::returnDate), QStringLiteral("2025-03-10 09:00:00"));
            for (int i = 1; i < 4; ++i)
                QCOMPARE(returns.at(i).*(S::returnDate), QStringLiteral("2025-03-10 17:30:00"));
        });
    }

    void aDeletedProductIsStillReturned_data() { bothSides(); }

    void aDeletedProductIsStillReturned()
    {
        onEitherSide([](auto side) {
            using S = decltype(side);
            QVERIFY(StoreFixture::storeProducts({product(side, QStringLiteral("B"), 10)}));
            QVERIFY(returnLines(side, {history(side).at(0), history(side).at(2)}).ok());
            QCOMPARE(stored(side, S::facts.returnKey).size(), 2);
            QCOMPARE(stockOf(QStringLiteral("B")), 10.0 + S::facts.stockSign * 1);
            // The product that is gone stays gone.
            QCOMPARE(stockOf(QStringLiteral("A")), -1.0);
        });
    }

    void anUnreadableListRefusesAndChangesNothing_data()
    {
        sideColumn();
        QTest::addColumn<QString>("key");
        forBoth([](SideId id, const QString &side) {
            BothSides::withSide<Side>(id, [&](auto s) {
                // One row for each key a return reads: the returns, the products and the history.
                for (const char *key : {s.facts.returnKey, "products", s.facts.historyKey})
                    QTest::newRow(qPrintable(side + QLatin1String(key))) << id << QString::fromLatin1(key);
            });
        });
    }

    void anUnreadableListRefusesAndChangesNothing()
    {
        QFETCH(QString, key);
        onEitherSide([&](auto side) {
            using S = decltype(side);
            // Truncated JSON in the row's key.
            QVERIFY(SharedPreferencesHelper::setString(key, QStringLiteral("[{\"broken\":")).ok());
            const QByteArray before = StoreFixture::fileBytes();
            const auto outcome = returnLines(side, {history(side).at(0)});
            QCOMPARE(outcome.failure, LineReturns::Failure::Unreadable);
            // The screen shows it in a red toast.
            QCOMPARE(outcome.message().english(), QStringLiteral("NOT RETURNED: THE STORED DATA CANNOT BE READ"));
            QCOMPARE(StoreFixture::fileBytes(), before);
            // The shown stock and the shown returns stay as they were seeded.
            QCOMPARE(shownStockOf(QStringLiteral("A")), 10.0);
            QVERIFY(S::shownReturns().isEmpty());
        });
    }

    void aWriteThatFailsChangesNothing_data() { bothSides(); }

    void aWriteThatFailsChangesNothing()
    {
        onEitherSide([](auto side) {
            using S = decltype(side);
            const QByteArray before = StoreFixture::fileBytes();
            // A file-size limit makes the write fail for root as well.
            struct rlimit old {};
            QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
            // Going past the size limit raises SIGXFSZ, which ends the process by default; with it
            // ignored, the write fails with an error instead.
            auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit small = old;
            // Files may now grow to 64 bytes at most.
            small.rlim_cur = 64;
            QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
            const auto outcome = returnLines(side, {history(side).at(0)});
            // The limit and the handler are put back straight after the call, before anything else
            // writes.
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);

            QCOMPARE(outcome.failure, LineReturns::Failure::WriteFailed);
            QVERIFY(!outcome.message().isEmpty());
            QCOMPARE(StoreFixture::fileBytes(), before);
            // Drops what the helper holds loaded and reads the file again, so the checks below see
            // only what reached the disk.
            SharedPreferencesHelper::discardLoaded();
            QVERIFY(SharedPreferencesHelper::initialize().ok());
            QCOMPARE(stored(side, S::facts.historyKey), history(side));
            QCOMPARE(storedText(S::facts.returnKey), QString());
            QCOMPARE(stockOf(QStringLiteral("A")), 10.0);
            QCOMPARE(shownStockOf(QStringLiteral("A")), 10.0);
        });
    }

    // A returns list a hand edit left with blanks takes the next returns, the
    // first after a restart too, and stays a list.
    void returnsAddToAStoredListWhateverItsBlanks_data()
    {
        sideColumn();
        QTest::addColumn<QString>("returns");
        forBoth([](SideId id, const QString &side) {
            BothSides::withSide<Side>(id, [&](auto s) {
                // A returns list holding one earlier line of B, from invoice 9.
                const QString earlier = decltype(s)::Line::listToText({line(s, 9, QStringLiteral("B"), 1)});
                // 32 newlines, then a blank before the closing bracket.
                QTest::newRow(qPrintable(side + "an empty list of blank lines"))
                    << id << QString("[" + QString(32, QLatin1Char('\n')) + " ]");
                QTest::newRow(qPrintable(side + "blanks after the list")) << id << QString(earlier + " \n");
                // 70 spaces put in before the list's closing bracket.
                QTest::newRow(qPrintable(side + "long blanks before the end"))
                    << id << QString(earlier.chopped(1) + QString(70, QLatin1Char(' ')) + "]");
            });
        });
    }

    void returnsAddToAStoredListWhateverItsBlanks()
    {
        QFETCH(QString, returns);
        onEitherSide([&](auto side) {
            using S = decltype(side);
            QVERIFY(SharedPreferencesHelper::setString(S::facts.returnKey, returns).ok());
            const auto before = stored(side, S::facts.returnKey);
            const auto first = returnLines(side, {history(side).at(0)});
            QVERIFY2(first.ok(), qPrintable(first.detail));
            // The second return then reads the store afresh, as it would after a restart.
            SharedPreferencesHelper::discardLoaded();
            const auto second = returnLines(side, {history(side).at(2)});
            QVERIFY2(second.ok(), qPrintable(second.detail));

            const auto after = stored(side, S::facts.returnKey);
            QCOMPARE(after.size(), before.size() + 2);
            QCOMPARE(after.mid(0, before.size()), before);
            QCOMPARE(after.at(before.size()).barcode, QStringLiteral("A"));
            QCOMPARE(after.last().barcode, QStringLiteral("B"));
            QCOMPARE(stored(side, S::facts.historyKey).size(), 2);
        });
    }

    void aSecondReturnOfTheSameLinesChangesNothing_data() { bothSides(); }

    void aSecondReturnOfTheSameLinesChangesNothing()
    {
        onEitherSide([](auto side) {
            using S = decltype(side);
            const QList<typename S::Line> picked{history(side).at(2)};
            QVERIFY(returnLines(side, picked).ok());
            const QByteArray before = StoreFixture::fileBytes();
            const auto again = returnLines(side, picked);
            QCOMPARE(again.failure, LineReturns::Failure::Changed);
            QCOMPARE(again.message().english(), S::changedMessage());
            QCOMPARE(StoreFixture::fileBytes(), before);
            // B moved once, by stockSign, both stored and shown.
            QCOMPARE(stockOf(QStringLiteral("B")), 10.0 + S::facts.stockSign);
            QCOMPARE(shownStockOf(QStringLiteral("B")), 10.0 + S::facts.stockSign);
        });
    }

    void clearingNeedsTheLoggedInAdminsPassword_data()
    {
        sideColumn();
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("cleared");
        // Only the admin who types the right word clears.
        forBoth([](SideId id, const QString &side) {
            QTest::newRow(qPrintable(side + "admin, right password")) << id << "admin"
                                                                      << "secret" << true;
            QTest::newRow(qPrintable(side + "admin, wrong password")) << id << "Admin"
                                                                      << "guess" << false;
            QTest::newRow(qPrintable(side + "user, own password")) << id << "User"
                                                                   << "secret" << false;
        });
    }

    void clearingNeedsTheLoggedInAdminsPassword()
    {
        QFETCH(QString, role);
        QFETCH(QString, typed);
        QFETCH(bool, cleared);
        onEitherSide([&](auto side) {
            using S = decltype(side);
            const UserListModel u = user(role);
            appData().session.currentUserRole = u.role;
            appData().session.currentUserPassword = u.password;
            QVERIFY(returnLines(side, {history(side).at(0)}).ok());
            const QByteArray before = StoreFixture::fileBytes();

            const auto historyCleared = S::clearHistory(typed);
            QCOMPARE(historyCleared.ok(), cleared);
            if (!cleared) {
                QCOMPARE(historyCleared.failure, LineReturns::Failure::WrongPassword);
                QVERIFY(historyCleared.message().isEmpty()); // the prompt says so under its field
                QCOMPARE(S::clearReturns(typed).failure, LineReturns::Failure::WrongPassword);
                QCOMPARE(StoreFixture::fileBytes(), before);
                return;
            }
            // A cleared history holds the empty text.
            QCOMPARE(storedText(S::facts.historyKey), QString());
            // The returned lines are still listed; the stock stays as returns left it.
            QCOMPARE(stored(side, S::facts.returnKey).size(), 1);
            QCOMPARE(stockOf(QStringLiteral("A")), 10.0 + S::facts.stockSign * 2);
            QVERIFY(S::clearReturns(typed).ok());
            QCOMPARE(storedText(S::facts.returnKey), QString());
            QCOMPARE(stockOf(QStringLiteral("A")), 10.0 + S::facts.stockSign * 2);
        });
    }

    // The sold items and the purchase report after a return from an opened
    // invoice: the period shown before, nothing picked, the returned line gone.
    void theHistoryListAfterAReturnShowsItsPeriodAgain_data() { bothSides(); }

    void theHistoryListAfterAReturnShowsItsPeriodAgain()
    {
        onEitherSide([](auto side) {
            using S = decltype(side);
            // The clock is set to the first day's evening, so the list shows the first invoice's 3
            // lines.
            typename S::HistoryList list = S::historyList([] { return QDateTime(firstDay, QTime(18, 0)); });
            QVERIFY(S::load(list).ok());
            QCOMPARE(list.shownCount(), 3);
            list.openInvoice(0);
            // Opens the first invoice and picks its second row.
            list.toggleRow(1);
            const auto outcome = S::returnLines(S::selectedLines(list), list.selectedCopies(), returnedAt);
            QVERIFY(outcome.ok());
            S::adopt(list, outcome.remaining);
            QCOMPARE(S::periodAfterReturn(list), QStringLiteral("2025-03-09"));
            QVERIFY(!list.hasSelection());
            // Two of the first day's lines are still shown.
            QCOMPARE(list.shownCount(), 2);
            // The second invoice is of another day: only a list that totals
            // every line counts it.
            QCOMPARE(S::linesTotalled(list), qsizetype(S::facts.totalsFollowShown ? 2 : 3));
        });
    }

    // The returned sales and the returned purchases: newest return first,
    // searched by the line's own date and invoice, never by the return's.
    void theReturnedListsOrderSearchAndTotals_data() { bothSides(); }

    void theReturnedListsOrderSearchAndTotals()
    {
        onEitherSide([](auto side) {
            using S = decltype(side);
            using List = typename S::ReturnList;
            const auto lines = history(side);
            QList<typename S::Line> returns{lines.at(0), lines.at(2), lines.at(3)};
            returns[0].*(S::returnDate) = QStringLiteral("2025-03-11 08:00:00");
            returns[1].*(S::returnDate) = QStringLiteral("2025-03-12 08:00:00");
            returns[2].*(S::returnDate) = QStringLiteral("2025-03-11 08:00:00");
            List list;
            QVERIFY(list.loadFromText(S::Line::listToText(returns)).ok());
            // Equal return times keep their stored order.
            QCOMPARE(list.shownCount(), 3);
            QCOMPARE(list.shownLine(0), returns.at(1));
            QCOMPARE(list.shownLine(1), returns.at(0));
            QCOMPARE(list.shownLine(2), returns.at(2));
            // Rows are numbered down from the count, 3 at the top.
            QCOMPARE(list.rowNumber(0), 3);

            const QStringList all = list.totalTexts();
            // The totals of an empty list, to compare against after a search that finds nothing.
            const QStringList none = List().totalTexts();
            List onlySecond;
            QVERIFY(onlySecond.loadFromText(S::Line::listToText({returns.at(2)})).ok());
            QVERIFY(all != onlySecond.totalTexts());

            list.typedSearch(secondDay.toString(QStringLiteral("yyyy-MM-dd")));
            QCOMPARE(list.shownCount(), 1);
            QCOMPARE(list.shownLine(0), returns.at(2));
            QCOMPARE(list.totalTexts(), S::facts.totalsFollowShown ? onlySecond.totalTexts() : all);
            list.typedSearch(returns.at(2).invoiceNo);
            QCOMPARE(list.shownCount(), 1);
            QCOMPARE(list.totalTexts(), S::facts.totalsFollowShown ? onlySecond.totalTexts() : all);
            // This is B's return date, and return dates are not searched.
            list.typedSearch(QStringLiteral("2025-03-12"));
            QCOMPARE(list.shownCount(), 0);
            QCOMPARE(list.totalTexts(), S::facts.totalsFollowShown ? none : all);
            // The list still holds its lines, though none is shown.
            QVERIFY(list.hasLines());
            list.typedSearch(QString());
            QCOMPARE(list.totalTexts(), all);

            // An empty text loads as an empty list; a text that is not a list is refused.
            QVERIFY(list.loadFromText(QString()).ok());
            QVERIFY(!list.hasLines());
            QCOMPARE(list.totalTexts(), none);
            QVERIFY(!list.loadFromText(QStringLiteral("nonsense")).ok());
        });
    }

    void theReturnedSalesFigures()
    {
        // describe set a profit of 40; it is overwritten here to 4 a unit.
        SalesModel exclusive = line(SalesReturnSide(), 1, QStringLiteral("A"), 2);
        exclusive.salesDate = QStringLiteral("2024-01-05 10:00:00");
        exclusive.discountRate = 10;
        exclusive.profit = 4;
        exclusive.salesReturnDate = QStringLiteral("2024-02-28 18:30:00");
        SalesModel inclusive = line(SalesReturnSide(), 2, QStringLiteral("B"), 2.5);
        inclusive.salesDate = QStringLiteral("2024-02-01 10:00:00");
        inclusive.price = 115;
        inclusive.discountRate = 10;
        inclusive.taxInclusive = QStringLiteral("true");
        inclusive.profit = 4;
        inclusive.salesReturnDate = QStringLiteral("2024-03-01 10:00:00");
        SalesModel upper = inclusive;
        upper.taxInclusive = QStringLiteral("TRUE");
        upper.itemQty = 1;
        upper.price = 100;
        upper.salesReturnDate = QStringLiteral("2024-02-28 18:30:00");

        SalesReturnList list;
        QVERIFY(list.loadFromText(SalesModel::listToText({exclusive, inclusive, upper})).ok());
        using C = SalesReturnList::Column;
        // The inclusive line's return time is the latest, so it is row 0; the exclusive and upper
        // lines share a return time and keep their stored order.
        QCOMPARE(list.shownCellText(0, C::ReturnDate), QStringLiteral("2024-03-01 10:00:00"));
        QCOMPARE(list.shownCellText(1, C::InvoiceNo), QStringLiteral("0000001"));
        // Exclusive: price 100, 10 % off, 15 % tax, 2 units.
        QCOMPARE(list.shownCellText(1, C::TaxAmount), QStringLiteral("27.00"));
        // 100 less 10 % is 90, and 2 units make 180; 15 % tax adds 27, giving 207. A profit of 4 a
        // unit gives 8.
        QCOMPARE(list.shownCellText(1, C::ReturnAmount), QStringLiteral("207.00"));
        QCOMPARE(list.shownCellText(1, C::ProfitAdjustment), QStringLiteral("8.00"));
        // Inclusive: price 115, 10 % off, 2.5 units.
        QCOMPARE(list.shownCellText(0, C::TaxAmount), QStringLiteral("33.75"));
        // 115 less 10 % is 103.5, and 2.5 units make 258.75 with the tax inside; 258.75 × 15 / 115
        // is 33.75. Profit is 4 × 2.5 = 10.
        QCOMPARE(list.shownCellText(0, C::ReturnAmount), QStringLiteral("258.75"));
        QCOMPARE(list.shownCellText(0, C::ProfitAdjustment), QStringLiteral("10.00"));
        QCOMPARE(list.shownCellText(0, C::Qty), QStringLiteral("2.500"));
        // "TRUE" is not "true": tax-exclusive.
        QCOMPARE(list.shownCellText(2, C::TaxAmount), QStringLiteral("13.50"));

        QCOMPARE(list.totals().productCount, 3);
        // 27 + 33.75 + 13.5 = 74.25, where the upper line's 13.5 is 15 % of 90.
        QCOMPARE(SalesReturnList::totalText(list.totals(), SalesReturnList::TotalColumn::Tax), QStringLiteral("74.25"));
        QCOMPARE(list.totalTexts().size(), SalesReturnList::totalColumnCount);
        // Matches only the exclusive line's sales month, so the totals fall to its 207.
        list.typedSearch(QStringLiteral("2024-01"));
        QCOMPARE(SalesReturnList::totalText(list.totals(), SalesReturnList::TotalColumn::ReturnAmount),
                 QStringLiteral("207.00"));
        // This is the inclusive line's return date, which is not searched, so nothing is shown and
        // the totals are empty.
        list.typedSearch(QStringLiteral("2024-03-01"));
        QCOMPARE(list.totals(), SalesReturnList::Totals());
    }

    void theReturnedPurchasesFigures()
    {
        QList<PurchaseModel> returns{line(PurchaseReturnSide(), 1, QStringLiteral("A"), 3),
                                     line(PurchaseReturnSide(), 1, QStringLiteral("B"), 1),
                                     line(PurchaseReturnSide(), 2, QStringLiteral("A"), 2)};
        returns[2].paymentMethod = QStringLiteral("ACCOUNT");
        PurchaseReturnList list;
        QVERIFY(list.loadFromText(PurchaseModel::listToText(returns)).ok());

        // 11.5 a unit, 6 units: "ACCOUNT" is no account.
        const PurchaseReturnList::Totals all{3, 46.0, 0.0, 9.0, 69.0};
        // The same figures as the purchase return test: 6 units at 11.5.
        QCOMPARE(list.totals(), all);
        QCOMPARE(PurchaseReturnList::totalText(list.totals(), PurchaseReturnList::TotalColumn::ReturnAmount),
                 QStringLiteral("69.00"));
        QCOMPARE(list.totalTexts().size(), PurchaseReturnList::totalColumnCount);
        QVERIFY(list.loadFromText(QString()).ok());
        QCOMPARE(list.totals(), PurchaseReturnList::Totals());
    }

    void reAddingAnInvoiceRingsItUpAgain()
    {
        QVERIFY(seed(SalesReturnSide()));
        // The session and the current sale supply the id, biller and shift that every put-back
        // line gets.
        AppData &data = appData();
        data.session.currentUserName = QStringLiteral("Omar");
        data.session.shiftId = QStringLiteral("1234");
        data.sale.salesId = QStringLiteral("current-id");
        // The basket's clock gives the put-back lines their sales date.
        SalesBasket basket([] { return returnedAt; });
        // The basket it replaces holds 3 of B.
        for (int i = 0; i < 3; ++i)
            QVERIFY(basket.findBarcodeItem(QStringLiteral("B"), {}).outcome == SalesBasket::ScanOutcome::Added);
        // Three scans of B take the shown stock from 10 to 7.
        QCOMPARE(shownStockOf(QStringLiteral("B")), 7.0);

        // Quantities 2, 3 and 5; A twice; one tax-inclusive; C's product is gone.
        QList<SalesModel> invoice = history(SalesReturnSide()).mid(0, 3);
        invoice[2].itemQty = 5;
        invoice[2].taxInclusive = QStringLiteral("true");
        invoice[1].discountRate = 10;
        invoice.append(line(SalesReturnSide(), 1, QStringLiteral("C"), 1));
        // Only the appended C line is marked third party, yet the whole sale becomes a third-party
        // one.
        invoice[3].thirdPartyInvoice = true;
        const QByteArray before = StoreFixture::fileBytes();
        // Replaces the basket with one unit of each invoice line.
        basket.putBackInvoice(invoice);

        const QList<CartListModel> &cart = data.sale.cartList;
        QCOMPARE(cart.size(), 4);
        for (const CartListModel &l : cart) {
            QCOMPARE(l.itemQty, 1.0);
            QCOMPARE(l.discountRate, 0.0);
            QCOMPARE(l.salesId, QStringLiteral("current-id"));
            QCOMPARE(l.billerName, QStringLiteral("Omar"));
            QCOMPARE(l.shiftId, QStringLiteral("1234"));
            QCOMPARE(l.salesDate, QStringLiteral("2025-03-10 17:30:00"));
            QCOMPARE(l.invoiceNo, QStringLiteral("0000001"));
        }
        QCOMPARE(cart.at(2).taxInclusive, QStringLiteral("true"));
        // 4 units of 100 at 15 %, whatever the tax mode.
        QCOMPARE(data.sale.globalSalesQuantity, 4.0);
        // 4 units at 100 make 400; 15 % tax gives 460.
        QCOMPARE(data.sale.globalSalesAmount, 400.0);
        QCOMPARE(data.sale.globalSalesAmountWithTax, 460.0);
        QVERIFY(data.sale.thirdPartyInvoice);
        // The replaced basket gave B's 3 back before the invoice took 1.
        QCOMPARE(shownStockOf(QStringLiteral("B")), 9.0);
        // B's line saw 10, the stock after the old basket's 3 units came back.
        QCOMPARE(cart.at(2).onHandQty, 10.0);
        // A twice: the first line saw the stock before, the second one less.
        QCOMPARE(cart.at(0).onHandQty, 10.0);
        // A's second line saw 9, one less than the first, and A ends at 8 shown, 10 less 2.
        QCOMPARE(cart.at(1).onHandQty, 9.0);
        QCOMPARE(shownStockOf(QStringLiteral("A")), 8.0);
        QCOMPARE(data.catalogue.drawerProducts.at(0)->pickedQty, 1.0);
        // A line whose product is gone comes without stock figures.
        QCOMPARE(cart.at(3).onHandQty, 0.0);
        // Nothing is stored.
        QCOMPARE(StoreFixture::fileBytes(), before);
    }

    void killedReturnsNeverLoseOrDoubleALine_data() { bothSides(); }

    void killedReturnsNeverLoseOrDoubleALine()
    {
        QFETCH(SideId, side);
        BothSides::withSide<Side>(side, [this](auto s) {
            using S = decltype(s);
            QList<typename S::Line> lines;
            QList<ProductsModel> products;
            for (int i = 0; i < crashLines; ++i) {
                // As in the single-side crash test: 400 unique lines in invoices of three, all on
                // the first day.
                lines.append(line(s, i / 3, QStringLiteral("C%1").arg(i % 20), 1 + i % 4));
                lines.last().item = QStringLiteral("line %1").arg(i);
            }
            for (int i = 0; i < 20; ++i)
                products.append(product(s, QStringLiteral("C%1").arg(i), crashStock));
            QVERIFY(StoreFixture::storeProducts(products));
            QVERIFY(SharedPreferencesHelper::setString(S::facts.historyKey, S::Line::listToText(lines)).ok());
            QVERIFY(SharedPreferencesHelper::remove(S::facts.returnKey).ok());

            // The side's stock sign tells the driver which way returns move the stock.
            const qsizetype returned = KillRounds::returnRounds<typename S::Line>(
                m_store.path(), S::facts.historyKey, S::facts.returnKey, S::facts.stockSign, crashLines, crashStock);
            QVERIFY2(returned > 20, "the children returned too few lines to test anything");
        });
    }
};

int main(int argc, char **argv)
{
    // A child is started as --return-child <history key> <folder>, checked before QCoreApplication
    // exists.
    if (argc == 4 && qstrcmp(argv[1], "--return-child") == 0)
        return runReturnChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QCoreApplication app(argc, argv);
    TestLineReturns test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_line_returns.moc"
