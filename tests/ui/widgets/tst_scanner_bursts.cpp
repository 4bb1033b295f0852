// A scanner types a code and Return a few milliseconds apart into whatever
// has the focus, now and then one key or the Return late, a slow one 25-40 ms
// a key. On the Sale and the Purchase tab, in the dialogs opened from them
// and in the product form, that burst is a scan: every field it reached
// keeps its text and selection, its Return presses nothing, and the code goes
// to the scan stream (no dialog open), is refused with a message (a dialog
// open) or becomes the barcode (the product form). The forms that keep a
// record refuse it the same way. A person typing the same keys gets what
// typing always gave.

#include "core/catalogue/product_form.h"
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_job.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/basket/basket_list.h"
#include "ui/basket/basket_row.h"
#include "ui/basket/quantity_dialog.h"
#include "ui/catalogue/add_category.h"
#include "ui/catalogue/add_product.h"
#include "ui/catalogue/product_form_screen.h"
#include "ui/l10n/app_localizations.h"
#include "ui/parties/add_customer.h"
#include "ui/parties/add_supplier.h"
#include "ui/parties/customers_list.h"
#include "ui/purchase/purchase_checkout_dialog.h"
#include "ui/purchase/purchase_screen.h"
#include "ui/sales/cart_screen.h"
#include "ui/sales/change_price_dialog.h"
#include "ui/sales/checkout_dialog.h"
#include "ui/sales/payment_method_dialog.h"
#include "ui/sales/product_name_dialog.h"
#include "ui/sales/sale_checkout.h"
#include "ui/settings/business_settings.h"
#include "ui/settings/margin_dialog.h"
#include "ui/settings/printer_list.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/users/add_user.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/scan_burst.h"
#include "ui/widgets/suggestion_field.h"
#include "ui/widgets/toast.h"

#include "support/key_typing.h"
#include "support/ui_fixtures.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using UiFixtures::child;
using UiFixtures::modal;

const QString scannedCode = QStringLiteral("6281000005187");
constexpr int scannerMs = 5;
constexpr int personMs = 60;

const QList<ProductsModel> &shopCatalogue()
{
    static const QList<ProductsModel> records = {
        UiFixtures::product("123", "MILK 1L", 5, 2.0, 4.0),
        UiFixtures::product("456", "BREAD", 10, 1.5, 3.0),
        UiFixtures::product("6281000005187", "SUGAR 2KG", 8, 6.5, 13.0),
        UiFixtures::product("6281000000000", "RICE 5KG", 4, 20.0, 31.0),
    };
    return records;
}

// The basket line by line: barcode, name, quantity and price.
QStringList basket(bool sale)
{
    QStringList out;
    const auto add = [&out](const QString &barcode, const QString &item, double qty, double price) {
        out << QStringLiteral("%1 %2 %3 x %4").arg(barcode, item).arg(qty).arg(price, 0, 'f', 2);
    };
    if (sale) {
        for (const CartListModel &line : std::as_const(appData().sale.cartList))
            add(line.barcode, line.item, line.itemQty, line.price);
    } else {
        for (const PurchaseCartListModel &line : std::as_const(appData().purchase.purchaseCartList))
            add(line.barcode, line.item, line.itemQty, line.price);
    }
    return out;
}

// Every file of the data folder with its bytes.
QString filesOf(const QString &folder)
{
    QString out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    for (const QString &path : std::as_const(paths)) {
        QFile file(path);
        out += path + QLatin1Char('\n') + QString::fromUtf8(file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
    }
    return out;
}

// A field as the keys found it: its text, its selection and where the cursor stood.
struct FieldState {
    QString text;
    QString selected;
    int cursor = -1;

    static FieldState of(const QLineEdit *field)
    {
        return field ? FieldState{field->text(), field->selectedText(), field->cursorPosition()} : FieldState{};
    }
    bool operator==(const FieldState &other) const = default;
};

QString describe(const FieldState &state)
{
    return QStringLiteral("'%1' selected '%2' at %3").arg(state.text, state.selected).arg(state.cursor);
}

// How the keys of a code come: the gap before each key after the first, the
// Return's last.
struct Timing {
    const char *name;
    QList<int> gaps;
};

// A scanner's, for a 13-digit code: at its pace, keys or the Return late, a
// stall, a slow scanner's jitter.
const QList<Timing> &scannersTimings()
{
    static const QList<Timing> timings = [] {
        const auto even = [](int ms, int returnMs) {
            QList<int> gaps(12, ms);
            gaps << returnMs;
            return gaps;
        };
        const auto with = [](QList<int> gaps, QList<std::pair<int, int>> late) {
            for (const auto &[before, ms] : late)
                gaps[before - 1] = ms; // before the key numbered from 0
            return gaps;
        };
        return QList<Timing>{
            {"all keys 5 ms apart", even(5, 5)},
            {"35 ms apart", even(35, 35)},
            {"30 +- 5 ms apart", {31, 26, 35, 25, 33, 29, 34, 27, 30, 25, 32, 28, 30}},
            {"two keys 80 ms late, before the 4th and the 10th", with(even(5, 5), {{3, 80}, {9, 80}})},
            {"two keys 150 ms late, before the 2nd and the last", with(even(5, 5), {{1, 150}, {12, 150}})},
            {"35 ms apart with gaps of 52 and 58", with(even(35, 35), {{5, 52}, {8, 58}})},
            {"a stall of 150 ms before the 4th", with(even(30, 30), {{3, 150}})},
            {"a stall of 450 ms before the 4th", with(even(30, 30), {{3, 450}})},
            {"a stall of 450 ms before the 12th", with(even(10, 10), {{11, 450}})},
            {"the Return 200 ms late", even(5, 200)},
            {"the Return 250 ms late", even(5, 250)},
        };
    }();
    return timings;
}

} // namespace

class TestScannerBursts : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    UiFixtures::DataFolder m_data;
    std::unique_ptr<MainWindow> m_window;

    // What a scanner or a person types; the test's clock gives the times.
    KeyTyping::Keyboard m_keys;

    BasketScreen *showTab(bool sale)
    {
        BasketScreen *screen = nullptr;
        if (sale) {
            auto *cart = new CartScreen;
            connectCheckout(cart);
            screen = cart;
        } else {
            screen = new PurchaseScreen;
        }
        MyNavigator::replaceAll(screen);
        MyNavigator::finishAnimations();
        return screen;
    }

    // The code typed into the scan field as a scanner types it, and handled.
    void scan(BasketScreen *screen, const QString &code)
    {
        const bool sale = qobject_cast<CartScreen *>(screen) != nullptr;
        const QStringList lines = basket(sale);
        screen->scanField()->setFocus(Qt::OtherFocusReason);
        m_keys.type(code, scannerMs);
        // Added, or refused with a toast.
        QTRY_VERIFY(basket(sale) != lines || !UiFixtures::toastText().isEmpty());
    }

    static void click(QWidget *widget)
    {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    template <typename Dialog>
    static Dialog *opened()
    {
        if (!QTest::qWaitFor([] { return modal<Dialog>() != nullptr; }))
            return nullptr;
        return modal<Dialog>();
    }

    void fillPurchaseHeader(PurchaseScreen *screen)
    {
        SuggestionField *supplier = screen->supplierField();
        click(supplier);
        // The tap empties the field once the event is over; a user types after that.
        QCoreApplication::processEvents();
        QTest::keyClicks(supplier, QStringLiteral("0551"));
        QVERIFY(UiFixtures::suggestionsOnScreen(supplier));
        supplier->chooseSuggestion(0);
        click(screen->dateField());
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget *picker = QApplication::activeModalWidget();
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        click(picker->findChild<QPushButton *>(QStringLiteral("okButton")));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(UiFixtures::keyboardInAWindow());
        QTest::keyClicks(screen->invoiceField(), QStringLiteral("77"));
    }

    // The product form opened from the tab for an unknown code, one product
    // added through it: the form is ready for the next.
    AddProduct *addOneProduct(BasketScreen *screen)
    {
        scan(screen, QStringLiteral("55501"));
        auto *add = child<QToolButton>(screen, "addProductButton");
        if (!add || !QTest::qWaitFor([add] { return add->isVisible(); }))
            return nullptr;
        click(add);
        MyNavigator::finishAnimations();
        auto *form = m_window->findChild<AddProduct *>();
        if (!form)
            return nullptr;
        form->categoryField()->showSuggestionsNow();
        if (!UiFixtures::suggestionsOnScreen(form->categoryField()))
            return nullptr;
        form->categoryField()->chooseSuggestion(0);
        // The list's window has gone and the form's has the keyboard again.
        if (!UiFixtures::keyboardInAWindow())
            return nullptr;
        form->field(ProductField::Name)->setText(QStringLiteral("RICE 5KG"));
        form->field(ProductField::OpenQty)->setText(QStringLiteral("4"));
        form->field(ProductField::UnitCost)->setText(QStringLiteral("20"));
        form->field(ProductField::UnitPrice)->setText(QStringLiteral("30"));
        // As the owner leaves it: the tax rate typed last, its text selected.
        QLineEdit *tax = form->field(ProductField::TaxRate);
        tax->setFocus(Qt::OtherFocusReason);
        tax->selectAll();
        click(form->submitButton());
        if (!QTest::qWaitFor([form] { return form->field(ProductField::Barcode)->text().isEmpty(); }))
            return nullptr;
        return form;
    }

    // Opens `place` on the tab and leaves the focus where the user left it.
    void open(BasketScreen *screen, const QString &place)
    {
        BasketRow *first = screen->basketList()->row(0);
        if (place == QLatin1String("line name")) {
            click(child<QLabel>(first, "rowName"));
            QVERIFY(opened<ProductNameDialog>());
        } else if (place == QLatin1String("price")) {
            click(child<QLabel>(first, "rowPrice"));
            QVERIFY(opened<ChangePriceDialog>());
        } else if (place == QLatin1String("edit quantity")) {
            click(child<QToolButton>(first, "rowQuantityDialog"));
            QVERIFY(opened<QuantityDialog>());
        } else if (place == QLatin1String("a selected row quantity")) {
            auto *quantity = child<QLineEdit>(first, "rowQuantity");
            click(quantity);
            quantity->selectAll();
        } else if (place == QLatin1String("a click on a toast then the line")) {
            m_keys.type(QStringLiteral("55501"), scannerMs);
            QTRY_COMPARE(UiFixtures::toastText(), QStringLiteral("CAN'T FIND THIS ITEM"));
            // The toast lies over the first line's name; the click lands on it.
            QLabel *toast = Toast::current();
            auto *name = child<QLabel>(first, "rowName");
            const QPoint centre = name->mapTo(m_window.get(), name->rect().center());
            toast->move(centre - toast->rect().center());
            // Through the window, which finds what lies under the pointer.
            QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, centre);
            QTest::qWait(20);
            QVERIFY2(!QApplication::activeModalWidget(), "the click went through the toast");
        } else if (place == QLatin1String("remove question")) {
            click(child<QToolButton>(first, "rowRemove"));
            QVERIFY(opened<ConfirmDialog>());
        } else if (place == QLatin1String("clear question")) {
            click(child<QToolButton>(screen, "clearBasketButton"));
            QVERIFY(opened<ConfirmDialog>());
        } else if (place == QLatin1String("payment method")) {
            appData().business.smartCheckout = false;
            click(static_cast<CartScreen *>(screen)->checkoutButton());
            QVERIFY(opened<PaymentMethodDialog>());
        } else if (place == QLatin1String("checkout")) {
            appData().business.smartCheckout = false;
            click(static_cast<CartScreen *>(screen)->checkoutButton());
            QWidget *payment = opened<PaymentMethodDialog>();
            QVERIFY(payment);
            click(child<QWidget>(payment, "paymentChip0"));
            click(child<QWidget>(payment, "paymentContinueButton"));
            QVERIFY(opened<CheckoutDialog>());
        } else if (place == QLatin1String("purchase checkout")) {
            fillPurchaseHeader(static_cast<PurchaseScreen *>(screen));
            click(static_cast<PurchaseScreen *>(screen)->addPurchaseButton());
            QVERIFY(opened<PurchaseCheckoutDialog>());
        } else if (place == QLatin1String("the item search field")) {
            click(screen->itemSearchField());
            screen->itemSearchField()->selectAll();
        } else if (place.startsWith(QLatin1String("product form"))) {
            AddProduct *form = addOneProduct(screen);
            QVERIFY(form);
            QCOMPARE(QApplication::focusWidget(), form->field(ProductField::Barcode));
            if (place.endsWith(QLatin1String("tax rate"))) {
                form->field(ProductField::TaxRate)->setFocus(Qt::MouseFocusReason);
                form->field(ProductField::TaxRate)->selectAll();
            }
        } else {
            QFAIL(qPrintable(QStringLiteral("no such place: ") + place));
        }
        // Whatever the keys go to has the keyboard now.
        QVERIFY(UiFixtures::keyboardInAWindow());
    }

    // Opens one of the forms that keep a record; the keyboard is in its first field.
    QLineEdit *openRecordForm(const QString &form)
    {
        auto *base = new QWidget;
        base->setObjectName(QStringLiteral("baseScreen"));
        MyNavigator::replaceAll(base);
        QWidget *page = nullptr;
        if (form == QLatin1String("customer form"))
            page = new AddCustomer;
        else if (form == QLatin1String("supplier form"))
            page = new AddSupplier;
        else if (form == QLatin1String("user form"))
            page = new AddUser;
        else if (form == QLatin1String("category form"))
            page = new AddCategory;
        else if (form == QLatin1String("business settings"))
            page = new BusinessSettings;
        else
            page = new PrinterList;
        if (!MyNavigator::push(page))
            return nullptr;
        MyNavigator::finishAnimations();
        if (form == QLatin1String("margin settings")) {
            auto *margins = new MarginDialog(page);
            margins->setAttribute(Qt::WA_DeleteOnClose);
            margins->open();
            if (!QTest::qWaitForWindowActive(margins))
                return nullptr;
        }
        if (!QTest::qWaitFor([] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr; }))
            return nullptr;
        auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        field->setText(QStringLiteral("12"));
        field->selectAll();
        return field;
    }

    // The user form's first password field, with the keyboard.
    QLineEdit *openPasswordField()
    {
        if (!openRecordForm(QStringLiteral("user form")))
            return nullptr;
        const QList<QLineEdit *> fields = MyNavigator::current()->findChildren<QLineEdit *>();
        const auto password = std::find_if(fields.cbegin(), fields.cend(), [](const QLineEdit *field) {
            return field->echoMode() == QLineEdit::Password;
        });
        if (password == fields.cend())
            return nullptr;
        (*password)->setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor([field = *password] { return field->hasFocus(); }) ? *password : nullptr;
    }

    // Types `keys` with `gaps` (the Return's last) and returns what the
    // focused field held just before the Return.
    QString typeWith(const QString &keys, const QList<int> &gaps)
    {
        m_keys.pause(KeyTyping::quietMs);
        for (qsizetype i = 0; i < keys.size(); ++i)
            m_keys.press(Qt::Key(keys.at(i).unicode()), keys.mid(i, 1), i == 0 ? 0 : int(gaps.at(i - 1)));
        const auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        const QString typed = field ? field->text() : QString();
        m_keys.press(Qt::Key_Return, QStringLiteral("\r"), gaps.last());
        return typed;
    }

    // The units of `code` in the basket.
    static double unitsOf(bool sale, const QString &code)
    {
        double units = 0;
        if (sale) {
            for (const CartListModel &line : std::as_const(appData().sale.cartList))
                units += line.barcode == code ? line.itemQty : 0;
        } else {
            for (const PurchaseCartListModel &line : std::as_const(appData().purchase.purchaseCartList))
                units += line.barcode == code ? line.itemQty : 0;
        }
        return units;
    }

    // Types `keys` into a field of a small place that takes scans, each at
    // the time `gaps` gives (ms after the key before; the Return's last), the
    // keys at `repeats` marked as repeats, and checks what the place took
    // (`scanned`, empty for a person's typing) and the field's text after:
    // "4.000" with ".00" selected before the first key.
    void typeIntoASmallPlace(const QString &keys, const QList<int> &gaps, const QList<int> &repeats,
                             const QString &scanned, const QString &after)
    {
        QWidget place;
        auto *field = new QLineEdit(QStringLiteral("4.000"), &place);
        auto *scanField = new QLineEdit(&place);
        QStringList taken;
        DesktopKeys::takeScans(&place, scanField, [&taken](const QString &code) { taken << code; });
        int returns = 0;
        connect(field, &QLineEdit::returnPressed, this, [&returns] { ++returns; });
        place.show();
        place.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&place));
        field->setFocus(Qt::MouseFocusReason);
        field->setSelection(1, 3); // ".00"
        m_keys.pause(KeyTyping::quietMs);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            m_keys.press(Qt::Key(keys.at(i).unicode()), keys.mid(i, 1), i == 0 ? 0 : gaps.at(i - 1),
                         repeats.contains(int(i)));
        }
        m_keys.press(Qt::Key_Return, QStringLiteral("\r"), gaps.last());

        QCOMPARE(field->text(), after);
        if (scanned.isEmpty()) {
            QVERIFY(taken.isEmpty());
            QCOMPARE(returns, 1);
        } else {
            QCOMPARE(taken, QStringList{scanned});
            QCOMPARE(returns, 0);
            // The selection too, when the burst began on it.
            if (after == QLatin1String("4.000"))
                QCOMPARE(field->selectedText(), QStringLiteral(".00"));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        PasswordHelper::useMinimumCostLimits();
        Seams::current().print.printing = &m_printing;
        DesktopKeys::install(*qApp);
    }

    void cleanupTestCase() { Seams::current().print.printing = nullptr; }

    void init()
    {
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        QVERIFY(UiFixtures::showMainWindow(m_window, {1280, 800}));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        UiFixtures::store(shopCatalogue());
        AppData &data = appData();
        data.catalogue.products = toProductRefs(shopCatalogue());
        data.catalogue.filteredProducts = data.catalogue.products;
        data.catalogue.drawerProducts = data.catalogue.products;
        data.catalogue.categories = {ProductCategoryModel{1, QStringLiteral("Grocery")}};
        data.business.currency = QStringLiteral("SAR");
        data.business.commonTaxRate = QStringLiteral("15");
        SupplierListModel ali;
        ali.supplierId = QStringLiteral("0000000000000001");
        ali.name = QStringLiteral("Ali Traders");
        ali.contactNo = QStringLiteral("0551234");
        data.lists.suppliers = {ali};
        data.lists.filteredSuppliers = data.lists.suppliers;
    }

    void cleanup()
    {
        Toast::dismiss();
        UiFixtures::closeModals();
        m_window.reset();
        StoreJob::waitForAll();
        m_data.close();
        appData().resetToDefaults();
    }

    // ---- what a burst is -----------------------------------------------------------

    // The keys typed into a field of a small place that takes scans, each at
    // the time the row gives (milliseconds after the key before); Return last.
    void whatCountsAsABurst_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<int>>("gaps"); // before each key after the first, Return included
        QTest::addColumn<QString>("scanned"); // empty: a person's typing
        QTest::addColumn<QString>("after");

        // The field's text after: the selection ".00" of "4.000" typed over by a
        // person; as it was before the burst's first key after a burst.
        using Gaps = QList<int>;
        QTest::newRow("4 keys 15 ms apart") << "6281" << Gaps{15, 15, 15, 15} << "6281"
                                            << "4.000";
        QTest::newRow("4 keys 16 ms apart") << "6281" << Gaps{16, 16, 16, 16} << ""
                                            << "462810";
        QTest::newRow("7 keys 35 ms apart") << "6281007" << Gaps{35, 35, 35, 35, 35, 35, 35} << ""
                                            << "462810070";
        QTest::newRow("8 keys 35 ms apart") << "62810070" << Gaps{35, 35, 35, 35, 35, 35, 35, 35} << "62810070"
                                            << "4.000";
        QTest::newRow("13 keys 40 ms apart: a scanner set too slow") << "6281000005187" << Gaps(13, 40) << ""
                                                                     << "462810000051870";
        QTest::newRow("3 keys quickly") << "628" << Gaps{5, 5, 5} << ""
                                        << "46280";
        QTest::newRow("Return 250 ms late") << "6281007" << Gaps{5, 5, 5, 5, 5, 5, 250} << "6281007"
                                            << "4.000";
        QTest::newRow("Return 251 ms late") << "6281007" << Gaps{5, 5, 5, 5, 5, 5, 251} << ""
                                            << "462810070";
        QTest::newRow("a short code with a key late") << "6281" << Gaps{5, 60, 5, 5, 5} << ""
                                                      << "462810";
        QTest::newRow("a key late and the Return late") << "62810" << Gaps{5, 5, 60, 5, 60} << ""
                                                        << "4628100";
        // Two keys at a scanner's pace before a stall may be a person's or the
        // code's head: a valid code whole is the code, else they stay typed.
        QTest::newRow("2 keys, a stall of 450 ms, the rest of an EAN-8")
            << "96385074" << Gaps{30, 450, 5, 5, 5, 5, 5, 5} << "96385074"
            << "4.000";
        QTest::newRow("2 keys, a stall of 450 ms, 5 quick") << "6281007" << Gaps{30, 450, 5, 5, 5, 5, 5} << "81007"
                                                            << "4620";
        QTest::newRow("2 keys, a stall of 501 ms, 5 quick") << "6281007" << Gaps{30, 501, 5, 5, 5, 5, 5} << "81007"
                                                            << "4620";
        // The person's "5" before the pause stays.
        QTest::newRow("a person's key, a pause, then 4 quick") << "56281" << Gaps{150, 5, 5, 5, 5} << "6281"
                                                               << "450";
        QTest::newRow("a person's key 60 ms before 4 quick") << "56281" << Gaps{60, 5, 5, 5, 5} << "6281"
                                                             << "450";
        // Codes here are digits: no other key makes a burst with them.
        QTest::newRow("letters before digits") << "AB-12" << Gaps{4, 4, 4, 4, 4} << ""
                                               << "4AB-120";
        QTest::newRow("letters, then a code") << "Tea6281" << Gaps{4, 4, 4, 4, 4, 4, 4} << "6281"
                                              << "4Tea0";
        QTest::newRow("letters of a code") << "ABCDE" << Gaps{4, 4, 4, 4, 4} << "ABCDE"
                                           << "4.000";
    }

    void whatCountsAsABurst()
    {
        QFETCH(QString, keys);
        QFETCH(QList<int>, gaps);
        QFETCH(QString, scanned);
        QFETCH(QString, after);
        typeIntoASmallPlace(keys, gaps, {}, scanned, after);
    }

    // X marks a key as a repeat when its release and its next press share a
    // millisecond and wait together, as a scanner's "00" does while the
    // window's thread is busy; a key held down comes so too. Each is judged
    // by its time and its character: a repeated digit of a code is the
    // code's, a key held down is typing.
    void aKeyMarkedAsARepeatIsJudgedByItsTimeAndCharacter_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<int>>("gaps");    // before each key after the first, Return included
        QTest::addColumn<QList<int>>("repeats"); // the keys marked as repeats
        QTest::addColumn<QString>("scanned");    // empty: a person's typing
        QTest::addColumn<QString>("after");

        using Gaps = QList<int>;
        using Keys = QList<int>;
        // Each repeat in the millisecond of the key before it.
        QTest::newRow("seven 0s at 1 ms, six marked") << "6281000000037" << Gaps{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1}
                                                      << Keys{5, 6, 7, 8, 9, 10} << "6281000000037"
                                                      << "4.000";
        QTest::newRow("999 and 000 at 1 ms, marked")
            << "6289990001232" << Gaps{1, 1, 1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1} << Keys{4, 5, 7, 8} << "6289990001232"
            << "4.000";
        QTest::newRow("00 at 2 ms, some marked") << "62810070" << Gaps{2, 2, 2, 2, 0, 2, 2, 2} << Keys{5} << "62810070"
                                                 << "4.000";
        QTest::newRow("a short code's 00, marked") << "1001" << Gaps{1, 0, 1, 1} << Keys{2} << "1001"
                                                   << "4.000";
        // A key held: its press, the keyboard's delay, repeats at its rate.
        QTest::newRow("0 held, repeats at 30 ms") << QString(15, u'0') << Gaps{500} + Gaps(13, 30) + Gaps{90}
                                                  << Keys{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14} << ""
                                                  << "4" + QString(15, u'0') + "0";
        QTest::newRow("5 held, repeats at 10 ms")
            << QString(9, u'5') << Gaps{250} + Gaps(7, 10) + Gaps{40} << Keys{1, 2, 3, 4, 5, 6, 7, 8} << ""
            << "4" + QString(9, u'5') + "0";
        QTest::newRow("12, then 3 held at 20 ms")
            << "12" + QString(12, u'3') << Gaps{90, 110, 300} + Gaps(10, 20) + Gaps{60}
            << Keys{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13} << ""
            << "412" + QString(12, u'3') + "0";
        QTest::newRow("12 rolled, then 3 held, the repeats straying")
            << "12" + QString(12, u'3') << Gaps{20, 20, 500, 25, 26, 28, 35, 30, 25, 26, 25, 27, 25, 60}
            << Keys{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13} << ""
            << "412" + QString(12, u'3') + "0";
        // Time cannot tell these keys from a slow scanner's: they form a
        // checked EAN-13, which makes them one.
        QTest::newRow("12 rolled, then 3 held, the keys a checked EAN-13")
            << "12" + QString(11, u'3') << Gaps{20, 20, 500, 25, 26, 28, 35, 30, 25, 26, 25, 27, 60}
            << Keys{3, 4, 5, 6, 7, 8, 9, 10, 11, 12} << "1233333333333"
            << "4.000";
        // A code's run of one digit with a key late among it is the code's.
        QTest::newRow("seven 0s after a late key, one marked")
            << "6281000000000" << Gaps{5, 5, 5, 5, 5, 140, 5, 5, 5, 5, 5, 5, 20} << Keys{8} << "6281000000000"
            << "4.000";
    }

    void aKeyMarkedAsARepeatIsJudgedByItsTimeAndCharacter()
    {
        QFETCH(QString, keys);
        QFETCH(QList<int>, gaps);
        QFETCH(QList<int>, repeats);
        QFETCH(QString, scanned);
        QFETCH(QString, after);
        typeIntoASmallPlace(keys, gaps, repeats, scanned, after);
    }

    // The place's own scan field keeps a burst; a dialog over the place
    // refuses it and names the code in the language of the screens.
    void theScanFieldKeepsABurstAndADialogRefusesIt_data() { UiFixtures::screenshotLanguages(); }

    void theScanFieldKeepsABurstAndADialogRefusesIt()
    {
        QFETCH(QString, language);
        AppLocalizations::load(language);
        QWidget place;
        auto *scanField = new QLineEdit(&place);
        QStringList taken;
        DesktopKeys::takeScans(&place, scanField, [&taken](const QString &code) { taken << code; });
        QStringList submitted;
        connect(scanField, &QLineEdit::returnPressed, this, [&] { submitted << scanField->text(); });
        place.show();
        place.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&place));
        scanField->setFocus(Qt::OtherFocusReason);
        m_keys.type(scannedCode, scannerMs);
        QCOMPARE(submitted, QStringList{scannedCode});
        QVERIFY(taken.isEmpty());

        QDialog dialog(&place);
        auto *amount = new QLineEdit(QStringLiteral("1"), &dialog);
        auto *done = new QPushButton(QStringLiteral("DONE"), &dialog);
        DesktopKeys::setDefaultButton(done);
        int accepted = 0;
        connect(done, &QPushButton::clicked, this, [&accepted] { ++accepted; });
        dialog.open();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        amount->setFocus(Qt::OtherFocusReason);
        amount->selectAll();
        m_keys.type(scannedCode, scannerMs);
        QVERIFY(dialog.isVisible());
        QCOMPARE(accepted, 0);
        QCOMPARE(amount->text(), QStringLiteral("1"));
        QCOMPARE(amount->selectedText(), QStringLiteral("1"));
        QVERIFY(taken.isEmpty());
        const QString message = language == QLatin1String("ar")
                                    ? QStringLiteral("لم تتم إضافة 6281000005187 الممسوح: أغلق هذه النافذة أولاً")
                                    : QStringLiteral("SCANNED 6281000005187 NOT ADDED: CLOSE THIS WINDOW FIRST");
        QCOMPARE(UiFixtures::toastText(), message);
        QCOMPARE(Toast::current()->window(), &dialog);
        // A person's Return there still presses DONE.
        m_keys.type(QStringLiteral("2"), personMs);
        QCOMPARE(accepted, 1);
        AppLocalizations::load(QStringLiteral("en"));
    }

    // ---- the table: a place, then a burst or a person's typing ----------------

    void aBurstIsAScanWhereverTheFocusIs_data()
    {
        QTest::addColumn<bool>("sale");
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("burst");
        // A person's keys and what they do there, as typing always did.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<bool>("dialog");              // the place is a dialog over the tab
        QTest::addColumn<QString>("personsField");     // the field's text after the person's keys
        QTest::addColumn<QString>("personsFirstLine"); // the first basket line after them

        const QString milk = QStringLiteral("123 MILK 1L 2 x 4.00");
        struct Place {
            const char *name;
            bool sale;
            bool purchase;
            bool dialog;
            const char *typed;
            int intervalMs;
            const char *field;
            QString firstLine;
        };
        const QList<Place> places = {
            {"line name", true, false, true, "FRESH", personMs, "", "123 FRESH 2 x 4.00"},
            {"price", true, false, true, "12.5", personMs, "", "123 MILK 1L 2 x 12.50"},
            // One to three digits typed quickly are a person's.
            {"edit quantity", true, true, true, "3", scannerMs, "", "123 MILK 1L 3 x 4.00"},
            {"a selected row quantity", true, true, false, "3", scannerMs, "", "123 MILK 1L 3 x 4.00"},
            {"a click on a toast then the line", true, false, false, "123", personMs, "", "123 MILK 1L 3 x 4.00"},
            // Return on the focused NO.
            {"remove question", true, true, true, "6281000005187", personMs, "", milk},
            {"clear question", true, true, true, "6281000005187", personMs, "", milk},
            // A stray Return chooses nothing.
            {"payment method", true, false, true, "6281000005187", personMs, "", milk},
            // Enter shows the balance.
            {"checkout", true, false, true, "20", personMs, "20.00", milk},
            {"purchase checkout", false, true, true, "20", personMs, "20.00", milk},
            {"product form after ADD PRODUCT", true, true, false, "555123", personMs, "555123", milk},
            {"product form, tax rate", true, false, false, "7.5", personMs, "7.5", milk},
            {"the item search field", true, true, false, "BREAD", personMs, "BREAD", milk},
        };
        for (const Place &p : places) {
            for (const bool sale : {true, false}) {
                if (!(sale ? p.sale : p.purchase))
                    continue;
                const QString first = p.firstLine;
                for (const bool burst : {true, false}) {
                    const QString row = QStringLiteral("%1: %2, %3")
                                            .arg(sale ? QStringLiteral("sale") : QStringLiteral("purchase"),
                                                 QString::fromLatin1(p.name),
                                                 burst ? QStringLiteral("a burst") : QStringLiteral("a person"));
                    QTest::newRow(qPrintable(row))
                        << sale << QString::fromLatin1(p.name) << burst << QString::fromLatin1(p.typed) << p.intervalMs
                        << p.dialog << QString::fromLatin1(p.field) << first;
                }
            }
        }
    }

    void aBurstIsAScanWhereverTheFocusIs()
    {
        QFETCH(bool, sale);
        QFETCH(QString, place);
        QFETCH(bool, burst);
        QFETCH(QString, typed);
        QFETCH(int, intervalMs);
        QFETCH(bool, dialog);
        QFETCH(QString, personsField);
        QFETCH(QString, personsFirstLine);

        BasketScreen *screen = showTab(sale);
        QTRY_VERIFY(screen->scanField()->hasFocus());
        scan(screen, QStringLiteral("123"));
        scan(screen, QStringLiteral("123"));
        QTRY_COMPARE(basket(sale).size(), 1);
        QTRY_COMPARE(basket(sale).value(0).section(u' ', -3, -3), QStringLiteral("2"));
        open(screen, place);
        if (QTest::currentTestFailed())
            return;
        QWidget *window = QApplication::activeWindow();
        auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        const QPointer<QLineEdit> alive(field);
        const FieldState before = FieldState::of(field);
        const QStringList lines = basket(sale);
        QTest::qWait(20);
        const QString files = filesOf(m_data.path());
        const QString notAdded = ScanBurst::notAddedText(scannedCode);

        if (burst)
            m_keys.type(scannedCode, scannerMs);
        else
            m_keys.type(typed, intervalMs);

        if (burst) {
            // At once, before the code is handled: the field as it was, nothing
            // pressed. A field of the tab has lost the focus (and its
            // selection with it) to the scan field; the form's barcode takes the code.
            const bool form = place.startsWith(QLatin1String("product form"));
            if (alive && dialog)
                QVERIFY2(FieldState::of(alive) == before, qPrintable(describe(FieldState::of(alive))));
            else if (alive && !(form && before.text.isEmpty()))
                QCOMPARE(alive->text(), before.text);
            QCOMPARE(QApplication::activeWindow(), window);
            QCOMPARE(UiFixtures::toastText() == notAdded, dialog);
            if (dialog) {
                QTest::qWait(BasketScreen::scanDelayMs + 50);
                QCOMPARE(basket(sale), lines);
            } else if (form) {
                auto *form = m_window->findChild<AddProduct *>();
                QCOMPARE(form->field(ProductField::Barcode)->text(), scannedCode);
                QCOMPARE(form->field(ProductField::TaxRate)->text(), QStringLiteral("15"));
                // Its Enter moved on to the name, as typed there.
                QCOMPARE(QApplication::focusWidget(), form->field(ProductField::Name));
                QTest::qWait(BasketScreen::scanDelayMs + 50);
                QCOMPARE(basket(sale), lines);
            } else {
                // As if typed into the scan field.
                QTRY_COMPARE(basket(sale).size(), lines.size() + 1);
                QVERIFY(basket(sale).last().startsWith(scannedCode + QStringLiteral(" SUGAR 2KG 1 x ")));
                QCOMPARE(basket(sale).first(), lines.first());
                QVERIFY(screen->scanField()->hasFocus());
                // Nothing the burst typed opens a list that would catch the next scan.
                QTest::qWait(SuggestionField::delayMs + 50);
                QVERIFY(!screen->itemSearchField()->isPopupVisible());
                QVERIFY(screen->scanField()->hasFocus());
            }
        } else {
            QTest::qWait(BasketScreen::scanDelayMs + 50);
            QVERIFY(UiFixtures::toastText() != notAdded);
            QTRY_COMPARE(basket(sale).value(0), personsFirstLine);
            if (!personsField.isEmpty()) {
                QVERIFY(alive);
                QCOMPARE(alive->text(), personsField);
            }
        }
        // Nothing is stored by either: the basket lives in memory until checkout.
        QCOMPARE(filesOf(m_data.path()), files);
    }

    // ---- a person's entries and a scan's traces in the records -----------------

    // A person's entries, however quick now and then, are taken as typed: a
    // fast typist's product name, a quantity on the number pad, a password.
    void aPersonsEntriesAreTakenAsTyped_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<int>>("gaps"); // the Return's last

        QTest::newRow("a new product's name")
            << "product name"
            << "Green Tea 500g" << QList<int>{120, 95, 140, 180, 88, 150, 35, 29, 231, 66, 30, 23, 29, 49};
        QTest::newRow("a quantity in the row") << "a selected row quantity"
                                               << "1000" << QList<int>{40, 36, 82, 35};
        QTest::newRow("a quantity in EDIT QUANTITY") << "edit quantity"
                                                     << "1000" << QList<int>{40, 36, 82, 35};
        QTest::newRow("a password") << "password"
                                    << "pass-word-1" << QList<int>{35, 29, 110, 38, 21, 140, 33, 27, 95, 30, 45};
    }

    void aPersonsEntriesAreTakenAsTyped()
    {
        QFETCH(QString, place);
        QFETCH(QString, keys);
        QFETCH(QList<int>, gaps);

        if (place == QLatin1String("password")) {
            QLineEdit *password = openPasswordField();
            QVERIFY(password);
            typeWith(keys, gaps);
            QCOMPARE(password->text(), keys);
            QVERIFY(UiFixtures::toastText().isEmpty());
            return;
        }

        BasketScreen *screen = showTab(true);
        QTRY_VERIFY(screen->scanField()->hasFocus());
        scan(screen, QStringLiteral("123"));
        QTRY_COMPARE(unitsOf(true, QStringLiteral("123")), 1.0);
        if (place != QLatin1String("product name")) {
            open(screen, place);
            typeWith(keys, gaps);
            QTRY_COMPARE(unitsOf(true, QStringLiteral("123")), 1000.0);
            QVERIFY(UiFixtures::toastText().isEmpty());
            QVERIFY(!QApplication::activeModalWidget());
            return;
        }

        // The barcode typed, its Enter moving on to the name, then the name.
        AddProduct *form = addOneProduct(screen);
        QVERIFY(form);
        Toast::dismiss();
        const QString barcode = QStringLiteral("6280000000066");
        typeWith(barcode, {130, 160, 110, 190, 120, 150, 100, 170, 140, 115, 180, 125, 140});
        QTRY_COMPARE(QApplication::focusWidget(), form->field(ProductField::Name));
        typeWith(keys, gaps);
        QCOMPARE(form->field(ProductField::Barcode)->text(), barcode);
        QCOMPARE(form->field(ProductField::Name)->text(), keys);
        QVERIFY(UiFixtures::toastText().isEmpty());
        // And stored so.
        form->field(ProductField::OpenQty)->setText(QStringLiteral("4"));
        form->field(ProductField::UnitCost)->setText(QStringLiteral("20"));
        form->field(ProductField::UnitPrice)->setText(QStringLiteral("30"));
        click(form->submitButton());
        QTRY_VERIFY(form->field(ProductField::Barcode)->text().isEmpty());
        StoreJob::waitForAll();
        // The products list is a text inside the store: its quotes come escaped.
        const QString files = filesOf(m_data.path()).remove(QLatin1Char(' ')).remove(QLatin1Char('\\'));
        QVERIFY2(files.contains(QStringLiteral(R"("barcode":"6280000000066","item":"GREENTEA500G")")),
                 qPrintable(files.right(600)));
    }

    // Keys a person typed just before a scan stay in their field as typed,
    // and the scan is the code alone: a name, an invoice number, a quantity.
    void keysTypedJustBeforeAScanStayTyped_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("gaps"); // between the typed keys, then the pause before the scan
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("codeMs"); // the scanner's pace

        QTest::newRow("a name in the product form")
            << "product name"
            << "Green Tea" << QList<int>{90, 80, 120, 70, 150, 60, 110, 120, 300} << "6281000002368" << scannerMs;
        QTest::newRow("an invoice number") << "invoice number"
                                           << "456" << QList<int>{110, 120, 300} << scannedCode << scannerMs;
        QTest::newRow("an invoice number, the scan 100 ms after")
            << "invoice number"
            << "456" << QList<int>{110, 120, 100} << scannedCode << scannerMs;
        QTest::newRow("a customer's name")
            << "customer form"
            << "Ali Hassan" << QList<int>{90, 80, 140, 110, 70, 130, 95, 85, 100, 300} << "6281007900017" << scannerMs;
        QTest::newRow("a key in the scan field, the scan 100 ms after")
            << "scan field"
            << "5" << QList<int>{100} << scannedCode << scannerMs;
        QTest::newRow("a quantity in PRODUCT NAME") << "line name"
                                                    << "12" << QList<int>{120, 300} << "6281000002368" << scannerMs;
        // The last typed key within a slow scanner's pace of its first:
        // time cannot part them, the tab's products do.
        QTest::newRow("an invoice number, its last digit 20 ms before a slow scanner's code")
            << "invoice number"
            << "456" << QList<int>{110, 120, 20} << scannedCode << 30;
        QTest::newRow("a quantity in PRODUCT NAME, 5 ms before a slow scanner's code")
            << "line name"
            << "12" << QList<int>{120, 5} << scannedCode << 30;
        QTest::newRow("a key in the scan field 35 ms before a slow scanner's code")
            << "scan field"
            << "5" << QList<int>{35} << scannedCode << 25;
    }

    void keysTypedJustBeforeAScanStayTyped()
    {
        QFETCH(QString, place);
        QFETCH(QString, typed);
        QFETCH(QList<int>, gaps);
        QFETCH(QString, code);
        QFETCH(int, codeMs);

        QLineEdit *field = nullptr;
        BasketScreen *screen = nullptr;
        AddProduct *form = nullptr;
        const QString barcode = QStringLiteral("6280000000066");
        if (place == QLatin1String("customer form")) {
            field = openRecordForm(place);
        } else if (place == QLatin1String("invoice number")) {
            screen = showTab(false);
            QTRY_VERIFY(screen->scanField()->hasFocus());
            scan(screen, QStringLiteral("123"));
            QTRY_COMPARE(unitsOf(false, QStringLiteral("123")), 1.0);
            auto *purchase = static_cast<PurchaseScreen *>(screen);
            fillPurchaseHeader(purchase);
            field = purchase->invoiceField();
            field->clear();
            click(field);
        } else {
            screen = showTab(true);
            QTRY_VERIFY(screen->scanField()->hasFocus());
            scan(screen, QStringLiteral("123"));
            QTRY_COMPARE(unitsOf(true, QStringLiteral("123")), 1.0);
            if (place == QLatin1String("scan field")) {
                field = screen->scanField();
            } else if (place == QLatin1String("line name")) {
                open(screen, place);
                field = modal<ProductNameDialog>()->nameField();
                field->selectAll();
            } else {
                form = addOneProduct(screen);
                QVERIFY(form);
                typeWith(barcode, {130, 160, 110, 190, 120, 150, 100, 170, 140, 115, 180, 125, 140});
                field = form->field(ProductField::Name);
            }
        }
        QVERIFY(field);
        QTRY_VERIFY(field->hasFocus());
        Toast::dismiss();

        QList<int> keys = gaps;
        keys << QList<int>(int(code.size()) - 1, codeMs) << codeMs;
        typeWith(typed + code, keys);

        QCOMPARE(field->text(), typed);
        if (form) {
            QCOMPARE(form->field(ProductField::Barcode)->text(), code);
            QCOMPARE(UiFixtures::toastText(), ProductFormScreen::movedToBarcodeText(code));
        } else if (place == QLatin1String("scan field")) {
            QTRY_COMPARE(unitsOf(true, code), 1.0);
        } else if (place == QLatin1String("invoice number")) {
            QTRY_COMPARE(unitsOf(false, code), 1.0);
            // Completed, the purchase keeps the invoice number typed.
            click(static_cast<PurchaseScreen *>(screen)->addPurchaseButton());
            auto *checkout = opened<PurchaseCheckoutDialog>();
            QVERIFY(checkout);
            QTRY_VERIFY(checkout->paidField()->hasFocus());
            UiFixtures::pressKey(Qt::Key_Return);
            UiFixtures::pressKey(Qt::Key_Return);
            QTRY_VERIFY(!modal<PurchaseCheckoutDialog>());
            StoreJob::waitForAll();
            const QString files = filesOf(m_data.path()).remove(QLatin1Char(' ')).remove(QLatin1Char('\\'));
            QVERIFY2(files.contains(QStringLiteral(R"("invoice_no":"0000000456")")), qPrintable(files.right(600)));
        } else {
            QCOMPARE(UiFixtures::toastText(), ScanBurst::notAddedText(code));
        }
    }

    // A burst into a password field is refused like any other on a record's
    // form, and its message shows none of the characters.
    void aBurstIntoAPasswordIsRefusedUnshown()
    {
        QLineEdit *password = openPasswordField();
        QVERIFY(password);
        password->setText(QStringLiteral("sec"));
        typeWith(scannedCode, QList<int>(13, 5));
        QCOMPARE(password->text(), QStringLiteral("sec"));
        const QString message = UiFixtures::toastText();
        QVERIFY2(message.startsWith(QStringLiteral("SCANNED "))
                     && message.endsWith(QStringLiteral(" NOT ADDED: CLOSE THIS WINDOW FIRST")),
                 qPrintable(message));
        for (const QChar digit : scannedCode)
            QVERIFY2(!message.contains(digit), qPrintable(message));
    }

    // A slow scanner's code whose run of 0s has a key late comes as a key
    // held down after a few typed digits could. The catalogue tells a
    // product's code, which a record form refuses; the same keys naming
    // nothing are the person's, typed into the field.
    void aSlowScannersProductCodeIsRefusedOnARecordForm_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("refused");
        for (const char *form : {"customer form", "category form", "business settings"}) {
            QTest::addRow("%s, a product's code", form)
                << QString::fromLatin1(form) << QStringLiteral("6281000000000") << true;
            QTest::addRow("%s, keys that name nothing", form)
                << QString::fromLatin1(form) << QStringLiteral("6283000000000") << false;
        }
    }

    void aSlowScannersProductCodeIsRefusedOnARecordForm()
    {
        QFETCH(QString, form);
        QFETCH(QString, keys);
        QFETCH(bool, refused);
        QLineEdit *field = openRecordForm(form);
        QVERIFY(field);
        const FieldState before = FieldState::of(field);
        const QString files = filesOf(m_data.path());
        // 16-35 ms a key, the key after the first 0 120 ms late, the Return 40 ms after.
        typeWith(keys, {22, 31, 16, 27, 120, 35, 18, 25, 30, 21, 33, 24, 40});
        if (refused) {
            QCOMPARE(FieldState::of(field), before);
            QCOMPARE(UiFixtures::toastText(), ScanBurst::notAddedText(keys));
        } else {
            QVERIFY2(field->text().contains(keys), qPrintable(field->text()));
            QVERIFY(UiFixtures::toastText() != ScanBurst::notAddedText(keys));
        }
        QCOMPARE(filesOf(m_data.path()), files);
    }

    // EDIT QUANTITY offers the line's quantity as its row shows it: one
    // confirmed by Return, one typed there and not yet applied, and after a
    // scan refused in the dialog.
    void editQuantityOffersTheQuantityTheRowShows()
    {
        BasketScreen *screen = showTab(true);
        QTRY_VERIFY(screen->scanField()->hasFocus());
        scan(screen, QStringLiteral("123"));
        scan(screen, QStringLiteral("123"));
        QTRY_COMPARE(unitsOf(true, QStringLiteral("123")), 2.0);
        const auto offered = [&]() -> QString {
            click(child<QToolButton>(screen->basketList()->row(0), "rowQuantityDialog"));
            auto *dialog = opened<QuantityDialog>();
            if (!dialog || !QTest::qWaitFor([dialog] { return dialog->quantityField()->hasFocus(); }))
                return QStringLiteral("no dialog");
            return dialog->quantityField()->text();
        };
        const auto rowQuantity = [&] { return child<QLineEdit>(screen->basketList()->row(0), "rowQuantity"); };

        open(screen, QStringLiteral("a selected row quantity"));
        typeWith(QStringLiteral("5"), {60});
        QTRY_COMPARE(unitsOf(true, QStringLiteral("123")), 5.0);
        QCOMPARE(offered(), QStringLiteral("5.000"));
        modal<QuantityDialog>()->reject();
        QTRY_VERIFY(!QApplication::activeModalWidget());

        open(screen, QStringLiteral("a selected row quantity"));
        m_keys.typeOnly(QStringLiteral("7"), personMs);
        QCOMPARE(rowQuantity()->text(), QStringLiteral("7"));
        QCOMPARE(offered(), QStringLiteral("7.000"));
        typeWith(scannedCode, QList<int>(13, 5));
        QCOMPARE(UiFixtures::toastText(), ScanBurst::notAddedText(scannedCode));
        QCOMPARE(modal<QuantityDialog>()->quantityField()->text(), QStringLiteral("7.000"));
        modal<QuantityDialog>()->reject();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The row's typing was applied as the dialog took the focus.
        QTRY_COMPARE(unitsOf(true, QStringLiteral("123")), 7.0);
        QCOMPARE(offered(), QStringLiteral("7.000"));
    }

    // A scan refused in the checkout leaves the discount, the total and the
    // paid amount as they were, whichever field it was typed into and however
    // that field got the keyboard.
    void aRefusedScanLeavesTheCheckoutAsItWas_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("clicked");
        QTest::addColumn<QString>("discount"); // typed first into the field; empty for none

        for (const char *field : {"discountRateField", "discountAmountField", "paidField"}) {
            for (const bool clicked : {false, true}) {
                for (const char *discount : {"", "5"}) {
                    QTest::addRow("%s, %s, %s", field, clicked ? "clicked" : "tabbed to",
                                  *discount ? "a discount typed" : "none typed")
                        << QString::fromLatin1(field) << clicked << QString::fromLatin1(discount);
                }
            }
        }
    }

    void aRefusedScanLeavesTheCheckoutAsItWas()
    {
        QFETCH(QString, field);
        QFETCH(bool, clicked);
        QFETCH(QString, discount);

        BasketScreen *screen = showTab(true);
        QTRY_VERIFY(screen->scanField()->hasFocus());
        for (int i = 0; i < 5; ++i)
            scan(screen, QStringLiteral("123"));
        QTRY_COMPARE(unitsOf(true, QStringLiteral("123")), 5.0);
        open(screen, QStringLiteral("checkout"));
        auto *dialog = modal<CheckoutDialog>();
        QVERIFY(dialog);
        auto *target = child<QLineEdit>(dialog, qPrintable(field));
        if (clicked) {
            click(target);
        } else {
            target->setFocus(Qt::TabFocusReason);
            target->selectAll();
        }
        QTRY_VERIFY(target->hasFocus());
        if (!discount.isEmpty())
            m_keys.typeOnly(discount, personMs);
        const auto shown = [dialog] {
            QStringList texts;
            for (const char *name : {"discountRateField", "discountAmountField", "totalField", "paidField"})
                texts << child<QLineEdit>(dialog, name)->text();
            texts << child<QLabel>(dialog, "discountMessage")->text();
            return texts;
        };
        const QStringList before = shown();

        typeWith(scannedCode, QList<int>(13, 5));

        QCOMPARE(UiFixtures::toastText(), ScanBurst::notAddedText(scannedCode));
        QCOMPARE(shown(), before);
        QCOMPARE(target->text(), before.at(field == QLatin1String("paidField")           ? 3
                                           : field == QLatin1String("discountRateField") ? 0
                                                                                         : 1));
        QVERIFY(dialog->isVisible());
    }

    // A list's search field is no record: a burst there is typed, as it always was.
    void aListsSearchFieldTakesABurstAsTyped()
    {
        MyNavigator::replaceAll(new QWidget);
        auto *list = new CustomersList;
        QVERIFY(MyNavigator::push(list));
        MyNavigator::finishAnimations();
        list->searchField()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(list->searchField()->hasFocus());
        m_keys.type(scannedCode, scannerMs);
        QCOMPARE(list->searchField()->text(), scannedCode);
        QVERIFY(UiFixtures::toastText().isEmpty());
        QCOMPARE(MyNavigator::current(), list);
    }

    // ---- the rhythm: every way a scanner's keys come, and a person's --------------

    // Where the keys go: the places of the tabs, the product form, the scan
    // field, and the forms that keep a record. A row plays either every
    // timing of a scanner, one after the other over the same place, or one
    // person's typing.
    void aBurstIsToldByItsRhythm_data()
    {
        QTest::addColumn<bool>("sale");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("outcome"); // of a burst: "refused", "scan", "barcode" or "scan field"
        QTest::addColumn<QString>("person");  // empty: a scanner's timings
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<int>>("gaps");

        struct Place {
            const char *name;
            bool sale;
            bool purchase;
            const char *outcome;
        };
        const QList<Place> places = {
            {"line name", true, false, "refused"},
            {"price", true, false, "refused"},
            {"edit quantity", true, true, "refused"},
            {"a selected row quantity", true, true, "scan"},
            {"remove question", true, false, "refused"},
            {"payment method", true, false, "refused"},
            {"checkout", true, false, "refused"},
            {"purchase checkout", false, true, "refused"},
            {"product form, tax rate", true, false, "barcode"},
            {"the scan field", true, true, "scan field"},
            {"customer form", true, false, "refused"},
            {"supplier form", true, false, "refused"},
            {"user form", true, false, "refused"},
            {"category form", true, false, "refused"},
            {"business settings", true, false, "refused"},
            {"margin settings", true, false, "refused"},
        };
        struct Person {
            const char *name;
            const char *keys;
            QList<int> gaps;
        };
        const QList<Person> people = {
            {"a person at 45-60 ms, two keys together",
             "6281000005187",
             {52, 5, 58, 45, 60, 48, 55, 47, 5, 50, 46, 58, 55}},
            {"a fast typist, quick now and then",
             "6281000005187",
             {35, 29, 231, 66, 30, 23, 29, 38, 21, 25, 33, 27, 49}},
            {"a person at 80-150 ms", "6281000005187", {80, 150, 95, 120, 135, 88, 110, 99, 140, 87, 121, 93, 110}},
            {"3 quick digits then Return", "123", {5, 5, 5}},
        };
        for (const Place &p : places) {
            for (const bool sale : {true, false}) {
                if (!(sale ? p.sale : p.purchase))
                    continue;
                const QString where = QStringLiteral("%1: %2").arg(
                    sale ? QStringLiteral("sale") : QStringLiteral("purchase"), QString::fromLatin1(p.name));
                QTest::newRow(qPrintable(where + QStringLiteral(", a scanner")))
                    << sale << QString::fromLatin1(p.name) << QString::fromLatin1(p.outcome) << QString() << scannedCode
                    << QList<int>{};
                for (const Person &person : people) {
                    QTest::newRow(qPrintable(where + QStringLiteral(", ") + QString::fromLatin1(person.name)))
                        << sale << QString::fromLatin1(p.name) << QString::fromLatin1(p.outcome)
                        << QString::fromLatin1(person.name) << QString::fromLatin1(person.keys) << person.gaps;
                }
            }
        }
    }

    void aBurstIsToldByItsRhythm()
    {
        QFETCH(bool, sale);
        QFETCH(QString, place);
        QFETCH(QString, outcome);
        QFETCH(QString, person);
        QFETCH(QString, keys);
        QFETCH(QList<int>, gaps);

        const bool recordForm = place.endsWith(QLatin1String(" form")) || place.endsWith(QLatin1String("settings"));
        BasketScreen *screen = nullptr;
        QPointer<QLineEdit> field;
        if (recordForm) {
            field = openRecordForm(place);
            QVERIFY(field);
        } else {
            screen = showTab(sale);
            QTRY_VERIFY(screen->scanField()->hasFocus());
            scan(screen, QStringLiteral("123"));
            scan(screen, QStringLiteral("123"));
            QTRY_COMPARE(unitsOf(sale, QStringLiteral("123")), 2.0);
            if (place != QLatin1String("the scan field"))
                open(screen, place);
            if (QTest::currentTestFailed())
                return;
            field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        }
        QWidget *window = QApplication::activeWindow();
        QTest::qWait(20);
        const QString files = filesOf(m_data.path());
        const QString notAdded = ScanBurst::notAddedText(scannedCode);

        if (!person.isEmpty()) {
            const FieldState before = FieldState::of(field);
            const double milk = screen ? unitsOf(sale, QStringLiteral("123")) : 0;
            const QString typed = typeWith(keys, gaps);
            // The keys went where they were typed, as typing always did.
            if (field && outcome != QLatin1String("scan field"))
                QVERIFY2(typed != before.text, qPrintable(typed));
            if (screen)
                QTest::qWait(BasketScreen::scanDelayMs + 50);
            QVERIFY(UiFixtures::toastText() != notAdded);
            if (outcome == QLatin1String("scan field")) {
                // A code typed into the scan field is a code, however quickly typed.
                if (keys == QLatin1String("123"))
                    QTRY_COMPARE(unitsOf(sale, QStringLiteral("123")), milk + 1);
                else
                    QTRY_COMPARE(unitsOf(sale, scannedCode), 1.0);
            } else if (screen) {
                QCOMPARE(unitsOf(sale, scannedCode), 0.0);
            }
            QCOMPARE(filesOf(m_data.path()), files);
            return;
        }

        QLineEdit *tax = nullptr;
        if (outcome == QLatin1String("barcode"))
            tax = m_window->findChild<AddProduct *>()->field(ProductField::TaxRate);
        int scans = 0;
        for (const Timing &timing : scannersTimings()) {
            const QString name = QString::fromLatin1(timing.name);
            Toast::dismiss();
            // The keyboard where the user left it, for each scan.
            if (outcome == QLatin1String("scan")) {
                QTRY_COMPARE(unitsOf(sale, scannedCode), double(scans));
                open(screen, place);
                field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            } else if (outcome == QLatin1String("barcode")) {
                m_window->findChild<AddProduct *>()->field(ProductField::Barcode)->clear();
                tax->setFocus(Qt::MouseFocusReason);
                tax->selectAll();
            } else if (outcome == QLatin1String("scan field")) {
                QTRY_COMPARE(unitsOf(sale, scannedCode), double(scans));
                QTRY_VERIFY(screen->scanField()->hasFocus());
            }
            const FieldState before = FieldState::of(field);
            const double milk = screen ? unitsOf(sale, QStringLiteral("123")) : 0;

            typeWith(keys, timing.gaps);

            QVERIFY2(QApplication::activeWindow() == window, qPrintable(name));
            if (field && outcome != QLatin1String("scan field") && outcome != QLatin1String("barcode")) {
                QVERIFY2(FieldState::of(field) == before
                             || (outcome == QLatin1String("scan") && field->text() == before.text),
                         qPrintable(name + QStringLiteral(": ") + describe(FieldState::of(field))));
            }
            if (outcome == QLatin1String("refused")) {
                QVERIFY2(UiFixtures::toastText() == notAdded,
                         qPrintable(name + QStringLiteral(": ") + UiFixtures::toastText()));
            } else {
                QVERIFY2(UiFixtures::toastText() != notAdded, qPrintable(name));
                if (outcome == QLatin1String("barcode")) {
                    auto *form = m_window->findChild<AddProduct *>();
                    QVERIFY2(form->field(ProductField::Barcode)->text() == scannedCode, qPrintable(name));
                    QVERIFY2(tax->text() == QLatin1String("15"), qPrintable(name + QStringLiteral(": ") + tax->text()));
                    // Typed into the tax rate, the code did not change the barcode unseen.
                    QVERIFY2(UiFixtures::toastText() == ProductFormScreen::movedToBarcodeText(scannedCode),
                             qPrintable(name + QStringLiteral(": ") + UiFixtures::toastText()));
                } else {
                    ++scans;
                }
            }
            if (screen)
                QVERIFY2(unitsOf(sale, QStringLiteral("123")) == milk, qPrintable(name));
        }
        if (screen) {
            QTest::qWait(BasketScreen::scanDelayMs + 50);
            // Every scan of the tab became a unit; the rest added nothing.
            QTRY_COMPARE(unitsOf(sale, scannedCode), double(scans));
            QCOMPARE(unitsOf(sale, QStringLiteral("123")), 2.0);
        }
        QCOMPARE(filesOf(m_data.path()), files);
    }
};

QTEST_MAIN(TestScannerBursts)
#include "tst_scanner_bursts.moc"
