/*
 * Tests that a purchase return cuts the picked lines out of the stored purchase history, appends
 * them to the stored returns, and lowers both the stored and the shown stock. Each test starts
 * from a temporary store that init opens and seeds: products A and B at 10, and three history
 * lines. cleanup resets the shared app data after each test. Other cases check that a return
 * writes nothing when a list is unreadable or a line is already gone, that clearing needs the
 * admin's password, and how the returns list and the purchase report show what is left. main
 * doubles as a crash child, which a kill-round driver starts with --return-child so that returns
 * can be killed midway.
 */
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/models/purchase_models.h"
#include "core/purchase/purchase_history.h"
#include "core/purchase/purchase_return_list.h"
#include "core/purchase/purchase_returns.h"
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
#include <sys/types.h>

namespace {

const QDateTime selectedAt(QDate(2025, 3, 10), QTime(9, 0, 0));
const QDateTime returnedAt(QDate(2025, 3, 10), QTime(17, 30, 0));

// Builds one stored purchase line at cost 10 and 15 % tax; the invoice number is INV plus the
// purchase id, so P2's line is the one a search for INVP2 finds.
PurchaseModel line(const QString &purchaseId, const QString &barcode, double qty, const QString &date,
                   const QString &method = QStringLiteral("Cash"))
{
    PurchaseModel l;
    l.purchaseId = purchaseId;
    l.invoiceNo = QStringLiteral("INV") + purchaseId;
    l.supplierName = QStringLiteral("Nahda Traders");
    l.paymentMethod = method;
    l.barcode = barcode;
    l.item = QStringLiteral("Item ") + barcode;
    l.itemQty = qty;
    l.purchaseDate = date;
    l.cost = 10.0;
    l.taxRate = 15.0;
    return l;
}

// Builds a product whose quantity is its stock; the tests read that stock back through stockOf.
ProductsModel product(const QString &barcode, double stock)
{
    ProductsModel p;
    p.barcode = barcode;
    p.item = QStringLiteral("Item ") + barcode;
    p.itemQty = stock;
    p.cost = 10.0;
    p.price = 12.0;
    return p;
}

// Gives the empty string when the key holds nothing; the value() call takes for granted that the
// read itself succeeded.
QString storedText(const char *key)
{
    return SharedPreferencesHelper::getString(QLatin1String(key)).value().value_or(QString());
}

QList<PurchaseModel> stored(const char *key)
{
    return PurchaseModel::listFromText(storedText(key)).value();
}

double stockOf(const QString &barcode)
{
    // Looks in the stored products, not the shown catalogue; -1 means no stored product has the
    // barcode.
    const QList<ProductsModel> products = ProductsModel::listFromText(storedText("products")).value();
    for (const ProductsModel &p : products) {
        if (p.barcode == barcode)
            return p.itemQty;
    }
    return -1.0;
}

// Two purchases: P1 with barcodes A and B, P2 with A again.
QList<PurchaseModel> history()
{
    // A comes to 3 + 2 = 5 units and B to 1; P2 is the newer purchase and the only one paid on
    // account.
    return {
        line(QStringLiteral("P1"), QStringLiteral("A"), 3, QStringLiteral("2025-03-01")),
        line(QStringLiteral("P1"), QStringLiteral("B"), 1, QStringLiteral("2025-03-01")),
        line(QStringLiteral("P2"), QStringLiteral("A"), 2, QStringLiteral("2025-03-05"), QStringLiteral("Account"))};
}

// Every copy gets selectedAt as its return date. returnLines is given the plain lines, which must
// still match the stored history (a repeat fails as Changed), and these copies, which are what the
// first return stores.
QList<PurchaseModel> stamped(QList<PurchaseModel> lines)
{
    for (PurchaseModel &l : lines)
        l.purchaseReturnDate = selectedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return lines;
}

UserListModel user(const QString &username, const QString &role)
{
    UserListModel u;
    u.username = username;
    // The password is kept hashed, as the session holds it; the clearing test then types the plain
    // word at the prompt.
    u.password = PasswordHelper::hashPassword(QStringLiteral("secret")).value();
    u.role = role;
    u.status = QStringLiteral("Active");
    return u;
}

// ----- The crash child ---------------------------------------------------------

constexpr int crashLines = 400;
// 400 lines of 1 to 4 units over 20 barcodes come to 50 units a barcode, far below this stock, so
// no return in the rounds can take a stock below zero.
constexpr double crashStock = 1000.0;

int runReturnChild(const QString &folder)
{
    // Runs in a child process on the given folder's store. KillRounds hands over the lines it
    // picks, they are stamped, and they are returned at the real clock; the bool tells the driver
    // whether the return went through.
    return KillRounds::returnChild<PurchaseModel>(folder, "purchase", [](const QList<PurchaseModel> &picked) {
        return PurchaseReturns::returnLines(picked, stamped(picked), QDateTime::currentDateTime()).ok();
    });
}

} // namespace

class TestPurchaseReturns : public QObject {
    Q_OBJECT

    StoreFixture::TempStore m_store;

private Q_SLOTS:
    // Set once for the whole run, before user() hashes any password.
    void initTestCase() { PasswordHelper::useMinimumCostLimits(); }

    void init()
    {
        // The store is opened afresh for each test. The products are both stored and put in the
        // shown catalogue, so stored and shown stock both start at 10.
        QVERIFY(m_store.open());
        appData().resetToDefaults();
        QVERIFY(StoreFixture::storeProducts({product(QStringLiteral("A"), 10), product(QStringLiteral("B"), 10)}));
        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("purchase"), PurchaseModel::listToText(history())).ok());
        // The shown catalogue gets its own refs; a return must move these as well, which the tests
        // check through products.at(0), product A.
        appData().catalogue.products =
            toProductRefs({product(QStringLiteral("A"), 10), product(QStringLiteral("B"), 10)});
    }

    void cleanup() { appData().resetToDefaults(); }

    void returningPartOfAPurchase()
    {
        // Only P1's line of A, 3 units, is returned.
        const QList<PurchaseModel> picked{history().at(0)};
        const auto outcome = PurchaseReturns::returnLines(picked, stamped(picked), returnedAt);
        QVERIFY2(outcome.ok(), qPrintable(outcome.detail));

        // The line is cut out where it lay: the rest keeps its stored order,
        // byte for byte, and is given back newest purchase first.
        const QList<PurchaseModel> left = stored("purchase");
        QCOMPARE(left, (QList<PurchaseModel>{history().at(1), history().at(2)}));
        QCOMPARE(storedText("purchase"), PurchaseModel::listToText(left));
        // P2 is dated after P1, so it leads the remaining list even though it is stored last.
        QCOMPARE(outcome.remaining, (QList<PurchaseModel>{history().at(2), history().at(1)}));
        // A: 10 - 3 = 7, both stored and shown; B keeps its 10.
        QCOMPARE(stockOf(QStringLiteral("A")), 7.0);
        QCOMPARE(stockOf(QStringLiteral("B")), 10.0);
        QCOMPARE(appData().catalogue.products.at(0)->itemQty, 7.0);

        // The first return ever keeps the time each line was picked.
        const QList<PurchaseModel> returns = stored("purchase_return");
        QCOMPARE(returns.size(), 1);
        QCOMPARE(returns.at(0).purchaseReturnDate, QStringLiteral("2025-03-10 09:00:00"));
        // After the write, the shown returns list equals the stored one.
        QCOMPARE(appData().lists.purchaseReturns, returns);
    }

    void returningAllOfItAcrossPurchases()
    {
        // B goes first in a call of its own, so only the second call counts as a later return.
        const QList<PurchaseModel> first{history().at(1)};
        QVERIFY(PurchaseReturns::returnLines(first, stamped(first), returnedAt).ok());
        const QList<PurchaseModel> rest{history().at(0), history().at(2)};
        QVERIFY(PurchaseReturns::returnLines(rest, stamped(rest), returnedAt).ok());

        // Every line returned leaves the empty list, not the empty text.
        QCOMPARE(storedText("purchase"), QStringLiteral("[]"));
        // A: 10 - 3 - 2 = 5; B: 10 - 1 = 9.
        QCOMPARE(stockOf(QStringLiteral("A")), 5.0);
        QCOMPARE(stockOf(QStringLiteral("B")), 9.0);
        const QList<PurchaseModel> returns = stored("purchase_return");
        QCOMPARE(returns.size(), 3);
        // Later returns carry the time of the return.
        QCOMPARE(returns.at(1).purchaseReturnDate, QStringLiteral("2025-03-10 17:30:00"));
        QCOMPARE(returns.at(2).purchaseReturnDate, QStringLiteral("2025-03-10 17:30:00"));
    }

    void aDeletedProductIsStillReturned()
    {
        // Only B stays stored; A's line has no product to move, yet it is returned all the same,
        // and B drops to 9.
        QVERIFY(StoreFixture::storeProducts({product(QStringLiteral("B"), 10)}));
        const QList<PurchaseModel> picked{history().at(0), history().at(1)};
        QVERIFY(PurchaseReturns::returnLines(picked, stamped(picked), returnedAt).ok());
        QCOMPARE(stored("purchase_return").size(), 2);
        QCOMPARE(stockOf(QStringLiteral("B")), 9.0);
    }

    // One row for each key a return reads.
    void anUnreadableListRefusesAndChangesNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("purchase_return") << "purchase_return";
        QTest::newRow("products") << "products";
        QTest::newRow("purchase") << "purchase";
    }

    void anUnreadableListRefusesAndChangesNothing()
    {
        QFETCH(QString, key);
        // Truncated JSON that no list parse accepts.
        QVERIFY(SharedPreferencesHelper::setString(key, QStringLiteral("[{\"broken\":")).ok());
        const QByteArray before = StoreFixture::fileBytes();
        const QList<PurchaseModel> picked{history().at(0)};
        const auto outcome = PurchaseReturns::returnLines(picked, stamped(picked), returnedAt);
        QCOMPARE(outcome.failure, PurchaseReturns::Failure::Unreadable);
        QVERIFY(!outcome.message().isEmpty());
        QCOMPARE(StoreFixture::fileBytes(), before);
        QCOMPARE(appData().catalogue.products.at(0)->itemQty, 10.0);
    }

    // After the first return, P1's line of A is no longer stored, so the same selection fails as
    // Changed and the file stays byte for byte as it was.
    void aLineNoLongerStoredIsNotReturnedTwice()
    {
        const QList<PurchaseModel> picked{history().at(0)};
        QVERIFY(PurchaseReturns::returnLines(picked, stamped(picked), returnedAt).ok());
        const QByteArray before = StoreFixture::fileBytes();
        const auto again = PurchaseReturns::returnLines(picked, stamped(picked), returnedAt);
        QCOMPARE(again.failure, PurchaseReturns::Failure::Changed);
        QCOMPARE(StoreFixture::fileBytes(), before);
    }

    // The rows give the session's role and the word typed at the prompt; only the admin who types
    // the right password clears.
    void clearingNeedsTheLoggedInAdminsPassword_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("admin, right password") << "admin"
                                               << "secret" << true;
        QTest::newRow("admin, wrong password") << "Admin"
                                               << "guess" << false;
        QTest::newRow("user, own password") << "User"
                                            << "secret" << false;
    }

    void clearingNeedsTheLoggedInAdminsPassword()
    {
        QFETCH(QString, role);
        QFETCH(QString, typed);
        QFETCH(bool, cleared);
        const UserListModel u = user(QStringLiteral("amy"), role);
        // The clear checks the typed word against this role and this hashed password.
        appData().session.currentUserRole = u.role;
        appData().session.currentUserPassword = u.password;
        const QList<PurchaseModel> picked{history().at(0)};
        // One return first, so both the history and the returns hold something to clear.
        QVERIFY(PurchaseReturns::returnLines(picked, stamped(picked), returnedAt).ok());
        const QByteArray before = StoreFixture::fileBytes();

        const auto purchases = PurchaseReturns::clearPurchases(typed);
        const auto returns = PurchaseReturns::clearPurchaseReturns(typed);
        QCOMPARE(purchases.ok(), cleared);
        QCOMPARE(returns.ok(), cleared);
        if (!cleared) {
            QCOMPARE(purchases.failure, PurchaseReturns::Failure::WrongPassword);
            QCOMPARE(StoreFixture::fileBytes(), before);
            return;
        }
        // A cleared key holds the empty text, unlike a history emptied by returns, which holds [].
        QCOMPARE(storedText("purchase"), QString());
        QCOMPARE(storedText("purchase_return"), QString());
        // Returned stock is not given back.
        QCOMPARE(stockOf(QStringLiteral("A")), 7.0);
    }

    void theReturnListsOrderAndTotals()
    {
        // All three history lines become returns; B's line gets the latest return time.
        QList<PurchaseModel> returns = stamped(history());
        returns[0].purchaseReturnDate = QStringLiteral("2025-03-11 08:00:00");
        returns[1].purchaseReturnDate = QStringLiteral("2025-03-12 08:00:00");
        returns[2].purchaseReturnDate = QStringLiteral("2025-03-11 08:00:00");
        returns[2].paymentMethod = QStringLiteral("ACCOUNT");
        PurchaseReturnList list;
        QVERIFY(list.loadFromText(PurchaseModel::listToText(returns)).ok());
        // B's return time is the latest, so it is shown first.
        QCOMPARE(list.shownLine(0).barcode, QStringLiteral("B"));
        // Equal return times keep their stored order.
        QCOMPARE(list.shownLine(1).purchaseId, QStringLiteral("P1"));
        QCOMPARE(list.shownLine(2).purchaseId, QStringLiteral("P2"));
        // The top row is numbered 3, the line count, so the row numbers count down.
        QCOMPARE(list.rowNumber(0), 3);

        // 11.5 a unit, 6 units: "ACCOUNT" is no account.
        const PurchaseReturnList::Totals all{3, 46.0, 0.0, 9.0, 69.0};
        // 6 units at cost 10 plus 15 % tax are 11.5 each: 69.0 in all, 9.0 of it tax. 46.0 is the
        // 4 units of the two Cash lines, 0.0 is what the upper-case method leaves on account, and
        // 3 counts the lines.
        QCOMPARE(list.totals(), all);
        QCOMPARE(PurchaseReturnList::totalText(list.totals(), PurchaseReturnList::TotalColumn::ReturnAmount),
                 QStringLiteral("69.00"));

        // The search narrows the table, never the totals; a return date is not searched.
        list.typedSearch(QStringLiteral("INVP2"));
        QCOMPARE(list.shownCount(), 1);
        QCOMPARE(list.totals(), all);
        // This is B's return date; no line's own date matches it.
        list.typedSearch(QStringLiteral("2025-03-12"));
        QCOMPARE(list.shownCount(), 0);

        // An empty text loads as no lines with zero totals; a text that is not a list is refused.
        QVERIFY(list.loadFromText(QString()).ok());
        QCOMPARE(list.totals(), PurchaseReturnList::Totals());
        QVERIFY(!list.loadFromText(QStringLiteral("nonsense")).ok());
    }

    void theReportAfterAReturnTotalsEveryRemainingLine()
    {
        // The report's clock is fixed on P2's day, so on load it shows only P2's line.
        PurchaseHistory report([] { return QDateTime(QDate(2025, 3, 5), QTime(9, 0)); });
        QVERIFY(report.load().ok());
        QCOMPARE(report.shownCount(), 1);
        // Opens the one shown invoice and picks its row; the report then gives both the plain
        // lines and the copies to store.
        report.openInvoice(0);
        report.toggleRow(0);
        const auto outcome = PurchaseReturns::returnLines(report.selectedLines(), report.selectedCopies(), returnedAt);
        QVERIFY(outcome.ok());
        // After taking the remaining P1 lines, the report keeps the day's search, shows none of
        // them because they are of another day, and drops the pick. It still totals both lines,
        // since it totals every line.
        report.adopt(outcome.remaining);
        QCOMPARE(report.searchText(), QStringLiteral("2025-03-05"));
        QCOMPARE(report.shownCount(), 0);
        QVERIFY(!report.hasSelection());
        QCOMPARE(report.totals().purchaseCount, 2);
    }

    void killedReturnsNeverLoseOrDoubleALine()
    {
        // Three lines to an invoice, barcodes cycling over 20 products, 1 to 4 units each. The
        // distinct item names make every line unique, so a lost or doubled line can be told apart.
        QList<PurchaseModel> lines;
        QList<ProductsModel> products;
        for (int i = 0; i < crashLines; ++i) {
            const QString barcode = QStringLiteral("C%1").arg(i % 20);
            lines.append(line(QStringLiteral("X%1").arg(i / 3), barcode, 1 + i % 4, QStringLiteral("2025-03-01")));
            lines.last().item = QStringLiteral("line %1").arg(i);
        }
        for (int i = 0; i < 20; ++i)
            products.append(product(QStringLiteral("C%1").arg(i), crashStock));
        QVERIFY(StoreFixture::storeProducts(products));
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("purchase"), PurchaseModel::listToText(lines)).ok());
        // The returns key starts absent, so every stored return comes from the rounds.
        QVERIFY(SharedPreferencesHelper::remove(QStringLiteral("purchase_return")).ok());

        // Passes the store path, both keys, the purchase stock sign -1, the line count and the
        // starting stock; the returned count must pass 20 for the run to mean anything.
        const qsizetype returned = KillRounds::returnRounds<PurchaseModel>(
            m_store.path(), "purchase", "purchase_return", -1.0, crashLines, crashStock);
        QVERIFY2(returned > 20, "the children returned too few lines to test anything");
    }
};

int main(int argc, char **argv)
{
    // Checked before QCoreApplication exists: started as --return-child <folder>, the process runs
    // one return on that folder's store and exits with the child's code instead of running the
    // tests.
    if (argc == 3 && qstrcmp(argv[1], "--return-child") == 0)
        return runReturnChild(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestPurchaseReturns test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_purchase_returns.moc"
