/*
 * Checks SalesReturns, which moves sold lines from the stored "sales" list into "sales_return" and
 * adds their quantities back to stock, both in the store and in the in-memory catalogue. It also
 * covers clearing both lists, re-ringing an invoice through SalesBasket, the SoldItems and
 * SalesReturnList views, and returns interrupted by killed processes. init() gives every test a
 * store holding products A and B at stock 10 and a four-line history, and sets the in-memory
 * catalogue to match. The helpers read the stored text back through SharedPreferencesHelper, while
 * shownStockOf reads the in-memory catalogue, so each test can compare the two. main() runs as a
 * child process for the kill test when it is given --return-child.
 */
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/models/sales_models.h"
#include "core/sales/basket.h"
#include "core/sales_records/sales_return_list.h"
#include "core/sales_records/sales_returns.h"
#include "core/sales_records/sold_items.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/password_helper.h"

#include "support/kill_rounds.h"
#include "support/store_fixture.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/types.h>

namespace {

const QString stampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// selectedAt stamps the picked copies and returnedAt is the return moment, so tests can tell which
// of the two a stored return carries.
const QDateTime selectedAt(QDate(2025, 3, 10), QTime(9, 0, 0));
const QDateTime returnedAt(QDate(2025, 3, 10), QTime(17, 30, 0));

SalesModel line(const QString &salesId, const QString &barcode, double qty,
                const QString &date = QStringLiteral("2025-03-10 08:00:00"))
{
    SalesModel l;
    l.salesId = salesId;
    // The invoice number takes the last two characters of salesId, so "S01" gives "0000001".
    l.invoiceNo = QStringLiteral("00000") + salesId.right(2);
    l.billerName = QStringLiteral("Sara");
    l.shiftId = QStringLiteral("0990");
    l.paymentMethod = QStringLiteral("Cash");
    l.barcode = barcode;
    l.item = QStringLiteral("Item ") + barcode;
    l.itemQty = qty;
    l.salesDate = date;
    l.price = 100.0;
    l.cost = 60.0;
    l.profit = 40.0;
    l.taxRate = 15.0;
    return l;
}

ProductsModel product(const QString &barcode, double stock)
{
    ProductsModel p;
    p.barcode = barcode;
    p.item = QStringLiteral("Item ") + barcode;
    p.itemQty = stock;
    p.cost = 60.0;
    p.price = 100.0;
    p.taxRate = 15.0;
    return p;
}

QString storedText(const char *key)
{
    // A key that was never written reads as an empty string.
    return SharedPreferencesHelper::getString(QLatin1String(key)).value().value_or(QString());
}

QList<SalesModel> stored(const char *key)
{
    return SalesModel::listFromText(storedText(key)).value();
}

double stockOf(const QString &barcode)
{
    const QList<ProductsModel> products = ProductsModel::listFromText(storedText("products")).value();
    for (const ProductsModel &p : products) {
        if (p.barcode == barcode)
            return p.itemQty;
    }
    // -1 marks a barcode missing from the stored products, which is different from a stock of
    // zero.
    return -1.0;
}

double shownStockOf(const QString &barcode)
{
    // Reads the in-memory catalogue that the screens use, not the store.
    for (const ProductRef &p : std::as_const(appData().catalogue.products)) {
        if (p->barcode == barcode)
            return p->itemQty;
    }
    return -1.0;
}

// Sale S01 holds barcode A twice (2 and 3 units) and B once; sale S02 holds A.
QList<SalesModel> history()
{
    return {line(QStringLiteral("S01"), QStringLiteral("A"), 2), line(QStringLiteral("S01"), QStringLiteral("A"), 3),
            line(QStringLiteral("S01"), QStringLiteral("B"), 1),
            line(QStringLiteral("S02"), QStringLiteral("A"), 4, QStringLiteral("2025-03-09 12:00:00"))};
}

QList<SalesModel> stamped(QList<SalesModel> lines)
{
    // The picked lines are copied with the selection time as their return date. These copies are
    // the second argument to returnLines.
    for (SalesModel &l : lines)
        l.salesReturnDate = selectedAt.toString(stampFormat);
    return lines;
}

SalesReturns::Outcome returnLines(const QList<SalesModel> &picked)
{
    return SalesReturns::returnLines(picked, stamped(picked), returnedAt);
}

UserListModel user(const QString &role)
{
    UserListModel u;
    u.username = QStringLiteral("amy");
    // The session password is compared against this hash in the clearing tests.
    u.password = PasswordHelper::hashPassword(QStringLiteral("secret")).value();
    u.role = role;
    u.status = QStringLiteral("Active");
    return u;
}

// ----- The crash child ---------------------------------------------------------

constexpr int crashLines = 400;
// Passed to KillRounds::returnRounds, together with crashLines, as the starting stock of every
// product.
constexpr double crashStock = 1000.0;

int runReturnChild(const QString &folder)
{
    // Child-process entry point: KillRounds drives returns against the store in folder, each
    // returning the picked lines stamped with the current time, and the lambda reports only
    // whether the return succeeded.
    return KillRounds::returnChild<SalesModel>(folder, "sales", [](const QList<SalesModel> &picked) {
        return SalesReturns::returnLines(picked, stamped(picked), QDateTime::currentDateTime()).ok();
    });
}

} // namespace

class TestSalesReturns : public QObject {
    Q_OBJECT

    StoreFixture::TempStore m_store;

private Q_SLOTS:
    // Called once, before any user() call hashes a password.
    void initTestCase() { PasswordHelper::useMinimumCostLimits(); }

    void init()
    {
        // Each test gets a freshly opened temporary store before the defaults and data are set.
        QVERIFY(m_store.open());
        appData().resetToDefaults();
        QVERIFY(StoreFixture::storeProducts({product(QStringLiteral("A"), 10), product(QStringLiteral("B"), 10)}));
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("sales"), SalesModel::listToText(history())).ok());
        // The in-memory catalogue mirrors the stored products, so shown stock and stored stock
        // both start at 10.
        appData().catalogue.products =
            toProductRefs({product(QStringLiteral("A"), 10), product(QStringLiteral("B"), 10)});
        // The drawer list shares the same product refs, so a change made through one list shows in
        // the other.
        appData().catalogue.drawerProducts = appData().catalogue.products;
    }

    void cleanup() { appData().resetToDefaults(); }

    void returningOneOfTwoLinesOfABarcodeLeavesTheOther_data()
    {
        QTest::addColumn<bool>("equalLines");
        QTest::newRow("other quantity") << false;
        QTest::newRow("equal in every field") << true;
    }

    void returningOneOfTwoLinesOfABarcodeLeavesTheOther()
    {
        QFETCH(bool, equalLines);
        QList<SalesModel> sales = history();
        if (equalLines) {
            sales[1].itemQty = 2;
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("sales"), SalesModel::listToText(sales)).ok());
        }
        const auto outcome = returnLines({sales.at(0)});
        QVERIFY2(outcome.ok(), qPrintable(outcome.detail));

        // The other line of A in the same sale stays sold; the stored order stays.
        QList<SalesModel> left = sales;
        left.removeAt(0);
        QCOMPARE(stored("sales"), left);
        QCOMPARE(outcome.remaining, left);
        // The first return ever keeps the moment each line was selected.
        const QList<SalesModel> returns = stored("sales_return");
        QCOMPARE(returns.size(), 1);
        QCOMPARE(returns.at(0).itemQty, 2.0);
        QCOMPARE(returns.at(0).salesReturnDate, QStringLiteral("2025-03-10 09:00:00"));
        QCOMPARE(appData().lists.salesReturns, returns);
        // Stock of A rises by the returned 2 units: 10 + 2 = 12.
        QCOMPARE(stockOf(QStringLiteral("A")), 12.0);
        QCOMPARE(stockOf(QStringLiteral("B")), 10.0);
    }

    // The returned lines are cut out of the stored text: the rest of it stays
    // as it was, byte for byte, in whatever layout it was written.
    void theHistoryLosesOnlyTheReturnedLinesText_data()
    {
        QTest::addColumn<QList<int>>("picked");
        QTest::addColumn<bool>("spaced");
        for (const bool spaced : {false, true}) {
            const char *layout = spaced ? "spaced, " : "compact, ";
            QTest::addRow("%sfirst", layout) << QList<int>{0} << spaced;
            QTest::addRow("%smiddle", layout) << QList<int>{2} << spaced;
            QTest::addRow("%slast", layout) << QList<int>{4} << spaced;
            QTest::addRow("%sfirst and last", layout) << QList<int>{4, 0} << spaced;
            QTest::addRow("%stwo side by side and one apart", layout) << QList<int>{1, 2, 4} << spaced;
            QTest::addRow("%severy line", layout) << QList<int>{0, 1, 2, 3, 4} << spaced;
        }
    }
    void theHistoryLosesOnlyTheReturnedLinesText()
    {
        QFETCH(QList<int>, picked);
        QFETCH(bool, spaced);
        QList<SalesModel> sales;
        for (int i = 0; i < 5; ++i)
            sales.append(line(QStringLiteral("S0%1").arg(i), i % 2 ? QStringLiteral("A") : QStringLiteral("B"), i + 1));
        QStringList records;
        for (const SalesModel &l : sales)
            records.append(SalesModel::listToText({l}).mid(1).chopped(1));
        // A text as another writer may leave it: blanks around everything and
        // the basket's own layout for one line.
        if (spaced) {
            // chopped(2) drops the closing brace and bracket, so record 3 gets an extra field the
            // model does not write back, and it must survive the cut as it is.
            records[3] = SalesModel::listToText({sales[3]}).mid(1).chopped(2) + QStringLiteral(",\"on_hand_qty\":1.0}");
        }
        const QString text =
            spaced ? QString(QStringLiteral(" [ ") + records.join(QStringLiteral(" ,\n ")) + QStringLiteral(" ] "))
                   : QString(QLatin1Char('[') + records.join(QLatin1Char(',')) + QLatin1Char(']'));
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("sales"), text).ok());

        QList<SalesModel> chosen;
        for (int i : picked)
            chosen.append(sales.at(i));
        const auto outcome = returnLines(chosen);
        QVERIFY2(outcome.ok(), qPrintable(outcome.detail));

        QList<SalesModel> left;
        QStringList leftRecords;
        for (int i = 0; i < 5; ++i) {
            if (!picked.contains(i))
                left.append(sales.at(i)), leftRecords.append(records.at(i));
        }
        QCOMPARE(stored("sales"), left);
        QCOMPARE(outcome.remaining, left);
        const QString after = storedText("sales");
        // Only the compact layout can match freshly written text. The spaced layout is checked by
        // each surviving record's exact text.
        if (!spaced)
            QCOMPARE(after, SalesModel::listToText(left));
        for (const QString &record : leftRecords)
            QVERIFY2(after.contains(record), qPrintable(after));
    }

    void theStoredStockRisesByTheReturnedQuantitiesOnly()
    {
        // An open, unsold basket took 4 of A in memory; the store never saw it.
        AppData &data = appData();
        SalesBasket basket;
        for (int i = 0; i < 4; ++i)
            QVERIFY(basket.findBarcodeItem(QStringLiteral("A"), {}).outcome == SalesBasket::ScanOutcome::Added);
        // The basket took 4 of A in memory only: 10 - 4 = 6.
        QCOMPARE(shownStockOf(QStringLiteral("A")), 6.0);
        const QList<CartListModel> cart = data.sale.cartList;

        // Later returns carry the moment of the return.
        QVERIFY(returnLines({history().at(2)}).ok());
        QVERIFY(returnLines({history().at(1), history().at(3)}).ok());

        // The store gets back 3 + 4 of A and 1 of B, from 10 each, and is unaffected by the open
        // basket.
        QCOMPARE(stockOf(QStringLiteral("A")), 17.0);
        QCOMPARE(stockOf(QStringLiteral("B")), 11.0);
        // In memory the returns rise on top of the basket's own moves.
        QCOMPARE(shownStockOf(QStringLiteral("A")), 13.0);
        QCOMPARE(shownStockOf(QStringLiteral("B")), 11.0);
        // The open basket's lines are left exactly as they were.
        QCOMPARE(data.sale.cartList, cart);
        const QList<SalesModel> returns = stored("sales_return");
        QCOMPARE(returns.size(), 3);
        QCOMPARE(returns.at(2).salesReturnDate, QStringLiteral("2025-03-10 17:30:00"));
        // Three of the four history lines were returned.
        QCOMPARE(stored("sales").size(), 1);
    }

    void aDeletedProductIsStillReturned()
    {
        // The stored products are replaced by B alone, so the returned A line has no product to
        // add stock to.
        QVERIFY(StoreFixture::storeProducts({product(QStringLiteral("B"), 10)}));
        QVERIFY(returnLines({history().at(0), history().at(2)}).ok());
        QCOMPARE(stored("sales_return").size(), 2);
        QCOMPARE(stockOf(QStringLiteral("B")), 11.0);
    }

    void anUnreadableListRefusesAndChangesNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("sales_return") << "sales_return";
        QTest::newRow("products") << "products";
        QTest::newRow("sales") << "sales";
    }

    void anUnreadableListRefusesAndChangesNothing()
    {
        QFETCH(QString, key);
        // An unfinished JSON value under any one of the three keys must block the whole return.
        QVERIFY(SharedPreferencesHelper::setString(key, QStringLiteral("[{\"broken\":")).ok());
        const QByteArray before = StoreFixture::fileBytes();
        const auto outcome = returnLines({history().at(0)});
        QCOMPARE(outcome.failure, SalesReturns::Failure::Unreadable);
        // The screen shows it in a red toast.
        QCOMPARE(outcome.message().english(), QStringLiteral("NOT RETURNED: THE STORED DATA CANNOT BE READ"));
        // The store file is unchanged byte for byte, and neither the in-memory stock nor the
        // in-memory returns list moves.
        QCOMPARE(StoreFixture::fileBytes(), before);
        QCOMPARE(shownStockOf(QStringLiteral("A")), 10.0);
        QVERIFY(appData().lists.salesReturns.isEmpty());
    }

    void aWriteThatFailsChangesNothing()
    {
        const QByteArray before = StoreFixture::fileBytes();
        // A file-size limit makes the write fail for root as well.
        struct rlimit old {};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
        // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which would otherwise kill the process. Ignoring
        // it makes the write fail with an error instead.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = 64;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        const auto outcome = returnLines({history().at(0)});
        // The limit and the signal handler are restored before any check that could end the test
        // early.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(outcome.failure, SalesReturns::Failure::WriteFailed);
        QVERIFY(!outcome.message().isEmpty());
        QCOMPARE(StoreFixture::fileBytes(), before);
        // The loaded state is discarded and read again from the file, to show that nothing reached
        // the disk.
        SharedPreferencesHelper::discardLoaded();
        QVERIFY(SharedPreferencesHelper::initialize().ok());
        QCOMPARE(stored("sales"), history());
        QCOMPARE(storedText("sales_return"), QString());
        QCOMPARE(stockOf(QStringLiteral("A")), 10.0);
        // The in-memory stock is rolled back as well, not only the store.
        QCOMPARE(shownStockOf(QStringLiteral("A")), 10.0);
    }

    // A returns list a hand edit left with blanks takes the next returns, the
    // first after a restart too, and stays a list.
    void returnsAddToAStoredListWhateverItsBlanks_data()
    {
        QTest::addColumn<QString>("returns");
        const QString earlier = SalesModel::listToText({line(QStringLiteral("S09"), QStringLiteral("B"), 1)});
        // Brackets around 32 newlines: an empty list that is not written as "[]".
        QTest::newRow("an empty list of blank lines") << QString("[" + QString(32, QLatin1Char('\n')) + " ]");
        QTest::newRow("blanks after the list") << QString(earlier + " \n");
        QTest::newRow("long blanks before the end")
            << QString(earlier.chopped(1) + QString(70, QLatin1Char(' ')) + "]");
    }
    void returnsAddToAStoredListWhateverItsBlanks()
    {
        QFETCH(QString, returns);
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("sales_return"), returns).ok());
        const QList<SalesModel> before = stored("sales_return");
        const auto first = returnLines({history().at(0)});
        QVERIFY2(first.ok(), qPrintable(first.detail));
        // Drops what is loaded, so the second return must read the returns list from the file, as
        // after a restart.
        SharedPreferencesHelper::discardLoaded();
        const auto second = returnLines({history().at(2)});
        QVERIFY2(second.ok(), qPrintable(second.detail));

        const QList<SalesModel> after = stored("sales_return");
        QCOMPARE(after.size(), before.size() + 2);
        // The earlier entries keep their place, and the new returns follow in the order they were
        // made.
        QCOMPARE(after.mid(0, before.size()), before);
        QCOMPARE(after.at(before.size()).barcode, QStringLiteral("A"));
        QCOMPARE(after.last().barcode, QStringLiteral("B"));
        // Two of the four history lines were returned.
        QCOMPARE(stored("sales").size(), 2);
    }

    void aSecondReturnOfTheSameLinesChangesNothing()
    {
        const QList<SalesModel> picked{history().at(2)};
        QVERIFY(returnLines(picked).ok());
        const QByteArray before = StoreFixture::fileBytes();
        const auto again = returnLines(picked);
        // The lines are no longer in "sales", so the second return is refused as Changed instead
        // of adding stock again.
        QCOMPARE(again.failure, SalesReturns::Failure::Changed);
        QVERIFY(!again.message().isEmpty());
        QCOMPARE(StoreFixture::fileBytes(), before);
        // B is still 10 + 1 after the refused second return.
        QCOMPARE(stockOf(QStringLiteral("B")), 11.0);
        QCOMPARE(shownStockOf(QStringLiteral("B")), 11.0);
    }

    void clearingNeedsTheLoggedInAdminsPassword_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("admin, right password") << "admin"
                                               << "secret" << true;
        // The role is spelled "Admin" here, yet the wrong password alone causes the refusal this
        // row expects.
        QTest::newRow("admin, wrong password") << "Admin"
                                               << "guess" << false;
        // A non-admin role is refused even when the typed password matches.
        QTest::newRow("user, own password") << "User"
                                            << "secret" << false;
    }

    void clearingNeedsTheLoggedInAdminsPassword()
    {
        QFETCH(QString, role);
        QFETCH(QString, typed);
        QFETCH(bool, cleared);
        const UserListModel u = user(role);
        appData().session.currentUserRole = u.role;
        appData().session.currentUserPassword = u.password;
        QVERIFY(returnLines({history().at(0)}).ok());
        const QByteArray before = StoreFixture::fileBytes();

        const auto sales = SalesReturns::clearSales(typed);
        QCOMPARE(sales.ok(), cleared);
        if (!cleared) {
            QCOMPARE(sales.failure, SalesReturns::Failure::WrongPassword);
            QVERIFY(sales.message().isEmpty()); // the prompt says so under its field
            // A wrong password also blocks clearing the returns list.
            QCOMPARE(SalesReturns::clearSalesReturns(typed).failure, SalesReturns::Failure::WrongPassword);
            QCOMPARE(StoreFixture::fileBytes(), before);
            return;
        }
        // Clearing sales leaves an empty stored text, not an empty list.
        QCOMPARE(storedText("sales"), QString());
        // The returned lines are still listed; the stock stays as returns left it.
        QCOMPARE(stored("sales_return").size(), 1);
        QCOMPARE(stockOf(QStringLiteral("A")), 12.0);
        QVERIFY(SalesReturns::clearSalesReturns(typed).ok());
        QCOMPARE(storedText("sales_return"), QString());
    }

    void reAddingAnInvoiceRingsItUpAgain()
    {
        AppData &data = appData();
        data.session.currentUserName = QStringLiteral("Omar");
        data.session.shiftId = QStringLiteral("1234");
        data.sale.salesId = QStringLiteral("current-id");
        // The basket's clock is fixed at returnedAt, and every re-added line takes that time as
        // its sales date.
        SalesBasket basket([] { return returnedAt; });
        // The basket it replaces holds 3 of B.
        for (int i = 0; i < 3; ++i)
            QVERIFY(basket.findBarcodeItem(QStringLiteral("B"), {}).outcome == SalesBasket::ScanOutcome::Added);
        // The replaced basket holds 3 of B: 10 - 3 = 7.
        QCOMPARE(shownStockOf(QStringLiteral("B")), 7.0);

        // Quantities 2, 3 and 5; A twice; one tax-inclusive; C's product is gone.
        QList<SalesModel> invoice = history().mid(0, 3);
        invoice[2].itemQty = 5;
        invoice[2].taxInclusive = QStringLiteral("true");
        invoice[1].discountRate = 10;
        invoice.append(line(QStringLiteral("S01"), QStringLiteral("C"), 1));
        invoice[3].thirdPartyInvoice = true;
        const QByteArray before = StoreFixture::fileBytes();
        // Each line comes back as one unit, without discount, under the current sale, user and
        // shift, on invoice 0000001.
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
        QCOMPARE(data.sale.globalSalesAmount, 400.0);
        // 4 units x 100 = 400, and 400 + 15 % = 460 for both tax modes.
        QCOMPARE(data.sale.globalSalesAmountWithTax, 460.0);
        QVERIFY(data.sale.thirdPartyInvoice);
        // The replaced basket gave B's 3 back before the invoice took 1.
        QCOMPARE(shownStockOf(QStringLiteral("B")), 9.0);
        QCOMPARE(cart.at(2).onHandQty, 10.0);
        // A twice: the first line saw the stock before, the second one less.
        QCOMPARE(cart.at(0).onHandQty, 10.0);
        // A goes 10 to 9 to 8, and each line records the stock it saw before taking its unit.
        QCOMPARE(cart.at(1).onHandQty, 9.0);
        QCOMPARE(shownStockOf(QStringLiteral("A")), 8.0);
        QCOMPARE(data.catalogue.drawerProducts.at(0)->pickedQty, 1.0);
        // A line whose product is gone comes without stock figures.
        QCOMPARE(cart.at(3).onHandQty, 0.0);
        // Nothing is stored.
        QCOMPARE(StoreFixture::fileBytes(), before);
    }

    void theSoldItemsListShowsTheChipAgainAfterAReturn()
    {
        // The clock is 2025-03-10 18:00, so the chosen period shows the three S01 lines and not
        // S02's line from the day before.
        SoldItems items(false, [] { return QDateTime(QDate(2025, 3, 10), QTime(18, 0)); });
        QVERIFY(items.loadSales().ok());
        QCOMPARE(items.shownCount(), 3);
        items.openInvoice(0);
        items.toggleRow(1);
        QList<SalesModel> picked;
        // The originals come from line() and the stamped copies from selectedCopies(), as the
        // returns screen would pass them.
        for (SoldItems::LineId id : items.selectedIds())
            picked.append(items.line(id));
        const auto outcome = SalesReturns::returnLines(picked, items.selectedCopies(), returnedAt);
        QVERIFY(outcome.ok());
        // The list adopts the sales left after the return and keeps the same period, now with no
        // selection.
        items.adopt(SoldItems::loadedFrom(outcome.remaining));
        QCOMPARE(items.selectPeriod(items.selectedPeriod(), QString()), QStringLiteral("2025-03-10"));
        QVERIFY(!items.hasSelection());
        QCOMPARE(items.shownCount(), 2);
        QCOMPARE(items.totals().salesCount, 2);
    }

    void theReturnedListsOrderFiguresAndTotals()
    {
        // Exclusive: 100 x 2 = 200, less 10 % = 180, plus 15 % tax 27 gives 207. The profit is 4 x
        // 2 = 8.
        SalesModel exclusive =
            line(QStringLiteral("S01"), QStringLiteral("A"), 2, QStringLiteral("2024-01-05 10:00:00"));
        exclusive.discountRate = 10;
        exclusive.profit = 4;
        exclusive.salesReturnDate = QStringLiteral("2024-02-28 18:30:00");
        SalesModel inclusive =
            line(QStringLiteral("S02"), QStringLiteral("B"), 1, QStringLiteral("2024-02-01 10:00:00"));
        inclusive.price = 115;
        inclusive.discountRate = 10;
        inclusive.taxInclusive = QStringLiteral("true");
        inclusive.profit = 4;
        inclusive.itemQty = 2.5;
        inclusive.salesReturnDate = QStringLiteral("2024-03-01 10:00:00");
        // 100 x 1 less 10 % = 90, and as tax on top that gives 13.50. The tax total is 27 + 33.75
        // + 13.50 = 74.25.
        SalesModel upper = inclusive;
        upper.taxInclusive = QStringLiteral("TRUE");
        upper.itemQty = 1;
        upper.price = 100;
        upper.salesReturnDate = QStringLiteral("2024-02-28 18:30:00");

        SalesReturnList list;
        QVERIFY(list.loadFromText(SalesModel::listToText({exclusive, inclusive, upper})).ok());
        using C = SalesReturnList::Column;
        // The March return first; equal return times keep their stored order.
        QCOMPARE(list.shownCellText(0, C::ReturnDate), QStringLiteral("2024-03-01 10:00:00"));
        QCOMPARE(list.shownCellText(1, C::InvoiceNo), QStringLiteral("0000001"));
        // The first shown row carries number 3, its position in the stored list.
        QCOMPARE(list.rowNumber(0), 3);
        // Exclusive: price 100, 10 % off, 15 % tax, 2 units.
        QCOMPARE(list.shownCellText(1, C::TaxAmount), QStringLiteral("27.00"));
        QCOMPARE(list.shownCellText(1, C::ReturnAmount), QStringLiteral("207.00"));
        QCOMPARE(list.shownCellText(1, C::ProfitAdjustment), QStringLiteral("8.00"));
        // Inclusive: price 115, 10 % off, 2.5 units.
        QCOMPARE(list.shownCellText(0, C::TaxAmount), QStringLiteral("33.75"));
        QCOMPARE(list.shownCellText(0, C::ReturnAmount), QStringLiteral("258.75"));
        QCOMPARE(list.shownCellText(0, C::ProfitAdjustment), QStringLiteral("10.00"));
        QCOMPARE(list.shownCellText(0, C::Qty), QStringLiteral("2.500"));
        // "TRUE" is not "true": tax-exclusive.
        QCOMPARE(list.shownCellText(2, C::TaxAmount), QStringLiteral("13.50"));

        const SalesReturnList::Totals all = list.totals();
        QCOMPARE(all.productCount, 3);
        QCOMPARE(SalesReturnList::totalText(all, SalesReturnList::TotalColumn::Tax), QStringLiteral("74.25"));
        QCOMPARE(list.totalTexts().size(), SalesReturnList::totalColumnCount);

        // The search keeps lines by sale date or invoice, never by return date,
        // and the totals follow the shown lines.
        list.typedSearch(QStringLiteral("2024-01"));
        QCOMPARE(list.shownCount(), 1);
        QCOMPARE(SalesReturnList::totalText(list.totals(), SalesReturnList::TotalColumn::ReturnAmount),
                 QStringLiteral("207.00"));
        list.typedSearch(QStringLiteral("2024-03-01"));
        // "2024-03-01" matches only a return date, so no line is shown and the totals are empty.
        // The lines themselves are still loaded.
        QCOMPARE(list.shownCount(), 0);
        QCOMPARE(list.totals(), SalesReturnList::Totals());
        QVERIFY(list.hasLines());
        list.typedSearch(QString());
        QCOMPARE(list.totals(), all);

        // Empty text loads as no lines; text that is not a list fails to load.
        QVERIFY(list.loadFromText(QString()).ok());
        QVERIFY(!list.hasLines());
        QVERIFY(!list.loadFromText(QStringLiteral("nonsense")).ok());
    }

    void killedReturnsNeverLoseOrDoubleALine()
    {
        QList<SalesModel> lines;
        QList<ProductsModel> products;
        for (int i = 0; i < crashLines; ++i) {
            const QString barcode = QStringLiteral("C%1").arg(i % 20);
            // Three lines per sale and 20 barcodes, with quantities 1 to 4.
            lines.append(line(QStringLiteral("X%1").arg(i / 3), barcode, 1 + i % 4));
            // A distinct item name per line keeps otherwise equal lines apart, so a lost or
            // doubled line can be told from its twin.
            lines.last().item = QStringLiteral("line %1").arg(i);
        }
        for (int i = 0; i < 20; ++i)
            products.append(product(QStringLiteral("C%1").arg(i), crashStock));
        QVERIFY(StoreFixture::storeProducts(products));
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("sales"), SalesModel::listToText(lines)).ok());
        QVERIFY(SharedPreferencesHelper::remove(QStringLiteral("sales_return")).ok());

        const qsizetype returned =
            KillRounds::returnRounds<SalesModel>(m_store.path(), "sales", "sales_return", +1.0, crashLines, crashStock);
        // The rounds must return enough lines for the counts to mean something.
        QVERIFY2(returned > 20, "the children returned too few lines to test anything");
    }
};

int main(int argc, char **argv)
{
    // The child mode runs before QCoreApplication and QTest are set up, and it exits with
    // runReturnChild's result.
    if (argc == 3 && qstrcmp(argv[1], "--return-child") == 0)
        return runReturnChild(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestSalesReturns test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sales_returns.moc"
