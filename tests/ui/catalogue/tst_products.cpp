/*
 * Drives the product catalogue screens through a real main window: the product tab with its table,
 * totals and search, the add and edit forms, deletion behind a confirmation and a password prompt,
 * the picture and expiry pickers, keyboard handling and both interface languages. Each test starts
 * from the fresh data folder and active window that init makes. It seeds products through the
 * shared fixtures or the preferences store, then acts only through clicks and key presses. Results
 * are read back from widgets, the toast and the stored "products" text. Navigation goes through
 * MyNavigator, so the helpers finish its animations before asking which screen is on top, and
 * printing and picture choosing go through seams set by the tests.
 */
#include "core/catalogue/product_ops.h"
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/start/home_loaders.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/password_helper.h"
#include "documents/images/product_image.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/catalogue/add_product.h"
#include "ui/catalogue/category_screen.h"
#include "ui/catalogue/edit_product.h"
#include "ui/catalogue/product_list.h"
#include "ui/l10n/app_localizations.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/password_prompt.h"
#include "ui/widgets/suggestion_field.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <memory>

namespace {

using UiFixtures::product;
using UiFixtures::store;

// Parses the whole stored "products" text on every call, so a test sees what was written to the
// store rather than the in-memory lists. Both value() calls unwrap their results, so it is meant
// for moments when the key holds a readable list.
QList<ProductsModel> stored()
{
    return ProductsModel::listFromText(SharedPreferencesHelper::getString(QStringLiteral("products")).value()).value();
}

// Linear search by exact item text. It returns a default-constructed ProductsModel when nothing
// matches, so a missing product shows up as failed field comparisons in the caller.
ProductsModel storedNamed(const QString &item)
{
    for (const ProductsModel &p : stored()) {
        if (p.item == item)
            return p;
    }
    return {};
}

// Where a keyboard's keys go: the open popup list, or the active window.
QWindow *keyWindow()
{
    // An open popup such as the suggestion list takes the keys, so it wins over the active window.
    // With neither present there is no window to send to, and null is returned.
    QWidget *top = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::activeWindow();
    return top ? top->windowHandle() : nullptr;
}

template <typename T>
T *visibleChild(QWidget *root)
{
    // findChildren searches every descendant, not only direct children. Returning the first
    // visible one skips hidden widgets, and null means no such widget is showing.
    for (T *child : root->findChildren<T *>()) {
        if (child->isVisible())
            return child;
    }
    return nullptr;
}

QString cell(DataTable *table, int row, int column)
{
    // Reads the display text through the model, so it reports what the table shows after filtering
    // and sorting, not the stored order.
    return table->model()->index(row, column).data().toString();
}

QStringList column(DataTable *table, int c)
{
    QStringList out;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        out << cell(table, r, c);
    return out;
}

void clickRowHeader(DataTable *table, int row)
{
    QHeaderView *header = table->verticalHeader();
    // Aims at the middle of the row's section in the vertical header, which is how a user opens a
    // row. The position is taken in the header's viewport, where the click is sent.
    const int y = header->sectionViewportPosition(row) + header->sectionSize(row) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->width() / 2, y));
}

void clickColumnHeader(DataTable *table, int column)
{
    QHeaderView *header = table->horizontalHeader();
    // Scrolling first brings the column into view. Otherwise a column past the visible width would
    // have a viewport position outside the header, and the click would miss.
    table->scrollTo(table->model()->index(0, column));
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

void type(QLineEdit *field, const QString &text)
{
    // Focus, select-all and one Backspace empty the field through a key event rather than clear().
    // The text is then typed key by key, so input patterns and length limits drop characters
    // exactly as they would for a user.
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

} // namespace

// One test object serves every slot. The printing fake lives for the whole run, while the data
// folder and window are opened and closed around each test.
class TestProductScreens : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    // Opened in init and closed in cleanup, giving every test its own empty store.
    UiFixtures::DataFolder m_data;
    // Reset in cleanup before the data folder closes, so the screens go while their store is still
    // open.
    std::unique_ptr<MainWindow> m_window;

    ProductList *showTab()
    {
        // replaceAll leaves the new tab as the only screen, so each test's navigation starts from
        // the product list.
        auto *tab = new ProductList;
        MyNavigator::replaceAll(tab);
        return tab;
    }

    template <typename T>
    T *top()
    {
        // Pushes and pops may animate; finishing them first makes current() the settled top
        // screen. qobject_cast yields null when the top is of another type, which the tests check.
        MyNavigator::finishAnimations();
        return qobject_cast<T *>(MyNavigator::current());
    }

    EditProduct *openRow(ProductList *tab, int row)
    {
        // Gives null when the click did not open an edit form.
        clickRowHeader(tab->table(), row);
        return top<EditProduct>();
    }

    void loginAs(const QString &role, const QString &password)
    {
        // Sets the session as a login would: the role text exactly as given and the hash of the
        // password. The delete prompt accepts the typed password that matches this hash and
        // refuses others.
        appData().session.currentUserRole = role;
        appData().session.currentUserPassword = PasswordHelper::hashPassword(password).value();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Called once, before loginAs makes any hash.
        PasswordHelper::useMinimumCostLimits();
        // Every print in the run goes to the fake.
        Seams::current().print.printing = &m_printing;
        // The loaded language outlasts a single test, so the tests that switch to Arabic load
        // English back at their end.
        AppLocalizations::load(QStringLiteral("en"));
    }

    void init()
    {
        // A fresh data folder for every test.
        QVERIFY(m_data.open());
        m_window = std::make_unique<MainWindow>();
        // The window must be shown and active before keys are sent, because the keyboard tests
        // post to its window handle and check which widget has focus.
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void cleanup()
    {
        // The chooser set in pickingAPicture captures a local of that test by reference. It is
        // cleared here, before that local is gone, so no later test can call it.
        Seams::current().pictureChooser = {};
        // Keeps Toast::current() from reporting a message left by the previous test.
        Toast::dismiss();
        m_window.reset();
        m_data.close();
    }

    // Walks the whole add flow: the pre-filled tax rate, a category picked from suggestions,
    // number fields formatted on leaving them, the stored upper-cased record, the form emptied for
    // the next product and the tab totals.
    void addAProductThroughTheFormAndFindItInTheTab()
    {
        // The common tax rate pre-fills the form's tax field, as checked after the form opens.
        appData().business.commonTaxRate = QStringLiteral("15");
        appData().catalogue.categories = {ProductCategoryModel{3, QStringLiteral("Bakery")},
                                          ProductCategoryModel{7, QStringLiteral("Dairy")}};
        ProductList *tab = showTab();
        QCOMPARE(tab->table()->model()->rowCount(), 0);
        // With an empty catalogue the count reads 0 and the value totals show two decimals.
        QCOMPARE(tab->totalLabel(0)->text(), QStringLiteral("0"));
        QCOMPARE(tab->totalLabel(1)->text(), QStringLiteral("0.00"));

        QTest::mouseClick(tab->addButton(), Qt::LeftButton);
        AddProduct *form = top<AddProduct>();
        QVERIFY(form);
        QCOMPARE(form->field(ProductField::TaxRate)->text(), QStringLiteral("15"));

        SuggestionField *category = form->categoryField();
        category->showSuggestionsNow();
        // Each suggestion shows code and name, in the order the categories are listed.
        QCOMPARE(category->currentSuggestions(), (QStringList{"3 - Bakery", "7 - Dairy"}));
        QVERIFY(UiFixtures::suggestionsOnScreen(category));
        category->chooseSuggestion(1);
        QCOMPARE(category->text(), QStringLiteral("Dairy")); // the name, not the code

        type(form->field(ProductField::Barcode), QStringLiteral("6281007"));
        type(form->field(ProductField::Name), QStringLiteral("Milk 1.5l"));
        type(form->field(ProductField::OpenQty), QStringLiteral("12"));
        type(form->field(ProductField::UnitCost), QStringLiteral("4.25"));
        // The quantity is shown with three decimals once focus has left it; typing into the cost
        // field moved the focus away.
        QCOMPARE(form->field(ProductField::OpenQty)->text(), QStringLiteral("12.000"));
        type(form->field(ProductField::UnitPrice), QStringLiteral("6"));
        // Moving focus off the price is what formats it to two decimals.
        form->field(ProductField::TaxRate)->setFocus(Qt::OtherFocusReason);
        QCOMPARE(form->field(ProductField::UnitPrice)->text(), QStringLiteral("6.00"));
        QCOMPARE(form->field(ProductField::TaxRate)->text(), QStringLiteral("15"));

        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QVERIFY(Toast::current());
        QCOMPARE(Toast::current()->text(), QStringLiteral("NEW PRODUCT ADDED"));
        QCOMPARE(stored().size(), 1);
        // The stored name is upper-cased and its dot turned into a comma.
        QCOMPARE(stored().at(0).item, QStringLiteral("MILK 1,5L"));
        QCOMPARE(stored().at(0).category, QStringLiteral("Dairy"));
        // Emptied for the next product; category and tax rate stay.
        QVERIFY(form->field(ProductField::Barcode)->text().isEmpty());
        QVERIFY(form->field(ProductField::Name)->text().isEmpty());
        QVERIFY(form->field(ProductField::OpenQty)->text().isEmpty());
        QCOMPARE(category->text(), QStringLiteral("Dairy"));
        QCOMPARE(form->field(ProductField::TaxRate)->text(), QStringLiteral("15"));
        // The tab under the form is already refreshed.
        QCOMPARE(tab->totalLabel(0)->text(), QStringLiteral("1"));

        QTest::mouseClick(form->appBar()->backArrow(), Qt::LeftButton);
        QCOMPARE(top<ProductList>(), tab);
        QCOMPARE(tab->table()->model()->rowCount(), 1);
        QCOMPARE(cell(tab->table(), 0, 0), QStringLiteral("MILK 1,5L"));
        // Column 4 is the quantity, again with three decimals.
        QCOMPARE(cell(tab->table(), 0, 4), QStringLiteral("12.000"));
        // The totals fit quantity times cost (12 × 4.25 = 51.00), quantity times price (12 × 6 =
        // 72.00) and their difference (72.00 − 51.00 = 21.00).
        QCOMPARE(tab->totalLabel(1)->text(), QStringLiteral("51.00"));
        QCOMPARE(tab->totalLabel(2)->text(), QStringLiteral("72.00"));
        QCOMPARE(tab->totalLabel(3)->text(), QStringLiteral("21.00"));
    }

    // Checks that show on submit. A three-letter barcode and an emptied tax rate fail, while the
    // reorder point has no check. Stored barcodes are matched regardless of letter case.
    void formChecksShowUnderTheirFields()
    {
        store({product(QStringLiteral("ABC123"), QStringLiteral("SOAP"), 1, 1, 2)});
        showTab();
        MyNavigator::push(new AddProduct(QStringLiteral("abc")));
        AddProduct *form = top<AddProduct>();
        QCOMPARE(form->field(ProductField::Barcode)->text(), QStringLiteral("abc"));
        // Emptying the pre-filled tax rate makes that field fail too.
        form->field(ProductField::TaxRate)->clear();

        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QCOMPARE(form->errorLabel(ProductField::Barcode)->text(), QStringLiteral("Please enter at least 4 digits"));
        QCOMPARE(form->errorLabel(ProductField::Name)->text(),
                 QStringLiteral("Please enter item name and description"));
        // The quantity and tax fields' messages are their own field titles.
        QCOMPARE(form->errorLabel(ProductField::OpenQty)->text(), QStringLiteral("Open Qty"));
        QCOMPARE(form->errorLabel(ProductField::TaxRate)->text(), QStringLiteral("Tax rate"));
        QVERIFY(form->errorLabel(ProductField::ReorderPoint)->text().isEmpty());
        QCOMPARE(form->field(ProductField::Barcode)->text(), QStringLiteral("abc")); // entries stay

        // A 21st character cannot be typed; the patterns keep letters out of numbers.
        type(form->field(ProductField::Barcode), QStringLiteral("ABCDEFGHIJ0123456789X"));
        // The barcode field stops at 20 characters, so the 21st key press is dropped.
        QCOMPARE(form->field(ProductField::Barcode)->text().size(), 20);
        type(form->field(ProductField::OpenQty), QStringLiteral("1x2"));
        // The letter is refused by the field's pattern while the digits on both sides are kept.
        QCOMPARE(form->field(ProductField::OpenQty)->text(), QStringLiteral("12"));

        // A stored barcode in other letters is refused.
        type(form->field(ProductField::Barcode), QStringLiteral("abc123"));
        type(form->field(ProductField::Name), QStringLiteral("Other"));
        type(form->field(ProductField::UnitCost), QStringLiteral("1"));
        type(form->field(ProductField::UnitPrice), QStringLiteral("2"));
        type(form->field(ProductField::TaxRate), QStringLiteral("0"));
        // Every field now passes, so the only refusal left is the duplicate: the name error is
        // gone and the store still holds one product.
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QVERIFY(form->errorLabel(ProductField::Name)->text().isEmpty());
        QCOMPARE(Toast::current()->text(), QStringLiteral("BARCODE IS EXIST"));
        QCOMPARE(stored().size(), 1);
        QCOMPARE(form->field(ProductField::Name)->text(), QStringLiteral("Other"));
    }

    void editAProductFromItsRow()
    {
        ProductsModel milk = product(QStringLiteral("abc1"), QStringLiteral("MILK"), 4, 1, 2.5);
        milk.category = QStringLiteral("Dairy");
        store({product(QStringLiteral("5000"), QStringLiteral("TEA"), 1, 1, 3), milk});
        ProductList *tab = showTab();
        // TEA was stored first but MILK shows first, because the tab sorts by item name.
        QCOMPARE(column(tab->table(), 0), (QStringList{"MILK", "TEA"}));

        // Row 0 is MILK after that sort.
        EditProduct *form = openRow(tab, 0);
        QVERIFY(form);
        QCOMPARE(form->field(ProductField::Barcode)->text(), QStringLiteral("abc1"));
        QCOMPARE(form->field(ProductField::UnitPrice)->text(), QStringLiteral("2.50"));
        // Price opens with two decimals and quantity with three, as in the add form.
        QCOMPARE(form->field(ProductField::OpenQty)->text(), QStringLiteral("4.000"));

        // A tap on the category that ends without a choice keeps it.
        QTest::mouseClick(form->categoryField(), Qt::LeftButton);
        QVERIFY(UiFixtures::suggestionsOnScreen(form->categoryField()));
        form->categoryField()->hidePopup();
        QCOMPARE(form->categoryField()->text(), QStringLiteral("Dairy"));

        // Another product's barcode refuses the whole save; the form stays open.
        type(form->field(ProductField::Barcode), QStringLiteral("5000"));
        type(form->field(ProductField::UnitPrice), QStringLiteral("9"));
        // The whole save is refused. The new price stays in the form, but the stored price is
        // still 2.5.
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QCOMPARE(Toast::current()->text(), QStringLiteral("BARCODE IS EXIST"));
        QCOMPARE(top<EditProduct>(), form);
        QCOMPARE(form->field(ProductField::UnitPrice)->text(), QStringLiteral("9.00"));
        QCOMPARE(storedNamed(QStringLiteral("MILK")).price, 2.5);

        // The duplicate check skips the product being edited, so its own barcode in another case
        // passes and is saved as typed.
        type(form->field(ProductField::Barcode), QStringLiteral("ABC1")); // its own, in capitals
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QCOMPARE(top<ProductList>(), tab);
        const ProductsModel saved = storedNamed(QStringLiteral("MILK"));
        QCOMPARE(saved.barcode, QStringLiteral("ABC1"));
        QCOMPARE(saved.price, 9.0);
        QCOMPARE(saved.category, QStringLiteral("Dairy"));
        // Fields not touched in the form, such as category and quantity, keep their values.
        QCOMPARE(saved.itemQty, 4.0);
        // The tab is refreshed on return: MILK is still row 0, and column 5 shows its new price.
        QCOMPARE(cell(tab->table(), 0, 5), QStringLiteral("9.00"));
    }

    void deleteByAnAdminBehindThePrompt()
    {
        loginAs(QStringLiteral("Admin"), QStringLiteral("boss"));
        // Sorted by name, APPLE comes before MILK, so row 1 opens MILK.
        store({product(QStringLiteral("1000"), QStringLiteral("APPLE"), 1, 1, 2),
               product(QStringLiteral("2000"), QStringLiteral("MILK"), 2, 1, 2)});
        ProductList *tab = showTab();
        EditProduct *form = openRow(tab, 1);
        QVERIFY(form && form->deleteButton());
        // The name in the field does not matter: the product opened is deleted.
        type(form->field(ProductField::Name), QStringLiteral("MILK 1L"));

        QTest::mouseClick(form->deleteButton(), Qt::LeftButton);
        ConfirmDialog *confirm = visibleChild<ConfirmDialog>(form);
        QVERIFY(confirm);
        // No closes the confirmation without asking for a password.
        QTest::mouseClick(confirm->noButton(), Qt::LeftButton);
        QVERIFY(!visibleChild<PasswordPrompt>(form));

        QTest::mouseClick(form->deleteButton(), Qt::LeftButton);
        // Yes leads on to the password prompt inside the same form.
        QTest::mouseClick(visibleChild<ConfirmDialog>(form)->yesButton(), Qt::LeftButton);
        PasswordPrompt *prompt = visibleChild<PasswordPrompt>(form);
        QVERIFY(prompt);
        QTest::keyClicks(prompt->field(), QStringLiteral("wrong"));
        QTest::keyClick(prompt->field(), Qt::Key_Return);
        // A wrong password shows the message and deletes nothing.
        QCOMPARE(prompt->errorLine()->text(), QStringLiteral("Enter valid password"));
        QCOMPARE(stored().size(), 2);

        // The wrong text is emptied so the retry holds only the right password.
        prompt->field()->clear();
        QTest::keyClicks(prompt->field(), QStringLiteral("boss"));
        QTest::keyClick(prompt->field(), Qt::Key_Return);
        // The right password deletes and pops back to the tab, whose rows and count already show
        // one product.
        QCOMPARE(top<ProductList>(), tab);
        QCOMPARE(stored().size(), 1);
        QCOMPARE(stored().at(0).item, QStringLiteral("APPLE"));
        QCOMPARE(column(tab->table(), 0), QStringList{"APPLE"});
        QCOMPARE(tab->totalLabel(0)->text(), QStringLiteral("1"));
    }

    void deleteButtonOnlyForAdmins_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("offered");
        // The role is compared regardless of letter case: "Admin" and "ADMIN" get the button,
        // "User" does not.
        QTest::newRow("User") << "User" << false;
        QTest::newRow("Admin") << "Admin" << true;
        QTest::newRow("ADMIN") << "ADMIN" << true;
    }
    void deleteButtonOnlyForAdmins()
    {
        QFETCH(QString, role);
        QFETCH(bool, offered);
        loginAs(role, QStringLiteral("pw"));
        store({product(QStringLiteral("1000"), QStringLiteral("APPLE"), 1, 1, 2)});
        EditProduct *form = openRow(showTab(), 0);
        QVERIFY(form);
        QCOMPARE(form->deleteButton() != nullptr, offered);
        // findChild also finds hidden widgets, so null here means the form has no button of that
        // name at all, not just a hidden one.
        QCOMPARE(form->findChild<QPushButton *>(QStringLiteral("deleteButton")) != nullptr, offered);
    }

    void searchSortAndCancelInTheTab()
    {
        ProductsModel soap = product(QStringLiteral("1"), QStringLiteral("ABC SOAP"), 1, 1, 1);
        ProductsModel coded = product(QStringLiteral("xABCy"), QStringLiteral("TEA"), 1, 1, 1);
        ProductsModel filed = product(QStringLiteral("3"), QStringLiteral("RICE"), 1, 1, 1);
        // RICE carries the category "Abc" and an image name; neither its name nor its barcode
        // contains "abc".
        filed.category = QStringLiteral("Abc");
        filed.image = QStringLiteral("0190a1b2c3d4e5f6.jpg");
        store({soap, coded, filed, product(QStringLiteral("4"), QStringLiteral("SALT"), 1, 1, 1)});
        ProductList *tab = showTab();
        DataTable *table = tab->table();
        const QString totalBefore = tab->totalLabel(1)->text();

        QTest::keyClicks(tab->searchField(), QStringLiteral("abc"));
        // The live search shows ABC SOAP by name, TEA by a barcode containing ABC, and RICE as
        // well, all sorted by name. The totals stay those of the whole catalogue.
        QCOMPARE(column(table, 0), (QStringList{"ABC SOAP", "RICE", "TEA"}));
        QCOMPARE(tab->totalLabel(1)->text(), totalBefore);
        // Row numbers and marks belong to the shown rows.
        QCOMPARE(table->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
        // Shown row 1 is RICE, the only product with an image, and its header carries a
        // decoration.
        QVERIFY(table->model()->headerData(1, Qt::Vertical, Qt::DecorationRole).isValid());

        clickColumnHeader(table, 1); // CODE ^
        // Sorted as code text: "1" < "3" < "xABCy".
        QCOMPARE(column(table, 1), (QStringList{"1", "3", "xABCy"}));
        // PRICE's header carries no "^" mark, and clicking it leaves the order as it was.
        clickColumnHeader(table, 5); // PRICE sorts nothing
        QCOMPARE(column(table, 1), (QStringList{"1", "3", "xABCy"}));

        // A row header opens the product shown in that row, with its shown position.
        EditProduct *form = openRow(tab, 2);
        // The index is the shown position after the code sort (2, TEA), not TEA's place in the
        // store (1).
        QCOMPARE(form->data.value(QStringLiteral("index")).toInt(), 2);
        QCOMPARE(form->data.value(QStringLiteral("item")).toString(), QStringLiteral("TEA"));
        QTest::mouseClick(form->appBar()->backArrow(), Qt::LeftButton);
        QCOMPARE(top<ProductList>(), tab);

        // Cancel: name in any case or barcode exactly; the field empties, the rows stay.
        type(tab->searchField(), QStringLiteral("AB"));
        // Fired with "AB" in the field; the rows it leaves drop RICE, which the live search had
        // shown.
        tab->searchField()->findChild<QAction *>(QStringLiteral("searchCancel"))->trigger();
        QCOMPARE(column(table, 0), (QStringList{"ABC SOAP", "TEA"}));
        // The field may empty after the action returns, so it is polled.
        QTRY_VERIFY(tab->searchField()->text().isEmpty());
        // Emptying the field does not bring the other rows back.
        QCOMPARE(column(table, 0), (QStringList{"ABC SOAP", "TEA"}));
        // The full list behind the drawer keeps all four products.
        QCOMPARE(appData().catalogue.drawerProducts.size(), 4);
    }

    void theOpenTabFollowsCatalogueChangesMadeElsewhere()
    {
        store({product(QStringLiteral("1"), QStringLiteral("SALT"), 2, 1, 1)});
        ProductList *tab = showTab();
        QCOMPARE(column(tab->table(), 0), QStringList{"SALT"});

        // The sales screen's add-product form writes the catalogue, not this tab.
        QVERIFY(ProductCatalogue::addProduct(product(QStringLiteral("2"), QStringLiteral("RICE"), 3, 1, 1)).ok());
        QCOMPARE(column(tab->table(), 0), (QStringList{"RICE", "SALT"}));
        QCOMPARE(tab->totalLabel(0)->text(), QStringLiteral("2"));

        // A list read again from the store (as after a restore) shows as well.
        store({product(QStringLiteral("9"), QStringLiteral("OIL"), 1, 1, 1)});
        // Reloading from the store replaces the tab's rows entirely: SALT and RICE go and OIL
        // shows.
        QVERIFY(HomeLoaders::getProducts().ok());
        QCOMPARE(column(tab->table(), 0), QStringList{"OIL"});
        QCOMPARE(tab->totalLabel(0)->text(), QStringLiteral("1"));
    }

    void pickingAPicture()
    {
        QTemporaryDir pictures;
        // A real 800×600 PNG and a text file with a .png name, so only their content tells them
        // apart.
        const QString good = pictures.filePath(QStringLiteral("photo.png"));
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(good, "PNG"));
        const QString bad = pictures.filePath(QStringLiteral("notes.png"));
        {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a picture");
        }
        QString next;
        // The seam calls back at once with whatever path next holds at click time, and no dialog
        // opens.
        Seams::current().pictureChooser = [&next](QWidget *, std::function<void(const QString &)> chosen) {
            chosen(next);
        };

        showTab();
        MyNavigator::push(new AddProduct);
        AddProduct *form = top<AddProduct>();
        QVERIFY(!form->showsPicture());

        next = good;
        QTest::mouseClick(form->addPhotoButton(), Qt::LeftButton);
        // The picture is saved under a new name of sixteen lowercase hex digits ending in .jpg,
        // whatever the source format, and that file exists at imagePath.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{16}\\.jpg$")).match(form->imageName()).hasMatch());
        QVERIFY(QFile::exists(form->imagePath()));
        QVERIFY(form->showsPicture());
        const QString first = form->imageName();

        next = bad;
        QTest::mouseClick(form->addPhotoButton(), Qt::LeftButton);
        QCOMPARE(Toast::current()->text(), QStringLiteral("CANNOT USE THIS PICTURE"));
        // A refused file keeps the previous picture and its name.
        QCOMPARE(form->imageName(), first);
        // The folder still holds one file, so the refused pick wrote nothing.
        QCOMPARE(QDir(ProductImage::folder()).entryList(QDir::Files).size(), 1);
    }

    void expiryDateComesFromThePicker()
    {
        showTab();
        MyNavigator::push(new AddProduct);
        AddProduct *form = top<AddProduct>();
        QLineEdit *expiry = form->field(ProductField::ExpiryDate);
        // Read-only, so a date can only come from the picker.
        QVERIFY(expiry->isReadOnly());

        QTest::mouseClick(expiry, Qt::LeftButton);
        // The picker is found as a visible dialog under the form.
        QDialog *picker = visibleChild<QDialog>(form);
        QVERIFY(picker);
        QCOMPARE(picker->objectName(), QStringLiteral("datePicker"));
        picker->findChild<QCalendarWidget *>(QStringLiteral("calendar"))->setSelectedDate(QDate(2031, 2, 3));
        QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        // OK writes the selected date as yyyy-MM-dd.
        QCOMPARE(expiry->text(), QStringLiteral("2031-02-03"));

        QTest::mouseClick(expiry, Qt::LeftButton);
        picker = visibleChild<QDialog>(form);
        picker->findChild<QCalendarWidget *>(QStringLiteral("calendar"))->setSelectedDate(QDate(2032, 1, 1));
        QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
        // Cancel keeps the earlier date even though another day was selected.
        QCOMPARE(expiry->text(), QStringLiteral("2031-02-03"));
    }

    // The category and the expiry date without a mouse: keys go where a
    // keyboard sends them, to the open list or the focused field.
    void theCategoryIsChosenFromTheKeyboard_data()
    {
        QTest::addColumn<int>("downs"); // after the one that opens the list
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("focusAfter");
        // Two downs after the opening one reach the second row (Dairy), and one reaches the first
        // (Bakery). With none, no row is highlighted, so Tab picks nothing and the field stays
        // empty.
        QTest::newRow("Return on the second row") << 2 << int(Qt::Key_Return) << "Dairy"
                                                  << "categoryField";
        QTest::newRow("keypad Enter on the first row") << 1 << int(Qt::Key_Enter) << "Bakery"
                                                       << "categoryField";
        // Return and keypad Enter keep focus in the category field, while Tab moves on to the
        // barcode.
        QTest::newRow("Tab on the second row") << 2 << int(Qt::Key_Tab) << "Dairy"
                                               << "barcodeField";
        QTest::newRow("Tab with no row highlighted") << 0 << int(Qt::Key_Tab) << ""
                                                     << "barcodeField";
    }

    void theCategoryIsChosenFromTheKeyboard()
    {
        QFETCH(int, downs);
        QFETCH(int, key);
        QFETCH(QString, category);
        QFETCH(QString, focusAfter);
        appData().catalogue.categories = {ProductCategoryModel{3, QStringLiteral("Bakery")},
                                          ProductCategoryModel{7, QStringLiteral("Dairy")}};
        showTab();
        MyNavigator::push(new AddProduct);
        AddProduct *form = top<AddProduct>();
        SuggestionField *field = form->categoryField();
        // The form first focuses the barcode. Backtab then reaches the category, so the category
        // sits just before the barcode in tab order.
        QTRY_VERIFY(form->field(ProductField::Barcode)->hasFocus());
        QTest::keyClick(m_window->windowHandle(), Qt::Key_Backtab);
        QTRY_VERIFY(field->hasFocus());

        // This first Down opens the list; the loop's downs then move the highlight.
        QTest::keyClick(m_window->windowHandle(), Qt::Key_Down);
        QVERIFY(UiFixtures::suggestionsOnScreen(field));
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(keyWindow(), Qt::Key_Down);
        // Qt::Key_Enter with the keypad modifier is the keypad's Enter key, as opposed to Return.
        QTest::keyClick(keyWindow(), Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(field->text(), category);
        QVERIFY(!field->isPopupVisible());
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        // The catalogue's own category text, not the row's code.
        QCOMPARE(form->values().text(ProductField::Category), category);
    }

    void theExpiryPickerOpensFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // Space, F4 and Alt+Down each open the picker from the focused date field.
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers();
        QTest::newRow("F4") << int(Qt::Key_F4) << Qt::KeyboardModifiers();
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::AltModifier);
    }

    void theExpiryPickerOpensFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        showTab();
        MyNavigator::push(new AddProduct);
        AddProduct *form = top<AddProduct>();
        QLineEdit *name = form->field(ProductField::Name);
        QLineEdit *expiry = form->field(ProductField::ExpiryDate);
        QTRY_VERIFY(form->field(ProductField::Barcode)->hasFocus());
        // Return moves on from the name to the date, and on from the date without opening it.
        name->setFocus();
        QTest::keyClick(m_window->windowHandle(), Qt::Key_Return);
        QVERIFY(expiry->hasFocus());

        // Sent to the main window, where the focused date field receives it.
        QTest::keyClick(m_window->windowHandle(), Qt::Key(key), modifiers);
        QTRY_VERIFY(visibleChild<QDialog>(form));
        QDialog *picker = visibleChild<QDialog>(form);
        QCOMPARE(picker->objectName(), QStringLiteral("datePicker"));
        // The picker becomes the active window, so its keys go to its own window handle.
        QTRY_COMPARE(QApplication::activeWindow(), picker);
        // Return takes the day shown.
        QTest::keyClick(picker->windowHandle(), Qt::Key_Return);
        QTRY_VERIFY(!visibleChild<QDialog>(form));
        // No day was picked, so Return takes the calendar's current day, which is today.
        QCOMPARE(expiry->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        // The field keeps the focus in its window, and Return moves on from it.
        QCOMPARE(m_window->focusWidget(), expiry);
        // The main window is made active again so its keys reach the date field.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QVERIFY(expiry->hasFocus());
        QTest::keyClick(m_window->windowHandle(), Qt::Key_Return);
        QVERIFY(!visibleChild<QDialog>(form));
        // Return on a filled date moves on to the reorder point without opening the picker again.
        QVERIFY(form->field(ProductField::ReorderPoint)->hasFocus());
    }

    void categoriesButtonOpensTheCategoryList()
    {
        showTab();
        MyNavigator::push(new AddProduct);
        AddProduct *form = top<AddProduct>();
        // The button pushes the category screen on top of the form.
        QTest::mouseClick(form->categoriesButton(), Qt::LeftButton);
        QVERIFY(top<CategoryScreen>());
    }

    void arabicTexts()
    {
        // Arabic is loaded for this test only and English loaded back at its end, because the
        // loaded language outlasts the test.
        AppLocalizations::load(QStringLiteral("ar"));
        ProductList *tab = showTab();
        QCOMPARE(tab->addButton()->text(), QStringLiteral("أضف منتج"));
        MyNavigator::push(new AddProduct);
        AddProduct *form = top<AddProduct>();
        // An empty form fails in Arabic too; the barcode message and the button text come from the
        // Arabic texts.
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QCOMPARE(form->errorLabel(ProductField::Barcode)->text(), QStringLiteral("أدخل رمز منتج صالح"));
        QCOMPARE(form->submitButton()->text(), QStringLiteral("أضف منتج"));
        AppLocalizations::load(QStringLiteral("en"));
    }

    // The column headers and the corner carry both languages, whatever the interface's.
    void headersShowBothLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Arabic") << "ar";
    }

    void headersShowBothLanguages()
    {
        QFETCH(QString, language);
        AppLocalizations::load(language);
        // Unicode directional marks: U+200E is left-to-right and U+200F right-to-left, expected
        // after some header parts.
        const QString ltr(QChar(0x200E));
        const QString rtl(QChar(0x200F));
        // Headers with "^" are the sortable ones (item, code, category, expiry), matching the
        // search test where PRICE sorts nothing.
        const QStringList expected{QStringLiteral("ITEM & DESCRIPTION ^") + ltr + QStringLiteral("\nوصف السلعة"),
                                   QStringLiteral("CODE ^") + ltr + QStringLiteral("\nالشفرة"),
                                   QStringLiteral("CATEGORY ^") + ltr + QStringLiteral("\nفئة"),
                                   QStringLiteral("EXPIRY ^") + ltr + QStringLiteral("\nالانتهاء"),
                                   QStringLiteral("QTY\nكمية"),
                                   QStringLiteral("PRICE\nسعر"),
                                   QStringLiteral("COST\nكلفة"),
                                   QStringLiteral("TAX%") + ltr + QStringLiteral("\nضريبة%") + rtl,
                                   QStringLiteral("TAX AMT\nقيمة الضريبة")};
        ProductList *tab = showTab();
        QStringList headers;
        for (int c = 0; c < expected.size(); ++c)
            headers << tab->table()->model()->headerData(c, Qt::Horizontal).toString();
        // Both languages give the same list: English above Arabic, on two lines.
        QCOMPARE(headers, expected);
        QCOMPARE(tab->table()->cornerText(), QStringLiteral("SL#\nرقم الأمر"));
        // English is loaded back so later tests see English texts.
        AppLocalizations::load(QStringLiteral("en"));
    }
};

// QTEST_MAIN builds the QApplication the widgets need and runs every private slot, with init and
// cleanup around each.
QTEST_MAIN(TestProductScreens)
#include "tst_products.moc"
