/*
 * Exercises CompleteSale::completeSale against a temporary store: the stamping of basket lines,
 * the advance of invoice and token numbers, and a sales history that later sales append to in
 * place. It also covers the stock moves StockDeltas writes into the stored product list, and the
 * rule that a refused or failed sale changes neither the store nor AppData. Each case seeds the
 * store and AppData, fills the basket with fillBasket, completes through complete() with a fixed
 * clock and reads the stored text back through SharedPreferencesHelper. init reopens the temporary
 * store and forgets any history vouched for before each case. The same binary is the child of the
 * kill test: main runs runCheckoutChild when started with --checkout-child and a folder.
 */
#include "core/catalogue/stock_deltas.h"
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/models/sales_models.h"
#include "core/returns/known_history.h"
#include "core/sales/complete_sale.h"
#include "core/sales_records/sales_returns.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/start/running_copy_lock.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/time_ordered_id.h"

#include "support/kill_rounds.h"
#include "support/store_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

using CompleteSale::Failure;

namespace {

// A record's number in a stored list and the change of its stock.
using StockMoves = QList<std::pair<int, double>>;

// The clock that complete() hands to every sale, so stamped dates are known in advance.
const QDateTime fixedNow(QDate(2026, 12, 14), QTime(10, 15, 0));

// Gives the file's raw bytes, or an empty array when it cannot be opened, for comparing the store
// file before and after a sale.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A catalogue record with cost at half the price; stock is the item quantity that a sale lowers.
ProductsModel product(const QString &barcode, double stock, double price = 10.0, double taxRate = 15.0)
{
    ProductsModel p;
    p.barcode = barcode;
    p.item = QStringLiteral("Item ") + barcode;
    p.category = QStringLiteral("Drinks");
    p.itemQty = stock;
    p.cost = price / 2;
    p.price = price;
    p.taxRate = taxRate;
    return p;
}

// A basket line as the sales screen makes it.
CartListModel basketLine(const ProductsModel &p, double qty)
{
    // Sales id, invoice number and token are copied from AppData as they stand, so fillBasket must
    // set the new sales id before building lines; the preset sales date is replaced by the sale's
    // own, as the stamping case shows.
    CartListModel l;
    l.billerName = QStringLiteral("Cashier");
    l.salesId = appData().sale.salesId;
    l.invoiceNo = appData().business.invoiceNumber;
    l.salesTokenNumber = appData().business.tokenNumber;
    l.shiftId = QStringLiteral("0189c3a2f1e04a00");
    l.paymentMethod = QStringLiteral("Cash");
    l.barcode = p.barcode;
    l.category = p.category;
    l.item = p.item;
    l.itemQty = qty;
    l.onHandQty = p.itemQty;
    l.cost = p.cost;
    l.price = p.price;
    l.profit = p.price - p.cost;
    l.taxRate = p.taxRate;
    l.salesDate = QStringLiteral("2026-12-14 10:14:03");
    return l;
}

// Starts a new sale: a fresh sales id, an empty basket and the totals summed as price times
// quantity, without and with each product's tax.
void fillBasket(const QList<std::pair<ProductsModel, double>> &sold)
{
    AppData &app = appData();
    app.sale.salesId = newSalesId();
    app.sale.cartList.clear();
    app.sale.globalSalesAmount = 0;
    app.sale.globalSalesAmountWithTax = 0;
    for (const auto &[p, qty] : sold) {
        app.sale.cartList.append(basketLine(p, qty));
        app.sale.globalSalesAmount += p.price * qty;
        app.sale.globalSalesAmountWithTax += (p.price + p.price * p.taxRate / 100) * qty;
    }
}

// A card payment with no discount; a bill of 0 or less stands for the basket's total with tax.
CompleteSale::SaleCheckout cardCheckout(double bill = 0.0)
{
    CompleteSale::SaleCheckout c;
    c.paymentMethod = QStringLiteral("CARD");
    c.decision.billAmount = bill > 0 ? bill : appData().sale.globalSalesAmountWithTax;
    return c;
}

// Completes the sale with fixedNow as its clock.
CompleteSale::Outcome complete(const CompleteSale::SaleCheckout &c)
{
    return CompleteSale::completeSale(c, [] { return fixedNow; });
}

// The stored string under the key, or an empty string when the key is absent.
QString storedText(const char *key)
{
    return SharedPreferencesHelper::getString(QString::fromLatin1(key)).value().value_or(QString());
}

// What a sale may change in AppData, to see that a refused one changed nothing.
struct AppDataSnapshot {
    QList<CartListModel> cartList;
    QList<SalesModel> sales;
    QString invoiceNumber;
    qint64 tokenNumber;
    bool lastPrintAvailable;
    QString salesDateTime;
    double withTax;
    double discount;

    // The braced list follows the member order, so a member added to the struct must be added here
    // in the same place.
    static AppDataSnapshot take()
    {
        const AppData &a = appData();
        return {a.sale.cartList,
                a.lists.sales,
                a.business.invoiceNumber,
                a.business.tokenNumber,
                a.sale.lastPrintAvailable,
                a.sale.salesDateTime,
                a.sale.globalSalesAmountWithTax,
                a.sale.globalDiscountAmount};
    }
    // Defaulted comparison: two snapshots are equal only when every member is, the lists element
    // by element.
    bool operator==(const AppDataSnapshot &) const = default;
};

// ---- the child of the crash test ---------------------------------------------

constexpr int crashProducts = 5;
// Each product starts with this stock; the parent holds every stored product to it less the units
// the stored sales sold.
constexpr double crashStock = 1000000.0;

// Completes sales for ever. Sale k has 1 to 5 lines, each naming its place
// ("2/3"), so a reader can tell a whole sale from part of one.
int runCheckoutChild(const QString &folder)
{
    // The child works on the parent's folder and takes the token number from the store, so each
    // run continues from what the last killed run left; a store that will not load ends it with 2.
    AppPaths::setDataFolderOverride(folder);
    if (!SharedPreferencesHelper::initialize())
        return 2;
    AppData &app = appData();
    app.business.tokenNumber = SharedPreferencesHelper::getInt(QStringLiteral("token_number")).value().value_or(0);
    // The parent's clock starts now, so that its kills land among the sales.
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    auto *rng = QRandomGenerator::global();
    for (;;) {
        // bounded(5) gives 0 to 4, so a sale has 1 to 5 lines.
        const int n = 1 + int(rng->bounded(5));
        app.sale.salesId = newSalesId();
        // Cleared so every sale takes its own time rather than the one stamped on the sale before.
        app.sale.salesDateTime.clear();
        app.sale.cartList.clear();
        for (int i = 0; i < n; ++i) {
            // Line i sells one unit of product P(i mod 5), so with at most five lines a sale never
            // names a product twice.
            CartListModel l = basketLine(product(QStringLiteral("P%1").arg(i % crashProducts), crashStock), 1.0);
            l.item = QStringLiteral("%1/%2").arg(i + 1).arg(n);
            app.sale.cartList.append(l);
        }
        CompleteSale::SaleCheckout c;
        c.paymentMethod = QStringLiteral("CASH");
        // Each product is priced 10 with 15 % tax, 11.5 with tax, and the bill is that times the
        // line count.
        c.decision.billAmount = 11.5 * n;
        // A refused sale ends the child with 3; otherwise only the parent's kill ends the loop.
        if (!CompleteSale::completeSale(c).ok())
            return 3;
    }
}

} // namespace

class TestCompleteSale : public QObject {
    Q_OBJECT

private:
    // The temporary store every case works in; init opens it again for each case.
    StoreFixture::TempStore m_store;

    // The file the store is written to, used for byte comparisons and hand edits.
    QString storePath() const { return SharedPreferencesHelper::storeFilePath(); }

    // Writes the invoice number, the token only when positive so that 0 leaves the key absent, and
    // the product list, and mirrors invoice and token in AppData the way a started program holds
    // them.
    void seedStore(const QString &invoice, qint64 token, const QList<ProductsModel> &products)
    {
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("invoice_number"), invoice).ok());
        if (token > 0)
            QVERIFY(SharedPreferencesHelper::setInt(QStringLiteral("token_number"), token).ok());
        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("products"), ProductsModel::listToText(products)).ok());
        appData().business.invoiceNumber = invoice;
        appData().business.tokenNumber = token;
    }

private Q_SLOTS:
    // Each case starts with defaults in memory, no write observer and no history vouched for by an
    // earlier case.
    void init()
    {
        QVERIFY(m_store.open());
        SharedPreferencesHelper::setWriteObserver({});
        CompleteSale::forgetVerifiedHistory();
        appData().resetToDefaults();
    }

    // discardLoaded drops the store's loaded state, so the next case reads its file afresh.
    void cleanup()
    {
        SharedPreferencesHelper::setWriteObserver({});
        SharedPreferencesHelper::discardLoaded();
    }

    // Token 0 means tokens are off; a non-empty backDated is preset in salesDateTime and must be
    // stamped instead of the clock's time.
    void everyLineIsStampedAndTheNumbersAdvance_data()
    {
        QTest::addColumn<qint64>("token");
        QTest::addColumn<QString>("backDated");
        QTest::newRow("tokens on") << qint64(5) << QString();
        QTest::newRow("tokens off") << qint64(0) << QString();
        QTest::newRow("back-dated") << qint64(5) << QStringLiteral("2026-11-02 08:00:00");
    }
    void everyLineIsStampedAndTheNumbersAdvance()
    {
        QFETCH(qint64, token);
        QFETCH(QString, backDated);
        const ProductsModel a = product(QStringLiteral("6281001"), 10, 115, 15);
        const ProductsModel b = product(QStringLiteral("007"), 4, 20, 0);
        seedStore(QStringLiteral("41"), token, {a, b});
        // Two lines, 2 of the taxed product and 1.5 of the untaxed one, stored in basket order.
        fillBasket({{a, 2}, {b, 1.5}});
        appData().business.taxInclusivePrice = true;
        appData().sale.salesDateTime = backDated;
        const QString salesId = appData().sale.salesId;

        // Bill and rate are stamped as the decision gives them; 253.5 is no total of this basket,
        // and the sale still goes through.
        CompleteSale::SaleCheckout c = cardCheckout(253.5);
        c.decision.discountRate = 5;
        const CompleteSale::Outcome out = complete(c);
        QVERIFY2(out.ok(), qPrintable(out.detail));

        // A salesDateTime set before the sale wins over the clock.
        const QString date = backDated.isEmpty() ? QStringLiteral("2026-12-14 10:15:00") : backDated;
        const auto stored = SalesModel::listFromText(storedText("sales"));
        QVERIFY(stored.ok());
        QCOMPARE(stored->size(), 2);
        // newSalesId gives a ten-character id.
        QCOMPARE(salesId.size(), 10);
        for (const SalesModel &l : *stored) {
            QCOMPARE(l.salesId, salesId);
            QCOMPARE(l.salesDate, date);
            // The stored counter 41 is stamped padded to seven digits, while the counter itself
            // moves on to 42 unpadded.
            QCOMPARE(l.invoiceNo, QStringLiteral("0000041"));
            QCOMPARE(l.salesTokenNumber, token);
            QCOMPARE(l.paymentMethod, QStringLiteral("CARD"));
            QCOMPARE(l.billAmount, 253.5);
            QCOMPARE(l.discountRate, 5.0);
            QCOMPARE(l.taxInclusive, QStringLiteral("true"));
        }
        QCOMPARE(stored->at(0).itemQty, 2.0);
        QCOMPARE(stored->at(1).barcode, QStringLiteral("007"));

        // The receipt's copy is the same sale.
        const auto lastPrint = ReceiptPrintModel::listFromText(storedText("last_print"));
        QVERIFY(lastPrint.ok());
        QCOMPARE(lastPrint->size(), 2);
        QCOMPARE(lastPrint->at(1).salesId, salesId);
        QCOMPARE(lastPrint->at(1).invoiceNo, QStringLiteral("0000041"));

        QCOMPARE(storedText("invoice_number"), QStringLiteral("42"));
        QCOMPARE(appData().business.invoiceNumber, QStringLiteral("42"));
        const auto storedToken = SharedPreferencesHelper::getInt(QStringLiteral("token_number")).value();
        // With tokens off the token key stays absent after the sale and memory keeps 0.
        if (token > 0) {
            QCOMPARE(storedToken, std::optional<qint64>(6));
            QCOMPARE(appData().business.tokenNumber, qint64(6));
        } else {
            QCOMPARE(storedToken, std::nullopt);
            QCOMPARE(appData().business.tokenNumber, qint64(0));
        }
        // The sale leaves its receipt ready for a reprint and its own time in salesDateTime.
        QVERIFY(appData().sale.lastPrintAvailable);
        QCOMPARE(appData().sale.salesDateTime, date);
        QCOMPARE(out.invoiceNo, QStringLiteral("0000041"));
        QCOMPARE(out.salesId, salesId);
        // The outcome hands back the stamped lines, which are also what the basket holds after the
        // sale.
        QCOMPARE(out.lines, appData().sale.cartList);
    }

    void theNextSaleTakesTheNextNumbersAndItsOwnTime()
    {
        const ProductsModel a = product(QStringLiteral("1"), 10);
        seedStore(QStringLiteral("41"), 5, {a});
        fillBasket({{a, 1}});
        QVERIFY(complete(cardCheckout()).ok());
        appData().sale.salesDateTime.clear(); // the reset after a sale
        fillBasket({{a, 1}});
        const QString second = appData().sale.salesId;
        // With salesDateTime cleared the second sale takes the clock's time, 90 seconds on,
        // together with invoice 0000042 and token 6.
        const CompleteSale::Outcome out =
            CompleteSale::completeSale(cardCheckout(), [] { return fixedNow.addSecs(90); });
        QVERIFY(out.ok());
        const auto stored = SalesModel::listFromText(storedText("sales")).value();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[1].salesId, second);
        QCOMPARE(stored[1].invoiceNo, QStringLiteral("0000042"));
        QCOMPARE(stored[1].salesTokenNumber, qint64(6));
        QCOMPARE(stored[1].salesDate, QStringLiteral("2026-12-14 10:16:30"));
        QCOMPARE(storedText("invoice_number"), QStringLiteral("43"));
    }

    // Into an empty history the first sale is stored in the basket's layout, which has
    // on_hand_qty; the next sale reads it and writes the whole list in the history layout, where
    // each line has an empty sales_return_date and no on_hand_qty.
    void firstSaleInBasketLayoutLaterOnesInHistoryLayout()
    {
        const ProductsModel a = product(QStringLiteral("1"), 10);
        seedStore(QStringLiteral("1"), 0, {a});
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("sales"), QString()).ok());

        fillBasket({{a, 1}});
        QVERIFY(complete(cardCheckout()).ok());
        QString text = storedText("sales");
        QVERIFY(text.contains(QLatin1String("\"on_hand_qty\"")));
        QVERIFY(!text.contains(QLatin1String("\"sales_return_date\"")));
        // The history stays in the store; the sale leaves none in memory.
        QVERIFY(appData().lists.sales.isEmpty());

        fillBasket({{a, 2}});
        QVERIFY(complete(cardCheckout()).ok());
        text = storedText("sales");
        QVERIFY(!text.contains(QLatin1String("\"on_hand_qty\"")));
        QCOMPARE(text.count(QLatin1String("\"sales_return_date\":\"\"")), 2);
        const auto stored = SalesModel::listFromText(text).value();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[0].invoiceNo, QStringLiteral("0000001"));
        QCOMPARE(stored[1].invoiceNo, QStringLiteral("0000002"));

        // Later sales are appended to the history as it is written, and the
        // text stays what writing the whole list gives.
        fillBasket({{a, 3}, {a, 4}});
        QVERIFY(complete(cardCheckout()).ok());
        fillBasket({{a, 5}});
        QVERIFY(complete(cardCheckout()).ok());
        text = storedText("sales");
        const auto all = SalesModel::listFromText(text);
        QVERIFY(all.ok());
        // Four sales, the third with two lines, make five records, and the fourth sale's invoice
        // is 0000004.
        QCOMPARE(all->size(), 5);
        QCOMPARE(text, SalesModel::listToText(*all));
        QCOMPARE(all->at(4).itemQty, 5.0);
        QCOMPARE(all->at(4).invoiceNo, QStringLiteral("0000004"));
    }

    // After its own sales the next sale appends where the last one left off; once another writer
    // changes the stored list, the sale reads that list instead of the one it wrote.
    void aHistoryRewrittenSinceTheLastSaleIsReadAgain()
    {
        const ProductsModel a = product(QStringLiteral("1"), 10);
        seedStore(QStringLiteral("1"), 0, {a});
        for (int i = 0; i < 2; ++i) {
            fillBasket({{a, 1}});
            QVERIFY(complete(cardCheckout()).ok());
        }
        const QString written = storedText("sales");

        // A return rewrote the list: the next sale appends to that list.
        auto history = SalesModel::listFromText(written).value();
        history.removeFirst();
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("sales"), SalesModel::listToText(history)).ok());
        fillBasket({{a, 2}});
        QVERIFY(complete(cardCheckout()).ok());
        QCOMPARE(SalesModel::listFromText(storedText("sales")).value().size(), 2);

        // A damaged list of the very same length is not mistaken for it.
        QString damaged = storedText("sales");
        // The closing ] becomes }, keeping the length, so only reading the text can show that it
        // changed.
        damaged[damaged.size() - 1] = QLatin1Char('}');
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("sales"), damaged).ok());
        fillBasket({{a, 1}});
        // The unreadable history refuses the sale, and the text stays as the case wrote it.
        QCOMPARE(complete(cardCheckout()).failure, Failure::StoredDataUnreadable);
        QCOMPARE(storedText("sales"), damaged);
    }

    // Returns, clearing the sales and restores write "sales" without a sale:
    // the next sale adds its line to whatever is stored then.
    void everyOtherWriteOfTheHistoryIsFollowed_data()
    {
        // After two one-line sales: returning one leaves 1 line, clearing or removing leaves 0,
        // restoring the file saved after the first sale leaves 1 and rewriting the same text
        // leaves 2; the next sale adds one to each.
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("linesAfter"); // stored lines after the next sale
        QTest::newRow("lines returned") << "return" << 2;
        QTest::newRow("sales cleared") << "clear" << 1;
        QTest::newRow("key removed") << "remove" << 1;
        QTest::newRow("store restored") << "restore" << 2;
        QTest::newRow("rewritten the same") << "same" << 3;
    }
    void everyOtherWriteOfTheHistoryIsFollowed()
    {
        QFETCH(QString, write);
        QFETCH(int, linesAfter);
        const ProductsModel a = product(QStringLiteral("1"), 10);
        seedStore(QStringLiteral("1"), 0, {a});
        // The store file as it stood after the first sale, for the restore row.
        QByteArray restoredFile;
        for (int i = 0; i < 2; ++i) {
            fillBasket({{a, 1}});
            QVERIFY(complete(cardCheckout()).ok());
            if (i == 0)
                restoredFile = readAll(storePath());
        }
        QList<SalesModel> history = SalesModel::listFromText(storedText("sales")).value();
        const QString sales = QStringLiteral("sales");
        if (write == QLatin1String("return")) {
            history.removeFirst();
            // apply writes the history and sales_return together in one call.
            QVERIFY(SharedPreferencesHelper::apply({{sales, StoreValue(SalesModel::listToText(history))},
                                                    {QStringLiteral("sales_return"), StoreValue(QStringLiteral("[]"))}})
                        .ok());
        } else if (write == QLatin1String("clear")) {
            QVERIFY(SharedPreferencesHelper::setString(sales, QString()).ok());
            history.clear();
        } else if (write == QLatin1String("remove")) {
            QVERIFY(SharedPreferencesHelper::remove(sales).ok());
            history.clear();
        } else if (write == QLatin1String("restore")) {
            QFile file(storePath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(restoredFile);
            file.close();
            // The file was replaced behind the helper's back, so its loaded state is dropped and
            // the history and invoice counter are read again from the restored file.
            SharedPreferencesHelper::discardLoaded();
            history = SalesModel::listFromText(storedText("sales")).value();
            appData().business.invoiceNumber = storedText("invoice_number");
        } else {
            QVERIFY(SharedPreferencesHelper::setString(sales, SalesModel::listToText(history)).ok());
        }

        fillBasket({{a, 7}});
        QVERIFY(complete(cardCheckout()).ok());
        const auto stored = SalesModel::listFromText(storedText("sales"));
        QVERIFY(stored.ok());
        QCOMPARE(stored->size(), linesAfter);
        // The stored lines start with the history exactly as the other writer left it.
        QCOMPARE(stored->mid(0, history.size()), history);
        QCOMPARE(stored->last().itemQty, 7.0);
        // And the sale after it appends to that.
        fillBasket({{a, 8}});
        QVERIFY(complete(cardCheckout()).ok());
        const auto next = SalesModel::listFromText(storedText("sales")).value();
        QCOMPARE(next.size(), linesAfter + 1);
        QCOMPARE(next.mid(0, linesAfter), *stored);
    }

    // After a start the stored history is checked, not decoded and written
    // again: what was stored stays byte for byte, and the sale follows it.
    void theFirstSaleOfARunAddsToTheStoredTextAsItStands_data()
    {
        // keptAsItStands is true where the stored text is appended to as it stands, false where
        // the sale reads the list and writes it whole in the writer's layout: a member the writer
        // does not know, or an escaped surrogate pair.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("keptAsItStands");
        QTest::newRow("written by this writer")
            << SalesModel::listToText({SalesModel::fromCartLine(CartListModel())}) << true;
        QTest::newRow("other number forms and blanks")
            << QStringLiteral("[ {\"item\":\"Tea \\\"Gold\\\"\",\"item_qty\":2,\"price\":1.50e1} ]") << true;
        QTest::newRow("empty list") << QStringLiteral("[]") << true;
        // Hand edits leave blanks anywhere, as many as they like.
        QTest::newRow("an empty list of blank lines") << QString("[" + QString(32, QLatin1Char('\n')) + " ]") << true;
        QTest::newRow("blanks after the list") << QStringLiteral("[{\"item\":\"Tea\"}] \n") << true;
        QTest::newRow("long blanks before the end")
            << QString("[{\"item\":\"Tea\"}" + QString(70, QLatin1Char(' ')) + "]") << true;
        // A layout the writer does not write is read and written whole.
        QTest::newRow("a member of another writer")
            << QStringLiteral("[{\"item\":\"Tea\",\"note\":{\"by\":\"hand\"}}]") << false;
        QTest::newRow("an escaped surrogate pair") << QStringLiteral("[{\"item\":\"\\ud83d\\ude00\"}]") << false;
    }
    void theFirstSaleOfARunAddsToTheStoredTextAsItStands()
    {
        QFETCH(QString, stored);
        QFETCH(bool, keptAsItStands);
        const ProductsModel a = product(QStringLiteral("1"), 10);
        seedStore(QStringLiteral("1"), 0, {a});
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("sales"), stored).ok());
        // What the stored text reads as before any sale, the prefix every later list must keep.
        const QList<SalesModel> before = SalesModel::listFromText(stored).value();
        // Dropping the loaded store and the vouched history stands for a new start of the program.
        SharedPreferencesHelper::discardLoaded();
        CompleteSale::forgetVerifiedHistory();

        fillBasket({{a, 3}});
        QVERIFY(complete(cardCheckout()).ok());
        const QString text = storedText("sales");
        const auto all = SalesModel::listFromText(text);
        QVERIFY(all.ok());
        QCOMPARE(all->size(), before.size() + 1);
        QCOMPARE(all->mid(0, before.size()), before);
        QCOMPARE(all->last().itemQty, 3.0);
        // The new record as the writer writes it, with the list's brackets cut off.
        const QString added = SalesModel::listToText({all->last()}).mid(1).chopped(1);
        if (keptAsItStands) {
            // The record goes in before the last ], after a comma unless the list was empty, and
            // everything from that ] on stays, blanks included.
            const qsizetype end = stored.lastIndexOf(QLatin1Char(']'));
            const QString separator = before.isEmpty() ? QString() : QStringLiteral(",");
            QCOMPARE(text, stored.left(end) + separator + added + stored.mid(end));
        } else {
            QCOMPARE(text, SalesModel::listToText(*all));
        }

        // The next sale, and the first after a restart, add to it as well.
        for (const double qty : {4.0, 5.0}) {
            // The 5.0 pass simulates another start before its sale; the 4.0 pass follows within
            // the same run.
            if (qty == 5.0) {
                SharedPreferencesHelper::discardLoaded();
                CompleteSale::forgetVerifiedHistory();
            }
            fillBasket({{a, qty}});
            const CompleteSale::Outcome next = complete(cardCheckout());
            QVERIFY2(next.ok(), qPrintable(next.detail));
            const auto later = SalesModel::listFromText(storedText("sales"));
            QVERIFY(later.ok());
            QCOMPARE(later->size(), before.size() + (qty == 4.0 ? 2 : 3));
            QCOMPARE(later->mid(0, before.size()), before);
            QCOMPARE(later->last().itemQty, qty);
        }
    }

    // The check made ahead after a start holds for the texts it checked and
    // for nothing written after it.
    void aCheckMadeAheadHoldsOnlyForTheTextsItChecked_data()
    {
        // Which text another writer changes after the check ahead: none, the sales history or the
        // product list.
        QTest::addColumn<QString>("rewritten");
        QTest::newRow("nothing") << QString();
        QTest::newRow("sales") << QStringLiteral("sales");
        QTest::newRow("products") << QStringLiteral("products");
    }
    void aCheckMadeAheadHoldsOnlyForTheTextsItChecked()
    {
        QFETCH(QString, rewritten);
        const ProductsModel a = product(QStringLiteral("A"), 10);
        const ProductsModel b = product(QStringLiteral("B"), 5);
        seedStore(QStringLiteral("1"), 0, {a, b});
        const QString history = SalesModel::listToText({SalesModel::fromCartLine(CartListModel())});
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("sales"), history).ok());
        SharedPreferencesHelper::discardLoaded();
        CompleteSale::forgetVerifiedHistory();
        // A fresh start: initialize loads the store and checkAhead's work is awaited, so the check
        // has seen both texts before any rewrite.
        QVERIFY(SharedPreferencesHelper::initialize().ok());
        CompleteSale::checkAhead().waitForFinished();

        // Another writer after the check: a member of its own in "sales", a
        // product put in front in "products".
        const QString otherHistory = QStringLiteral("[{\"item\":\"Tea\",\"note\":{\"by\":\"hand\"}}]");
        if (rewritten == QLatin1String("sales"))
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("sales"), otherHistory).ok());
        if (rewritten == QLatin1String("products"))
            QVERIFY(StoreFixture::storeProducts({product(QStringLiteral("C"), 4), a, b}));

        fillBasket({{a, 2}});
        QVERIFY(complete(cardCheckout()).ok());
        const QString text = storedText("sales");
        const QList<SalesModel> all = SalesModel::listFromText(text).value();
        // One record from the seed plus one from the sale.
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.last().itemQty, 2.0);
        if (rewritten == QLatin1String("sales")) {
            // Not vouched for: read and written whole in the writer's layout.
            QCOMPARE(text, SalesModel::listToText(all));
            QCOMPARE(all.first().item, QStringLiteral("Tea"));
        } else {
            // Checked ahead and left alone, the seeded text is appended to, so the stored text
            // still starts with it up to its closing ].
            QVERIFY(text.startsWith(history.chopped(1)));
        }
        const QList<ProductsModel> products = ProductsModel::listFromText(storedText("products")).value();
        // With C put in front, A is the second record; its 10 drops to 8 by the two sold, and B
        // after it keeps 5.
        const qsizetype at = rewritten == QLatin1String("products") ? 1 : 0;
        QCOMPARE(products.at(at).barcode, QStringLiteral("A"));
        QCOMPARE(products.at(at).itemQty, 8.0);
        QCOMPARE(products.at(at + 1).itemQty, 5.0);
    }

    // Only the products sold are written again; the rest of the stored list
    // stays as it was written, and a list another writer rewrote is followed.
    void stockMovesOnlyTheProductsSold()
    {
        // Escaped quotes, a non-ASCII item, the number form 5.0, a second A record and a record
        // with no barcode; only the sold record's bytes may change.
        const QString handWritten = QStringLiteral(
            "[{\"barcode\":\"A\",\"item\":\"Tea \\\"Gold\\\"\",\"item_qty\":10,\"price\":2},"
            R"( {"barcode":"B","item":"شاي","item_qty":5.0},{"barcode":"A","item_qty":1},{"item":"no code"}])");
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("invoice_number"), QStringLiteral("1")).ok());
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), handWritten).ok());
        appData().business.invoiceNumber = QStringLiteral("1");
        const ProductsModel a = product(QStringLiteral("A"), 10);
        const ProductsModel b = product(QStringLiteral("B"), 5);

        // Two lines of A, 2 and 0.5, move its stock once, from 10 to 7.5.
        fillBasket({{a, 2}, {a, 0.5}});
        CompleteSale::Outcome sold = complete(cardCheckout());
        QVERIFY(sold.ok());
        // What the screen then gives the sold products in memory, once each.
        const auto stockOf = [](const CompleteSale::Outcome &outcome) {
            QStringList out;
            for (const StockDeltas::Delta &d : outcome.storedStock)
                out.append(d.barcode + QLatin1Char('=') + QString::number(d.qty));
            return out;
        };
        QCOMPARE(stockOf(sold), QStringList{QStringLiteral("A=7.5")});
        // The first A record as the reader sees it, with the new stock, in the writer's form; that
        // text replaces only this record inside the hand-written list.
        ProductsModel soldA = ProductsModel::listFromText(handWritten).value().at(0);
        soldA.itemQty = 7.5;
        QString expected = handWritten;
        expected.replace(
            QStringLiteral("{\"barcode\":\"A\",\"item\":\"Tea \\\"Gold\\\"\",\"item_qty\":10,\"price\":2}"),
            ProductsModel::listToText({soldA}).mid(1).chopped(1));
        QCOMPARE(storedText("products"), expected);

        // GONE has no stored record, so only B moves and only B is reported.
        fillBasket({{b, 1}, {product(QStringLiteral("GONE"), 1), 1}});
        sold = complete(cardCheckout());
        QVERIFY(sold.ok());
        QCOMPARE(stockOf(sold), QStringList{QStringLiteral("B=4")});
        QList<ProductsModel> now = ProductsModel::listFromText(storedText("products")).value();
        QCOMPARE(now.at(0).itemQty, 7.5);
        QCOMPARE(now.at(1).itemQty, 4.0);
        QCOMPARE(now.at(2).itemQty, 1.0);
        // The second A record keeps its own bytes: a barcode's stock is taken from its first
        // record only.
        QVERIFY(storedText("products").contains(QStringLiteral(R"({"barcode":"A","item_qty":1})")));

        // The Products tab rewrote the list (a product added in front).
        now.prepend(product(QStringLiteral("C"), 4));
        QVERIFY(StoreFixture::storeProducts(now));
        fillBasket({{a, 1}, {product(QStringLiteral("C"), 4), 1}});
        sold = complete(cardCheckout());
        QVERIFY(sold.ok());
        // Reported in the stored list's order, C then A, though the basket named A first.
        QCOMPARE(stockOf(sold), (QStringList{QStringLiteral("C=3"), QStringLiteral("A=6.5")}));
        now = ProductsModel::listFromText(storedText("products")).value();
        QCOMPARE(now.at(0).itemQty, 3.0);
        QCOMPARE(now.at(1).itemQty, 6.5);
        QCOMPARE(now.at(2).itemQty, 4.0);

        // After a start, the same.
        SharedPreferencesHelper::discardLoaded();
        fillBasket({{b, 4}});
        sold = complete(cardCheckout());
        QVERIFY(sold.ok());
        QCOMPARE(stockOf(sold), QStringList{QStringLiteral("B=0")});
        // B, third now that C is in front, goes from 4 to 0.
        QCOMPARE(ProductsModel::listFromText(storedText("products")).value().at(2).itemQty, 0.0);
    }

    // Sales append to the text and returns cut lines out of it in place, each
    // working from where the last one left the lines; after every step the
    // text is the list as a whole write would give it, and a return leaves
    // the history known, so the next sale reads none of it.
    void salesAndReturnsInTurnKeepTheHistoryWhole()
    {
        // Both products start at 50, more than eight rounds of one A and two B use up.
        seedStore(QStringLiteral("1"), 0, {product(QStringLiteral("A"), 50), product(QStringLiteral("B"), 50)});
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("sales"), QStringLiteral("[]")).ok());
        QList<SalesModel> expected;
        // Compares what the text reads as and the text itself with a whole write of the expected
        // list, and prints the text when either differs.
        const auto matches = [&expected](const char *step) {
            const QString text = storedText("sales");
            const QList<SalesModel> now = SalesModel::listFromText(text).value();
            if (now != expected || text != SalesModel::listToText(expected))
                qWarning("after %s: %s", step, qPrintable(text));
            return now == expected && text == SalesModel::listToText(expected);
        };
        for (int round = 0; round < 8; ++round) {
            ProductsModel a = product(QStringLiteral("A"), 50);
            a.item = QStringLiteral("Tea \"Gold\" %1").arg(round); // escapes move the literal's bytes
            fillBasket({{a, 1}, {product(QStringLiteral("B"), 50), 2}});
            const CompleteSale::Outcome sold = complete(cardCheckout());
            QVERIFY(sold.ok());
            for (const CartListModel &line : sold.lines)
                expected.append(SalesModel::fromCartLine(line));
            QVERIFY(matches("a sale"));
            if (round == 0)
                continue;
            // The first line, one from the middle and the last, in turn.
            const qsizetype at = round % 3 == 0 ? 0 : round % 3 == 1 ? expected.size() / 2 : expected.size() - 1;
            const QList<SalesModel> picked{expected.at(at)};
            // The picked line is passed as both arguments, and the return is dated by the fixed
            // clock.
            const auto returned = SalesReturns::returnLines(picked, picked, fixedNow);
            QVERIFY2(returned.ok(), qPrintable(returned.detail));
            expected.removeAt(at);
            QVERIFY(matches("a return"));
            QCOMPARE(returned.remaining, expected);
            // The history's current generation is known after the return, which is what lets the
            // next sale append without reading the history.
            const quint64 generation = SharedPreferencesHelper::textGeneration(QStringLiteral("sales")).value();
            QVERIFY(KnownHistory<SalesModel>::knows(generation));
        }
    }

    // Stock is lowered in the stored records, not written from the catalogue in memory, and only
    // the first record of a barcode is sold from.
    void stockIsLoweredInTheStoredListNotWrittenFromMemory()
    {
        const ProductsModel a = product(QStringLiteral("A"), 10);
        const ProductsModel b = product(QStringLiteral("B"), 5);
        const ProductsModel c = product(QStringLiteral("C"), 7);
        ProductsModel a2 = product(QStringLiteral("A"), 3); // a second record with A's barcode
        a2.item = QStringLiteral("Other A");
        seedStore(QStringLiteral("1"), 0, {a, b, c, a2});
        fillBasket({{a, 2}, {b, 1.5}, {product(QStringLiteral("GONE"), 1), 1}});

        // The Products tab read the list again meanwhile: memory no longer
        // carries the basket's units, and must not be what is stored.
        appData().catalogue.products =
            toProductRefs({product(QStringLiteral("A"), 99), product(QStringLiteral("B"), 99)});

        QVERIFY(complete(cardCheckout()).ok());
        const auto stored = ProductsModel::listFromText(storedText("products")).value();
        QCOMPARE(stored.size(), 4);
        // 8 is 10 - 2 and 3.5 is 5 - 1.5; C keeps 7, the second A keeps 3 and GONE moves nothing.
        QCOMPARE(stored[0].itemQty, 8.0);
        QCOMPARE(stored[1].itemQty, 3.5);
        QCOMPARE(stored[2].itemQty, 7.0);
        QCOMPARE(stored[3].itemQty, 3.0); // only the first record of a barcode sells
        // The catalogue in memory keeps what the Products tab read.
        QCOMPARE(appData().catalogue.products.at(0)->itemQty, 99.0);
    }

    // A barcode pasted from a file that starts with a byte order mark is
    // stored with it, and every reader drops it: the stock still moves.
    void aBarcodeStoredWithAByteOrderMarkMovesItsStock_data()
    {
        QTest::addColumn<QString>("neighbour");
        QTest::newRow("indexed in place") << QStringLiteral("{\"barcode\":\"9\",\"item\":\"Tea\"}");
        // An escaped surrogate pair is left to the reader: the list is read whole.
        QTest::newRow("read whole") << QStringLiteral("{\"barcode\":\"9\",\"item\":\"\\ud83d\\ude00\"}");
    }
    void aBarcodeStoredWithAByteOrderMarkMovesItsStock()
    {
        QFETCH(QString, neighbour);
        // U+FEFF in front of the digits, as the stored barcode carries it.
        const QString marked = QChar(0xFEFF) + QStringLiteral("1234");
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("invoice_number"), QStringLiteral("1")).ok());
        appData().business.invoiceNumber = QStringLiteral("1");
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"),
                                                   "[" + neighbour + ",{\"barcode\":\"" + marked
                                                       + "\",\"item\":\"Soap\",\"item_qty\":20}]")
                    .ok());
        // The stock of the marked record, the list's second.
        const auto stockOf1234 = [] {
            const QList<ProductsModel> now = ProductsModel::listFromText(storedText("products")).value();
            return now.at(1).itemQty;
        };
        const QList<ProductsModel> read = ProductsModel::listFromText(storedText("products")).value();
        // The reader gives the barcode without the mark.
        QCOMPARE(read.at(1).barcode, QStringLiteral("1234"));

        // Sold as the catalogue reads it, and as a form typed it before a reload.
        for (const QString &barcode : {QStringLiteral("1234"), marked}) {
            fillBasket({{product(barcode, 20), 5}});
            QVERIFY(complete(cardCheckout()).ok());
        }
        // Both sales of 5 reached the one record, 20 becoming 10.
        QCOMPARE(stockOf1234(), 10.0);
        // Bought: the purchase moves the same stock the same way.
        QVERIFY(!StockDeltas::saveWithStock({}, {{QStringLiteral("1234"), 4.0}}).has_value());
        QCOMPARE(stockOf1234(), 14.0);
    }

    // The stock a sale moves, found by the index of the stored products: the
    // first product of a barcode as the readers give it, whether the index was
    // made ahead or by the sale, whether barcodes share a hash or not, and the
    // bytes written are those of the record moved, the rest as it stood.
    void theStoredStockMovesTheFirstProductOfEachBarcode_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QList<StockDeltas::Delta>>("sold");
        // Record number and its change per sale.
        QTest::addColumn<StockMoves>("moved");
        // False when the check cannot vouch for the list: it is read and written whole.
        QTest::addColumn<bool>("inPlace");

        const QString a = QStringLiteral("A");
        // Both A deltas merge on the first A record, -2.5 a sale, while the second A record never
        // moves.
        QTest::newRow("duplicate barcodes")
            << QStringList{R"({"barcode":"A","item":"first","item_qty":10})", R"({"barcode":"B","item_qty":5})",
                           R"({"barcode":"A","item":"second","item_qty":3})"}
            << QList<StockDeltas::Delta>{{a, -2}, {QStringLiteral("B"), -1}, {a, -0.5}}
            << StockMoves{{0, -2.5}, {1, -1}} << true;
        // A delta with an empty barcode moves record 1, the first whose barcode is absent; the
        // null and empty barcodes after it stay.
        QTest::newRow("absent, null and empty barcodes")
            << QStringList{R"({"barcode":"A","item_qty":1})", R"({"item":"no code","item_qty":4})",
                           R"({"barcode":null,"item_qty":2})", R"({"barcode":"","item_qty":1})"}
            << QList<StockDeltas::Delta>{{QString(), -1}} << StockMoves{{1, -1}} << true;
        // Neither GONE nor lowercase a matches A, so nothing moves and the text stays byte for
        // byte.
        QTest::newRow("barcodes no product has")
            << QStringList{R"({"barcode":"A","item_qty":1})", R"({"item_qty":4})"}
            << QList<StockDeltas::Delta>{{QStringLiteral("GONE"), -1}, {QStringLiteral("a"), -1}} << StockMoves{}
            << true;
        // Café is escaped in record 1 and plain in record 2; the reader makes them the same, so
        // the first of them, record 1, takes the +1, and the moves are reported in stored order.
        QTest::newRow("non-ASCII barcodes")
            << QStringList{QStringLiteral(R"({"barcode":"قهوة","item_qty":6})"),
                           QStringLiteral(R"({"barcode":"Caf\u00e9","item_qty":3})"),
                           QStringLiteral(R"({"barcode":"Café","item_qty":8})")}
            << QList<StockDeltas::Delta>{{QStringLiteral("Café"), 1}, {QStringLiteral("قهوة"), -2}}
            << StockMoves{{0, -2}, {1, 1}} << true;
        const QString marked = QChar(0xFEFF) + QStringLiteral("1234");
        // The marked record comes first and takes both sales of 5; the unmarked twin after it
        // keeps 1.
        QTest::newRow("a barcode stored with a byte order mark")
            << QStringList{QStringLiteral(R"({"barcode":"%1","item_qty":20})").arg(marked),
                           QStringLiteral(R"({"barcode":"1234","item":"unmarked twin","item_qty":1})")}
            << QList<StockDeltas::Delta>{{QStringLiteral("1234"), -5}, {marked, -5}} << StockMoves{{0, -10}} << true;
        // The escaped surrogate pair leaves the list to the reader: the sale writes it whole,
        // still moving only the first A.
        QTest::newRow("a list the check leaves to the reader")
            << QStringList{R"({"barcode":"9","item":"\ud83d\ude00","item_qty":1})", R"({"barcode":"A","item_qty":5})",
                           R"({"barcode":"A","item_qty":7})"}
            << QList<StockDeltas::Delta>{{a, -1}} << StockMoves{{1, -1}} << false;
    }
    void theStoredStockMovesTheFirstProductOfEachBarcode()
    {
        QFETCH(QStringList, records);
        QFETCH(QList<StockDeltas::Delta>, sold);
        QFETCH(StockMoves, moved);
        QFETCH(bool, inPlace);
        const QString stored = QLatin1Char('[') + records.join(QLatin1Char(',')) + QLatin1Char(']');
        const QList<ProductsModel> read = ProductsModel::listFromText(stored).value();
        // The text after `sales` sales, and the stock the last one reports.
        const auto expected = [&](int sales) {
            QList<ProductsModel> after = read;
            QStringList texts = records;
            QStringList stock;
            for (const auto &[at, change] : moved) {
                after[at].itemQty += sales * change;
                // A moved record is replaced by the writer's text for it; the others keep their
                // stored text.
                texts[at] = ProductsModel::listToText(QList<ProductsModel>{after.at(at)}).mid(1).chopped(1);
                stock.append(after.at(at).barcode + QLatin1Char('=') + QString::number(after.at(at).itemQty));
            }
            // A list the check could not vouch for comes back as a whole write of the records
            // after the moves.
            const QString text = inPlace ? QLatin1Char('[') + texts.join(QLatin1Char(',')) + QLatin1Char(']')
                                         : ProductsModel::listToText(after);
            return std::pair{text, stock};
        };
        // A hash giving every barcode the same value, so the index has to tell barcodes apart by
        // their text.
        const auto everyBarcodeCollides = [](QByteArrayView) { return quint64(7); };
        for (const bool collide : {false, true}) {
            for (const bool ahead : {false, true}) {
                const QByteArray mode = QByteArray(collide ? "colliding" : "usual") + (ahead ? ", ahead" : "");
                // The unary + turns the lambda into a plain function pointer; nullptr selects the
                // usual hash.
                StockDeltas::useBarcodeHash(collide ? +everyBarcodeCollides : nullptr);
                // Each mode starts again from the seeded text.
                QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), stored).ok());
                // With ahead the index is built before the first sale; otherwise the sale builds
                // it.
                if (ahead)
                    StockDeltas::indexAhead();
                // Two sales in a row check that the index still holds after the first one rewrote
                // records.
                for (int sale = 1; sale <= 2; ++sale) {
                    QList<StockDeltas::Delta> stock;
                    QVERIFY2(!StockDeltas::saveWithStock({}, sold, &stock).has_value(), mode.constData());
                    QStringList reported;
                    for (const StockDeltas::Delta &d : stock)
                        reported.append(d.barcode + QLatin1Char('=') + QString::number(d.qty));
                    const auto [text, stockAfter] = expected(sale);
                    QVERIFY2(storedText("products") == text,
                             QByteArray(mode + ": " + storedText("products").toUtf8()).constData());
                    QVERIFY2(reported == stockAfter,
                             QByteArray(mode + ": " + reported.join(QLatin1Char(' ')).toUtf8()).constData());
                }
            }
        }
        // Back to the usual hash for the cases after this one.
        StockDeltas::useBarcodeHash(nullptr);
    }

    // With no products key the sale's stock moves find nothing, and the key is not created.
    void noStoredProductsLeavesTheKeyAlone()
    {
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("invoice_number"), QStringLiteral("1")).ok());
        fillBasket({{product(QStringLiteral("A"), 1), 1}});
        QVERIFY(complete(cardCheckout()).ok());
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("products")).value(), std::nullopt);
    }

    // The keys one sale writes, in order; token_number is among them only when tokens are on.
    void theSaleIsOneWriteInTheSaleOrder_data()
    {
        QTest::addColumn<qint64>("token");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("tokens on") << qint64(3)
                                   << QStringList{"last_print", "sales", "invoice_number", "token_number", "products"};
        QTest::newRow("tokens off") << qint64(0) << QStringList{"last_print", "sales", "invoice_number", "products"};
    }
    void theSaleIsOneWriteInTheSaleOrder()
    {
        QFETCH(qint64, token);
        QFETCH(QStringList, keys);
        const ProductsModel a = product(QStringLiteral("A"), 10);
        seedStore(QStringLiteral("9"), token, {a});
        fillBasket({{a, 1}});
        QList<QStringList> writes;
        // The observer is called once per write with the keys that write changed.
        SharedPreferencesHelper::setWriteObserver([&](const QStringList &k) { writes.append(k); });
        QVERIFY(complete(cardCheckout()).ok());
        SharedPreferencesHelper::setWriteObserver({});
        QCOMPARE(writes.size(), 1);
        QCOMPARE(writes.first(), keys);
    }

    // The invoice number must be stored as a string of digits alone: a letter, a sign, a blank, an
    // empty string or a number stored as an int each refuse the sale. The sales and products rows
    // hold text that does not read, or reads with the wrong kinds, such as 3.0 for a whole-number
    // token or a number as a barcode.
    void refusedSaleWritesNothing_data()
    {
        QTest::addColumn<QString>("invoice");  // "absent" for none, "int" for a whole-number key
        QTest::addColumn<QString>("sales");    // stored "sales"
        QTest::addColumn<QString>("products"); // stored "products"
        QTest::addColumn<int>("failure");
        const QString good = ProductsModel::listToText({product(QStringLiteral("A"), 10)});
        const int invoice = int(Failure::InvoiceNumberUnreadable);
        const int unreadable = int(Failure::StoredDataUnreadable);
        QTest::newRow("invoice number absent") << "absent"
                                               << "" << good << invoice;
        QTest::newRow("invoice number with a letter") << "4a"
                                                      << "" << good << invoice;
        QTest::newRow("invoice number negative") << "-3"
                                                 << "" << good << invoice;
        QTest::newRow("invoice number with blanks") << " 41"
                                                    << "" << good << invoice;
        QTest::newRow("invoice number empty") << ""
                                              << "" << good << invoice;
        QTest::newRow("invoice number of another kind") << "int"
                                                        << "" << good << invoice;
        QTest::newRow("sales unreadable") << "41"
                                          << "[{\"item_qty\":" << good << unreadable;
        QTest::newRow("sales of the wrong kinds") << "41"
                                                  << "[{\"sales_token_number\":3.0}]" << good << unreadable;
        QTest::newRow("products unreadable") << "41"
                                             << ""
                                             << "[{\"barcode\":1}]" << unreadable;
    }
    void refusedSaleWritesNothing()
    {
        QFETCH(QString, invoice);
        QFETCH(QString, sales);
        QFETCH(QString, products);
        QFETCH(int, failure);
        if (invoice == QLatin1String("int"))
            QVERIFY(SharedPreferencesHelper::setInt(QStringLiteral("invoice_number"), 41).ok());
        else if (invoice != QLatin1String("absent"))
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("invoice_number"), invoice).ok());
        // Token and memory are seeded alike in every row, so only the faulty key differs between
        // rows.
        QVERIFY(SharedPreferencesHelper::setInt(QStringLiteral("token_number"), 5).ok());
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("sales"), sales).ok());
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), products).ok());
        appData().business.invoiceNumber = QStringLiteral("41");
        appData().business.tokenNumber = 5;
        fillBasket({{product(QStringLiteral("A"), 10), 1}});

        // The file's bytes and the memory snapshot are taken before the sale, to show the refusal
        // left both as they were.
        const QByteArray before = readAll(storePath());
        const AppDataSnapshot snapshot = AppDataSnapshot::take();
        int writes = 0;
        SharedPreferencesHelper::setWriteObserver([&](const QStringList &) { ++writes; });
        const CompleteSale::Outcome out = complete(cardCheckout());
        SharedPreferencesHelper::setWriteObserver({});

        QCOMPARE(int(out.failure), failure);
        QVERIFY(!out.message().english().isEmpty());
        QVERIFY(!out.message().arabic().isEmpty());
        QCOMPARE(writes, 0);
        QCOMPARE(readAll(storePath()), before);
        QVERIFY(AppDataSnapshot::take() == snapshot);
    }

    void aWriteThatFailsChangesNothing()
    {
        const ProductsModel a = product(QStringLiteral("A"), 10);
        seedStore(QStringLiteral("41"), 5, {a});
        fillBasket({{a, 2}});
        const QByteArray before = readAll(storePath());
        const AppDataSnapshot snapshot = AppDataSnapshot::take();

        // A file-size limit makes the write fail for root as well.
        struct rlimit old {};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
        // SIGXFSZ is ignored so that passing the limit fails the write instead of ending the
        // process.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // 64 bytes is below what the sale's write needs, so the write fails.
        small.rlim_cur = 64;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        const CompleteSale::Outcome out = complete(cardCheckout());
        // The old limit and handler come back before any check, so a failed check cannot leave the
        // process limited.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(out.failure, Failure::WriteFailed);
        QCOMPARE(readAll(storePath()), before);
        QVERIFY(AppDataSnapshot::take() == snapshot);
        QCOMPARE(storedText("invoice_number"), QStringLiteral("41"));
        // The sale's history key was never written.
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("sales")).value(), std::nullopt);

        // The basket stayed, so the cashier can try again.
        const CompleteSale::Outcome again = complete(cardCheckout());
        QVERIFY(again.ok());
        // The retry still gets invoice 41: the failed write used up no number.
        QCOMPARE(again.invoiceNo, QStringLiteral("0000041"));
    }

    // storeTaxMode stores tax_inclusive_price and sets the mode in AppData; when the store cannot
    // be read it refuses, and memory keeps the old mode.
    void theTaxModeIsStoredBeforeItIsUsed()
    {
        QVERIFY(CompleteSale::storeTaxMode(false).ok());
        QCOMPARE(SharedPreferencesHelper::getBool(QStringLiteral("tax_inclusive_price")).value(),
                 std::optional<bool>(false));
        QVERIFY(!appData().business.taxInclusivePrice);
        QVERIFY(CompleteSale::storeTaxMode(true).ok());
        QVERIFY(appData().business.taxInclusivePrice);

        // A store that cannot be read refuses the switch, and memory stays.
        QFile f(storePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A store cut off in the middle of its first value.
        f.write("{\"tindrel.tax_inclusive_price\":");
        f.close();
        SharedPreferencesHelper::discardLoaded();
        QVERIFY(!CompleteSale::storeTaxMode(false).ok());
        QVERIFY(appData().business.taxInclusivePrice);
    }

    // Kills the checkout child 200 times and checks after each kill that the store reopens and
    // holds only whole sales, with the counters, stock and receipt copy moved for exactly those
    // sales.
    void killedCheckoutNeverLeavesAHalfSale()
    {
        const QString folder = m_store.path();
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("invoice_number"), QStringLiteral("1")).ok());
        QVERIFY(SharedPreferencesHelper::setInt(QStringLiteral("token_number"), 1).ok());
        QList<ProductsModel> products;
        for (int i = 0; i < crashProducts; ++i)
            products.append(product(QStringLiteral("P%1").arg(i), crashStock));
        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("products"), ProductsModel::listToText(products)).ok());

        int kills = 0;
        int midWrite = 0;
        qsizetype lastSales = 0;
        for (int round = 0; round < 200; ++round) {
            // killOnce starts this binary as the child on the shared folder and kills it, counting
            // from the child's ready line.
            const KillRounds::Kill kill =
                KillRounds::killOnce({QStringLiteral("--checkout-child"), folder}, folder, 40, false);
            QVERIFY2(kill.crashed, "the child was not ended by the kill");
            ++kills;
            // A temporary file left behind: the kill came while the store was
            // being written. The next start removes it.
            midWrite += kill.midWrite ? 1 : 0;
            // Taking the running-copy lock is what a start does; the documents override points it
            // into the test folder and is undone right after.
            AppPaths::setDocumentsFolderOverride(folder + QStringLiteral("/Documents"));
            QCOMPARE(RunningCopyLock().take(), RunningCopyLock::Outcome::Taken);
            AppPaths::setDocumentsFolderOverride(QString());
            // After the lock no temporary store file is left in the folder.
            QCOMPARE(QDir(folder).entryList({QStringLiteral("*.tmp-*")}, QDir::Files), QStringList());

            // The child wrote the file, so the loaded store is dropped and read again from disk.
            SharedPreferencesHelper::discardLoaded();
            QVERIFY2(SharedPreferencesHelper::initialize().ok(), "the store does not parse after a kill");
            const auto sales = SalesModel::listFromText(storedText("sales"));
            QVERIFY2(sales.ok(), qPrintable(sales.error()));

            // Every sale whole, every invoice number on one sale only.
            QHash<QString, QList<QString>> linesOf; // sales id -> "i/n" of its lines
            QHash<QString, QString> saleOfInvoice;  // invoice_no -> sales id
            QHash<QString, double> sold;            // barcode -> quantity
            QStringList order;
            for (const SalesModel &l : *sales) {
                if (!linesOf.contains(l.salesId))
                    order.append(l.salesId);
                linesOf[l.salesId].append(l.item);
                // An invoice seen for the first time maps to this line's own sale, so only a
                // second sale with the same invoice fails.
                const QString owner = saleOfInvoice.value(l.invoiceNo, l.salesId);
                QVERIFY2(owner == l.salesId, qPrintable(QStringLiteral("invoice %1 on two sales").arg(l.invoiceNo)));
                saleOfInvoice.insert(l.invoiceNo, l.salesId);
                sold[l.barcode] += l.itemQty;
            }
            // A sale's stored lines must run 1/n to n/n; a sale cut short, or one with lines
            // missing, breaks the run.
            for (auto it = linesOf.constBegin(); it != linesOf.constEnd(); ++it) {
                const qsizetype n = it->size();
                for (qsizetype i = 0; i < n; ++i)
                    QCOMPARE(it->at(i), QStringLiteral("%1/%2").arg(i + 1).arg(n));
            }
            // As many invoice numbers as sales: with each invoice on one sale, every sale has
            // exactly one.
            QCOMPARE(saleOfInvoice.size(), linesOf.size());

            // The numbers and the stock moved with every stored sale, and only with them.
            const qsizetype count = linesOf.size();
            // Both counters started at 1, so count stored sales move them to 1 + count.
            QCOMPARE(storedText("invoice_number"), QString::number(1 + count));
            QCOMPARE(SharedPreferencesHelper::getInt(QStringLiteral("token_number")).value(),
                     std::optional<qint64>(1 + count));
            const auto stock = ProductsModel::listFromText(storedText("products")).value();
            // Every product's stock is its start less the units the stored sales sold of it.
            for (const ProductsModel &p : stock)
                QCOMPARE(p.itemQty, crashStock - sold.value(p.barcode));
            if (count > 0) {
                // The receipt copy is the last stored sale, line for line.
                const auto lastPrint = ReceiptPrintModel::listFromText(storedText("last_print")).value();
                QCOMPARE(lastPrint.size(), linesOf.value(order.last()).size());
                QCOMPARE(lastPrint.first().salesId, order.last());
            }
            // A kill never takes away a sale stored in an earlier round.
            QVERIFY(count >= lastSales);
            lastSales = count;
        }
        QCOMPARE(kills, 200);
        // Floors on what the run exercised, so a run that barely sold or never hit a write cannot
        // pass.
        QVERIFY2(lastSales > 20, "the children stored too few sales to test anything");
        QVERIFY2(midWrite >= 5, "too few kills came during a write");
        qInfo("%lld sales stored across %d kills, %d of them during a write", qlonglong(lastSales), kills, midWrite);
    }
};

// The child check comes before QCoreApplication is made, so the child runs only its sale loop and
// never reaches the test cases.
int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--checkout-child") == 0)
        return runCheckoutChild(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestCompleteSale test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_complete_sale.moc"
