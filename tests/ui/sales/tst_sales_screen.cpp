/*
 * Drives the sales tab (CartScreen) inside a real MainWindow and acts as a cashier would: it scans
 * codes, clicks row buttons, answers confirm dialogs and uses the drawer, the item search and the
 * customer bar, then checks the basket, the shared sale state in appData(), the stock and the
 * labels. init gives every test a fresh window, an opened data folder and a catalogue written both
 * to the stored "products" text and to appData(). cleanup closes toasts and modals, drops the
 * window, closes the folder and resets appData(), so no state carries from one test to the next.
 * Lines arrive only after the screen's scan delay, so the tests wait with QTRY or scanAndWait
 * instead of checking at once.
 */
#include "core/catalogue/product_form.h"
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/basket/basket_list.h"
#include "ui/basket/quantity_dialog.h"
#include "ui/catalogue/add_product.h"
#include "ui/l10n/app_localizations.h"
#include "ui/sales/cart_screen.h"
#include "ui/sales/change_price_dialog.h"
#include "ui/sales/drawer_model.h"
#include "ui/sales/product_drawer.h"
#include "ui/sales/product_name_dialog.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/palette.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/suggestion_field.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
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

// Cost is always half the price and the tax rate is always 15 %. For example, product("123", "MILK
// 1L", 5, 4.0) gives stock 5, cost 2.0 and price 4.0. The category is Grocery unless one is given.
ProductsModel product(const QString &barcode, const QString &item, double stock, double price,
                      const QString &category = QStringLiteral("Grocery"))
{
    ProductsModel p;
    p.barcode = barcode;
    p.item = item;
    p.category = category;
    p.itemQty = stock;
    p.cost = price / 2.0;
    p.price = price;
    p.taxRate = 15.0;
    return p;
}

const QList<ProductsModel> &shopCatalogue()
{
    // Built once on the first call and shared by every test. Tests that need other stock copy it
    // first, as resetAfterASaleClearsAgainLater does. "007" keeps its leading zeros for the scan
    // test, and "Dairy Milk Bar" sits outside Dairy so that a category search also matches by
    // name.
    static const QList<ProductsModel> records = {
        product("123", "MILK 1L", 5, 4.0, "Dairy"),         product("456", "BREAD", 10, 3.0, "Bakery"),
        product("789", "GREEN TEA", 20, 10.0, "Drinks"),    product("6281007", "SUGAR 2KG", 8, 13.0, "Grocery"),
        product("007", "Dairy Milk Bar", 3, 2.5, "Sweets"),
    };
    return records;
}

// The store and AppData as the home screen leaves them after its loads.
void loadShop(const QList<ProductsModel> &records = shopCatalogue())
{
    // The stored text is written first, so that code which re-reads the stored list (clearing,
    // adding a product) starts from the same records as memory.
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), ProductsModel::listToText(records)).ok());
    AppData &data = appData();
    data.catalogue.products = toProductRefs(records);
    // The filtered and drawer lists start equal to the full catalogue, with nothing filtered.
    data.catalogue.filteredProducts = data.catalogue.products;
    data.catalogue.drawerProducts = data.catalogue.products;
    // Only two categories are listed, and theDrawerFiltersAndAddsByTile expects exactly two
    // category buttons.
    data.catalogue.categories = {ProductCategoryModel{1, QStringLiteral("Dairy")},
                                 ProductCategoryModel{2, QStringLiteral("Bakery")}};
    // The totals labels carry this currency, as in "SAR 8.00".
    data.business.currency = QStringLiteral("SAR");
    data.business.taxInclusivePrice = true;
}

CustomerListModel customer(const QString &name, const QString &contact, bool thirdParty = false)
{
    // The tax number is "300" followed by the contact, so each customer gets a different one. The
    // thirdParty flag is what the customer bar copies into sale.thirdPartyInvoice.
    CustomerListModel c;
    c.name = name;
    c.contactNo = contact;
    c.address = QStringLiteral("RIYADH");
    c.taxNo = QStringLiteral("300") + contact;
    c.thirdPartyInvoice = thirdParty;
    return c;
}

QStringList basketBarcodes()
{
    QStringList out;
    // Returns the barcodes of the sale's lines in basket order. std::as_const keeps the loop from
    // detaching the shared list.
    for (const CartListModel &line : std::as_const(appData().sale.cartList))
        out << line.barcode;
    return out;
}

} // namespace

// Each private slot is a Qt Test function. init and cleanup run around each one, and initTestCase
// runs once before all of them.
class TestSalesScreen : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    // Opened in init and closed in cleanup, after the window is gone.
    UiFixtures::DataFolder m_data;
    // Recreated for every test. It is reset in cleanup before the data folder closes, so the
    // window is torn down while its files are still open.
    std::unique_ptr<MainWindow> m_window;

    CartScreen *showSaleTab()
    {
        // replaceAll makes the new screen the navigator's only screen, and finishAnimations
        // settles it before the test acts. aTextStillWaitingWhenTheTabGoesIsDropped shows that a
        // later replaceAll deletes it.
        auto *screen = new CartScreen;
        MyNavigator::replaceAll(screen);
        MyNavigator::finishAnimations();
        return screen;
    }

    // A keyboard-wedge scanner: the characters, then Enter.
    void scan(CartScreen *screen, const QString &code)
    {
        // Returns right after Return and does not wait: the line appears only after
        // CartScreen::scanDelayMs.
        QLineEdit *field = screen->scanField();
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // A point of the row that no widget in it covers.
    static QPoint freePointOf(QWidget *row)
    {
        // Walks the row's middle line from left to right and returns the first x with no child
        // widget. It returns a null point (0,0) when children cover the whole line. Tests use it
        // both to click the row itself and to read its own painted background.
        const int y = row->height() / 2;
        for (int x = 0; x < row->width(); ++x) {
            if (!row->childAt(x, y))
                return {x, y};
        }
        return {};
    }

    static QColor backgroundOf(QWidget *row)
    {
        const QPoint free = freePointOf(row);
        // grab() renders in device pixels, so the logical point is scaled. At a ratio of 2, the
        // point (3, 20) reads the pixel (6, 40).
        return row->grab().toImage().pixelColor(free * row->devicePixelRatioF());
    }

    void scanAndWait(CartScreen *screen, const QString &code)
    {
        // Waits for the sale's quantity to rise rather than for a row to appear, so a repeat scan
        // also counts: scanning "123" twice takes the quantity from 1 to 2 on a single line. Each
        // scan adds one unit, so the cast to whole numbers still sees the rise.
        const qsizetype quantityBefore = qsizetype(appData().sale.globalSalesQuantity);
        scan(screen, code);
        QTRY_VERIFY(qsizetype(appData().sale.globalSalesQuantity) > quantityBefore);
    }

    void answer(bool yes)
    {
        // Waits for the dialog to become the modal widget, clicks, and then waits for it to close,
        // so the caller's next check sees the answer applied.
        QTRY_VERIFY(modal<ConfirmDialog>());
        ConfirmDialog *dialog = modal<ConfirmDialog>();
        QTest::mouseClick(yes ? dialog->yesButton() : dialog->noButton(), Qt::LeftButton);
        QTRY_VERIFY(!modal<ConfirmDialog>());
    }

private Q_SLOTS:
    void initTestCase()
    {
        PasswordHelper::useMinimumCostLimits();
        // Printing calls from the application go to the fake service for the whole run.
        Seams::current().print.printing = &m_printing;
        // Return on a focused button, as the application has it.
        DesktopKeys::install(*qApp);
    }

    void init()
    {
        // English is loaded again before every test because theScreenInBothLanguages loads other
        // languages.
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        m_window = std::make_unique<MainWindow>();
        m_window->resize(1280, 800);
        m_window->show();
        m_window->activateWindow();
        // Key clicks only reach the window once it is active. loadShop runs after the folder is
        // open because it writes the stored products.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        loadShop();
    }

    void cleanup()
    {
        // Toasts and modals go first so none outlives the window. The window goes before the
        // folder, and appData is reset last so the next test starts with an empty sale.
        Toast::dismiss();
        UiFixtures::closeModals();
        m_window.reset();
        m_data.close();
        appData().resetToDefaults();
    }

    // ---- the scanner ------------------------------------------------------

    void aScannedCodeBecomesABasketLine_data()
    {
        // The code typed is in "typed" and the barcode the line must carry is in "barcode". The
        // "123Enter" row checks that the trailing word Enter is not part of the looked-up code.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("barcode");
        QTest::newRow("digits") << "123"
                                << "123";
        QTest::newRow("the word Enter after the code") << "123Enter"
                                                       << "123";
        QTest::newRow("leading zeros") << "007"
                                       << "007";
    }

    void aScannedCodeBecomesABasketLine()
    {
        QFETCH(QString, typed);
        QFETCH(QString, barcode);
        CartScreen *screen = showSaleTab();
        // The scan field takes focus on its own once the tab is shown.
        QTRY_VERIFY(screen->scanField()->hasFocus());

        scan(screen, typed);
        // The field empties at once while the line is still waiting; QTRY then polls until the
        // delayed line arrives.
        QVERIFY(screen->scanField()->text().isEmpty());
        QCOMPARE(screen->basketList()->rowCount(), 0); // it waits its 250 ms
        QTRY_COMPARE(screen->basketList()->rowCount(), 1);
        QCOMPARE(basketBarcodes(), QStringList{barcode});
        BasketRow *row = screen->basketList()->row(0);
        QCOMPARE(child<QLineEdit>(row, "rowQuantity")->text(), QStringLiteral("1.000"));
        QCOMPARE(child<QLabel>(row, "rowCode")->text(), QStringLiteral("Code: ") + barcode);
        // After a scan, the item search field shows the scanned barcode.
        QCOMPARE(screen->itemSearchField()->text(), barcode);
        QVERIFY(screen->scanField()->hasFocus());
        // A valid scan must not raise the invalid-barcode toast.
        QVERIFY(!toastText().contains(QStringLiteral("INVALID")));
    }

    void refusedAndUnknownCodes()
    {
        CartScreen *screen = showSaleTab();
        // The add-product button stays hidden until an unknown code is scanned.
        QToolButton *addProduct = child<QToolButton>(screen, "addProductButton");
        QVERIFY(addProduct->isHidden());

        // A code with a letter is refused outright: it gives no line, the search field stays empty
        // and no add-product offer appears.
        scan(screen, QStringLiteral("12a3"));
        QTRY_COMPARE(toastText(), QStringLiteral("INVALID BARCODE"));
        QCOMPARE(screen->basketList()->rowCount(), 0);
        QVERIFY(screen->itemSearchField()->text().isEmpty());
        QVERIFY(addProduct->isHidden());

        // A well-formed code with no product behind it leaves the code in the search field and
        // shows the add-product button.
        scan(screen, QStringLiteral("55501"));
        QTRY_COMPARE(toastText(), QStringLiteral("CAN'T FIND THIS ITEM"));
        QCOMPARE(screen->basketList()->rowCount(), 0);
        QCOMPARE(screen->itemSearchField()->text(), QStringLiteral("55501"));
        QVERIFY(!addProduct->isHidden());
        QCOMPARE(addProduct->toolTip(), QStringLiteral("Add new product"));

        // A known code afterwards keeps the offer.
        scanAndWait(screen, QStringLiteral("456"));
        // A later known scan does not withdraw the offer for the unknown code.
        QVERIFY(!addProduct->isHidden());

        QTest::mouseClick(addProduct, Qt::LeftButton);
        MyNavigator::finishAnimations();
        // The button pushes the AddProduct form with the unknown code already in its Barcode
        // field.
        auto *form = qobject_cast<AddProduct *>(MyNavigator::current());
        QVERIFY(form);
        QCOMPARE(form->field(ProductField::Barcode)->text(), QStringLiteral("55501"));
    }

    void aProductAddedFromTheSaleTabKeepsTheBasketsStock()
    {
        // Milk goes into the basket first (stock 5 to 4). The new product is then stored with an
        // opening quantity of 4, and stock is checked after the stored list comes back.
        CartScreen *screen = showSaleTab();
        scanAndWait(screen, QStringLiteral("123"));
        scan(screen, QStringLiteral("99901"));
        QTRY_VERIFY(!child<QToolButton>(screen, "addProductButton")->isHidden());
        QTest::mouseClick(child<QToolButton>(screen, "addProductButton"), Qt::LeftButton);
        MyNavigator::finishAnimations();
        auto *form = qobject_cast<AddProduct *>(MyNavigator::current());
        QVERIFY(form);
        form->field(ProductField::Name)->setText(QStringLiteral("NEW THING"));
        form->field(ProductField::OpenQty)->setText(QStringLiteral("4"));
        form->field(ProductField::UnitCost)->setText(QStringLiteral("1"));
        form->field(ProductField::UnitPrice)->setText(QStringLiteral("2"));
        form->field(ProductField::TaxRate)->setText(QStringLiteral("15"));
        form->submit();
        // unknownBarcode empties only once the submitted product has been taken in.
        QTRY_VERIFY(appData().sale.unknownBarcode.isEmpty());
        // The stored list replaced the catalogue; the basket's unit is still taken.
        QCOMPARE(stockOf("123"), 4.0);
        // The reloaded milk still shows 4, not the stored 5, because the unit sitting in the
        // basket is taken from the new list again.
        QCOMPARE(stockOf("99901"), 4.0);
        QVERIFY(child<QToolButton>(screen, "addProductButton")->isHidden());
        // Back on the tab, the new product scans like any other and joins the existing line list
        // in scan order.
        MyNavigator::pop();
        MyNavigator::finishAnimations();
        scanAndWait(screen, QStringLiteral("99901"));
        QCOMPARE(basketBarcodes(), (QStringList{"123", "99901"}));
    }

    void theSameCodeTwiceIsOneLineOfTwo()
    {
        // Two scans of one code raise the quantity of a single line instead of adding a second
        // one.
        CartScreen *screen = showSaleTab();
        scanAndWait(screen, QStringLiteral("123"));
        scanAndWait(screen, QStringLiteral("123"));

        QCOMPARE(screen->basketList()->rowCount(), 1);
        BasketRow *row = screen->basketList()->row(0);
        QCOMPARE(child<QLineEdit>(row, "rowQuantity")->text(), QStringLiteral("2.000"));
        // The stock label keeps the value from when the line was made (5.00), while the catalogue
        // has dropped to 5 − 2 = 3.
        QVERIFY(child<QLabel>(row, "rowStock")->text().contains(QStringLiteral("5.00"))); // when the line was made
        QCOMPARE(stockOf("123"), 3.0);
        QCOMPARE(child<QLabel>(screen, "basketBadge")->text(), QStringLiteral("2.00"));
        // The badge shows the units (2.00) and the total is 2 × 4.00 = SAR 8.00.
        QCOMPARE(child<QLabel>(screen, "basketTotalLabel")->text(), QStringLiteral("SAR 8.00"));

        // The drawer's tile shows the lowered stock and the basket's count.
        screen->openDrawer();
        // The milk tile is found by its barcode role, not its row, because the drawer's order is
        // its own.
        DrawerModel *tiles = screen->drawer()->model();
        int milk = -1;
        for (int r = 0; r < tiles->rowCount(); ++r) {
            if (tiles->index(r).data(DrawerModel::BarcodeRole).toString() == QLatin1String("123"))
                milk = r;
        }
        QVERIFY(milk >= 0);
        QCOMPARE(tiles->index(milk).data(DrawerModel::StockRole).toDouble(), 3.0);
        // PickedRole carries the basket's quantity for that product.
        QCOMPARE(tiles->index(milk).data(DrawerModel::PickedRole).toDouble(), 2.0);
    }

    void aBasketChangedElsewhereShowsInTheTab()
    {
        CartScreen *screen = showSaleTab();
        scanAndWait(screen, QStringLiteral("123"));

        // Another screen over the tab changes the basket, as the sold-items
        // list does when it puts an invoice back.
        MyNavigator::push(new QWidget);
        MyNavigator::finishAnimations();
        SalesBasket elsewhere;
        ProductsModel bread = product("456", "BREAD", 10, 3.0, "Bakery");
        // Bread becomes index 1, behind the milk line, which is why updateQuantity targets 1.
        QCOMPARE(elsewhere.addItem(bread, {}).outcome, BasketOutcome::Added);
        QVERIFY(elsewhere.updateQuantity(1, 3.0).ok());
        MyNavigator::pop();
        MyNavigator::finishAnimations();

        // Once the tab is back in view it shows both lines. The badge is 1 + 3 = 4.00 and the
        // total is 4.00 + 3 × 3.00 = SAR 13.00.
        QCOMPARE(screen->basketList()->rowCount(), 2);
        QCOMPARE(child<QLabel>(screen->basketList()->row(1), "rowName")->text(), QStringLiteral("BREAD"));
        QCOMPARE(child<QLineEdit>(screen->basketList()->row(1), "rowQuantity")->text(), QStringLiteral("3.000"));
        QCOMPARE(child<QLabel>(screen, "basketBadge")->text(), QStringLiteral("4.00"));
        QCOMPARE(child<QLabel>(screen, "basketTotalLabel")->text(), QStringLiteral("SAR 13.00"));

        // And while the tab is in view.
        QVERIFY(elsewhere.clearBasket().ok());
        // Checked without QTRY, so the visible tab must already have followed the clear by the
        // time clearBasket returns. The hidden badge shows that an empty basket has no count.
        QCOMPARE(screen->basketList()->rowCount(), 0);
        QCOMPARE(child<QLabel>(screen, "basketTotalLabel")->text(), QStringLiteral("SAR 0.00"));
        QVERIFY(child<QLabel>(screen, "basketBadge")->isHidden());
    }

    // Read from what happened and when: each line as it was added, against
    // the time of its scan. A busy machine may hand the window two of them
    // at once, so no moment in between is waited for.
    void scansAreHandledInArrivalOrder()
    {
        // One clock measures both the moment each scan is typed and the moment its line appears.
        CartScreen *screen = showSaleTab();
        QElapsedTimer clock;
        clock.start();
        struct Added {
            QString barcode;
            qint64 atMs;
        };
        QList<Added> added;
        // Every change signal appends the lines not yet seen, stamped with the elapsed time. The
        // lambda holds the locals by reference and its context is the test object, which outlives
        // this function, so the connection is cut before they go out of scope.
        const QMetaObject::Connection watch = connect(&appData().sale, &AppDataArea::changed, this, [&] {
            const QList<CartListModel> &lines = appData().sale.cartList;
            for (qsizetype i = added.size(); i < lines.size(); ++i)
                added.append({lines.at(i).barcode, clock.elapsed()});
        });
        // The time is taken before the keys are typed, so each measured delay is at least as long
        // as the real one.
        const auto scanAt = [&](const QString &code) {
            const qint64 at = clock.elapsed();
            scan(screen, code);
            return at;
        };
        // The first scan stands alone; the other two follow each other with no wait, so their
        // delays overlap.
        const qint64 first = scanAt(QStringLiteral("789"));
        QTest::qWait(100);
        const qint64 second = scanAt(QStringLiteral("456"));
        const qint64 third = scanAt(QStringLiteral("123"));

        QTRY_COMPARE(added.size(), 3);
        // Disconnecting here keeps later change signals in this test from writing to the list.
        disconnect(watch);
        QCOMPARE(added.at(0).barcode, QStringLiteral("789"));
        QCOMPARE(added.at(1).barcode, QStringLiteral("456"));
        QCOMPARE(added.at(2).barcode, QStringLiteral("123"));
        // Each waited its own delay from its own scan, the later two behind the
        // first; a coarse timer may fire up to 5 % of its interval early.
        const qint64 delay = CartScreen::scanDelayMs * 95 / 100;
        // 95 % of the delay is accepted, using integer arithmetic. With a 250 ms delay the bound
        // is 250 × 95 / 100 = 237 ms after each scan's own start.
        QVERIFY2(added.at(0).atMs >= first + delay, qPrintable(QString::number(added.at(0).atMs - first)));
        QVERIFY2(added.at(1).atMs >= second + delay, qPrintable(QString::number(added.at(1).atMs - second)));
        QVERIFY2(added.at(2).atMs >= third + delay, qPrintable(QString::number(added.at(2).atMs - third)));
        // Confirms that the qWait really separated the first two scans, so the ordering check
        // means something.
        QVERIFY(second >= first + 100);
        QCOMPARE(basketBarcodes(), (QStringList{"789", "456", "123"}));
        // The last line added is the selected one.
        QCOMPARE(screen->selectedRow(), 2);
    }

    // Only the row's property changes when another row is chosen: the
    // colours must still follow it, both ways.
    void theChosenRowAloneShowsAsChosen()
    {
        // After two scans the last line is the selected one.
        CartScreen *screen = showSaleTab();
        scanAndWait(screen, QStringLiteral("123"));
        scanAndWait(screen, QStringLiteral("789"));
        BasketList *list = screen->basketList();
        QCOMPARE(screen->selectedRow(), 1);
        // Only the selected row is painted in the selected colour; the others keep the raised
        // colour.
        QCOMPARE(backgroundOf(list->row(0)), Theme::Colour::raised);
        QCOMPARE(backgroundOf(list->row(1)), Theme::Colour::selected);

        // The click lands on a free point of the row, so it goes to the row and not to one of its
        // buttons or labels.
        BasketRow *first = list->row(0);
        QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, freePointOf(first));
        QCOMPARE(screen->selectedRow(), 0);
        QCOMPARE(backgroundOf(list->row(0)), Theme::Colour::selected);
        QCOMPARE(backgroundOf(list->row(1)), Theme::Colour::raised);
    }

    void aTextStillWaitingWhenTheTabGoesIsDropped()
    {
        // The QPointer becomes null once the screen is deleted, which shows that the screen really
        // went.
        QPointer<CartScreen> screen = showSaleTab();
        scan(screen, QStringLiteral("123"));
        MyNavigator::replaceAll(new QWidget);
        // Runs the pending deleteLater at once, so the screen is gone before its scan delay could
        // end.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!screen);
        // The gone screen's rows cannot be read: the basket it would have filled is.
        QTest::qWait(CartScreen::scanDelayMs + 150);
        // The wait runs 150 ms past the delay; an empty basket then shows that the pending scan
        // died with the screen.
        QVERIFY(appData().sale.cartList.isEmpty());
    }

    // ---- the basket's rows ----------------------------------------------------

    void lineEditsThroughTheRowsAndDialogs()
    {
        // Milk and tea are priced 4.00 and 10.00 at 15 %. The same row pointers are used for
        // clicks after each edit, while the checks read the rows afresh.
        CartScreen *screen = showSaleTab();
        scanAndWait(screen, QStringLiteral("123")); // 4.00 at 15 %
        scanAndWait(screen, QStringLiteral("789")); // 10.00 at 15 %
        BasketRow *milk = screen->basketList()->row(0);

        // EDIT QUANTITY with an amount of 10 at a price of 4.
        QTest::mouseClick(child<QToolButton>(milk, "rowQuantityDialog"), Qt::LeftButton);
        // An amount typed into the dialog is turned into a quantity at the line's price: 10 / 4.00
        // = 2.500. Stock then falls from 5 to 5 − 2.5 = 2.5.
        QTRY_VERIFY(modal<QuantityDialog>());
        auto *quantity = modal<QuantityDialog>();
        QCOMPARE(quantity->quantityField()->text(), QStringLiteral("1.000"));
        QTest::keyClicks(quantity->amountField(), QStringLiteral("10"));
        QCOMPARE(quantity->quantityField()->text(), QStringLiteral("2.500"));
        QTest::mouseClick(quantity->doneButton(), Qt::LeftButton);
        QTRY_VERIFY(!modal<QuantityDialog>());
        QCOMPARE(child<QLineEdit>(screen->basketList()->row(0), "rowQuantity")->text(), QStringLiteral("2.500"));
        QCOMPARE(stockOf("123"), 2.5);

        // An emptied quantity is refused under the field.
        QTest::mouseClick(child<QToolButton>(milk, "rowQuantityDialog"), Qt::LeftButton);
        QTRY_VERIFY(modal<QuantityDialog>());
        // A click on the quantity field empties it. Done with an empty field shows the message and
        // leaves the dialog open, and Cancel leaves the line at 2.500.
        quantity = modal<QuantityDialog>();
        QTest::mouseClick(quantity->quantityField(), Qt::LeftButton);
        QVERIFY(quantity->quantityField()->text().isEmpty());
        QTest::mouseClick(quantity->doneButton(), Qt::LeftButton);
        QCOMPARE(quantity->messageLabel()->text(), QStringLiteral("Enter valid number"));
        QVERIFY(modal<QuantityDialog>());
        QTest::mouseClick(quantity->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!modal<QuantityDialog>());
        QCOMPARE(child<QLineEdit>(screen->basketList()->row(0), "rowQuantity")->text(), QStringLiteral("2.500"));

        // CHANGE PRICE from 10 to 8 on 2 units at 15 %.
        BasketRow *tea = screen->basketList()->row(1);
        // The plus button raises tea from 1 to 2 before the price is changed, so that the drop
        // covers two units.
        QTest::mouseClick(child<QToolButton>(tea, "rowPlus"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(screen->basketList()->row(1), "rowQuantity")->text(), QStringLiteral("2.000"));
        const double s = appData().sale.globalSalesAmount;
        const double g = appData().sale.globalSalesAmountWithTax;
        QTest::mouseClick(child<QLabel>(tea, "rowPrice"), Qt::LeftButton);
        QTRY_VERIFY(modal<ChangePriceDialog>());
        auto *price = modal<ChangePriceDialog>();
        QCOMPARE(price->priceField()->text(), QStringLiteral("10.00"));
        // Return on the emptied price field is refused with the same message as the quantity
        // dialog.
        QTest::mouseClick(price->priceField(), Qt::LeftButton); // a tap empties it
        QTest::keyClick(price->priceField(), Qt::Key_Return);
        QCOMPARE(price->messageLabel()->text(), QStringLiteral("Enter valid number"));
        QTest::keyClicks(price->priceField(), QStringLiteral("8"));
        QTest::keyClick(price->priceField(), Qt::Key_Return);
        QTRY_VERIFY(!modal<ChangePriceDialog>());
        // The net total drops by 2 × (10 − 8) = 4.0, and the total with tax by 4.0 × 1.15 = 4.6.
        // The tolerance absorbs floating-point error.
        QVERIFY(qAbs((s - appData().sale.globalSalesAmount) - 4.0) < 1e-9);
        QVERIFY(qAbs((g - appData().sale.globalSalesAmountWithTax) - 4.6) < 1e-9);
        QCOMPARE(child<QLabel>(tea, "rowPrice")->text(), QStringLiteral(" Price: 8.00 "));

        // PRODUCT NAME refuses nothing at all.
        QTest::mouseClick(child<QLabel>(tea, "rowName"), Qt::LeftButton);
        // An emptied name is refused with its own message and the dialog stays open; "MATCHA" is
        // accepted and shown on the row.
        QTRY_VERIFY(modal<ProductNameDialog>());
        auto *name = modal<ProductNameDialog>();
        name->nameField()->clear();
        QTest::mouseClick(name->doneButton(), Qt::LeftButton);
        QCOMPARE(name->messageLabel()->text(), QStringLiteral("Enter a valid name"));
        QTest::keyClicks(name->nameField(), QStringLiteral("MATCHA"));
        QTest::mouseClick(name->doneButton(), Qt::LeftButton);
        QTRY_VERIFY(!modal<ProductNameDialog>());
        QCOMPARE(child<QLabel>(tea, "rowName")->text(), QStringLiteral("MATCHA"));

        // The row's own field: typed and applied with Enter; 0 is ignored.
        QLineEdit *field = child<QLineEdit>(milk, "rowQuantity");
        // Everything is selected first so that the typed digits replace the old quantity rather
        // than join it.
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("3"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(child<QLineEdit>(screen->basketList()->row(0), "rowQuantity")->text(), QStringLiteral("3.000"));
        field->selectAll();
        // A quantity of 0 is not applied, and the field goes back to the line's 3.000.
        QTest::keyClicks(field, QStringLiteral("0"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(child<QLineEdit>(screen->basketList()->row(0), "rowQuantity")->text(), QStringLiteral("3.000"));
        QCOMPARE(field->text(), QStringLiteral("3.000"));
        // Typed, then the focus goes elsewhere: applied.
        field->setFocus();
        // Moving the focus away applies the typed 1.5 without Return. QTRY waits because the
        // change follows the focus loss.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("1.5"));
        screen->scanField()->setFocus();
        QTRY_COMPARE(child<QLineEdit>(screen->basketList()->row(0), "rowQuantity")->text(), QStringLiteral("1.500"));
        // Minus takes off one unit: 1.5 becomes 0.5. A second press would go below zero, so the
        // line stays at 0.500.
        QTest::mouseClick(child<QToolButton>(milk, "rowMinus"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(screen->basketList()->row(0), "rowQuantity")->text(), QStringLiteral("0.500"));
        QTest::mouseClick(child<QToolButton>(milk, "rowMinus"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(screen->basketList()->row(0), "rowQuantity")->text(), QStringLiteral("0.500"));
    }

    // The tab redraws on its own (the drawer refills a moment after it opens,
    // a basket changes elsewhere) while a person may be typing in a row.
    void aQuantityBeingTypedOutlastsARedraw()
    {
        // appData().sale.notifyChanged() stands in for the redraws named above.
        CartScreen *screen = showSaleTab();
        scanAndWait(screen, QStringLiteral("123"));
        QLineEdit *field = child<QLineEdit>(screen->basketList()->row(0), "rowQuantity");

        // Chosen whole, then redrawn before the first key: still chosen whole.
        field->setFocus();
        // The redraw before the first key keeps the whole text selected, so "10" replaces 1.000
        // instead of being added to it.
        field->selectAll();
        appData().sale.notifyChanged();
        QCOMPARE(field->selectedText(), QStringLiteral("1.000"));
        QTest::keyClicks(field, QStringLiteral("10"));
        appData().sale.notifyChanged();
        // A redraw in mid-typing leaves the half-typed "10" as it is. "00" and Return then apply
        // 1000.
        QCOMPARE(field->text(), QStringLiteral("10"));
        QTest::keyClicks(field, QStringLiteral("00"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(appData().sale.cartList.at(0).itemQty, 1000.0);
        QCOMPARE(child<QLineEdit>(screen->basketList()->row(0), "rowQuantity")->text(), QStringLiteral("1000.000"));

        // Once the field is left, a redraw shows the line as it is.
        field->setFocus();
        // Leaving the field applies 7. After that, the line is changed directly and a redraw
        // writes 2.000 into the field, because it no longer holds an edit.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("7"));
        screen->scanField()->setFocus();
        QTRY_COMPARE(appData().sale.cartList.at(0).itemQty, 7.0);
        appData().sale.cartList[0].itemQty = 2.0;
        appData().sale.notifyChanged();
        QCOMPARE(field->text(), QStringLiteral("2.000"));
    }

    void removingLines()
    {
        CartScreen *screen = showSaleTab();
        scanAndWait(screen, QStringLiteral("123"));
        scanAndWait(screen, QStringLiteral("456"));
        scanAndWait(screen, QStringLiteral("789"));
        // Row numbers start at 1, so the third line shows "3".
        QCOMPARE(child<QLabel>(screen->basketList()->row(2), "rowNumber")->text(), QStringLiteral("3"));

        // NO keeps the line.
        QTest::mouseClick(child<QToolButton>(screen->basketList()->row(0), "rowRemove"), Qt::LeftButton);
        // Answering NO keeps all three lines.
        answer(false);
        QCOMPARE(screen->basketList()->rowCount(), 3);

        // While busy the cross does nothing.
        screen->setBusy(true);
        // While the screen is busy the remove button opens no dialog. The short wait gives a
        // dialog time to appear if one would.
        QTest::mouseClick(child<QToolButton>(screen->basketList()->row(0), "rowRemove"), Qt::LeftButton);
        QTest::qWait(50);
        QVERIFY(!modal<ConfirmDialog>());
        screen->setBusy(false);

        QTest::mouseClick(child<QToolButton>(screen->basketList()->row(0), "rowRemove"), Qt::LeftButton);
        answer(true);
        // Removing milk gives its unit back (stock 4 to 5). The selection moves to the last
        // remaining line, index 1.
        QCOMPARE(basketBarcodes(), (QStringList{"456", "789"}));
        QCOMPARE(stockOf("123"), 5.0);
        QCOMPARE(screen->selectedRow(), 1);
        // The window gets its focus back once the dialog is gone.
        QTRY_COMPARE(m_window->focusWidget(), screen->scanField());

        // Removing the last two lines brings every total to zero and hides the badge.
        QTest::mouseClick(child<QToolButton>(screen->basketList()->row(0), "rowRemove"), Qt::LeftButton);
        answer(true);
        QTest::mouseClick(child<QToolButton>(screen->basketList()->row(0), "rowRemove"), Qt::LeftButton);
        answer(true);
        QCOMPARE(screen->basketList()->rowCount(), 0);
        QCOMPARE(appData().sale.globalSalesAmount, 0.0);
        QCOMPARE(appData().sale.globalSalesQuantity, 0.0);
        QVERIFY(child<QLabel>(screen, "basketBadge")->isHidden());
    }

    // ---- the scan field keeps the keyboard -------------------------------------

    // What the cashier did with the mouse just before the next scan.
    void aScanAfterABasketActionAddsItsLine_data()
    {
        // Each row names one mouse action done between two scans. All of them must leave the
        // keyboard with the scan field.
        QTest::addColumn<QString>("action");
        QTest::newRow("plus") << "plus";
        QTest::newRow("minus") << "minus";
        QTest::newRow("a click on a line") << "line";
        QTest::newRow("a quantity typed in the row") << "row quantity";
        QTest::newRow("EDIT QUANTITY, DONE") << "quantity done";
        QTest::newRow("EDIT QUANTITY, CANCEL") << "quantity cancel";
        QTest::newRow("remove, NO") << "remove no";
        QTest::newRow("remove, YES") << "remove yes";
        QTest::newRow("clear basket, NO") << "clear no";
        QTest::newRow("CHANGE PRICE closed") << "price";
        QTest::newRow("a held sale brought back") << "held";
        QTest::newRow("a red toast") << "toast";
    }

    void aScanAfterABasketActionAddsItsLine()
    {
        QFETCH(QString, action);
        CartScreen *screen = showSaleTab();
        QTRY_VERIFY(screen->scanField()->hasFocus());
        // Unlike scan, these keys go through UiFixtures::scanIntoFocus. The test therefore checks
        // where the keys land after each action, not only that the scan field works.
        UiFixtures::scanIntoFocus(QStringLiteral("123"));
        UiFixtures::scanIntoFocus(QStringLiteral("123"));
        QTRY_COMPARE(appData().sale.globalSalesQuantity, 2.0);
        BasketRow *milk = screen->basketList()->row(0);
        // Finds the named widget under the given root and clicks it.
        const auto click = [](QWidget *root, const char *name) {
            QTest::mouseClick(child<QWidget>(root, name), Qt::LeftButton);
        };

        if (action == QLatin1String("plus")) {
            click(milk, "rowPlus");
        } else if (action == QLatin1String("minus")) {
            click(milk, "rowMinus");
        } else if (action == QLatin1String("line")) {
            click(milk, "rowCode");
        } else if (action == QLatin1String("row quantity")) {
            // In the row-quantity case the keys land in the row's field, so "3" with Return sets
            // milk to 3. The following 789 scan must still reach the scan field.
            click(milk, "rowQuantity");
            QVERIFY(child<QLineEdit>(milk, "rowQuantity")->hasFocus());
            child<QLineEdit>(milk, "rowQuantity")->selectAll();
            UiFixtures::scanIntoFocus(QStringLiteral("3"));
            QCOMPARE(appData().sale.globalSalesQuantity, 3.0);
        } else if (action.startsWith(QLatin1String("quantity"))) {
            click(milk, "rowQuantityDialog");
            QTRY_VERIFY(modal<QuantityDialog>());
            QuantityDialog *dialog = modal<QuantityDialog>();
            QTest::mouseClick(action.endsWith(QLatin1String("done")) ? dialog->doneButton() : dialog->cancelButton(),
                              Qt::LeftButton);
            QTRY_VERIFY(!modal<QuantityDialog>());
        } else if (action.startsWith(QLatin1String("remove"))) {
            click(milk, "rowRemove");
            answer(action.endsWith(QLatin1String("yes")));
        } else if (action == QLatin1String("clear no")) {
            click(screen, "clearBasketButton");
            answer(false);
        } else if (action == QLatin1String("price")) {
            click(milk, "rowPrice");
            QTRY_VERIFY(modal<ChangePriceDialog>());
            QTest::mouseClick(modal<ChangePriceDialog>()->cancelButton(), Qt::LeftButton);
            QTRY_VERIFY(!modal<ChangePriceDialog>());
        } else if (action == QLatin1String("held")) {
            // Held and then brought back from its button, the basket holds milk again before the
            // next scan.
            screen->holdBasket();
            click(screen, "heldSaleButton");
            QCOMPARE(basketBarcodes(), QStringList{"123"});
        } else if (action == QLatin1String("toast")) {
            // An unknown code raises the red toast; the next scan must still work while the toast
            // shows.
            UiFixtures::scanIntoFocus(QStringLiteral("55501"));
            QTRY_COMPARE(toastText(), QStringLiteral("CAN'T FIND THIS ITEM"));
        }

        // The new code must add its own line of quantity 1, not one more unit on the milk line,
        // and the focus must end in the scan field.
        UiFixtures::scanIntoFocus(QStringLiteral("789"));
        QTRY_VERIFY(basketBarcodes().contains(QStringLiteral("789")));
        QCOMPARE(appData().sale.cartList.last().itemQty, 1.0);
        QVERIFY(screen->scanField()->hasFocus());
    }

    // Digits and Return typed while the focus is on no field still make a
    // scan, and press nothing on the way.
    void aScanTypedOutsideTheScanFieldStillAddsItsLine_data()
    {
        // Each row names the widget that holds focus when the scan is typed; an empty name means
        // no widget holds focus.
        QTest::addColumn<QString>("focused");
        QTest::newRow("the basket list") << "basketList";
        QTest::newRow("CHECKOUT") << "checkoutButton";
        QTest::newRow("a held sale") << "heldSaleButton";
        QTest::newRow("nothing") << "";
    }

    void aScanTypedOutsideTheScanFieldStillAddsItsLine()
    {
        QFETCH(QString, focused);
        CartScreen *screen = showSaleTab();
        // Milk is held first, so a held-sale button exists to take focus, and bread is the open
        // basket.
        scanAndWait(screen, QStringLiteral("123"));
        screen->holdBasket();
        scanAndWait(screen, QStringLiteral("456"));
        QSignalSpy checkout(screen, &CartScreen::checkoutRequested);
        if (focused.isEmpty()) {
            // Clears whatever focus the tab set, leaving no focused widget at all.
            QApplication::focusWidget()->clearFocus();
            QVERIFY(!QApplication::focusWidget());
        } else {
            auto *widget = screen->findChild<QWidget *>(focused);
            widget->setFocus(Qt::TabFocusReason);
            QVERIFY(widget->hasFocus());
        }

        UiFixtures::scanIntoFocus(QStringLiteral("789"));
        // The line is added, the focus returns to the scan field and the field is empty. The
        // Return at the end of the scan neither pressed CHECKOUT nor brought back the held sale,
        // and no dialog opened.
        QTRY_COMPARE(basketBarcodes(), (QStringList{"456", "789"}));
        QVERIFY(screen->scanField()->hasFocus());
        QVERIFY(screen->scanField()->text().isEmpty());
        QCOMPARE(checkout.count(), 0);
        QCOMPARE(appData().sale.heldSales.size(), 1);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void tabReachesCheckoutAndTheHeldSalesAndTheKeysPressThem()
    {
        // A held sale and an open basket, so that the held-sale button and a row's quantity field
        // both take part in the tab order.
        CartScreen *screen = showSaleTab();
        scanAndWait(screen, QStringLiteral("123"));
        screen->holdBasket();
        scanAndWait(screen, QStringLiteral("456"));
        auto *held = child<QPushButton>(screen, "heldSaleButton");
        QTRY_VERIFY(screen->scanField()->hasFocus());

        // From the scan field: CHECKOUT next; back, the held sale, the line, the list, the search.
        UiFixtures::pressKey(Qt::Key_Tab);
        // Tab moves forward once, to CHECKOUT. Backtab then walks the chain in the order listed,
        // one widget per press.
        QCOMPARE(QApplication::focusWidget(), screen->checkoutButton());
        const QList<QWidget *> back = {screen->scanField(), held,
                                       child<QLineEdit>(screen->basketList()->row(0), "rowQuantity"),
                                       screen->basketList(), screen->itemSearchField()};
        for (QWidget *expected : back) {
            UiFixtures::pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        // Both buttons draw a visible focus frame when reached from the keyboard.
        QVERIFY(UiFixtures::showsFocusFrame(screen->checkoutButton()));
        QVERIFY(UiFixtures::showsFocusFrame(held));

        QSignalSpy checkout(screen, &CartScreen::checkoutRequested);
        // Space and Return each press the focused CHECKOUT, so the spy counts 2.
        screen->checkoutButton()->setFocus(Qt::TabFocusReason);
        UiFixtures::pressKey(Qt::Key_Space);
        UiFixtures::pressKey(Qt::Key_Return);
        QCOMPARE(checkout.count(), 2);

        // Return on the held sale brings it back into the emptied basket.
        screen->clearBasket();
        // The button is looked up again after the clear rather than reused.
        held = child<QPushButton>(screen, "heldSaleButton");
        held->setFocus(Qt::TabFocusReason);
        UiFixtures::pressKey(Qt::Key_Return);
        // Return on the held-sale button brings milk back, and the focus goes to the scan field.
        QCOMPARE(basketBarcodes(), QStringList{"123"});
        QVERIFY(screen->scanField()->hasFocus());
    }

    // ---- held sales and clearing -------------------------------------------

    void twoHoldsGiveTwoButtons()
    {
        // Tea and sugar make a held total of 10.00 + 13.00 = 23.00.
        CartScreen *screen = showSaleTab();
        scanAndWait(screen, QStringLiteral("789"));
        scanAndWait(screen, QStringLiteral("6281007")); // 10.00 + 13.00
        // The hold comes while the button is still down.
        QTest::mousePress(screen->checkoutButton(), Qt::LeftButton);
        // A long press on CHECKOUT holds the basket while the button is still down; the release
        // afterwards leaves the empty basket as it is.
        QTRY_COMPARE(screen->basketList()->rowCount(), 0);
        QTest::mouseRelease(screen->checkoutButton(), Qt::LeftButton);
        QCOMPARE(screen->basketList()->rowCount(), 0);

        scanAndWait(screen, QStringLiteral("456"));
        screen->holdBasket();
        QCOMPARE(appData().sale.heldSales.size(), 3);

        // The buttons follow the held sales in order, each showing its total: 23.00 first and then
        // the bread's 3.00.
        QList<QPushButton *> buttons = screen->findChildren<QPushButton *>(QStringLiteral("heldSaleButton"));
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons.at(0)->text(), QStringLiteral("SAR 23.00"));
        QCOMPARE(buttons.at(1)->text(), QStringLiteral("SAR 3.00"));
        QVERIFY(child<QWidget>(screen, "heldSalesRow")->isVisible());

        QTest::mouseClick(buttons.at(0), Qt::LeftButton);
        // Bringing a sale back takes its stock again: tea goes from 20 to 19.
        QCOMPARE(basketBarcodes(), (QStringList{"789", "6281007"}));
        QCOMPARE(child<QLabel>(screen, "basketTotalLabel")->text(), QStringLiteral("SAR 23.00"));
        QCOMPARE(stockOf("789"), 19.0);
        buttons = screen->findChildren<QPushButton *>(QStringLiteral("heldSaleButton"));
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.at(0)->text(), QStringLiteral("SAR 3.00"));

        // The other held basket asks before it clears a basket with lines.
        QTest::mouseClick(buttons.at(0), Qt::LeftButton);
        // With lines in the basket, a held-sale button asks first. NO keeps both lines; YES only
        // clears the basket, and the held sale stays for a second tap.
        answer(false);
        QCOMPARE(screen->basketList()->rowCount(), 2);
        QTest::mouseClick(buttons.at(0), Qt::LeftButton);
        answer(true);
        QCOMPARE(screen->basketList()->rowCount(), 0);
        buttons = screen->findChildren<QPushButton *>(QStringLiteral("heldSaleButton"));
        QCOMPARE(buttons.size(), 1); // still held for a second tap
        QTest::mouseClick(buttons.at(0), Qt::LeftButton);
        QCOMPARE(basketBarcodes(), QStringList{"456"});
        // Once the last held sale is back, no buttons remain and their row hides.
        QVERIFY(screen->findChildren<QPushButton *>(QStringLiteral("heldSaleButton")).isEmpty());
        QVERIFY(child<QWidget>(screen, "heldSalesRow")->isHidden());
    }

    void clearingGivesTheStoredStockBack()
    {
        CartScreen *screen = showSaleTab();
        // Customer, date and sale id are set so the test can check that clearing resets each of
        // them.
        appData().lists.customers = {customer("ALI", "0501")};
        scanAndWait(screen, QStringLiteral("123"));
        scanAndWait(screen, QStringLiteral("123"));
        appData().sale.selectedCustomerName = QStringLiteral("ALI");
        appData().sale.salesDateShort = QStringLiteral("2024-01-02 10:30");
        const QString id = appData().sale.salesId;
        QCOMPARE(stockOf("123"), 3.0);

        QTest::mouseClick(child<QToolButton>(screen, "clearBasketButton"), Qt::LeftButton);
        answer(true);
        QCOMPARE(screen->basketList()->rowCount(), 0);
        // Clearing gives the basket's units back, and milk returns from 3 to 5. The sale then gets
        // a new id and loses its customer and date.
        QCOMPARE(stockOf("123"), 5.0);
        QVERIFY(appData().sale.selectedCustomerName.isEmpty());
        QVERIFY(appData().sale.salesDateShort.isEmpty());
        QVERIFY(child<QLabel>(screen, "salesDateLabel")->text().isEmpty());
        QVERIFY(appData().sale.salesId != id);
        QCOMPARE(child<QLabel>(screen, "basketTotalLabel")->text(), QStringLiteral("SAR 0.00"));

        // An empty basket clears at once.
        QTest::mouseClick(child<QToolButton>(screen, "clearBasketButton"), Qt::LeftButton);
        // An empty basket clears without a dialog; the short wait gives one time to appear if it
        // would.
        QTest::qWait(50);
        QVERIFY(!modal<ConfirmDialog>());
    }

    void anUnreadableStoredListShowsARedToast()
    {
        CartScreen *screen = showSaleTab();
        scanAndWait(screen, QStringLiteral("123"));
        // A stored text that cannot be read back as a list of products.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), QStringLiteral("[{")).ok());
        QTest::mouseClick(child<QToolButton>(screen, "clearBasketButton"), Qt::LeftButton);
        answer(true);
        // The failed read shows a toast but keeps the in-memory catalogue and leaves the stored
        // text untouched.
        QCOMPARE(toastText(), QStringLiteral("CANNOT READ THE STORED PRODUCTS"));
        QCOMPARE(appData().catalogue.products.size(), shopCatalogue().size());
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("products")).value().value(), QStringLiteral("[{"));
    }

    void resetAfterASaleClearsAgainLater()
    {
        CartScreen *screen = showSaleTab();
        scanAndWait(screen, QStringLiteral("123"));
        // A discount is set so the reset can be seen putting it back to 0.
        screen->setDiscountRate(5.0);
        // What the checkout stores before it resets: the lowered stock.
        QList<ProductsModel> sold = shopCatalogue();
        // Milk is stored with 4, as if the sale had gone through.
        sold[0].itemQty = 4.0;
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), ProductsModel::listToText(sold)).ok());

        screen->resetAfterSale();
        QCOMPARE(screen->basketList()->rowCount(), 0);
        QCOMPARE(screen->discountRate(), 0.0);
        QVERIFY(screen->scanField()->hasFocus());
        const QString id = appData().sale.salesId;
        // The sale id is 10 characters long. A second clearing a moment later replaces it once
        // more.
        QCOMPARE(id.size(), 10);
        QTRY_VERIFY(appData().sale.salesId != id); // the clearing 250 ms later
        // The stock stays at the stored 4: the sold unit is not given back.
        QCOMPARE(stockOf("123"), 4.0);
    }

    void checkoutTapAndBusy()
    {
        CartScreen *screen = showSaleTab();
        QSignalSpy checkout(screen, &CartScreen::checkoutRequested);
        // A tap on CHECKOUT emits checkoutRequested once.
        QTest::mouseClick(screen->checkoutButton(), Qt::LeftButton);
        QCOMPARE(checkout.size(), 1);
        screen->setBusy(true);
        QVERIFY(child<QWidget>(screen, "progressBar")->isVisible());
        // While busy, the progress bar shows and taps are ignored, so the count stays 1.
        QTest::mouseClick(screen->checkoutButton(), Qt::LeftButton);
        QCOMPARE(checkout.size(), 1);
        // The long press still holds while busy.
        scanAndWait(screen, QStringLiteral("123"));
        // A long press still holds the basket while busy, and the release afterwards emits no
        // checkout.
        QTest::mousePress(screen->checkoutButton(), Qt::LeftButton);
        QTRY_COMPARE(appData().sale.heldSales.size(), 1);
        QTest::mouseRelease(screen->checkoutButton(), Qt::LeftButton);
        QCOMPARE(appData().sale.heldSales.size(), 1);
        QCOMPARE(checkout.size(), 1);
        screen->setBusy(false);
        QVERIFY(!child<QWidget>(screen, "progressBar")->isVisible());
    }

    // ---- drawer, item search and customer --------------------------------------

    void theDrawerRefillsOnceForSeveralRequests()
    {
        // Nothing is refilled at first. The start asks for one refill, which comes after the
        // refill delay.
        CartScreen *screen = showSaleTab();
        QCOMPARE(screen->drawerRefills(), 0);
        QTRY_COMPARE(screen->drawerRefills(), 1);                                    // the start's request
        // After the refill, the catalogue is sorted by name, so BREAD comes first.
        QCOMPARE(appData().catalogue.products.at(0)->item, QStringLiteral("BREAD")); // sorted by name

        scanAndWait(screen, QStringLiteral("123"));
        // The spy is created after the start's refill, so it counts only the refills caused below.
        QSignalSpy refilled(screen, &CartScreen::drawerRefilled);
        // Three requests within the wait: the last line removed, then two clearings.
        QTest::mouseClick(child<QToolButton>(screen->basketList()->row(0), "rowRemove"), Qt::LeftButton);
        answer(true);
        // The second clear finds the basket already empty and asks nothing, but each clear still
        // asks for a refill.
        QTest::mouseClick(child<QToolButton>(screen, "clearBasketButton"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(screen, "clearBasketButton"), Qt::LeftButton);
        QTRY_COMPARE(refilled.size(), 1);
        // After a wait past the refill delay, a single refill is the only one seen, which shows
        // that the three requests merged. That makes two refills in all.
        QTest::qWait(CartScreen::drawerRefillDelayMs + 100);
        QCOMPARE(refilled.size(), 1);
        QCOMPARE(screen->drawerRefills(), 2);
    }

    void theDrawerFiltersAndAddsByTile()
    {
        CartScreen *screen = showSaleTab();
        // The drawer is opened only after the start's refill has filled it.
        QTRY_COMPARE(screen->drawerRefills(), 1);
        QTest::mouseClick(child<QToolButton>(screen, "menuButton"), Qt::LeftButton);
        QVERIFY(screen->isDrawerOpen());
        ProductDrawer *drawer = screen->drawer();
        QCOMPARE(drawer->categoryButtons().size(), 2);

        // A category also finds a product of another category by its name.
        QTest::mouseClick(drawer->categoryButtons().at(0), Qt::LeftButton);
        // A category button writes its name into the drawer's search. "Dairy" then matches MILK 1L
        // by its category and Dairy Milk Bar by its name, so two tiles show.
        QCOMPARE(drawer->searchField()->text(), QStringLiteral("Dairy"));
        QCOMPARE(drawer->model()->rowCount(), 2);

        drawer->searchField()->clear();
        // Part of a barcode also filters the drawer: "6281" leaves only the sugar tile.
        QTest::keyClicks(drawer->searchField(), QStringLiteral("6281"));
        QCOMPARE(drawer->model()->rowCount(), 1);
        QCOMPARE(drawer->model()->index(0).data().toString(), QStringLiteral("SUGAR 2KG"));

        // Three taps on a tile: one line of three; the drawer stays open.
        QListView *grid = drawer->grid();
        // Waits until the grid has laid out the tile, since an unlaid item has an empty rectangle
        // to click.
        QTRY_VERIFY(!grid->visualRect(drawer->model()->index(0)).isEmpty());
        const QRect tile = grid->visualRect(drawer->model()->index(0));
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, tile.center());
        // Three taps give one line of three units, and the tile's stock falls from 8 to 5.
        QCOMPARE(basketBarcodes(), QStringList{"6281007"});
        QCOMPARE(child<QLineEdit>(screen->basketList()->row(0), "rowQuantity")->text(), QStringLiteral("3.000"));
        QCOMPARE(drawer->model()->index(0).data(DrawerModel::PickedRole).toDouble(), 3.0);
        QCOMPARE(drawer->model()->index(0).data(DrawerModel::StockRole).toDouble(), 5.0);
        QVERIFY(screen->isDrawerOpen());

        // The cancel icon: first shows everything, then closes.
        QTest::mouseClick(drawer->cancelButton(), Qt::LeftButton);
        // The first cancel removes the filter and shows all five products while the drawer stays
        // open; the second closes it.
        QCOMPARE(drawer->model()->rowCount(), int(shopCatalogue().size()));
        QVERIFY(screen->isDrawerOpen());
        QTRY_VERIFY(drawer->searchField()->text().isEmpty());
        QTest::mouseClick(drawer->cancelButton(), Qt::LeftButton);
        QVERIFY(!screen->isDrawerOpen());
    }

    void theItemSearchFindsByNameOrBarcode()
    {
        CartScreen *screen = showSaleTab();
        SuggestionField *search = screen->itemSearchField();
        // A click first gives the search field focus.
        QTest::mouseClick(search, Qt::LeftButton);
        QTest::keyClicks(search, QStringLiteral("milk"));
        QTRY_VERIFY(search->isPopupVisible());
        // The match ignores letter case, so "milk" finds MILK 1L and Dairy Milk Bar.
        QCOMPARE(search->currentSuggestions().size(), 2); // "MILK 1L" and "Dairy Milk Bar"

        search->clear();
        QTest::keyClicks(search, QStringLiteral("628"));
        QTRY_COMPARE(search->currentSuggestions().size(), 1);
        QVERIFY(UiFixtures::suggestionsOnScreen(search));
        search->chooseSuggestion(0);
        QCOMPARE(basketBarcodes(), QStringList{"6281007"});
        // Choosing the one barcode match adds a line and takes a unit: 8 − 1 = 7. The field
        // empties and the focus returns to the scan field.
        QCOMPARE(stockOf("6281007"), 7.0);
        QTRY_VERIFY(search->text().isEmpty());
        QTRY_VERIFY(screen->scanField()->hasFocus());
    }

    void theCustomerBarSearchesContactsForNumbersAndNamesOtherwise()
    {
        // Only KHALID is a third-party customer.
        appData().lists.customers = {customer("Ali", "0501234"), customer("KHALID", "0559999", true),
                                     customer("Omar", "0505555")};
        CartScreen *screen = showSaleTab();
        // The customer field stays hidden until the customer button is clicked.
        QVERIFY(!screen->customerField()->isVisible());
        QTest::mouseClick(child<QToolButton>(screen, "customerButton"), Qt::LeftButton);
        QVERIFY(screen->customerField()->isVisible());
        SuggestionField *field = screen->customerField();

        QTest::mouseClick(field, Qt::LeftButton);
        QCoreApplication::processEvents(); // the tap empties the field after the frame
        // Digits search contact numbers: "050" matches 0501234 and 0505555 but not 0559999. Each
        // suggestion begins with the name and a newline.
        QTest::keyClicks(field, QStringLiteral("050"));
        QTRY_COMPARE(field->currentSuggestions().size(), 2);
        QVERIFY(field->currentSuggestions().at(0).startsWith(QStringLiteral("Ali\nContact number: 0501234")));
        QVERIFY(field->currentSuggestions().at(1).startsWith(QStringLiteral("Omar\n")));

        field->clear();
        // Letters search names: "ali" matches Ali and the "ALI" inside KHALID, with KHALID second.
        QTest::keyClicks(field, QStringLiteral("ali"));
        QTRY_VERIFY(field->currentSuggestions().size() == 2
                    && field->currentSuggestions().at(1).startsWith(QStringLiteral("KHALID"))); // and Ali
        QVERIFY(UiFixtures::suggestionsOnScreen(field));
        field->chooseSuggestion(1);
        // Choosing a customer shows "name - contact" and copies the name, contact and third-party
        // flag into the sale.
        QCOMPARE(field->text(), QStringLiteral("KHALID - 0559999"));
        QCOMPARE(appData().sale.selectedCustomerName, QStringLiteral("KHALID"));
        QCOMPARE(appData().sale.selectedCustomerContact, QStringLiteral("0559999"));
        QCOMPARE(appData().sale.thirdPartyInvoice, true);
        QTRY_VERIFY(screen->scanField()->hasFocus());

        // New lines copy the customer.
        scanAndWait(screen, QStringLiteral("123"));
        // Lines added after the choice carry the customer's name.
        QCOMPARE(appData().sale.cartList.at(0).customerName, QStringLiteral("KHALID"));

        // Hiding and showing the bar keeps the choice and the text.
        QTest::mouseClick(child<QToolButton>(screen, "customerButton"), Qt::LeftButton);
        // Two clicks hide and then show the bar again.
        QTest::mouseClick(child<QToolButton>(screen, "customerButton"), Qt::LeftButton);
        QCOMPARE(field->text(), QStringLiteral("KHALID - 0559999"));

        // The cancel button empties the field; the sale keeps its customer.
        QTest::mouseClick(child<QToolButton>(screen, "customerCancel"), Qt::LeftButton);
        // The cancel button empties only the field.
        QTRY_VERIFY(field->text().isEmpty());
        QCOMPARE(appData().sale.selectedCustomerName, QStringLiteral("KHALID"));

        // A tap on the field drops the whole choice, flag included.
        field->chooseSuggestion(1);
        // A click on the field clears the sale's name, contact and flag.
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(appData().sale.selectedCustomerName.isEmpty());
        QVERIFY(appData().sale.selectedCustomerContact.isEmpty());
        QCOMPARE(appData().sale.thirdPartyInvoice, false);
        QTRY_VERIFY(field->text().isEmpty());
    }

    void aNewScreenKeepsTheSaleButNotItsOwnState()
    {
        CartScreen *screen = showSaleTab();
        // Two lines, a card payment, a shown customer bar and the first line selected: the sale's
        // data and the screen's own state, to be told apart.
        scanAndWait(screen, QStringLiteral("123"));
        scanAndWait(screen, QStringLiteral("456"));
        screen->setPaymentMethod(QStringLiteral("CARD"));
        screen->setCustomerBarShown(true);
        QTest::mouseClick(child<QWidget>(screen->basketList()->row(0), "rowCode"), Qt::LeftButton);
        QCOMPARE(screen->selectedRow(), 0);
        const QString id = appData().sale.salesId;

        // The Products tab read the stored products meanwhile.
        appData().catalogue.products = toProductRefs(shopCatalogue());
        // Fresh records with milk at 5, flagged as reloaded, as another tab would leave them.
        appData().catalogue.drawerProducts = appData().catalogue.products;
        appData().sale.productsReloaded = true;

        CartScreen *again = showSaleTab();
        // The new screen keeps the sale id and lines, but its own state starts over. It selects
        // the last line, pays in Cash, hides the bar and shows "0.00" as its total text.
        QCOMPARE(appData().sale.salesId, id);
        QCOMPARE(again->basketList()->rowCount(), 2);
        QCOMPARE(again->selectedRow(), 1);
        QCOMPARE(again->paymentMethod(), QStringLiteral("Cash"));
        QVERIFY(!again->customerBarShown());
        QCOMPARE(again->totalText(), QStringLiteral("0.00"));
        // Because the products were reloaded, the new screen takes the basket's unit again (5 to
        // 4) and clears the flag.
        QCOMPARE(stockOf("123"), 4.0); // the basket's unit taken again
        QCOMPARE(appData().sale.productsReloaded, false);
    }

    // The language rows come from UiFixtures::screenshotLanguages.
    void theScreenInBothLanguages_data() { UiFixtures::screenshotLanguages(); }

    // A basket of a dozen lines, a held sale and the drawer open. Set
    // TINDREL_SCREENSHOT_DIR to keep the pictures.
    void theScreenInBothLanguages()
    {
        // Each row loads its language before the window is shown again.
        QFETCH(QString, language);
        AppLocalizations::load(language);
        QVERIFY(UiFixtures::showMainWindow(m_window, {1280, 800}));
        QList<ProductsModel> records;
        // Fourteen products with barcodes 1000 to 1013, prices 2.5 + i, stock i % 4 and
        // alternating categories. Barcodes 1000, 1004 and 1008 have stock 0, and the twelve-line
        // count shows that they are still added.
        for (int i = 0; i < 14; ++i)
            records << product(QString::number(1000 + i), QStringLiteral("PRODUCT NUMBER %1").arg(i + 1), i % 4,
                               2.5 + i, i % 2 ? QStringLiteral("Dairy") : QStringLiteral("Bakery"));
        loadShop(records);
        appData().lists.customers = {customer("Ali", "0501234")};
        CartScreen *screen = showSaleTab();
        // Arabic lays the screen out right to left; other languages do not.
        QVERIFY(screen->isRightToLeft() == (language == QLatin1String("ar")));

        // submitScan takes a code directly. The first line is held so that a held-sale button
        // shows in the pictures.
        screen->submitScan(QStringLiteral("1013"));
        QTRY_COMPARE(screen->basketList()->rowCount(), 1);
        screen->holdBasket();
        for (int i = 0; i < 12; ++i)
            screen->submitScan(QString::number(1000 + i));
        QTRY_COMPARE(screen->basketList()->rowCount(), 12);
        // The list stands on its last line.
        QScrollBar *scroll = screen->basketList()->verticalScrollBar();
        // Twelve lines overflow the list, and it is scrolled to its last line.
        QVERIFY(scroll->maximum() > 0);
        QCOMPARE(scroll->value(), scroll->maximum());
        screen->setCustomerBarShown(true);
        // The short waits let layout and painting settle before each grab.
        QTest::qWait(50);

        const QString folder = UiFixtures::screenshotFolder();
        const QPixmap basket = m_window->grab();
        QVERIFY(!basket.isNull());
        screen->openDrawer();
        QTest::qWait(50);
        const QPixmap drawer = m_window->grab();
        screen->closeDrawer();
        SuggestionField *search = screen->itemSearchField();
        QTest::mouseClick(search, Qt::LeftButton);
        QTest::keyClicks(search, QStringLiteral("number 1"));
        QVERIFY(UiFixtures::suggestionsOnScreen(search));
        // "number 1" matches PRODUCT NUMBER 1 and 10 to 14, which makes six suggestions.
        QCOMPARE(search->currentSuggestions().size(), 6); // 1 and 10 to 14
        const QPixmap suggestions = search->popupView()->grab();
        // Without a folder from UiFixtures::screenshotFolder, the pictures are taken but not
        // saved.
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            QVERIFY(basket.save(folder + QStringLiteral("/sales-") + language + QStringLiteral(".png")));
            QVERIFY(drawer.save(folder + QStringLiteral("/sales-drawer-") + language + QStringLiteral(".png")));
            QVERIFY(suggestions.save(folder + QStringLiteral("/sales-search-") + language + QStringLiteral(".png")));
        }
    }
};

// QTEST_MAIN supplies main with a QApplication for the widgets. The .moc include is needed because
// this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestSalesScreen)
#include "tst_sales_screen.moc"
