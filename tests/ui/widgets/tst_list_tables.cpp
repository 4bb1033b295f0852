// Every list table on a laptop: 1366 x 768, in both languages, with the
// longest names the forms accept and dates with their times.
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/models/purchase_models.h"
#include "core/models/sales_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/catalogue/category_screen.h"
#include "ui/catalogue/product_list.h"
#include "ui/l10n/app_localizations.h"
#include "ui/parties/customers_list.h"
#include "ui/parties/suppliers_list.h"
#include "ui/purchase/purchase_report.h"
#include "ui/purchase/purchase_return.h"
#include "ui/sales_records/sales_list.h"
#include "ui/sales_records/sales_return.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_app.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/global_assets.h"
#include "ui/users/users_screen.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/returned_list_screen.h"
#include "ui/widgets/table_cell_delegate.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <functional>
#include <memory>

namespace {

const QDateTime now(QDate(2026, 12, 15), QTime(10, 0));
const QString saleDate = QStringLiteral("2026-12-15 01:35:22");
const QString returnDate = QStringLiteral("2026-12-15 09:41:07");
const QString userDate = QStringLiteral("2026/12/15 01:35:22 PM");

// As long as the forms allow: 60 characters for a product, 42 for a party,
// 40 for a user's name.
const QString productName = QStringLiteral("EXTRA VIRGIN OLIVE OIL COLD PRESSED FIRST HARVEST 750ML GLASS");
const QString partyName = QStringLiteral("AL NOOR TRADING AND GENERAL CONTRACTING CO");
const QString userName = QStringLiteral("Abdulrahman Mohammed Abdullah Al Qahtani");

// Stores the text under the key in shared preferences. If the store fails, QVERIFY fails the
// current test and returns from this helper only, so the caller goes on storing the rest.
void put(const char *key, const QString &text)
{
    QVERIFY(SharedPreferencesHelper::setString(QString::fromLatin1(key), text).ok());
}

// The index becomes a two-digit, zero-padded suffix. For example, i = 3 gives invoice "0000103"
// and sales id "0000000000000003". The large price, quantity and profit, together with the longest
// product and user names, make every column as wide as its data can get.
SalesModel saleLine(int i)
{
    SalesModel m;
    m.invoiceNo = QStringLiteral("00001%1").arg(i, 2, 10, QLatin1Char('0'));
    m.salesId = QStringLiteral("00000000000000%1").arg(i, 2, 10, QLatin1Char('0'));
    m.salesDate = saleDate;
    m.barcode = QStringLiteral("6281007012345");
    m.item = productName;
    m.price = 123456.75;
    m.discountRate = 12.5;
    m.taxRate = 15;
    m.itemQty = 1250.5;
    m.profit = 10234.5;
    m.paymentMethod = QStringLiteral("CREDIT");
    m.billerName = userName;
    return m;
}

// Unlike the sales invoice, the invoice number here is not padded: i = 2 gives "INV-2026-0002".
// The purchase date takes the first ten characters of saleDate, "2026-12-15", with no time.
PurchaseModel purchaseLine(int i)
{
    PurchaseModel m;
    m.purchaseId = QStringLiteral("00000000000000%1").arg(i, 2, 10, QLatin1Char('0'));
    m.invoiceNo = QStringLiteral("INV-2026-000%1").arg(i);
    m.supplierName = partyName;
    m.vatNumber = QStringLiteral("300012345600003");
    m.paymentMethod = QStringLiteral("CREDIT");
    m.barcode = QStringLiteral("6281007012345");
    m.item = productName;
    m.itemQty = 1250.5;
    m.purchaseDate = saleDate.left(10);
    m.price = 123456.75;
    m.cost = 98765.25;
    m.taxRate = 15;
    m.billAmount = 141975.26;
    return m;
}

// Writes four lines each of sales, sales returns, purchases and purchase returns, plus one user,
// customer, supplier, product and category, into the data folder that init() has just opened. Each
// returned line is a copy of its line with the return date set.
void storeEverything()
{
    QList<SalesModel> sales;
    QList<SalesModel> salesReturns;
    QList<PurchaseModel> purchases;
    QList<PurchaseModel> purchaseReturns;
    for (int i = 0; i < 4; ++i) {
        sales.append(saleLine(i));
        SalesModel returned = saleLine(i);
        returned.salesReturnDate = returnDate;
        salesReturns.append(returned);
        purchases.append(purchaseLine(i));
        PurchaseModel back = purchaseLine(i);
        back.purchaseReturnDate = returnDate;
        purchaseReturns.append(back);
    }
    // Each list is saved as text under its own key, the key the matching screen is expected to
    // read its rows from.
    put("sales", SalesModel::listToText(sales));
    put("sales_return", SalesModel::listToText(salesReturns));
    put("purchase", PurchaseModel::listToText(purchases));
    put("purchase_return", PurchaseModel::listToText(purchaseReturns));

    UserListModel user;
    user.name = userName;
    user.address = QStringLiteral("Building 4521, King Fahd Road, Al Olaya District, Riyadh 12214, Saudi Arabia");
    user.mobile = QStringLiteral("+966551234567890");
    user.email = QStringLiteral("abdulrahman.alqahtani@alnoortrading.example.com");
    user.username = QStringLiteral("abdulrahman_q");
    user.password = QStringLiteral("x");
    user.role = QStringLiteral("Admin");
    user.status = QStringLiteral("Active");
    user.lastLogin = userDate;
    user.joinedOn = userDate;
    put("users", UserListModel::listToText({user}));

    CustomerListModel customer;
    customer.name = partyName;
    customer.address = QStringLiteral("Building 4521, King Fahd Road, Al Olaya, Riyadh 12214");
    customer.contactNo = QStringLiteral("055123456789012");
    customer.taxNo = QStringLiteral("30001234560000300");
    put("customers", CustomerListModel::listToText({customer}));
    SupplierListModel supplier;
    supplier.supplierId = QStringLiteral("0000000000000001");
    supplier.name = partyName;
    supplier.address = customer.address;
    supplier.contactNo = customer.contactNo;
    supplier.taxNo = customer.taxNo;
    put("suppliers", SupplierListModel::listToText({supplier}));

    // The product goes in through UiFixtures::store rather than put. Its category name is the same
    // text as the one category stored below.
    ProductsModel product =
        UiFixtures::product(QStringLiteral("6281007012345"), productName, 1250.5, 98765.25, 123456.75);
    product.category = QStringLiteral("BEVERAGES AND SOFT DRINKS");
    product.expiryDate = QStringLiteral("2027-12-31");
    UiFixtures::store({product});
    ProductCategoryModel category;
    category.categoryCode = 12;
    category.categoryName = QStringLiteral("BEVERAGES AND SOFT DRINKS");
    put("categories", ProductCategoryModel::listToText({category}));
}

// The test data carries these values as int, and the test casts them back with List(list).
enum class List {
    SoldItems,
    ReturnedItems,
    Purchases,
    ReturnedPurchases,
    Users,
    Customers,
    Suppliers,
    Products,
    Categories
};

struct Opened {
    QWidget *screen = nullptr;
    DataTable *table = nullptr;
};

// Gives the screens that take a clock the fixed instant now, so what they show does not depend on
// when the test runs.
SoldItems::Clock clock()
{
    return [] { return now; };
}

// Builds the screen for the list and makes it the navigator's current screen. The sold items and
// purchase report screens are shown first, then waited on until they are no longer busy (up to 5
// s) before their table is taken.
Opened open(List list)
{
    Opened opened;
    switch (list) {
    case List::SoldItems: {
        auto *screen = new SalesList({}, clock());
        MyNavigator::replaceAll(screen);
        // QTRY_VERIFY_WITH_TIMEOUT returns on failure, and a bare return cannot leave a function
        // that returns Opened. The void lambda takes that return, so a timeout fails the test
        // while open() still finishes.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!screen->isBusy(), 5000); }();
        opened = {screen, screen->table()};
        break;
    }
    case List::ReturnedItems: {
        auto *screen = new SalesReturn;
        opened = {screen, screen->table()};
        break;
    }
    case List::Purchases: {
        auto *screen = new PurchaseReport(clock());
        MyNavigator::replaceAll(screen);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!screen->isBusy(), 5000); }();
        opened = {screen, screen->table()};
        break;
    }
    case List::ReturnedPurchases: {
        auto *screen = new PurchaseReturn;
        opened = {screen, screen->table()};
        break;
    }
    case List::Users: {
        auto *screen = new UsersScreen;
        opened = {screen, screen->table()};
        break;
    }
    case List::Customers: {
        auto *screen = new CustomersList;
        opened = {screen, screen->table()};
        break;
    }
    case List::Suppliers: {
        auto *screen = new SuppliersList;
        opened = {screen, screen->table()};
        break;
    }
    case List::Products: {
        auto *screen = new ProductList;
        opened = {screen, screen->table()};
        break;
    }
    case List::Categories: {
        auto *screen = new CategoryScreen;
        opened = {screen, screen->table()};
        break;
    }
    }
    // Screens that were not shown in the switch are shown here. The two already current are not
    // replaced a second time.
    if (MyNavigator::current() != opened.screen)
        MyNavigator::replaceAll(opened.screen);
    return opened;
}

// The text a header section has to show, line by line, fits in it.
bool headerWhole(const DataTable *table, int column, QString *why)
{
    const QHeaderView *header = table->horizontalHeader();
    const QFontMetrics metrics(header->font());
    // Header texts may hold '\n', so each line is measured on its own against the section width.
    const QStringList lines = table->model()->headerData(column, Qt::Horizontal).toString().split(QLatin1Char('\n'));
    // A section of 120 pixels leaves 120 - 2 × textMargin for the text, one margin on each side.
    const int room = header->sectionSize(column) - 2 * DataTableHeader::textMargin;
    for (const QString &line : lines) {
        if (metrics.horizontalAdvance(line) > room) {
            *why = QStringLiteral("\"%1\" needs %2 of %3").arg(line).arg(metrics.horizontalAdvance(line)).arg(room);
            return false;
        }
    }
    // All lines stacked must fit in the header's height less 4 pixels. For example, two lines at a
    // line spacing of 18 need 36, so the header must be at least 40 high. why must point to a
    // string, since both failures write to it.
    if (int(lines.size()) * metrics.lineSpacing() > header->height() - 4) {
        *why = QStringLiteral("%1 lines in a header %2 high").arg(lines.size()).arg(header->height());
        return false;
    }
    return true;
}

} // namespace

class TestListTables : public QObject {
    Q_OBJECT

    UiFixtures::DataFolder m_data;
    // Installed as the printing seam in initTestCase. It lives as long as the test object.
    FakePrintingService m_printing;
    // Created by UiFixtures::showMainWindow in each test and destroyed in cleanup.
    std::unique_ptr<MainWindow> m_window;

private Q_SLOTS:
    void initTestCase()
    {
        // The program's own fonts and style: the widths depend on them.
        QVERIFY(GlobalAssets::loadFonts() > 0);
        MyApp::applyFont(*qApp);
        MyApp::applyTheme(*qApp);
        PasswordHelper::useMinimumCostLimits();
        // Points the application's printing at the fake printing service.
        Seams::current().print.printing = &m_printing;
    }

    void init()
    {
        // Each test and each data row gets a freshly opened data folder holding the same records.
        QVERIFY(m_data.open());
        storeEverything();
    }

    // Toasts and modal dialogs go before the window is destroyed, and the thread pool is drained
    // before the data folder closes. The language goes back to English because some rows load
    // Arabic, and the users lists in appData are emptied because that global state would otherwise
    // carry into the next row.
    void cleanup()
    {
        Toast::dismiss();
        UiFixtures::closeModals();
        m_window.reset();
        QThreadPool::globalInstance()->waitForDone();
        AppLocalizations::load(QStringLiteral("en"));
        appData().lists.users.clear();
        appData().lists.filteredUsers.clear();
        m_data.close();
    }

    void everyColumnIsWholeAndInViewOnALaptop_data()
    {
        QTest::addColumn<QString>("language");
        // Holds a List value cast to int.
        QTest::addColumn<int>("list");
        // The columns that hold a date and a time.
        QTest::addColumn<QList<int>>("dateColumns");
        const struct {
            const char *name;
            List list;
            QList<int> dates;
        } lists[] = {
            {"sold items", List::SoldItems, {int(SoldItems::Column::Date)}},
            {"returned items", List::ReturnedItems, {0, 1}},
            {"purchases", List::Purchases, {}},
            {"returned purchases", List::ReturnedPurchases, {0}},
            {"users", List::Users, {8, 9}},
            {"customers", List::Customers, {}},
            {"suppliers", List::Suppliers, {}},
            {"products", List::Products, {}},
            {"categories", List::Categories, {}},
        };
        // Each of the 9 lists in each of the 2 languages makes 18 rows, tagged like "sold items,
        // ar".
        for (const char *language : {"en", "ar"}) {
            for (const auto &l : lists) {
                QTest::addRow("%s, %s", l.name, language) << QString::fromLatin1(language) << int(l.list) << l.dates;
            }
        }
    }
    void everyColumnIsWholeAndInViewOnALaptop()
    {
        QFETCH(QString, language);
        QFETCH(int, list);
        QFETCH(QList<int>, dateColumns);
        AppLocalizations::load(language);
        // Shows the main window at the laptop size before the screen opens in it.
        QVERIFY(UiFixtures::showMainWindow(m_window, QSize(1366, 768)));
        const Opened opened = open(List(list));
        QVERIFY(opened.table);
        DataTable *table = opened.table;
        // Waits until the table is on screen with at least one row. processEvents then lets the
        // pending layout settle before any width is read.
        QTRY_VERIFY(table->isVisible() && table->model()->rowCount() > 0);
        QCoreApplication::processEvents();

        // Every header whole, and every column in view: nothing cut at the far edge.
        const QHeaderView *header = table->horizontalHeader();
        // Sums the widths of all sections, which must not exceed the viewport. A larger sum means
        // the last columns would need horizontal scrolling.
        int total = 0;
        for (int c = 0; c < header->count(); ++c) {
            QString why;
            QVERIFY2(headerWhole(table, c, &why), qPrintable(QStringLiteral("column %1: %2").arg(c).arg(why)));
            total += header->sectionSize(c);
        }
        QVERIFY2(total <= table->viewport()->width(),
                 qPrintable(QStringLiteral("%1 wide in a view of %2").arg(total).arg(table->viewport()->width())));

        // A date shows its time.
        auto *painter = dynamic_cast<TableCellDelegate *>(table->itemDelegate());
        QVERIFY(painter);
        for (int c : dateColumns) {
            const QModelIndex index = table->model()->index(0, c);
            const QString date = index.data().toString();
            // "2026-12-15 01:35" is 16 characters, so a longer text shows more than the date,
            // hours and minutes.
            QVERIFY2(date.size() > 16, qPrintable(date));
            // Builds the style option for row 0 of this column, so the delegate can be asked
            // whether it would elide the cell.
            QStyleOptionViewItem option;
            option.initFrom(table);
            option.font = table->font();
            option.rect = table->visualRect(index);
            option.widget = table;
            QVERIFY2(!painter->elides(option, index), qPrintable(QStringLiteral("column %1: %2").arg(c).arg(date)));
            // The date's text width plus 10 pixels must fit within the column.
            QVERIFY(QFontMetrics(table->font()).horizontalAdvance(date) + 10 <= table->columnWidth(c));
        }

        // Screenshots are taken only when a folder is set. "sold items, ar" becomes
        // list-sold-items-1366-ar.png in that folder.
        const QString folder = UiFixtures::screenshotFolder();
        if (!folder.isEmpty()) {
            const QString name = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(','), 0, 0);
            QVERIFY(
                m_window->grab().save(folder
                                      + QStringLiteral("/list-%1-1366-%2.png")
                                            .arg(QString(name).replace(QLatin1Char(' '), QLatin1Char('-')), language)));
        }
    }

    // No language is loaded here, so the table is in English, as cleanup left it.
    void aWideWindowGivesItsSpareWidthToTheNames()
    {
        QVERIFY(UiFixtures::showMainWindow(m_window, QSize(1920, 1040)));
        const Opened opened = open(List::SoldItems);
        DataTable *table = opened.table;
        QCoreApplication::processEvents();
        const QHeaderView *header = table->horizontalHeader();
        int total = 0;
        for (int c = 0; c < header->count(); ++c)
            total += header->sectionSize(c);
        // The sections fill the viewport exactly, and the item column gets more than 400 pixels of
        // the 1920-wide window.
        QCOMPARE(total, table->viewport()->width());
        QVERIFY(table->columnWidth(int(SoldItems::Column::Item)) > 400);
    }
};

int main(int argc, char *argv[])
{
    // A laptop screen, so that the window may take 1366 x 768.
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    // Describes one 1920 x 1080 screen at 96 dpi with a device pixel ratio of 1.
    file.write(R"({"screens": [
        {"name": "wide", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    file.close();
    // Runs Qt offscreen, with the screens taken from the file just written.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());

    QApplication app(argc, argv);
    TestListTables test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_list_tables.moc"
