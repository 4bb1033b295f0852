/*
 * Drives the purchase screen of the main window through Qt Test as a user would, with mouse
 * clicks, typed keys and wedge-style scans, then checks the widgets, the shared appData() state
 * and the text stored in preferences. Each test starts from init(), which opens a fresh data
 * folder, shows a new MainWindow and loads a three-product catalogue with three suppliers.
 * cleanup() undoes all of that, but only after background store jobs have ended. Helpers in the
 * anonymous namespace build the fixture records and read the stored JSON back. The test class's
 * private helpers perform the user steps in the order the screen needs them: supplier, date,
 * invoice, then basket lines, then the checkout.
 */
#include "core/catalogue/product_form.h"
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/models/purchase_models.h"
#include "core/sales/basket.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_job.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/basket/basket_list.h"
#include "ui/basket/quantity_dialog.h"
#include "ui/catalogue/add_product.h"
#include "ui/l10n/app_localizations.h"
#include "ui/parties/add_supplier.h"
#include "ui/purchase/purchase_checkout_dialog.h"
#include "ui/purchase/purchase_screen.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/suggestion_field.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using UiFixtures::child;
using UiFixtures::modal;
using UiFixtures::stockOf;
using UiFixtures::toastText;

// Builds one catalogue record whose sale price is always twice its cost, so cost 10.0 gives price
// 20.0. Stock goes into itemQty, and taxRate is a percentage such as 15.0.
ProductsModel product(const QString &barcode, const QString &item, double stock, double cost, double taxRate)
{
    ProductsModel p;
    p.barcode = barcode;
    p.item = item;
    p.itemQty = stock;
    p.cost = cost;
    p.price = cost * 2.0;
    p.taxRate = taxRate;
    return p;
}

// Fixture catalogue, built on the first call and shared by reference afterwards. MILK 1L (stock 5,
// cost 10, 15 % tax) costs 11.50 per unit with tax and BREAD (stock 10, cost 4, no tax) costs
// 4.00. GREEN TEA starts at stock 0, so buying it shows stock rising from nothing.
const QList<ProductsModel> &catalogue()
{
    static const QList<ProductsModel> records = {
        product("123", "MILK 1L", 5, 10.0, 15.0),
        product("456", "BREAD", 10, 4.0, 0.0),
        product("789", "GREEN TEA", 0, 20.0, 15.0),
    };
    return records;
}

// The supplier id is fourteen zeros followed by the last two characters of the contact, so
// "0551234" ends in "34". The three fixture contacts end differently, which keeps their ids apart.
SupplierListModel supplier(const QString &name, const QString &contact, const QString &taxNo)
{
    SupplierListModel s;
    s.supplierId = QStringLiteral("00000000000000") + contact.right(2);
    s.name = name;
    s.contactNo = contact;
    s.taxNo = taxNo;
    s.address = QStringLiteral("RIYADH");
    return s;
}

void loadShop(const QList<ProductsModel> &records = catalogue())
{
    // The products are written to preferences first, so stored-stock checks after a checkout start
    // from these numbers. They are then mirrored into memory, where the screen reads them.
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), ProductsModel::listToText(records)).ok());
    AppData &data = appData();
    data.catalogue.products = toProductRefs(records);
    // The filtered list starts equal to the full list, so the item search sees every product.
    data.catalogue.filteredProducts = data.catalogue.products;
    data.business.currency = QStringLiteral("SAR");
    // Two names begin with "ali" in different case, so a search for "ali" can be expected to match
    // both. Each contact prefix ("0551", "0669", "0770") selects exactly one supplier.
    data.lists.suppliers = {supplier("Ali Traders", "0551234", "300111"), supplier("Zed Co", "0669999", "300222"),
                            supplier("ALIYA FOODS", "0770001", "300333")};
    data.lists.filteredSuppliers = data.lists.suppliers;
}

QString stored(const char *key)
{
    const Result<std::optional<QString>> text = SharedPreferencesHelper::getString(QString::fromLatin1(key));
    // Returns an empty string both when the read fails and when the key was never written, so
    // tests compare against QString() to mean nothing stored.
    return text && text->has_value() ? **text : QString();
}

QJsonArray storedArray(const char *key)
{
    // Text that is not a JSON array parses to an empty array, and that includes the empty string
    // from stored(). A list that was never written therefore reads as size 0.
    return QJsonDocument::fromJson(stored(key).toUtf8()).array();
}

double storedStock(const QString &barcode)
{
    // Walks the stored products list, not memory, matching on the barcode field and returning its
    // item_qty. This is the stock as written by a checkout.
    for (const QJsonValue &v : storedArray("products")) {
        if (v.toObject().value(QStringLiteral("barcode")).toString() == barcode)
            return v.toObject().value(QStringLiteral("item_qty")).toDouble();
    }
    // NaN for an absent barcode makes any QCOMPARE against a number fail instead of accidentally
    // matching 0.
    return qQNaN();
}

QStringList basketBarcodes()
{
    QStringList out;
    // Encodes each purchase cart line as barcode, 'x', quantity, in cart order. QString::number
    // drops the decimals of a whole double, so quantity 2.0 gives "123x2". One list comparison
    // therefore checks order and quantities together.
    for (const PurchaseCartListModel &line : std::as_const(appData().purchase.purchaseCartList))
        out << line.barcode + QLatin1Char('x') + QString::number(line.itemQty);
    return out;
}

} // namespace

// One instance runs every private slot in turn. The printing fake lives for the whole run, while
// the data folder and the window are renewed for each test.
class TestPurchaseScreen : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    // Opened in init and closed in cleanup, after all store jobs have ended, so each test writes
    // its preferences into its own folder.
    UiFixtures::DataFolder m_data;
    // Recreated by every init and destroyed in cleanup before StoreJob::waitForAll runs.
    std::unique_ptr<MainWindow> m_window;

    // Makes a new screen the navigator's only page and finishes the transition, so the screen is
    // current and laid out on return. Calling it again acts like leaving the tab and coming back,
    // because the old screen is replaced.
    PurchaseScreen *showPurchaseTab()
    {
        auto *screen = new PurchaseScreen;
        MyNavigator::replaceAll(screen);
        MyNavigator::finishAnimations();
        return screen;
    }

    // A keyboard-wedge scanner: the characters, then Enter.
    void scan(PurchaseScreen *screen, const QString &code)
    {
        // Types straight into the scan field, so the helper works whichever widget has focus; the
        // Return ends the code as a scanner's suffix does.
        QTest::keyClicks(screen->scanField(), code);
        QTest::keyClick(screen->scanField(), Qt::Key_Return);
    }

    void scanAndWait(PurchaseScreen *screen, const QString &code)
    {
        // Waiting for the quantity total to grow means the line has reached the basket. Use it
        // only for known codes, because an unknown code would let the QTRY_VERIFY time out.
        const double before = appData().purchase.globalPurchaseQuantity;
        scan(screen, code);
        QTRY_VERIFY(appData().purchase.globalPurchaseQuantity > before);
    }

    void chooseSupplier(PurchaseScreen *screen, const QString &typed, int row = 0)
    {
        // Types a contact prefix into the supplier field and picks a suggestion row, the first by
        // default. The click comes first because it is how a user focuses the field.
        SuggestionField *field = screen->supplierField();
        QTest::mouseClick(field, Qt::LeftButton);
        // The tap empties the field once the event is over; a user types after that.
        QCoreApplication::processEvents();
        QTest::keyClicks(field, typed);
        QVERIFY(UiFixtures::suggestionsOnScreen(field));
        // Picks the row directly rather than through arrow keys; the keyboard path is covered by
        // aPurchaseIsMadeWithTheKeyboardAlone.
        field->chooseSuggestion(row);
    }

    void pickDate(PurchaseScreen *screen, QDate day)
    {
        // Opens the picker by clicking the date field. The modal must be named datePicker, start
        // on today and refuse days before 1 January 2020.
        QTest::mouseClick(screen->dateField(), Qt::LeftButton);
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget *picker = QApplication::activeModalWidget();
        QCOMPARE(picker->objectName(), QStringLiteral("datePicker"));
        // Done is pressed on a picker the user sees.
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        auto *calendar = picker->findChild<QCalendarWidget *>(QStringLiteral("calendar"));
        QCOMPARE(calendar->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(calendar->selectedDate(), QDate::currentDate());
        // The day is set on the calendar directly and then confirmed with the picker's OK button.
        // The picker must close and leave keyboard focus inside a window.
        calendar->setSelectedDate(day);
        QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(UiFixtures::keyboardInAWindow());
    }

    // Supplier, date and invoice, in the order the screen asks for them.
    void fillHeader(PurchaseScreen *screen, const QString &invoice = QStringLiteral("123"))
    {
        // "0551" matches only Ali Traders. No Return is pressed in the invoice field, so focus
        // stays there unless the caller presses it.
        chooseSupplier(screen, QStringLiteral("0551"));
        pickDate(screen, QDate(2024, 3, 7));
        QTest::keyClicks(screen->invoiceField(), invoice);
    }

    void pickInSearch(PurchaseScreen *screen, const QString &typed)
    {
        // Requires exactly one suggestion, so index 0 is the intended product. The text may be a
        // barcode or part of a name: "456" and "bre" both reach BREAD.
        SuggestionField *search = screen->itemSearchField();
        // A user's next tap comes after the last pick emptied the field.
        QCoreApplication::processEvents();
        QTest::mouseClick(search, Qt::LeftButton);
        QTest::keyClicks(search, typed);
        QVERIFY(UiFixtures::suggestionsOnScreen(search));
        QCOMPARE(search->currentSuggestions().size(), 1);
        search->chooseSuggestion(0);
    }

    void answer(bool yes)
    {
        // Waits for the ConfirmDialog, presses YES or NO, and waits again until it has closed, so
        // the caller sees the result of the answer.
        QTRY_VERIFY(modal<ConfirmDialog>());
        ConfirmDialog *dialog = modal<ConfirmDialog>();
        QTest::mouseClick(yes ? dialog->yesButton() : dialog->noButton(), Qt::LeftButton);
        QTRY_VERIFY(!modal<ConfirmDialog>());
    }

    PurchaseCheckoutDialog *openCheckout(PurchaseScreen *screen)
    {
        // A refused click never creates the dialog, so a null checkoutDialog() returns at once.
        // Otherwise this waits, up to qWaitFor's default five seconds, for the dialog to become
        // modal.
        QTest::mouseClick(screen->addPurchaseButton(), Qt::LeftButton);
        if (!screen->checkoutDialog())
            return nullptr;
        if (!QTest::qWaitFor([] { return modal<PurchaseCheckoutDialog>() != nullptr; }))
            return nullptr;
        return modal<PurchaseCheckoutDialog>();
    }

private Q_SLOTS:
    void initTestCase()
    {
        PasswordHelper::useMinimumCostLimits();
        // Printing is routed to the fake held by this object, which outlives every test; this is
        // set once for the whole run.
        Seams::current().print.printing = &m_printing;
        // Return on a focused button, as the application has it.
        DesktopKeys::install(*qApp);
    }

    void init()
    {
        // English is loaded before each test because screenshots() loads other languages, and
        // texts are compared as English strings.
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        m_window = std::make_unique<MainWindow>();
        m_window->resize(1280, 800);
        m_window->show();
        m_window->activateWindow();
        // The window must be active so that key events and focus checks reach it.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        loadShop();
    }

    void cleanup()
    {
        // Toasts and modal dialogs go before the window does. The window goes before waiting on
        // store jobs, whose follow-ups may still touch screen or data.
        Toast::dismiss();
        UiFixtures::closeModals();
        m_window.reset();
        // A purchase still being stored ends, and its follow-up runs, before its folder goes.
        StoreJob::waitForAll();
        m_data.close();
        // Resetting appData lets the next init's loadShop start from defaults rather than from
        // this test's basket and header.
        appData().resetToDefaults();
        AppLocalizations::load(QStringLiteral("en"));
    }

    // ---- one purchase, end to end ------------------------------------------------

    void aPurchaseIsRecordedFromTheTab()
    {
        PurchaseScreen *screen = showPurchaseTab();
        QTRY_VERIFY(screen->scanField()->hasFocus());
        // Captured before any purchase, so the test can check that every stored line carries this
        // id and that a new id is made afterwards. It is ten characters long.
        const QString firstId = appData().purchase.purchaseId;
        QCOMPARE(firstId.size(), 10);

        // Nothing starts without the supplier details.
        QVERIFY(!openCheckout(screen));
        // The refusal shows only as a toast; no dialog opens.
        QCOMPARE(toastText(), QStringLiteral("FILL SUPPLIER DETAILS"));

        chooseSupplier(screen, QStringLiteral("0551"));
        // The field joins name and contact with " - ", while appData keeps the name and the tax
        // number separately.
        QCOMPARE(screen->supplierField()->text(), QStringLiteral("Ali Traders - 0551234"));
        QCOMPARE(appData().purchase.purchaseSupplierName, QStringLiteral("Ali Traders"));
        QCOMPARE(appData().purchase.purchaseSupplierVat, QStringLiteral("300111"));
        QTRY_VERIFY(screen->scanField()->hasFocus());
        pickDate(screen, QDate(2024, 3, 7));
        QCOMPARE(screen->dateField()->text(), QStringLiteral("2024-03-07"));
        // After a date is picked, focus moves to the invoice field, and each typed key updates
        // appData at once.
        QTRY_VERIFY(screen->invoiceField()->hasFocus());
        QTest::keyClicks(screen->invoiceField(), QStringLiteral("123"));
        QCOMPARE(appData().purchase.purchaseInvoiceNo, QStringLiteral("123"));
        QTest::keyClick(screen->invoiceField(), Qt::Key_Return);
        // Return in the invoice field sends focus back to the scan field, ready for the first
        // scan.
        QTRY_VERIFY(screen->scanField()->hasFocus());

        // Two scans of one code, then a product from the search.
        scan(screen, QStringLiteral("123"));
        QCOMPARE(screen->basketList()->rowCount(), 0); // it waits its turn
        // QTRY is needed because the scan lands a short delay after its Return.
        QTRY_COMPARE(basketBarcodes(), QStringList{"123x1"});
        scanAndWait(screen, QStringLiteral("123"));
        QCOMPARE(basketBarcodes(), QStringList{"123x2"});
        // The scanned code is left as the search field's text.
        QCOMPARE(screen->itemSearchField()->text(), QStringLiteral("123"));
        // Picking BREAD adds a second line and empties the search field, and the new line becomes
        // the selected row 1.
        pickInSearch(screen, QStringLiteral("bread"));
        QCOMPARE(basketBarcodes(), (QStringList{"123x2", "456x1"}));
        QTRY_COMPARE(screen->itemSearchField()->text(), QString());
        QCOMPARE(screen->selectedRow(), 1);
        // In-memory stock rises with each unit bought: MILK 5 + 2 = 7.
        QCOMPARE(stockOf("123"), 7.0);

        // The quantity of BREAD typed in its row, then MILK's in the dialog.
        BasketRow *bread = screen->basketList()->row(1);
        // Row 1 is BREAD. Selecting all makes the typed 3 replace the 1, and Return commits it.
        QLineEdit *breadQuantity = child<QLineEdit>(bread, "rowQuantity");
        breadQuantity->setFocus();
        breadQuantity->selectAll();
        QTest::keyClicks(breadQuantity, QStringLiteral("3"));
        QTest::keyClick(breadQuantity, Qt::Key_Return);
        QCOMPARE(basketBarcodes(), (QStringList{"123x2", "456x3"}));

        // The quantity dialog for MILK opens showing the line's quantity with three decimals.
        QTest::mouseClick(child<QToolButton>(screen->basketList()->row(0), "rowQuantityDialog"), Qt::LeftButton);
        QTRY_VERIFY(modal<QuantityDialog>());
        QuantityDialog *dialog = modal<QuantityDialog>();
        QCOMPARE(dialog->quantityField()->text(), QStringLiteral("2.000"));
        // Zero sent by Done and zero sent by Return give two different messages, and the dialog
        // stays open for both. Only a valid 4 followed by Done closes it.
        dialog->quantityField()->setText(QStringLiteral("0"));
        QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
        QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("Enter a valid quantity"));
        QTest::keyClick(dialog->quantityField(), Qt::Key_Return);
        QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("Enter quantity"));
        dialog->quantityField()->setText(QStringLiteral("4"));
        QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
        QTRY_VERIFY(!modal<QuantityDialog>());
        QCOMPARE(basketBarcodes(), (QStringList{"123x4", "456x3"}));

        // 4 x 11.50 + 3 x 4.00
        QCOMPARE(appData().purchase.globalPurchaseAmountWithTax, 58.0);
        // Without tax the total is 4 x 10.00 + 3 x 4.00 = 52.00, so the 15 % tax on MILK adds
        // 6.00.
        QCOMPARE(appData().purchase.globalPurchaseAmount, 52.0);
        // The total sits in the tooltip with the currency prefix and two decimals.
        QCOMPARE(screen->totalLabel()->toolTip(), QStringLiteral("SAR 58.00"));
        // The badge shows the total quantity, 4 + 3 = 7, with three decimals.
        QCOMPARE(child<QLabel>(screen, "basketBadge")->text(), QStringLiteral("7.000"));
        // MILK in memory is now 5 + 4 = 9, while the stored value below is still the one from
        // loadShop.
        QCOMPARE(stockOf("123"), 9.0);
        QCOMPARE(storedStock("123"), 5.0); // in memory only until the checkout

        // The checkout: 25 less than the total is paid, on account.
        PurchaseCheckoutDialog *checkout = openCheckout(screen);
        QVERIFY(checkout);
        // The paid field starts at the full total, and a click empties it for typing.
        QCOMPARE(checkout->paidField()->text(), QStringLiteral("58.00"));
        QCOMPARE(checkout->totalField()->text(), QStringLiteral("58.00"));
        QTest::mouseClick(checkout->paidField(), Qt::LeftButton);
        QCOMPARE(checkout->paidField()->text(), QString());
        QTest::keyClicks(checkout->paidField(), QStringLiteral("33"));
        QTest::keyClick(checkout->paidField(), Qt::Key_Return);
        // Return shows the balance, 58.00 - 33.00 = 25.00 due, and reformats the paid text to two
        // decimals.
        QCOMPARE(checkout->balanceLine()->text(), QStringLiteral("Due: 25.00"));
        QCOMPARE(checkout->paidField()->text(), QStringLiteral("33.00"));
        // The spy is attached before the click because the saved signal arrives later, once the
        // background store job is done.
        QSignalSpy saved(screen, &PurchaseScreen::purchaseSaved);
        QTest::mouseClick(checkout->accountButton(), Qt::LeftButton);
        QTRY_VERIFY(!modal<PurchaseCheckoutDialog>());
        // Stored off the window's thread.
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, 10000);

        // What the store holds: the first purchase in the basket layout.
        const QJsonArray lines = storedArray("purchase");
        // There is one stored line per basket line, each carrying the purchase's header fields.
        // The three-digit invoice is stored padded with zeros to ten characters.
        QCOMPARE(lines.size(), 2);
        for (const QJsonValue &v : lines) {
            const QJsonObject line = v.toObject();
            QCOMPARE(line.value(QStringLiteral("purchase_id")).toString(), firstId);
            QCOMPARE(line.value(QStringLiteral("invoice_no")).toString(), QStringLiteral("0000000123"));
            QCOMPARE(line.value(QStringLiteral("supplier_name")).toString(), QStringLiteral("Ali Traders"));
            QCOMPARE(line.value(QStringLiteral("vat_number")).toString(), QStringLiteral("300111"));
            QCOMPARE(line.value(QStringLiteral("payment_method")).toString(), QStringLiteral("Account"));
            QCOMPARE(line.value(QStringLiteral("bill_amount")).toDouble(), 58.0);
            QCOMPARE(line.value(QStringLiteral("purchase_date")).toString(), QStringLiteral("2024-03-07"));
            QVERIFY(line.contains(QStringLiteral("on_hand_qty")));
        }
        // Lines are stored in basket order, MILK then BREAD.
        QCOMPARE(lines.at(0).toObject().value(QStringLiteral("item_qty")).toDouble(), 4.0);
        QCOMPARE(lines.at(1).toObject().value(QStringLiteral("item_qty")).toDouble(), 3.0);
        // Stored stock now matches memory: MILK 5 + 4 = 9, BREAD 10 + 3 = 13, and GREEN TEA
        // untouched at 0.
        QCOMPARE(storedStock("123"), 9.0);
        QCOMPARE(storedStock("456"), 13.0);
        QCOMPARE(storedStock("789"), 0.0);

        // The screen is ready for the next purchase.
        QCOMPARE(screen->paymentMethod(), QStringLiteral("Account"));
        QCOMPARE(screen->basketList()->rowCount(), 0);
        QCOMPARE(screen->dateField()->text(), QString());
        QCOMPARE(screen->invoiceField()->text(), QString());
        QCOMPARE(screen->supplierField()->text(), QString());
        QCOMPARE(appData().purchase.purchaseSupplierName, QString());
        QCOMPARE(screen->totalLabel()->toolTip(), QStringLiteral("SAR 0.00"));
        QVERIFY(child<QLabel>(screen, "basketBadge")->isHidden());
        // A saved purchase gets a fresh id for the next one.
        QVERIFY(appData().purchase.purchaseId != firstId);
        QVERIFY(UiFixtures::keyboardInAWindow());
        QVERIFY(screen->scanField()->hasFocus());
        // The catalogue shows the stored stock at once.
        QCOMPARE(stockOf("123"), 9.0);

        // A second purchase rewrites the list in the history layout, with cash.
        fillHeader(screen, QStringLiteral("123456789012"));
        // One unit of GREEN TEA, then cash.
        scanAndWait(screen, QStringLiteral("789"));
        checkout = openCheckout(screen);
        QVERIFY(checkout);
        QTest::mouseClick(checkout->cashButton(), Qt::LeftButton);
        QTRY_VERIFY(!modal<PurchaseCheckoutDialog>());
        // Waiting on every store job replaces the signal spy here, because saving runs in the
        // background.
        StoreJob::waitForAll();
        const QJsonArray history = storedArray("purchase");
        // The two old lines plus the new one make 3. Old lines lose on_hand_qty and gain an empty
        // purchase_return_date, and the twelve-character invoice is stored as typed, without
        // padding.
        QCOMPARE(history.size(), 3);
        QVERIFY(!history.at(0).toObject().contains(QStringLiteral("on_hand_qty")));
        QCOMPARE(history.at(0).toObject().value(QStringLiteral("purchase_return_date")).toString(), QString());
        QCOMPARE(history.at(0).toObject().value(QStringLiteral("payment_method")).toString(),
                 QStringLiteral("Account"));
        QCOMPARE(history.at(2).toObject().value(QStringLiteral("payment_method")).toString(), QStringLiteral("Cash"));
        QCOMPARE(history.at(2).toObject().value(QStringLiteral("invoice_no")).toString(),
                 QStringLiteral("123456789012"));
        // GREEN TEA goes from 0 to 0 + 1.
        QCOMPARE(storedStock("789"), 1.0);
    }

    // ---- the scanner and the search ----------------------------------------------

    void scannedTexts_data()
    {
        // Each row gives what the scanner types, the toast expected (empty for none), the basket
        // lines expected and the search field text left afterwards.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QStringList>("basket");
        QTest::addColumn<QString>("search");
        // The word Enter around the code is dropped, so 456 alone is looked up and added.
        QTest::newRow("the word Enter round the code") << "Enter456Enter"
                                                       << "" << QStringList{"456x1"} << "456";
        // Letters are refused before any lookup, and the preset search text is cleared.
        QTest::newRow("letters") << "ABC"
                                 << "INVALID BARCODE" << QStringList{} << "";
        // A decimal number still counts as a code. When it is not found, it stays in the search
        // field and is kept as the unknown barcode.
        QTest::newRow("a decimal number is looked up") << "12.5"
                                                       << "CAN'T FIND THIS ITEM" << QStringList{} << "12.5";
    }

    void scannedTexts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, toast);
        QFETCH(QStringList, basket);
        QFETCH(QString, search);
        PurchaseScreen *screen = showPurchaseTab();
        // The search field is preset to "old", so each row shows whether the scan replaces it or
        // clears it.
        screen->itemSearchField()->setText(QStringLiteral("old"));
        // Known codes go in without any header.
        scan(screen, typed);
        QTRY_COMPARE(screen->itemSearchField()->text(), search);
        QCOMPARE(basketBarcodes(), basket);
        QCOMPARE(toastText(), toast);
        // Only the not-found case stores the typed text as appData().sale.unknownBarcode and shows
        // the add-product button. The other rows leave it empty and the button hidden.
        const bool unknown = toast.startsWith(QLatin1String("CAN'T"));
        QCOMPARE(appData().sale.unknownBarcode, unknown ? search : QString());
        QCOMPARE(!child<QToolButton>(screen, "addProductButton")->isHidden(), unknown);
    }

    void scansAreHandledInArrivalOrderAndDroppedWithTheScreen()
    {
        PurchaseScreen *screen = showPurchaseTab();
        // Three codes submitted back to back must come out in the same order, one line each.
        screen->submitScan(QStringLiteral("789"));
        screen->submitScan(QStringLiteral("456"));
        screen->submitScan(QStringLiteral("123"));
        QTRY_COMPARE(basketBarcodes(), (QStringList{"789x1", "456x1", "123x1"}));

        // A fourth scan is submitted, then the screen is replaced before that scan falls due.
        screen->submitScan(QStringLiteral("123"));
        showPurchaseTab(); // another tab and back: the waiting text goes with the old screen
        // The old screen goes before its text falls due, however long the new one took to build.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The wait covers scanDelayMs plus a margin. The basket lives in appData and survives the
        // tab switch, so an unchanged list shows the pending scan was dropped rather than
        // delivered.
        QTest::qWait(PurchaseScreen::scanDelayMs + 150);
        QCOMPARE(basketBarcodes(), (QStringList{"789x1", "456x1", "123x1"}));
    }

    void anUnknownCodeOffersTheProductForm()
    {
        PurchaseScreen *screen = showPurchaseTab();
        // 99901 is not in the catalogue.
        scan(screen, QStringLiteral("99901"));
        QTRY_COMPARE(toastText(), QStringLiteral("CAN'T FIND THIS ITEM"));
        QToolButton *addProduct = child<QToolButton>(screen, "addProductButton");
        QVERIFY(!addProduct->isHidden());
        // A known code afterwards keeps the offer.
        scanAndWait(screen, QStringLiteral("123"));
        QVERIFY(!addProduct->isHidden());

        // The click opens the product form with the unknown code already in its barcode field.
        QTest::mouseClick(addProduct, Qt::LeftButton);
        MyNavigator::finishAnimations();
        auto *form = qobject_cast<AddProduct *>(MyNavigator::current());
        QVERIFY(form);
        QCOMPARE(form->field(ProductField::Barcode)->text(), QStringLiteral("99901"));
    }

    void pickingNeedsTheSupplierDetails()
    {
        PurchaseScreen *screen = showPurchaseTab();
        // With no header, the pick is refused with a toast, the search field is emptied and focus
        // goes back to the scan field.
        pickInSearch(screen, QStringLiteral("456"));
        QCOMPARE(toastText(), QStringLiteral("FILL SUPPLIER DETAILS"));
        QCOMPARE(screen->basketList()->rowCount(), 0);
        QTRY_COMPARE(screen->itemSearchField()->text(), QString());
        QTRY_VERIFY(screen->scanField()->hasFocus());

        fillHeader(screen);
        // "456" and "bre" both find BREAD, so the second pick adds a unit to the same line instead
        // of a new line.
        pickInSearch(screen, QStringLiteral("456"));
        pickInSearch(screen, QStringLiteral("bre"));
        QCOMPARE(basketBarcodes(), QStringList{"456x2"});
    }

    void theSupplierFieldSearchesAndATapStartsTheHeaderAgain()
    {
        PurchaseScreen *screen = showPurchaseTab();
        SuggestionField *field = screen->supplierField();
        // Typing without a click first keeps the field's text, since a click empties it.
        QTest::keyClicks(field, QStringLiteral("0669"));
        QVERIFY(UiFixtures::suggestionsOnScreen(field));
        // Each suggestion is three lines: the name, the contact number and the tax number.
        QCOMPARE(field->currentSuggestions(), QStringList{"Zed Co\nContact number: 0669999\nTax number: 300222"});
        // The popup is hidden and the text cleared, so the next search starts from empty text.
        field->hidePopup();
        field->clear();
        QTest::keyClicks(field, QStringLiteral("ali"));
        // "ali" matches both Ali Traders and ALIYA FOODS, so the match ignores case.
        QTRY_COMPARE(field->currentSuggestions().size(), 2); // Ali Traders, ALIYA FOODS
        QVERIFY(UiFixtures::suggestionsOnScreen(field));
        field->hidePopup();
        field->clear();
        fillHeader(screen);

        // After a tab switch the header shows again.
        screen = showPurchaseTab();
        // The header is kept in appData, so a rebuilt screen shows it again.
        QCOMPARE(screen->dateField()->text(), QStringLiteral("2024-03-07"));
        QCOMPARE(screen->invoiceField()->text(), QStringLiteral("123"));
        QCOMPARE(screen->supplierField()->text(), QStringLiteral("Ali Traders - 0551234"));

        // A tap empties all three on screen; the copies of date and invoice stay.
        QTest::mouseClick(screen->supplierField(), Qt::LeftButton);
        // QTRY is needed because the field empties after the click event has finished.
        QTRY_COMPARE(screen->supplierField()->text(), QString());
        QCOMPARE(screen->dateField()->text(), QString());
        QCOMPARE(screen->invoiceField()->text(), QString());
        QCOMPARE(appData().purchase.purchaseSupplierName, QString());
        // The supplier name is cleared but the date copy remains in appData, so the next screen
        // shows the date without a supplier.
        QCOMPARE(appData().purchase.purchaseDate, QStringLiteral("2024-03-07"));
        screen = showPurchaseTab();
        QCOMPARE(screen->dateField()->text(), QStringLiteral("2024-03-07"));
        QCOMPARE(screen->supplierField()->text(), QString());
    }

    void theClearButtonOfTheSupplierFieldKeepsThePick()
    {
        PurchaseScreen *screen = showPurchaseTab();
        fillHeader(screen);
        // The clear button empties only the text and keeps the chosen supplier, so a later pick is
        // accepted, unlike after a tap on the field.
        QTest::mouseClick(child<QToolButton>(screen, "supplierCancel"), Qt::LeftButton);
        QTRY_COMPARE(screen->supplierField()->text(), QString());
        pickInSearch(screen, QStringLiteral("milk"));
        QCOMPARE(basketBarcodes(), QStringList{"123x1"});
    }

    // ---- the basket ------------------------------------------------------------

    void rowButtonsAndRemoval()
    {
        PurchaseScreen *screen = showPurchaseTab();
        scanAndWait(screen, QStringLiteral("123"));
        scanAndWait(screen, QStringLiteral("456"));
        scanAndWait(screen, QStringLiteral("789"));
        BasketRow *milk = screen->basketList()->row(0);
        // The label shows stock with two decimals. Two formatting characters are stripped first so
        // the comparison sees plain text.
        QCOMPARE(child<QLabel>(milk, "rowStock")->text().remove(QChar(0x2066)).remove(QChar(0x2069)),
                 QStringLiteral("Stock: 5.00"));
        QTest::mouseClick(child<QToolButton>(milk, "rowMinus"), Qt::LeftButton); // 1 stays 1
        QCOMPARE(child<QLineEdit>(screen->basketList()->row(0), "rowQuantity")->text(), QStringLiteral("1.000"));
        // Plus raises the line to 2.000, and MILK's stock becomes 5 + 2 = 7.
        QTest::mouseClick(child<QToolButton>(milk, "rowPlus"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(screen->basketList()->row(0), "rowQuantity")->text(), QStringLiteral("2.000"));
        QCOMPARE(stockOf("123"), 7.0);
        // A row's stock is the one before the first unit.
        QCOMPARE(child<QLabel>(milk, "rowStock")->text().remove(QChar(0x2066)).remove(QChar(0x2069)),
                 QStringLiteral("Stock: 5.00"));

        // The middle line goes after YES; the rows count 1 and 2 and the last is chosen.
        QTest::mouseClick(child<QToolButton>(screen->basketList()->row(1), "rowRemove"), Qt::LeftButton);
        // NO keeps all three rows.
        answer(false);
        QCOMPARE(screen->basketList()->rowCount(), 3);
        QTest::mouseClick(child<QToolButton>(screen->basketList()->row(1), "rowRemove"), Qt::LeftButton);
        answer(true);
        // BREAD is gone and its stock returns to 10, since the unit it added is taken back.
        QCOMPARE(basketBarcodes(), (QStringList{"123x2", "789x1"}));
        QCOMPARE(screen->basketList()->rowCount(), 2);
        // Rows are renumbered after the removal, so the last row now reads 2.
        QCOMPARE(child<QLabel>(screen->basketList()->row(1), "rowNumber")->text(), QStringLiteral("2"));
        QCOMPARE(screen->selectedRow(), 1);
        QCOMPARE(stockOf("456"), 10.0);
        QTRY_VERIFY(screen->scanField()->hasFocus());

        // Taking every line out leaves the sums at exactly 0.
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(child<QToolButton>(screen->basketList()->row(0), "rowRemove"), Qt::LeftButton);
            answer(true);
        }
        QCOMPARE(appData().purchase.globalPurchaseAmount, 0.0);
        QCOMPARE(appData().purchase.globalPurchaseAmountWithTax, 0.0);
        QCOMPARE(appData().purchase.globalPurchaseQuantity, 0.0);
    }

    // What the user did with the mouse just before the next scan.
    void aScanAfterABasketActionAddsItsLine_data()
    {
        // Each action moves focus or opens a dialog before the next scan. The test checks that a
        // scan typed into whatever has focus still reaches the basket, and that focus ends in the
        // scan field.
        QTest::addColumn<QString>("action");
        QTest::newRow("plus") << "plus";
        QTest::newRow("remove, NO") << "remove no";
        QTest::newRow("EDIT QUANTITY, DONE") << "quantity done";
        QTest::newRow("a red toast") << "toast";
        QTest::newRow("the checkout closed by its X") << "checkout";
    }

    void aScanAfterABasketActionAddsItsLine()
    {
        QFETCH(QString, action);
        PurchaseScreen *screen = showPurchaseTab();
        fillHeader(screen);
        // Return in the invoice field puts focus in the scan field before the first scan, as a
        // user would do.
        QTest::keyClick(screen->invoiceField(), Qt::Key_Return);
        QTRY_VERIFY(screen->scanField()->hasFocus());
        // scanIntoFocus types into the focused widget rather than into scanField directly.
        UiFixtures::scanIntoFocus(QStringLiteral("123"));
        QTRY_COMPARE(basketBarcodes(), QStringList{"123x1"});
        BasketRow *milk = screen->basketList()->row(0);

        if (action == QLatin1String("plus")) {
            QTest::mouseClick(child<QToolButton>(milk, "rowPlus"), Qt::LeftButton);
        } else if (action == QLatin1String("remove no")) {
            QTest::mouseClick(child<QToolButton>(milk, "rowRemove"), Qt::LeftButton);
            answer(false);
        } else if (action == QLatin1String("quantity done")) {
            QTest::mouseClick(child<QToolButton>(milk, "rowQuantityDialog"), Qt::LeftButton);
            QTRY_VERIFY(modal<QuantityDialog>());
            QTest::mouseClick(modal<QuantityDialog>()->doneButton(), Qt::LeftButton);
            QTRY_VERIFY(!modal<QuantityDialog>());
        } else if (action == QLatin1String("toast")) {
            // An unknown code is the quickest way to raise the red toast.
            UiFixtures::scanIntoFocus(QStringLiteral("99901"));
            QTRY_COMPARE(toastText(), QStringLiteral("CAN'T FIND THIS ITEM"));
        } else if (action == QLatin1String("checkout")) {
            // The checkout is opened and closed with its X, so nothing is saved.
            PurchaseCheckoutDialog *checkout = openCheckout(screen);
            QVERIFY(checkout);
            QTest::mouseClick(checkout->findChild<QToolButton *>(QStringLiteral("checkoutCloseButton")),
                              Qt::LeftButton);
            QTRY_VERIFY(!modal<PurchaseCheckoutDialog>());
        }

        UiFixtures::scanIntoFocus(QStringLiteral("456"));
        // contains() is used because the earlier action may have changed the MILK line; only the
        // new BREAD line is checked.
        QTRY_VERIFY(basketBarcodes().contains(QStringLiteral("456x1")));
        QVERIFY(screen->scanField()->hasFocus());
    }

    void aScanWithTheFocusOnTheBasketListAddsItsLine()
    {
        PurchaseScreen *screen = showPurchaseTab();
        scanAndWait(screen, QStringLiteral("123"));
        // The basket list takes focus as if reached by Tab. The scan must still land in the
        // basket, and its Return must not open the checkout.
        screen->basketList()->setFocus(Qt::TabFocusReason);
        QVERIFY(screen->basketList()->hasFocus());
        UiFixtures::scanIntoFocus(QStringLiteral("456"));
        QTRY_COMPARE(basketBarcodes(), (QStringList{"123x1", "456x1"}));
        QVERIFY(screen->scanField()->hasFocus());
        QVERIFY(!modal<PurchaseCheckoutDialog>());
    }

    void clearingTheBasketGivesTheStoredStockBack()
    {
        PurchaseScreen *screen = showPurchaseTab();
        fillHeader(screen);
        scanAndWait(screen, QStringLiteral("123"));
        scanAndWait(screen, QStringLiteral("123"));
        const QString id = appData().purchase.purchaseId;
        // Two scans of MILK make 5 + 2 = 7.
        QCOMPARE(stockOf("123"), 7.0);

        QTest::mouseClick(child<QToolButton>(screen, "clearBasketButton"), Qt::LeftButton);
        answer(false);
        // NO keeps the single MILK line with quantity 2.
        QCOMPARE(screen->basketList()->rowCount(), 1);
        QTest::mouseClick(child<QToolButton>(screen, "clearBasketButton"), Qt::LeftButton);
        answer(true);
        QCOMPARE(screen->basketList()->rowCount(), 0);
        // YES gives the stock back (7 returns to 5), empties the header and starts a new purchase
        // id.
        QCOMPARE(stockOf("123"), 5.0);
        QCOMPARE(screen->dateField()->text(), QString());
        QCOMPARE(screen->invoiceField()->text(), QString());
        QCOMPARE(screen->supplierField()->text(), QString());
        QVERIFY(appData().purchase.purchaseId != id);

        // An empty basket clears at once, without asking.
        const QString second = appData().purchase.purchaseId;
        // An empty basket raises no ConfirmDialog and still gets a new id.
        QTest::mouseClick(child<QToolButton>(screen, "clearBasketButton"), Qt::LeftButton);
        QVERIFY(!modal<ConfirmDialog>());
        QVERIFY(appData().purchase.purchaseId != second);
    }

    // ---- the checkout ------------------------------------------------------------

    void theCheckoutDialogAsksForThePaidAmount()
    {
        PurchaseScreen *screen = showPurchaseTab();
        fillHeader(screen);
        // With the header filled and no lines, ADD PURCHASE does nothing at all.
        QVERIFY(!openCheckout(screen));
        // No toast either, unlike the refusal when the supplier is missing.
        QCOMPARE(toastText(), QString());

        scanAndWait(screen, QStringLiteral("123"));
        PurchaseCheckoutDialog *checkout = openCheckout(screen);
        QVERIFY(checkout);
        // A click empties the paid field. Cash with an empty field shows the prompt and the dialog
        // stays open.
        QTest::mouseClick(checkout->paidField(), Qt::LeftButton);
        QTest::mouseClick(checkout->cashButton(), Qt::LeftButton);
        QCOMPARE(checkout->balanceLine()->text(), QStringLiteral("Please enter the amount paid"));
        QVERIFY(modal<PurchaseCheckoutDialog>());

        // The X saves nothing and leaves everything as it was.
        QTest::mouseClick(checkout->findChild<QToolButton *>(QStringLiteral("checkoutCloseButton")), Qt::LeftButton);
        QTRY_VERIFY(!modal<PurchaseCheckoutDialog>());
        // Nothing is stored, and the basket, the Cash method and the date stay as they were.
        QCOMPARE(stored("purchase"), QString());
        QCOMPARE(basketBarcodes(), QStringList{"123x1"});
        QCOMPARE(screen->paymentMethod(), QStringLiteral("Cash"));
        QCOMPARE(screen->dateField()->text(), QStringLiteral("2024-03-07"));
    }

    // As in the sale's checkout: Escape closes it as its X does, Enter shows the
    // balance and a second Enter is CASH; Tab reaches ACCOUNT and CASH.
    void theCheckoutAnswersTheKeys()
    {
        PurchaseScreen *screen = showPurchaseTab();
        fillHeader(screen);
        scanAndWait(screen, QStringLiteral("123"));

        PurchaseCheckoutDialog *checkout = openCheckout(screen);
        QVERIFY(checkout);
        QTRY_VERIFY(checkout->paidField()->hasFocus());
        // The cancelled signal is counted to show that Escape takes the same path as the X: one
        // emission, nothing stored, focus back in the scan field.
        QSignalSpy cancelled(checkout, &PurchaseCheckoutDialog::cancelled);
        UiFixtures::pressKey(Qt::Key_Escape);
        QTRY_VERIFY(!modal<PurchaseCheckoutDialog>());
        QCOMPARE(cancelled.count(), 1);
        QCOMPARE(stored("purchase"), QString());
        QVERIFY(UiFixtures::keyboardInAWindow());
        QTRY_VERIFY(screen->scanField()->hasFocus());

        // An emptied paid field: Enter asks for the amount and stays.
        checkout = openCheckout(screen);
        QVERIFY(checkout);
        QTRY_VERIFY(checkout->paidField()->hasFocus());
        // Select-all followed by Backspace empties the field using keys only.
        checkout->paidField()->selectAll();
        UiFixtures::pressKey(Qt::Key_Backspace);
        UiFixtures::pressKey(Qt::Key_Return);
        QCOMPARE(checkout->balanceLine()->text(), QStringLiteral("Please enter the amount paid"));
        QVERIFY(modal<PurchaseCheckoutDialog>());

        // 20 paid: the change first, then CASH.
        QTest::keyClicks(static_cast<QWidget *>(nullptr), QStringLiteral("20"));
        UiFixtures::pressKey(Qt::Key_Return);
        // One MILK costs 11.50, so paying 20.00 leaves 8.50 in change.
        QCOMPARE(checkout->balanceLine()->text(), QStringLiteral("Change: 8.50"));
        QVERIFY(modal<PurchaseCheckoutDialog>());
        // The second Return pays in cash and closes the dialog.
        UiFixtures::pressKey(Qt::Key_Return);
        QTRY_VERIFY(!modal<PurchaseCheckoutDialog>());
        StoreJob::waitForAll();
        QCOMPARE(storedArray("purchase").at(0).toObject().value(QStringLiteral("payment_method")).toString(),
                 QStringLiteral("Cash"));
        QVERIFY(UiFixtures::keyboardInAWindow());
        QTRY_VERIFY(screen->scanField()->hasFocus());

        // Tab from the paid field: ACCOUNT, then CASH, each framed; Space presses it.
        fillHeader(screen);
        scanAndWait(screen, QStringLiteral("456"));
        checkout = openCheckout(screen);
        QVERIFY(checkout);
        QTRY_VERIFY(checkout->paidField()->hasFocus());
        // From the paid field, the first Tab reaches ACCOUNT and the second reaches CASH.
        UiFixtures::pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), checkout->accountButton());
        UiFixtures::pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), checkout->cashButton());
        // Both buttons must draw a focus frame, so a keyboard user can see which one Space will
        // press.
        QVERIFY(UiFixtures::showsFocusFrame(checkout->cashButton()));
        QVERIFY(UiFixtures::showsFocusFrame(checkout->accountButton()));
        UiFixtures::pressKey(Qt::Key_Space);
        QTRY_VERIFY(!modal<PurchaseCheckoutDialog>());
        StoreJob::waitForAll();
        QCOMPARE(storedArray("purchase").last().toObject().value(QStringLiteral("payment_method")).toString(),
                 QStringLiteral("Account"));
    }

    // From the header to the stored purchase without a mouse event.
    void aPurchaseIsMadeWithTheKeyboardAlone()
    {
        PurchaseScreen *screen = showPurchaseTab();
        QVERIFY(UiFixtures::keyboardInAWindow());
        QTRY_VERIFY(screen->scanField()->hasFocus());

        // Focus reaches the supplier field by keyboard before the contact prefix is typed into
        // whatever has focus.
        QVERIFY(UiFixtures::tabTo(screen->supplierField(), true));
        QTest::keyClicks(static_cast<QWidget *>(nullptr), QStringLiteral("0551"));
        QVERIFY(UiFixtures::suggestionsOnScreen(screen->supplierField()));
        // Down then Return picks the first suggestion, and focus returns to the scan field.
        UiFixtures::pressKey(Qt::Key_Down);
        UiFixtures::pressKey(Qt::Key_Return);
        QTRY_COMPARE(appData().purchase.purchaseSupplierName, QStringLiteral("Ali Traders"));
        QVERIFY(UiFixtures::keyboardInAWindow());
        QTRY_VERIFY(screen->scanField()->hasFocus());

        QVERIFY(UiFixtures::tabTo(screen->dateField(), true));
        // Space opens the picker and Return accepts its preselected day, so the field shows today
        // as yyyy-MM-dd.
        UiFixtures::pressKey(Qt::Key_Space);
        QTRY_VERIFY(QApplication::activeModalWidget());
        QCOMPARE(QApplication::activeModalWidget()->objectName(), QStringLiteral("datePicker"));
        UiFixtures::pressKey(Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(screen->dateField()->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY(UiFixtures::keyboardInAWindow());
        QTRY_VERIFY(screen->invoiceField()->hasFocus());
        // "77" is later stored padded to ten characters.
        QTest::keyClicks(static_cast<QWidget *>(nullptr), QStringLiteral("77"));
        UiFixtures::pressKey(Qt::Key_Return);
        QVERIFY(UiFixtures::keyboardInAWindow());
        QTRY_VERIFY(screen->scanField()->hasFocus());

        UiFixtures::scanIntoFocus(QStringLiteral("123"));
        UiFixtures::scanIntoFocus(QStringLiteral("456"));
        QTRY_COMPARE(basketBarcodes(), (QStringList{"123x1", "456x1"}));

        // One Tab from the scan field reaches ADD PURCHASE, which shows a focus frame, and Space
        // opens the checkout.
        UiFixtures::pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), screen->addPurchaseButton());
        QVERIFY(UiFixtures::showsFocusFrame(screen->addPurchaseButton()));
        UiFixtures::pressKey(Qt::Key_Space);
        QTRY_VERIFY(modal<PurchaseCheckoutDialog>());
        QTRY_VERIFY(modal<PurchaseCheckoutDialog>()->paidField()->hasFocus());
        // The paid field is prefilled with the total, 11.50 + 4.00 = 15.50, so Return shows change
        // 0.00 and the second Return saves as cash.
        UiFixtures::pressKey(Qt::Key_Return);
        QCOMPARE(modal<PurchaseCheckoutDialog>()->balanceLine()->text(), QStringLiteral("Change: 0.00"));
        UiFixtures::pressKey(Qt::Key_Return);
        QTRY_VERIFY(!modal<PurchaseCheckoutDialog>());
        StoreJob::waitForAll();

        const QJsonArray lines = storedArray("purchase");
        QCOMPARE(lines.size(), 2);
        for (const QJsonValue &v : lines) {
            QCOMPARE(v.toObject().value(QStringLiteral("payment_method")).toString(), QStringLiteral("Cash"));
            QCOMPARE(v.toObject().value(QStringLiteral("invoice_no")).toString(), QStringLiteral("0000000077"));
            QCOMPARE(v.toObject().value(QStringLiteral("supplier_name")).toString(), QStringLiteral("Ali Traders"));
        }
        QVERIFY(UiFixtures::keyboardInAWindow());
        QTRY_VERIFY(screen->scanField()->hasFocus());
    }

    void aPurchaseThatCannotBeStoredKeepsTheBasket()
    {
        // The stored purchase list holds item_qty as text, and the save is expected to fail on it:
        // a toast appears and nothing changes.
        const QString broken = QStringLiteral("[{\"item_qty\": \"two\"}]");
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("purchase"), broken).ok());
        PurchaseScreen *screen = showPurchaseTab();
        fillHeader(screen);
        scanAndWait(screen, QStringLiteral("123"));
        PurchaseCheckoutDialog *checkout = openCheckout(screen);
        QVERIFY(checkout);
        QTest::mouseClick(checkout->cashButton(), Qt::LeftButton);
        QTRY_VERIFY(!modal<PurchaseCheckoutDialog>());
        StoreJob::waitForAll();

        QVERIFY(!toastText().isEmpty());
        // The stored text is left exactly as it was, MILK keeps stock 5, and the basket and header
        // stay so the user can try again.
        QCOMPARE(stored("purchase"), broken);
        QCOMPARE(storedStock("123"), 5.0);
        QCOMPARE(basketBarcodes(), QStringList{"123x1"});
        QCOMPARE(screen->dateField()->text(), QStringLiteral("2024-03-07"));
        QCOMPARE(appData().purchase.purchaseSupplierName, QStringLiteral("Ali Traders"));
    }

    // The purchase is stored off the window's thread: until then the screen is
    // busy, and a scan typed meanwhile waits, unanswered, for the next purchase.
    void theScreenIsBusyUntilThePurchaseIsStored()
    {
        PurchaseScreen *screen = showPurchaseTab();
        fillHeader(screen);
        scanAndWait(screen, QStringLiteral("123"));
        PurchaseCheckoutDialog *checkout = openCheckout(screen);
        QVERIFY(checkout);

        // A job started first holds the store's thread: the purchase waits behind it.
        QSemaphore gate;
        // The first function runs on the store's thread and blocks on the semaphore until it is
        // released. The purchase job therefore queues behind it.
        StoreJob::start([&gate] { gate.acquire(); }, [] {});
        // Releases the semaphore and waits on every exit from the test, including a failed check
        // that returns early. Without it, cleanup's StoreJob::waitForAll would block on the held
        // job.
        const auto releaseGate = qScopeGuard([&gate] {
            gate.release();
            StoreJob::waitForAll();
        });
        QSignalSpy saved(screen, &PurchaseScreen::purchaseSaved);
        QTest::mouseClick(checkout->cashButton(), Qt::LeftButton);
        QTRY_VERIFY(!modal<PurchaseCheckoutDialog>());

        // While the save is queued, the screen reports busy, shows the progress bar and marks the
        // button busy.
        QVERIFY(screen->busy());
        QVERIFY(child<QProgressBar>(screen, "progressBar")->isVisible());
        QVERIFY(screen->addPurchaseButton()->property("busy").toBool());
        // These six controls are disabled. The scan field is not among them and keeps focus.
        for (const char *name :
             {"supplierField", "dateField", "invoiceField", "itemSearchField", "basketList", "clearBasketButton"})
            QVERIFY2(!child<QWidget>(screen, name)->isEnabled(), name);
        // A click on ADD PURCHASE while busy opens no dialog.
        QTest::mouseClick(screen->addPurchaseButton(), Qt::LeftButton);
        QTest::qWait(50);
        QVERIFY(!modal<PurchaseCheckoutDialog>());
        QVERIFY(UiFixtures::keyboardInAWindow());
        QVERIFY(screen->scanField()->hasFocus());
        // A scan typed while busy gives no toast, no line and no store write, even after
        // scanDelayMs plus a margin.
        UiFixtures::scanIntoFocus(QStringLiteral("456"));
        QTest::qWait(PurchaseScreen::scanDelayMs + 100);
        QCOMPARE(toastText(), QString());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(basketBarcodes(), QStringList{"123x1"});
        QCOMPARE(saved.count(), 0);
        QCOMPARE(stored("purchase"), QString());

        // Releasing the semaphore lets the queued purchase save.
        gate.release();
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, 10000);
        QCOMPARE(storedArray("purchase").size(), 1);
        // MILK stock goes from 5 to 5 + 1.
        QCOMPARE(storedStock("123"), 6.0);
        QVERIFY(!screen->busy());
        QVERIFY(!child<QProgressBar>(screen, "progressBar")->isVisible());
        QVERIFY(!screen->addPurchaseButton()->property("busy").toBool());
        for (const char *name :
             {"supplierField", "dateField", "invoiceField", "itemSearchField", "basketList", "clearBasketButton"})
            QVERIFY2(child<QWidget>(screen, name)->isEnabled(), name);
        // The waiting scan is the next purchase's first line, once the basket
        // has been cleared; the stored purchase is without it.
        QTRY_COMPARE_WITH_TIMEOUT(basketBarcodes(), QStringList{"456x1"}, 10000);
        QCOMPARE(toastText(), QString());
        QCOMPARE(storedArray("purchase").size(), 1);
        // The scan that waited is not part of the saved purchase, so BREAD's stored stock stays
        // 10.
        QCOMPARE(storedStock("456"), 10.0);
    }

    // Clearing after a purchase is one step, when it is stored: what the user
    // enters once the screen is free again is the next purchase's.
    void whatIsEnteredRightAfterAPurchaseStays()
    {
        PurchaseScreen *screen = showPurchaseTab();
        fillHeader(screen);
        scanAndWait(screen, QStringLiteral("123"));
        QSignalSpy saved(screen, &PurchaseScreen::purchaseSaved);
        PurchaseCheckoutDialog *checkout = openCheckout(screen);
        QVERIFY(checkout);
        QTest::mouseClick(checkout->cashButton(), Qt::LeftButton);
        // The header is cleared once the save completes.
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, 10000);
        QCOMPARE(screen->dateField()->text(), QString());
        QCOMPARE(screen->supplierField()->text(), QString());

        chooseSupplier(screen, QStringLiteral("0669"));
        pickDate(screen, QDate(2024, 3, 9));
        QTest::keyClicks(screen->invoiceField(), QStringLiteral("555"));
        // Well past any later clearing.
        QTest::qWait(400);
        QCOMPARE(screen->supplierField()->text(), QStringLiteral("Zed Co - 0669999"));
        QCOMPARE(appData().purchase.purchaseSupplierName, QStringLiteral("Zed Co"));
        QCOMPARE(screen->dateField()->text(), QStringLiteral("2024-03-09"));
        QCOMPARE(appData().purchase.purchaseDate, QStringLiteral("2024-03-09"));
        QCOMPARE(screen->invoiceField()->text(), QStringLiteral("555"));
        QCOMPARE(appData().purchase.purchaseInvoiceNo, QStringLiteral("555"));

        // BREAD picked and GREEN TEA scanned now form the next purchase's lines.
        pickInSearch(screen, QStringLiteral("bread"));
        scanAndWait(screen, QStringLiteral("789"));
        QCOMPARE(basketBarcodes(), (QStringList{"456x1", "789x1"}));
        QTest::qWait(400);
        QCOMPARE(basketBarcodes(), (QStringList{"456x1", "789x1"}));
        // In-memory stock moves without a checkout: BREAD 10 + 1 = 11 and GREEN TEA 0 + 1 = 1.
        QCOMPARE(stockOf("456"), 11.0);
        QCOMPARE(stockOf("789"), 1.0);
    }

    // The catalogue on screen follows the purchase without reading the stored
    // products again: the bought product shows its stored stock less what the
    // open sales basket takes, the rest stays as memory held it although
    // another writer changed the stored list since.
    void aPurchaseSetsOnlyTheBoughtStockOnScreen()
    {
        SalesBasket sales;
        // A sales basket takes one MILK and one BREAD before the purchase starts.
        QCOMPARE(sales.handleScan(QStringLiteral("123"), {}).outcome, SalesBasket::ScanOutcome::Added);
        QCOMPARE(sales.handleScan(QStringLiteral("456"), {}).outcome, SalesBasket::ScanOutcome::Added);
        // The stored products are changed without updating memory: MILK 8 and GREEN TEA 40, while
        // memory still holds 5 and 0.
        QList<ProductsModel> changed = catalogue();
        changed[0].itemQty = 8.0;
        changed[2].itemQty = 40.0;
        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("products"), ProductsModel::listToText(changed)).ok());
        // A snapshot of the in-memory list, compared after the save.
        const QList<ProductRef> records = appData().catalogue.products;

        PurchaseScreen *screen = showPurchaseTab();
        fillHeader(screen);
        scanAndWait(screen, QStringLiteral("123"));
        scanAndWait(screen, QStringLiteral("123"));
        // Memory's 5, less 1 in the sale, plus 2 bought, gives 6.
        QCOMPARE(stockOf("123"), 6.0);
        QSignalSpy saved(screen, &PurchaseScreen::purchaseSaved);
        PurchaseCheckoutDialog *checkout = openCheckout(screen);
        QVERIFY(checkout);
        QTest::mouseClick(checkout->cashButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, 10000);

        // Stored MILK is 8 + 2 = 10. GREEN TEA's stored 40 is untouched by the purchase.
        QCOMPARE(storedStock("123"), 10.0);
        QCOMPARE(storedStock("789"), 40.0);
        for (int look = 0; look < 2; ++look) {
            // MILK shows stored 10 less the 1 in the sale, and BREAD shows memory's 10 less 1.
            // GREEN TEA keeps memory's 0 although 40 is stored.
            QCOMPARE(stockOf("123"), 9.0);
            QCOMPARE(stockOf("456"), 9.0);
            QCOMPARE(stockOf("789"), 0.0);
            // The list must still match the snapshot per isSameList.
            QVERIFY(ProductCatalogue::isSameList(appData().catalogue.products, records));
            // Again once any later clearing would have come.
            QTest::qWait(400);
        }
        // The sales basket still holds its two lines.
        QCOMPARE(appData().sale.cartList.size(), 2);
    }

    // ---- the supplier form from the screen ----------------------------------------

    void aSupplierAddedFromTheScreenCanBePicked()
    {
        PurchaseScreen *screen = showPurchaseTab();
        QToolButton *add = child<QToolButton>(screen, "addSupplierButton");
        // The tooltip is part of what is checked.
        QCOMPARE(add->toolTip(), QStringLiteral("Add a new supplier"));
        QTest::mouseClick(add, Qt::LeftButton);
        MyNavigator::finishAnimations();
        auto *form = qobject_cast<AddSupplier *>(MyNavigator::current());
        QVERIFY(form);
        // Contact, name and address are typed into the form, and Save must return to the same
        // screen instance.
        QTest::keyClicks(form->field(SupplierFormScreen::Field::Contact), QStringLiteral("0880"));
        QTest::keyClicks(form->field(SupplierFormScreen::Field::Name), QStringLiteral("New Source"));
        QTest::keyClicks(form->field(SupplierFormScreen::Field::Address), QStringLiteral("Khobar"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        MyNavigator::finishAnimations();
        QCOMPARE(MyNavigator::current(), screen);
        // Not picked by itself; the user picks it.
        QCOMPARE(appData().purchase.purchaseSupplierName, QString());
        // The new supplier is found by its contact prefix like any other.
        chooseSupplier(screen, QStringLiteral("0880"));
        QCOMPARE(appData().purchase.purchaseSupplierName, QStringLiteral("New Source"));
    }

    // ---- pictures ----------------------------------------------------------------

    void screenshots_data() { UiFixtures::screenshotLanguages(); }

    // A basket of several lines and its checkout dialog. Set
    // TINDREL_SCREENSHOT_DIR to keep the pictures.
    void screenshots()
    {
        QFETCH(QString, language);
        // An empty folder means the environment variable is not set, so the test is skipped.
        const QString folder = UiFixtures::screenshotFolder();
        if (folder.isEmpty())
            QSKIP("TINDREL_SCREENSHOT_DIR is not set");
        AppLocalizations::load(language);
        QVERIFY(UiFixtures::showMainWindow(m_window, {1280, 800}));
        QList<ProductsModel> records;
        // Nine products with barcodes 6281000 to 6281008. Stock cycles 0, 4, 8 (i % 3 * 4), cost
        // is 2.5 + i, and tax is 15 for odd i and 5 for even i. For example, i = 3 gives stock 0,
        // cost 5.5 and tax 15.
        for (int i = 0; i < 9; ++i)
            records << product(QString::number(6281000 + i), QStringLiteral("PRODUCT NUMBER %1").arg(i + 1), i % 3 * 4,
                               2.5 + i, i % 2 ? 15.0 : 5.0);
        loadShop(records);
        PurchaseScreen *screen = showPurchaseTab();
        // Arabic lays the screen out right to left, and the other languages left to right.
        QVERIFY(screen->isRightToLeft() == (language == QLatin1String("ar")));
        fillHeader(screen, QStringLiteral("INV-2024-118"));
        for (int i = 0; i < 9; ++i)
            screen->submitScan(QString::number(6281000 + i));
        QTRY_COMPARE(screen->basketList()->rowCount(), 9);
        // A second scan of an existing code adds a unit to its line, giving quantity 10 across 9
        // rows.
        screen->submitScan(QStringLiteral("6281003"));
        QTRY_COMPARE(appData().purchase.globalPurchaseQuantity, 10.0);
        // A short wait, then the toast is dismissed so the picture does not show it.
        QTest::qWait(50);
        Toast::dismiss();
        const QPixmap basket = m_window->grab();

        PurchaseCheckoutDialog *checkout = openCheckout(screen);
        QVERIFY(checkout);
        // Paying 100 and pressing Return fills the balance line for the picture.
        QTest::mouseClick(checkout->paidField(), Qt::LeftButton);
        QTest::keyClicks(checkout->paidField(), QStringLiteral("100"));
        QTest::keyClick(checkout->paidField(), Qt::Key_Return);
        QTest::qWait(50);
        // The dialog over the window, as the user sees it.
        QPixmap withDialog = m_window->grab();
        {
            QPainter painter(&withDialog);
            // The window is dimmed with black at alpha 90 of 255. The dialog is then drawn at its
            // offset from the window's top-left corner, both points mapped to global coordinates.
            painter.fillRect(withDialog.rect(), QColor(0, 0, 0, 90));
            const QPoint at = checkout->mapToGlobal(QPoint(0, 0)) - m_window->mapToGlobal(QPoint(0, 0));
            painter.drawPixmap(at, checkout->grab());
        }
        // Creates the folder, including its parents, if it is missing.
        QDir().mkpath(folder);
        // File names carry the language code, so one run writes a pair of pictures per language.
        QVERIFY(basket.save(folder + QStringLiteral("/purchase-") + language + QStringLiteral(".png")));
        QVERIFY(withDialog.save(folder + QStringLiteral("/purchase-checkout-") + language + QStringLiteral(".png")));
    }
};

// Creates the application object and runs every private slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPurchaseScreen)
#include "tst_purchase_screen.moc"
