/*
 * Drives a purchase from basket to storage. The header and basket are checked before the payment
 * dialog, the dialog works out the balance, and the save stamps every line, writes the purchase
 * history and the products' stock in one write, and resets the screen. Later tests check where a
 * new purchase goes in an existing history, how returns remove lines, that a history read ahead at
 * start-up is not relied on once the text changes, and that stock comes from the stored list
 * rather than memory. Each test starts with a fresh store of three products, an empty basket and
 * the supplier Gulf Traders chosen. Failures must leave both the file and the basket untouched.
 */
#include "core/global/global_values.h"
#include "core/models/json_support.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/models/purchase_models.h"
#include "core/purchase/purchase_basket.h"
#include "core/purchase/purchase_checkout.h"
#include "core/purchase/purchase_history.h"
#include "core/purchase/purchase_returns.h"
#include "core/sales/basket.h"
#include "core/sales/complete_sale.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"

#include "support/store_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

// Registers the dialog decision enum so it can be a data-table column.
Q_DECLARE_METATYPE(PurchaseCheckout::AddPurchase)

namespace {

using PurchaseCheckout::Failure;

// Price is one and a half times the cost, and the item name is Item followed by the barcode.
ProductsModel product(const QString &barcode, double stock, double cost, double tax)
{
    ProductsModel p;
    p.barcode = barcode;
    p.item = QStringLiteral("Item ") + barcode;
    p.itemQty = stock;
    p.cost = cost;
    p.price = cost * 1.5;
    p.taxRate = tax;
    p.image = barcode + QStringLiteral(".jpg");
    return p;
}

// Product 101 (stock 10, cost 10, 15 percent) costs 11.5 a unit with tax, and 102 has zero stock
// and zero tax at 4 a unit. Product 103 (stock 2.5, cost 1.1, 5 percent) costs 1.155, a value that
// needs rounding.
const QList<ProductsModel> catalogue = {
    product(QStringLiteral("101"), 10.0, 10.0, 15.0),
    product(QStringLiteral("102"), 0.0, 4.0, 0.0),
    product(QStringLiteral("103"), 2.5, 1.1, 5.0),
};

// The header most tests save with; its invoice 123 is stamped as 0000000123.
const PurchaseBasket::Header header{QStringLiteral("2024-03-07"), QStringLiteral("123")};

SupplierListModel supplier(const QString &name, const QString &taxNo)
{
    SupplierListModel s;
    s.name = name;
    s.contactNo = QStringLiteral("0551234567");
    s.taxNo = taxNo;
    return s;
}

// Adds `qty` units of each barcode as scans do.
void scan(const QList<std::pair<QString, int>> &units)
{
    PurchaseBasket::LineSource source;
    source.header = header;
    // A failed check inside the loop returns from this helper only; the test goes on but is
    // already marked failed. The header is passed even though scans do not need it.
    for (const auto &[code, qty] : units) {
        for (int i = 0; i < qty; ++i)
            QCOMPARE(PurchaseBasket::handleScan(code, source).outcome, PurchaseBasket::AddOutcome::Added);
    }
}

using StoreFixture::fileBytes;

QString stored(const QString &key)
{
    // A key that is absent reads as an empty string.
    return SharedPreferencesHelper::getString(key).value().value_or(QString());
}

double storedStock(const QString &barcode)
{
    // Reads the stock from the stored products text, not from memory. It returns NaN when the
    // barcode is absent, so no comparison can pass by accident.
    const auto products = ProductsModel::listFromText(stored(QStringLiteral("products")));
    for (const ProductsModel &p : products.value()) {
        if (p.barcode == barcode)
            return p.itemQty;
    }
    return qQNaN();
}

PurchaseCheckout::Payment cash(double bill)
{
    return {QStringLiteral("Cash"), bill};
}

} // namespace

class TestPurchaseCheckout : public QObject {
    Q_OBJECT

private:
    StoreFixture::TempStore m_store;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_store.open());
        // Drops any write observer left by an earlier test so it cannot collect this test's
        // writes.
        SharedPreferencesHelper::setWriteObserver({});
        appData().resetToDefaults();
        QVERIFY(StoreFixture::storeProducts(catalogue));
        // clearBasket reads the stored products into memory, which the size check confirms, and
        // the chosen supplier fills the supplier part of the header.
        QVERIFY(PurchaseBasket::clearBasket().ok());
        QCOMPARE(appData().catalogue.products.size(), catalogue.size());
        PurchaseBasket::chooseSupplier(supplier(QStringLiteral("Gulf Traders"), QStringLiteral("3001")));
    }

    void cleanup()
    {
        SharedPreferencesHelper::setWriteObserver({});
        SharedPreferencesHelper::discardLoaded();
    }

    void theInvoiceNumberIsPaddedToTenCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stamped");
        // The typed invoice is left-padded with zeros to ten characters. Any characters are kept,
        // and a longer invoice is left as typed.
        QTest::newRow("short") << "123"
                               << "0000000123";
        QTest::newRow("letters are kept") << "A-7"
                                          << "0000000A-7";
        QTest::newRow("exactly ten") << "1234567890"
                                     << "1234567890";
        QTest::newRow("longer stays") << "123456789012"
                                      << "123456789012";
    }

    void theInvoiceNumberIsPaddedToTenCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stamped);
        QCOMPARE(PurchaseCheckout::paddedInvoiceNo(typed), stamped);
    }

    void addPurchaseNeedsTheHeaderThenLines_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<bool>("supplierPicked");
        QTest::addColumn<bool>("withLines");
        QTest::addColumn<PurchaseCheckout::AddPurchase>("expected");

        using A = PurchaseCheckout::AddPurchase;
        // Supplier details are checked before the basket, so with no supplier and no lines the
        // answer is still FillSupplierDetails. EmptyBasket appears only when the header is
        // complete.
        QTest::newRow("ready") << "2024-03-07"
                               << "1" << true << true << A::OpenDialog;
        QTest::newRow("empty basket") << "2024-03-07"
                                      << "1" << true << false << A::EmptyBasket;
        QTest::newRow("no date") << ""
                                 << "1" << true << true << A::FillSupplierDetails;
        QTest::newRow("no invoice") << "2024-03-07"
                                    << "" << true << true << A::FillSupplierDetails;
        QTest::newRow("no supplier") << "2024-03-07"
                                     << "1" << false << true << A::FillSupplierDetails;
        QTest::newRow("no supplier, no lines") << "2024-03-07"
                                               << "1" << false << false << A::FillSupplierDetails;
    }

    void addPurchaseNeedsTheHeaderThenLines()
    {
        QFETCH(QString, date);
        QFETCH(QString, invoice);
        QFETCH(bool, supplierPicked);
        QFETCH(bool, withLines);
        QFETCH(PurchaseCheckout::AddPurchase, expected);

        if (withLines)
            scan({{QStringLiteral("101"), 1}});
        // Tapping the field forgets the supplier that init chose.
        if (!supplierPicked)
            PurchaseBasket::supplierFieldTapped();
        QCOMPARE(PurchaseCheckout::addPurchasePressed({date, invoice}), expected);
    }

    void theDialogWorksOutTheBalance()
    {
        // Two units of 101 and one of 103; the paid field starts equal to the total, and no
        // balance is shown.
        scan({{QStringLiteral("101"), 2}, {QStringLiteral("103"), 1}});
        // 23 + 1.155 shown with 2 decimals.
        PurchaseCheckout::Fields f = PurchaseCheckout::checkoutOpened();
        QCOMPARE(f.totalText, QStringLiteral("24.16"));
        QCOMPARE(f.paidText, QStringLiteral("24.16"));
        QVERIFY(f.balanceText.isEmpty());

        // Right after opening, the request for the amount shows in green.
        PurchaseCheckout::paidTapped(f);
        QCOMPARE(f.paidText, QString());
        // Pressing a payment method with the paid field empty returns no payment and shows the
        // request instead.
        QVERIFY(!PurchaseCheckout::methodPressed(f, QStringLiteral("Cash")).has_value());
        QCOMPARE(f.balanceText.english(), QStringLiteral("Please enter the amount paid"));
        QCOMPARE(f.balanceText.arabic(), QStringLiteral("الرجاء إدخال المبلغ المدفوع"));
        QVERIFY(f.balanceIsGreen());

        // Leaving an empty paid field writes 0.00 and keeps the balance.
        PurchaseCheckout::balanceAmount(f);
        QCOMPARE(f.paidText, QStringLiteral("0.00"));

        f.paidText = QStringLiteral("5.");
        // A trailing point is normalised to two decimals. The 24.16 − 5 = 19.16 still owed is
        // shown as Due, not in green.
        PurchaseCheckout::balanceAmount(f);
        QCOMPARE(f.paidText, QStringLiteral("5.00"));
        QCOMPARE(f.balanceText.english(), QStringLiteral("Due: 19.16"));
        QVERIFY(!f.balanceIsGreen());

        // Tapping the total copies it into the paid field, leaving a zero balance.
        PurchaseCheckout::totalTapped(f);
        QCOMPARE(f.paidText, QStringLiteral("24.16"));
        QCOMPARE(f.balance, 0.0);

        f.paidText = QStringLiteral("30");
        // The bill amount is the rounded total of 24.16, not the 30 paid; the surplus of 30 −
        // 24.16 = 5.84 shows as change in green.
        const auto payment = PurchaseCheckout::methodPressed(f, QStringLiteral("Account"));
        QVERIFY(payment.has_value());
        QCOMPARE(payment->paymentMethod, QStringLiteral("Account"));
        QCOMPARE(payment->billAmount, 24.16);
        QCOMPARE(f.balanceText.english(), QStringLiteral("Change: 5.84"));
        QVERIFY(f.balanceIsGreen());
    }

    void thePurchaseIsStampedStoredAndTheStockRaised()
    {
        appData().purchase.purchaseId = QStringLiteral("4711471147");
        // Totals with tax are 2 × 11.5 = 23 for 101, 1 × 4 = 4 for 102 and 3 × 1.155 = 3.465 for
        // 103, or 30.465 in all, matching the 30.47 bill.
        scan({{QStringLiteral("101"), 2}, {QStringLiteral("102"), 1}, {QStringLiteral("103"), 3}});
        // The supplier changes after the lines were made: the lines take the one chosen now.
        PurchaseBasket::chooseSupplier(supplier(QStringLiteral("Noor Supply"), QStringLiteral("3999")));

        QList<QStringList> writes;
        // Records the keys of each store write so the test can see the history and the stock
        // written together.
        SharedPreferencesHelper::setWriteObserver([&](const QStringList &keys) { writes.append(keys); });
        const PurchaseCheckout::Outcome out =
            PurchaseCheckout::savePurchase(header, {QStringLiteral("Account"), 30.47});
        QVERIFY2(out.ok(), qPrintable(out.detail));

        // One write, both keys: never one without the other.
        QCOMPARE(writes.size(), 1);
        QCOMPARE(writes.at(0), QStringList({"purchase", "products"}));

        QCOMPARE(out.purchaseId, QStringLiteral("4711471147"));
        // The outcome reports the id the basket was opened with and the padded invoice number.
        QCOMPARE(out.invoiceNo, QStringLiteral("0000000123"));
        const auto history = PurchaseModel::listFromText(stored(QStringLiteral("purchase")));
        QVERIFY(history.ok());
        QCOMPARE(history->size(), 3);
        for (const PurchaseModel &line : history.value()) {
            QCOMPARE(line.purchaseId, QStringLiteral("4711471147"));
            QCOMPARE(line.invoiceNo, QStringLiteral("0000000123"));
            QCOMPARE(line.purchaseDate, QStringLiteral("2024-03-07"));
            QCOMPARE(line.paymentMethod, QStringLiteral("Account"));
            QCOMPARE(line.billAmount, 30.47);
            QCOMPARE(line.supplierName, QStringLiteral("Noor Supply"));
            QCOMPARE(line.vatNumber, QStringLiteral("3999"));
        }
        // Lines are saved in basket order, one per product, each with its quantity.
        QCOMPARE(history->at(0).itemQty, 2.0);
        QCOMPARE(history->at(2).itemQty, 3.0);

        // Stored stock rises by the units bought: 10 + 2 = 12, 0 + 1 = 1 and 2.5 + 3 = 5.5.
        QCOMPARE(storedStock(QStringLiteral("101")), 12.0);
        QCOMPARE(storedStock(QStringLiteral("102")), 1.0);
        QCOMPARE(storedStock(QStringLiteral("103")), 5.5);

        // The screen is ready for the next purchase.
        const AppData &d = appData();
        QVERIFY(d.purchase.purchaseCartList.isEmpty());
        QCOMPARE(d.purchase.globalPurchaseAmountWithTax, 0.0);
        QCOMPARE(d.purchase.purchaseSupplierName, QString());
        QCOMPARE(d.purchase.supplierFieldController.text(), QString());
        QVERIFY(QRegularExpression(QStringLiteral("^[1-9][0-9]{9}$")).match(d.purchase.purchaseId).hasMatch());
        QVERIFY(d.purchase.purchaseId != QStringLiteral("4711471147"));

        // A second press finds nothing to save.
        const QByteArray after = fileBytes();
        // A supplier is chosen again so that the empty basket is the only reason left to refuse;
        // the file's bytes stay unchanged.
        PurchaseBasket::chooseSupplier(supplier(QStringLiteral("Noor Supply"), QStringLiteral("3999")));
        QCOMPARE(PurchaseCheckout::savePurchase(header, cash(0)).failure, Failure::EmptyBasket);
        QCOMPARE(fileBytes(), after);
    }

    void theFirstPurchaseKeepsTheBasketLayoutAndTheNextRewritesTheHistory()
    {
        scan({{QStringLiteral("101"), 1}});
        const QString firstId = appData().purchase.purchaseId;
        // With no stored history, the first purchase is written in the basket layout. Each line
        // keeps the basket's on-hand quantity (101's stock before the unit, 10) and its image, and
        // has no return date.
        QVERIFY(PurchaseCheckout::savePurchase(header, cash(11.5)).ok());
        const Json first = decodeJsonText(stored(QStringLiteral("purchase"))).value();
        QCOMPARE(first.size(), size_t(1));
        QVERIFY(first[0].contains("on_hand_qty"));
        QVERIFY(first[0].contains("image"));
        QVERIFY(!first[0].contains("purchase_return_date"));
        QCOMPARE(first[0]["on_hand_qty"].get<double>(), 10.0);

        PurchaseBasket::chooseSupplier(supplier(QStringLiteral("Noor Supply"), QStringLiteral("3999")));
        scan({{QStringLiteral("102"), 2}});
        const QString secondId = appData().purchase.purchaseId;
        QVERIFY(firstId != secondId);
        // The second purchase rewrites the whole history in the writer's layout: the basket-only
        // fields drop, each line gains an empty return date, and the first purchase stays ahead of
        // the second.
        QVERIFY(PurchaseCheckout::savePurchase({QStringLiteral("2024-03-08"), QStringLiteral("77")}, cash(8)).ok());

        const Json both = decodeJsonText(stored(QStringLiteral("purchase"))).value();
        QCOMPARE(both.size(), size_t(2));
        for (const Json &line : both) {
            QVERIFY(!line.contains("on_hand_qty"));
            QVERIFY(!line.contains("image"));
            QCOMPARE(line["purchase_return_date"].get<std::string>(), std::string());
        }
        QCOMPARE(QString::fromStdString(both[0]["purchase_id"].get<std::string>()), firstId);
        QCOMPARE(QString::fromStdString(both[1]["purchase_id"].get<std::string>()), secondId);
        QCOMPARE(QString::fromStdString(both[1]["invoice_no"].get<std::string>()), QStringLiteral("0000000077"));
        // Stock adds up across both saves: 10 + 1 = 11 for 101 and 0 + 2 = 2 for 102.
        QCOMPARE(storedStock(QStringLiteral("101")), 11.0);
        QCOMPARE(storedStock(QStringLiteral("102")), 2.0);
    }

    // A history in the writer's layout takes a purchase where a sort newest
    // first of the lines appended would put it, and keeps the rest of its
    // bytes: the text is what a whole write of the new order gives.
    void aPurchaseIsSplicedWhereTheHistorysOrderPutsIt_data()
    {
        QTest::addColumn<QStringList>("storedDates");
        QTest::addColumn<int>("expectedAt");
        // The purchases are dated 2024-03-07 (the header).
        QTest::newRow("newest first, the purchase newer") << QStringList{"2024-03-05", "2024-03-05", "2024-03-01"} << 0;
        QTest::newRow("newest first, after its own day") << QStringList{"2024-03-07", "2024-03-07", "2024-03-01"} << 2;
        QTest::newRow("newest first, in between") << QStringList{"2024-03-09", "2024-03-05", "2024-03-01"} << 1;
        QTest::newRow("newest first, the oldest") << QStringList{"2024-03-09", "2024-03-08"} << 2;
        QTest::newRow("oldest first") << QStringList{"2024-03-01", "2024-03-09", "2024-03-05"} << 3;
        QTest::newRow("empty list") << QStringList{} << 0;
    }
    void aPurchaseIsSplicedWhereTheHistorysOrderPutsIt()
    {
        QFETCH(QStringList, storedDates);
        QFETCH(int, expectedAt);
        // Each stored line gets its own id and an item name with an accented letter and quotes,
        // which the stored text escapes. A splice that altered the surrounding bytes would
        // therefore fail the text comparison.
        QList<PurchaseModel> history;
        for (const QString &date : storedDates) {
            PurchaseModel l;
            l.purchaseId = QStringLiteral("H%1").arg(history.size());
            l.item = QStringLiteral("Caf\u00e9 \"%1\"").arg(history.size()); // bytes the literal escapes
            l.barcode = QStringLiteral("103");
            l.itemQty = 1;
            l.purchaseDate = date;
            history.append(l);
        }
        // Once on the text as set in this run, once on the text as read after a start.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("purchase"), PurchaseModel::listToText(history))
                        .ok());
            // The second round drops what was loaded, so the history is read back from the file
            // rather than from the helper's memory.
            if (round == 1)
                SharedPreferencesHelper::discardLoaded();
            // Two purchases of the day, the second after the first.
            QStringList ids;
            for (int i = 0; i < 2; ++i) {
                PurchaseBasket::chooseSupplier(supplier(QStringLiteral("Gulf Traders"), QStringLiteral("3001")));
                scan({{QStringLiteral("101"), 1}, {QStringLiteral("102"), 2}});
                ids.append(appData().purchase.purchaseId);
                // Each purchase makes two lines, 101 and 102, so the two saves add four lines in
                // all.
                QVERIFY(PurchaseCheckout::savePurchase(header, cash(30)).ok());
            }
            const QString text = stored(QStringLiteral("purchase"));
            const QList<PurchaseModel> now = PurchaseModel::listFromText(text).value();
            QCOMPARE(now.size(), history.size() + 4);
            // The stored text must equal a whole rewrite of the list it parses to. Removing the
            // four new lines from their expected place must give back the original history, with
            // the first purchase's two lines ahead of the second's.
            QCOMPARE(text, PurchaseModel::listToText(now));
            QList<PurchaseModel> others = now;
            others.remove(expectedAt, 4);
            QCOMPARE(others, history);
            for (int i = 0; i < 4; ++i)
                QCOMPARE(now.at(expectedAt + i).purchaseId, ids.at(i / 2));
        }
    }

    // Purchases spliced in and returns cut out in turn, each working from
    // where the last left the lines: the history stays whole, newest first.
    void purchasesAndReturnsInTurnKeepTheHistoryWhole()
    {
        const QStringList days{"2024-03-09", "2024-03-07", "2024-03-07", "2024-03-02", "2024-03-01"};
        QList<PurchaseModel> history;
        for (const QString &day : days) {
            PurchaseModel l;
            l.purchaseId = QStringLiteral("H%1").arg(history.size());
            l.item = QStringLiteral("Tea \"Gold\"");
            l.barcode = QStringLiteral("103");
            l.itemQty = 1;
            l.purchaseDate = day;
            history.append(l);
        }
        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("purchase"), PurchaseModel::listToText(history)).ok());
        QList<PurchaseModel> before = history;
        // Eight rounds alternate. Even rounds save one line of 101 dated the first, third, fifth
        // and seventh of the month. Odd rounds return the line at the round number modulo the
        // current size, so round 1 takes index 1 of six lines.
        for (int round = 0; round < 8; ++round) {
            if (round % 2 == 0) {
                PurchaseBasket::chooseSupplier(supplier(QStringLiteral("Gulf Traders"), QStringLiteral("3001")));
                scan({{QStringLiteral("101"), 1 + round}});
                const QString day = QStringLiteral("2024-03-0%1").arg(1 + round);
                QVERIFY(PurchaseCheckout::savePurchase({day, QStringLiteral("9")}, cash(10)).ok());
            } else {
                const QList<PurchaseModel> picked{before.at(round % before.size())};
                const auto returned =
                    PurchaseReturns::returnLines(picked, picked, QDateTime(QDate(2024, 4, 1), QTime(9, 0)));
                QVERIFY2(returned.ok(), qPrintable(returned.detail));
                QList<PurchaseModel> expected = before;
                expected.removeAt(round % before.size());
                QCOMPARE(PurchaseModel::listFromText(stored(QStringLiteral("purchase"))).value(), expected);
                QCOMPARE(returned.remaining, expected); // kept newest first, as the report shows it
            }
            const QString text = stored(QStringLiteral("purchase"));
            const QList<PurchaseModel> now = PurchaseModel::listFromText(text).value();
            // After each step the text is what a full rewrite of its own parse gives, the lines
            // stay sorted newest first by isNewer, and the count has gone up or down by one.
            QCOMPARE(text, PurchaseModel::listToText(now));
            QVERIFY(std::is_sorted(now.cbegin(), now.cend(), &PurchaseHistory::isNewer));
            QCOMPARE(now.size(), before.size() + (round % 2 == 0 ? 1 : -1));
            before = now;
        }
    }

    // What the start reads ahead of the first purchase or return holds for
    // the text it read and for nothing written after it, in the store or on
    // disk: the operation then works on the text as it now stands.
    void aHistoryReadAheadHoldsOnlyForTheTextItRead_data()
    {
        QTest::addColumn<QString>("changed");
        QTest::addColumn<bool>("purchase"); // or a return
        for (const bool purchase : {true, false}) {
            const char *op = purchase ? "purchase" : "return";
            QTest::addRow("nothing, %s", op) << QString() << purchase;
            QTest::addRow("rewritten in the store, %s", op) << QStringLiteral("store") << purchase;
            QTest::addRow("edited on disk and loaded again, %s", op) << QStringLiteral("disk") << purchase;
        }
    }
    void aHistoryReadAheadHoldsOnlyForTheTextItRead()
    {
        QFETCH(QString, changed);
        QFETCH(bool, purchase);
        const auto line = [](const QString &id, const QString &item, const QString &date) {
            PurchaseModel l;
            l.purchaseId = id;
            l.item = item;
            l.barcode = QStringLiteral("103");
            l.itemQty = 1;
            l.purchaseDate = date;
            return l;
        };
        QList<PurchaseModel> history{line("H0", "Tea", "2024-03-05"), line("H1", "Tea", "2024-03-03"),
                                     line("H2", "Tea", "2024-03-01")};
        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("purchase"), PurchaseModel::listToText(history)).ok());
        // Drops the loaded state and starts up again, then waits for the read-ahead begun at
        // start-up to finish, so it has read this history.
        SharedPreferencesHelper::discardLoaded();
        QVERIFY(SharedPreferencesHelper::initialize().ok());
        CompleteSale::checkAhead().waitForFinished();

        // Every line moves in the text, and one comes in front.
        QList<PurchaseModel> now{line("N0", "Coffee", "2024-03-08")};
        for (PurchaseModel l : history) {
            l.item = QStringLiteral("Green tea \"%1\"").arg(l.purchaseId);
            now.append(l);
        }
        if (changed == QLatin1String("store")) {
            QVERIFY(
                SharedPreferencesHelper::setString(QStringLiteral("purchase"), PurchaseModel::listToText(now)).ok());
        } else if (changed == QLatin1String("disk")) {
            // The disk row edits the file directly. The history text sits in the file as a JSON
            // string, so each side is built by encoding the text inside a one-element compact
            // array and cutting off the brackets. What remains is the quoted, escaped string to
            // search for and replace.
            QByteArray bytes = fileBytes();
            const QByteArray before = QJsonDocument(QJsonArray{PurchaseModel::listToText(history)})
                                          .toJson(QJsonDocument::Compact)
                                          .sliced(1)
                                          .chopped(1);
            const QByteArray after = QJsonDocument(QJsonArray{PurchaseModel::listToText(now)})
                                         .toJson(QJsonDocument::Compact)
                                         .sliced(1)
                                         .chopped(1);
            QVERIFY(bytes.contains(before));
            bytes.replace(before, after);
            QFile file(SharedPreferencesHelper::storeFilePath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(bytes), bytes.size());
            file.close();
            // The edited file is loaded again, so the store holds the new text while the
            // read-ahead reflects the old.
            SharedPreferencesHelper::discardLoaded();
            QVERIFY(SharedPreferencesHelper::initialize().ok());
        } else {
            // With nothing changed, the expected text is the stored history itself.
            now = history;
        }

        QList<PurchaseModel> expected = now;
        if (purchase) {
            scan({{QStringLiteral("101"), 1}});
            const QString id = appData().purchase.purchaseId;
            QVERIFY(PurchaseCheckout::savePurchase(header, cash(10)).ok());
            // Dated 2024-03-07: before the first line bought before it.
            const qsizetype at = changed.isEmpty() ? 0 : 1;
            const QList<PurchaseModel> storedNow =
                PurchaseModel::listFromText(stored(QStringLiteral("purchase"))).value();
            // The index is 1 when the history changed, because the new 2024-03-08 line leads the
            // text. The saved line is taken from storage to build the expected list.
            QCOMPARE(storedNow.at(at).purchaseId, id);
            expected.insert(at, storedNow.at(at));
        } else {
            // The return removes the second line of the current text, which is H0 when the history
            // changed and H1 otherwise.
            const QList<PurchaseModel> picked{now.at(1)};
            const auto returned =
                PurchaseReturns::returnLines(picked, picked, QDateTime(QDate(2024, 4, 1), QTime(9, 0)));
            QVERIFY2(returned.ok(), qPrintable(returned.detail));
            expected.removeAt(1);
            QCOMPARE(returned.remaining, expected);
        }
        const QString text = stored(QStringLiteral("purchase"));
        QCOMPARE(PurchaseModel::listFromText(text).value(), expected);
        // Both the parsed list and the exact text must match the current text with the operation
        // applied, so nothing from the text read at start-up may show through.
        QCOMPARE(text, PurchaseModel::listToText(expected));
    }

    void theStoredStockIgnoresWhatMemoryHolds()
    {
        // A sales basket lowers the same product in memory, and another
        // screen's write changed the stored stock since the catalogue was read.
        scan({{QStringLiteral("101"), 3}});
        // The sales basket's two units lower 101 in memory only, and the stored list is rewritten
        // with 101 at 4.
        SalesBasket sales;
        QCOMPARE(sales.handleScan(QStringLiteral("101"), {}).outcome, SalesBasket::ScanOutcome::Added);
        QCOMPARE(sales.handleScan(QStringLiteral("101"), {}).outcome, SalesBasket::ScanOutcome::Added);
        QList<ProductsModel> changed = catalogue;
        changed[0].itemQty = 4.0;
        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("products"), ProductsModel::listToText(changed)).ok());

        // The save adds the three units to the stored 4, giving 7, and leaves 102's stored 0.
        // Neither the sales basket nor the in-memory stock plays a part.
        QVERIFY(PurchaseCheckout::savePurchase(header, cash(34.5)).ok());
        QCOMPARE(storedStock(QStringLiteral("101")), 7.0);
        QCOMPARE(storedStock(QStringLiteral("102")), 0.0);

        // Clearing afterwards reads the stored stock back.
        QVERIFY(PurchaseBasket::clearBasket().ok());
        // The clear reloads the catalogue from the store, so 101 shows the stored 7.
        QCOMPARE(PurchaseBasket::productOf(QStringLiteral("101"))->itemQty, 7.0);
    }

    // After a purchase the catalogue in memory is set, not read again: the
    // bought products show the stock now stored, less an open sales basket's
    // units; every other record keeps what memory held, although another
    // writer changed the stored list since it was read.
    void afterAPurchaseOnlyTheBoughtProductsShowTheStoredStock_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<double>("shown");
        // Stored 4 by the other writer, 3 bought, 2 in the sales basket.
        QTest::newRow("bought and in the sales basket") << "101" << 5.0;
        // Stored 0, 1 bought.
        QTest::newRow("bought only") << "102" << 1.0;
        // Stored 20 by the other writer, not bought, 1 in the sales basket.
        QTest::newRow("not bought, changed in the store") << "103" << 1.5;
    }

    void afterAPurchaseOnlyTheBoughtProductsShowTheStoredStock()
    {
        QFETCH(QString, barcode);
        QFETCH(double, shown);
        // The purchase holds three units of 101 and one of 102. The sales basket takes 101 twice
        // and 103 once, in two lines.
        scan({{QStringLiteral("101"), 3}, {QStringLiteral("102"), 1}});
        SalesBasket sales;
        for (const char *code : {"101", "103", "101"})
            QCOMPARE(sales.handleScan(QLatin1String(code), {}).outcome, SalesBasket::ScanOutcome::Added);
        QList<ProductsModel> changed = catalogue;
        changed[0].itemQty = 4.0;
        changed[2].itemQty = 20.0;
        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("products"), ProductsModel::listToText(changed)).ok());
        // The list of record refs before the save, used afterwards to check that the same records
        // were updated in place.
        const QList<ProductRef> records = appData().catalogue.products;

        QSignalSpy catalogueTold(&appData().catalogue, &AppDataArea::changed);
        const PurchaseCheckout::Outcome out = PurchaseCheckout::savePurchase(header, cash(35.5));
        QVERIFY2(out.ok(), qPrintable(out.detail));

        // The outcome lists the bought products in basket order with their new stored stock, 4 + 3
        // = 7 and 0 + 1 = 1. Product 103 was not bought and keeps the other writer's 20 in
        // storage.
        QCOMPARE(out.storedStock.size(), 2);
        QCOMPARE(out.storedStock.at(0).barcode, QStringLiteral("101"));
        QCOMPARE(out.storedStock.at(0).qty, 7.0);
        QCOMPARE(out.storedStock.at(1).barcode, QStringLiteral("102"));
        QCOMPARE(out.storedStock.at(1).qty, 1.0);
        QCOMPARE(storedStock(QStringLiteral("103")), 20.0);

        QCOMPARE(PurchaseBasket::productOf(barcode)->itemQty, shown);
        // The same records, set in place: nothing was read again.
        QVERIFY(ProductCatalogue::isSameList(appData().catalogue.products, records));
        // The catalogue area signals one change for the whole save.
        QCOMPARE(catalogueTold.count(), 1);
        QVERIFY(appData().purchase.purchaseCartList.isEmpty());
        // The sales basket keeps its lines.
        QCOMPARE(appData().sale.cartList.size(), 2);
    }

    void aPurchaseWithoutSupplierDetailsIsRefused_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<bool>("supplierPicked");
        QTest::newRow("no supplier") << "2024-03-07"
                                     << "123" << false;
        QTest::newRow("no date") << ""
                                 << "123" << true;
        QTest::newRow("no invoice") << "2024-03-07"
                                    << "" << true;
    }

    void aPurchaseWithoutSupplierDetailsIsRefused()
    {
        QFETCH(QString, date);
        QFETCH(QString, invoice);
        QFETCH(bool, supplierPicked);
        scan({{QStringLiteral("101"), 1}});
        if (!supplierPicked)
            PurchaseBasket::supplierFieldTapped();
        // The file bytes are taken before the save to show that a refusal writes nothing.
        const QByteArray before = fileBytes();
        const PurchaseCheckout::Outcome out = PurchaseCheckout::savePurchase({date, invoice}, cash(11.5));
        // Each missing field gives the same failure and message, and the basket keeps its line.
        QCOMPARE(out.failure, Failure::MissingSupplierDetails);
        QCOMPARE(out.message().english(), QStringLiteral("FILL SUPPLIER DETAILS"));
        QCOMPARE(fileBytes(), before);
        QCOMPARE(appData().purchase.purchaseCartList.size(), 1);
    }

    void unreadableStoredDataStopsTheSave_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // Each row leaves stored text the save cannot use: broken JSON, an object instead of a
        // list, or a field of the wrong type in either key.
        QTest::newRow("purchase not json") << "purchase"
                                           << "[{";
        QTest::newRow("purchase not a list") << "purchase"
                                             << "{}";
        QTest::newRow("purchase wrong kind") << "purchase"
                                             << "[{\"item_qty\":\"2\"}]";
        QTest::newRow("products wrong kind") << "products"
                                             << "[{\"barcode\":1}]";
    }

    void unreadableStoredDataStopsTheSave()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        scan({{QStringLiteral("101"), 2}});
        // The bad text is written after the scans and the byte snapshot is taken after it, so the
        // check is that the failed save adds no write.
        QVERIFY(SharedPreferencesHelper::setString(key, text).ok());
        const QByteArray before = fileBytes();
        const QList<PurchaseCartListModel> basket = appData().purchase.purchaseCartList;
        const QString id = appData().purchase.purchaseId;

        // The save is refused before anything is written, so the stored text, basket, purchase id
        // and supplier all stay.
        const PurchaseCheckout::Outcome out = PurchaseCheckout::savePurchase(header, cash(23));
        QCOMPARE(out.failure, Failure::StoredDataUnreadable);
        QVERIFY(!out.message().isEmpty());
        QCOMPARE(fileBytes(), before);
        QCOMPARE(stored(key), text);
        QVERIFY(appData().purchase.purchaseCartList == basket);
        QCOMPARE(appData().purchase.purchaseId, id);
        QCOMPARE(appData().purchase.purchaseSupplierName, QStringLiteral("Gulf Traders"));
    }

    void aFailedWriteKeepsTheBasket()
    {
        scan({{QStringLiteral("101"), 2}, {QStringLiteral("103"), 1}});
        const QByteArray before = fileBytes();
        const QList<PurchaseCartListModel> basket = appData().purchase.purchaseCartList;
        const double total = appData().purchase.globalPurchaseAmountWithTax;

        // A file-size limit makes the write fail for root as well.
        struct rlimit old {};
        // The current limits are saved so they can be restored right after the save.
        QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
        // Exceeding the file-size limit raises SIGXFSZ, which ends the process by default;
        // ignoring the signal makes the write fail with an error instead.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // A 64-byte limit is too small for the store file, so the save's write fails.
        small.rlim_cur = 64;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        const PurchaseCheckout::Outcome out = PurchaseCheckout::savePurchase(header, cash(24.16));
        // The limit and the handler are restored before any check, since a failed check returns
        // from the test function.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(out.failure, Failure::WriteFailed);
        QCOMPARE(out.message().english(), QStringLiteral("PURCHASE NOT SAVED, PLEASE TRY AGAIN"));
        QCOMPARE(fileBytes(), before);
        // No purchase key exists afterwards and 101's stored stock is still 10, so neither half of
        // the write landed.
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("purchase")).value(), std::nullopt);
        QCOMPARE(storedStock(QStringLiteral("101")), 10.0);
        QVERIFY(appData().purchase.purchaseCartList == basket);
        QCOMPARE(appData().purchase.globalPurchaseAmountWithTax, total);

        // Nothing was lost: the same basket saves on the next try.
        QVERIFY(PurchaseCheckout::savePurchase(header, cash(24.16)).ok());
        // The retry adds the two units to the stored 10.
        QCOMPARE(storedStock(QStringLiteral("101")), 12.0);
    }
};

QTEST_GUILESS_MAIN(TestPurchaseCheckout)
#include "tst_purchase_checkout.moc"
