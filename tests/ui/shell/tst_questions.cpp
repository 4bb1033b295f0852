// Every YES/NO question of the screens, opened where a user opens it, met by
// what a barcode scanner types into whatever has the focus (digits, then
// Return, 5 ms apart), by Escape and by the title bar's close button: the
// question closes as NO and nothing is changed, neither the store file, nor the
// Documents folder, nor a basket. Where the screen beneath takes scans (a
// basket tab, the product form) the scan answers nothing: the question stays,
// a message names the code, and Escape then answers NO.

#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/models/purchase_models.h"
#include "core/models/sales_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/start/first_run.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/basket/basket_list.h"
#include "ui/basket/basket_row.h"
#include "ui/catalogue/edit_product.h"
#include "ui/catalogue/product_list.h"
#include "ui/l10n/app_localizations.h"
#include "ui/purchase/purchase_report.h"
#include "ui/purchase/purchase_screen.h"
#include "ui/sales/cart_screen.h"
#include "ui/sales_records/sales_list.h"
#include "ui/sales_records/sales_return.h"
#include "ui/settings/business_settings.h"
#include "ui/settings/settings_screen.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/start/home_screen.h"
#include "ui/users/edit_user.h"
#include "ui/users/users_screen.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/password_prompt.h"
#include "ui/widgets/scan_burst.h"
#include "ui/widgets/toast.h"

#include "support/key_typing.h"
#include "support/ui_fixtures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>
#include <QWindow>

#include <memory>

namespace {

using UiFixtures::child;
using UiFixtures::modal;

// The current date as year, month and day joined by dashes, the form the records below store.
// soldLine adds a time after a space.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// QVERIFY returns only from this helper, so a failed write does not stop the caller. open() goes
// on, and the test checks QTest::currentTestFailed() after it.
void storeText(const char *key, const QString &text)
{
    QVERIFY(SharedPreferencesHelper::setString(QString::fromLatin1(key), text).ok());
}

// One sale line dated today at nine. The invoice is also the tail of its id, so "0000041" gives
// "SID0000041". Price 100, tax 15 and quantity 2 are the same for every line.
SalesModel soldLine(const QString &invoice, const QString &barcode, const QString &item)
{
    SalesModel m;
    m.invoiceNo = invoice;
    m.salesId = QStringLiteral("SID") + invoice;
    m.salesDate = today() + QStringLiteral(" 09:00:00");
    m.barcode = barcode;
    m.item = item;
    m.price = 100;
    m.taxRate = 15;
    m.itemQty = 2;
    m.profit = 20;
    m.billerName = QStringLiteral("OWNER");
    return m;
}

// One purchase of barcode 123, "MILK 1L", the same item loadShop puts in the catalogue. The bill
// of 11.5 is the cost of 10 with 15% tax: 10 × 1.15.
PurchaseModel boughtLine()
{
    PurchaseModel m;
    m.purchaseId = QStringLiteral("P000000001");
    m.invoiceNo = QStringLiteral("77");
    m.supplierName = QStringLiteral("Ali Traders");
    m.paymentMethod = QStringLiteral("CASH");
    m.barcode = QStringLiteral("123");
    m.item = QStringLiteral("MILK 1L");
    m.itemQty = 1;
    m.purchaseDate = today();
    m.cost = 10;
    m.price = 20;
    m.taxRate = 15;
    m.billAmount = 11.5;
    return m;
}

// A user record whose name is the username in capitals, so "owner" gives "OWNER". The password is
// stored as its hash. value() takes the hash for granted.
UserListModel user(const QString &username, const QString &password, const QString &role)
{
    UserListModel u;
    u.name = username.toUpper();
    u.username = username;
    u.password = PasswordHelper::hashPassword(password).value();
    u.role = role;
    u.status = QStringLiteral("Active");
    u.joinedOn = QStringLiteral("2024/01/01 09:00:00 AM");
    return u;
}

// Presses and, 20 ms later, releases the left button on a row's header. The point is at the
// header's horizontal middle, 10 px below the row's top, so it falls inside the row.
void tapRowHeader(DataTable *table, int row)
{
    QWidget *viewport = table->rowHeaders()->viewport();
    const QPoint at(viewport->width() / 2, table->rowHeaders()->sectionViewportPosition(row) + 10);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at, 20);
}

// A file that cannot be opened reads as the marker "<missing>". A store file that appears or
// vanishes therefore still changes the snapshot.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every file under the folder, hidden ones and those in subfolders included. The list is sorted so
// that two listings of the same files compare equal whatever order the iterator walks them in.
QStringList filesUnder(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    out.sort();
    return out;
}

} // namespace

// Each data row gets a fresh main window over fresh data and Documents folders. The row opens one
// question and takes everything() once the question is active. It then answers the question and
// compares the snapshot again.
class TestQuestions : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    UiFixtures::DataFolder m_data;
    UiFixtures::DocumentsFolder m_documents;
    // Made anew by init for each row. cleanup lets it close before destroying it.
    std::unique_ptr<MainWindow> m_window;

    // What a YES could change: the store file, the Documents folder, both
    // baskets, and whether the window is still open.
    QString everything() const
    {
        QStringList out;
        // Base64 keeps the store file's raw bytes on one line, so joining with newlines cannot
        // blur them.
        out << QString::fromUtf8(fileBytes(SharedPreferencesHelper::storeFilePath()).toBase64());
        // Only the file names are taken here, so a file written or deleted shows.
        out << filesUnder(m_documents.path());
        for (const CartListModel &line : std::as_const(appData().sale.cartList))
            out << QStringLiteral("sale:") + line.barcode;
        for (const PurchaseCartListModel &line : std::as_const(appData().purchase.purchaseCartList))
            out << QStringLiteral("purchase:") + line.barcode;
        // A YES to the close question would show here as "window closed".
        out << (m_window && m_window->isVisible() ? QStringLiteral("window open") : QStringLiteral("window closed"));
        return out.join(u'\n');
    }

    void loadShop()
    {
        // Two products are written to the store: 123, "MILK 1L", and 456, "BREAD".
        const QList<ProductsModel> records{
            UiFixtures::product(QStringLiteral("123"), QStringLiteral("MILK 1L"), 5, 10, 20),
            UiFixtures::product(QStringLiteral("456"), QStringLiteral("BREAD"), 10, 4, 8)};
        UiFixtures::store(records);
        AppData &data = appData();
        // The three in-memory catalogue lists share the same references, so the sale and purchase
        // screens find barcode 123 when it is scanned.
        data.catalogue.products = toProductRefs(records);
        data.catalogue.filteredProducts = data.catalogue.products;
        data.catalogue.drawerProducts = data.catalogue.products;
        data.business.currency = QStringLiteral("SAR");
    }

    // The owner, an admin, is logged in; a cashier is the second user.
    void logInOwner()
    {
        // "owner-pass" is the password open() types into the restore question's password prompt.
        const UserListModel owner =
            user(QStringLiteral("owner"), QStringLiteral("owner-pass"), QStringLiteral("Admin"));
        const UserListModel cashier = user(QStringLiteral("cashier"), QStringLiteral("pw"), QStringLiteral("User"));
        storeText("users", UserListModel::listToText({owner, cashier}));
        SessionFields &s = appData().session;
        s.currentUserName = owner.name;
        s.currentUsername = owner.username;
        s.currentUserRole = owner.role;
        s.currentUserPassword = owner.password;
    }

    template <typename Screen>
    Screen *show(Screen *screen)
    {
        // Replaces the whole screen stack. Finishing the animations puts the screen in place
        // before any click is aimed at it.
        MyNavigator::replaceAll(screen);
        MyNavigator::finishAnimations();
        return screen;
    }

    // Over a screen at the bottom, so that it has somewhere to go back to.
    template <typename Screen>
    Screen *push(Screen *screen)
    {
        // The bare QWidget is only a bottom for the pushed screen to sit on.
        MyNavigator::replaceAll(new QWidget);
        MyNavigator::push(screen);
        MyNavigator::finishAnimations();
        return screen;
    }

    void addLine(BasketScreen *screen, const QList<CartListModel> *sale, const QList<PurchaseCartListModel> *purchase)
    {
        // Barcode 123 is MILK 1L from loadShop. The helper waits until the basket in memory holds
        // one line and its list shows one row. Exactly one of sale and purchase is given; sale is
        // checked first.
        screen->submitScan(QStringLiteral("123"));
        QTRY_VERIFY((sale ? sale->size() : purchase->size()) == 1);
        QTRY_COMPARE(screen->basketList()->rowCount(), 1);
    }

    // Opens the question named `question` as its screen does.
    void open(const QString &question)
    {
        // Each branch builds only the data its screen needs, shows the screen, and clicks whatever
        // asks the question. Any other name fails the row.
        if (question == QLatin1String("sale: remove item") || question == QLatin1String("sale: clear basket")) {
            loadShop();
            auto *screen = show(new CartScreen);
            addLine(screen, &appData().sale.cartList, nullptr);
            // "remove item" clicks the first row's remove button; "clear basket" clicks the
            // basket's clear button.
            QTest::mouseClick(question.endsWith(QLatin1String("remove item"))
                                  ? child<QToolButton>(screen->basketList()->row(0), "rowRemove")
                                  : child<QToolButton>(screen, "clearBasketButton"),
                              Qt::LeftButton);
        } else if (question == QLatin1String("purchase: remove item")
                   || question == QLatin1String("purchase: clear basket")) {
            loadShop();
            auto *screen = show(new PurchaseScreen);
            addLine(screen, nullptr, &appData().purchase.purchaseCartList);
            QTest::mouseClick(question.endsWith(QLatin1String("remove item"))
                                  ? child<QToolButton>(screen->basketList()->row(0), "rowRemove")
                                  : child<QToolButton>(screen, "clearBasketButton"),
                              Qt::LeftButton);
        } else if (question == QLatin1String("sold items: return")
                   || question == QLatin1String("sold items: delete all")) {
            loadShop();
            storeText("sales",
                      SalesModel::listToText(
                          {soldLine(QStringLiteral("0000041"), QStringLiteral("123"), QStringLiteral("MILK 1L")),
                           soldLine(QStringLiteral("0000042"), QStringLiteral("456"), QStringLiteral("BREAD"))}));
            // Pushed, so the list has a screen to go back to. It loads in the background, which
            // may take up to five seconds.
            auto *list = push(new SalesList);
            QTRY_VERIFY_WITH_TIMEOUT(!list->isBusy(), 5000);
            QTRY_COMPARE(list->table()->model()->rowCount(), 2);
            if (question.endsWith(QLatin1String("return"))) {
                // Picking the invoice cell and then the row header selects the line, after which
                // RETURN must be enabled.
                list->tapInvoiceCell(0);
                tapRowHeader(list->table(), 0);
                QVERIFY(list->returnButton()->isEnabled());
                QTest::mouseClick(list->returnButton(), Qt::LeftButton);
            } else {
                auto *deleteAll = child<QToolButton>(list, "deleteAllButton");
                QVERIFY(deleteAll);
                deleteAll->click();
            }
        } else if (question == QLatin1String("returned sales: clear")) {
            // A returned sale needs its return time. No catalogue is loaded for this screen.
            SalesModel returned = soldLine(QStringLiteral("0000041"), QStringLiteral("123"), QStringLiteral("MILK 1L"));
            returned.salesReturnDate = today() + QStringLiteral(" 10:00:00");
            storeText("sales_return", SalesModel::listToText({returned}));
            auto *returns = push(new SalesReturn);
            QTRY_COMPARE(returns->table()->model()->rowCount(), 1);
            QTRY_VERIFY(returns->clearButton()->isEnabled());
            QTest::mouseClick(returns->clearButton(), Qt::LeftButton);
        } else if (question == QLatin1String("purchase report: return")
                   || question == QLatin1String("purchase report: clear")) {
            loadShop();
            storeText("purchase", PurchaseModel::listToText({boughtLine()}));
            auto *report = push(new PurchaseReport);
            QTRY_VERIFY_WITH_TIMEOUT(!report->isBusy(), 5000);
            QTRY_COMPARE(report->table()->model()->rowCount(), 1);
            if (question.endsWith(QLatin1String("return"))) {
                report->tapInvoiceCell(0);
                tapRowHeader(report->table(), 0);
            } else {
                // CLEAR is offered over the whole list, not over a search.
                report->searchField()->setFocus();
                report->searchField()->selectAll();
                QTest::keyClick(report->searchField(), Qt::Key_Backspace);
            }
            // The one action button serves both cases: after a row is picked here it asks the
            // return question, and with the search empty it asks the clear question.
            QTRY_VERIFY(report->actionButton()->isEnabled());
            QTest::mouseClick(report->actionButton(), Qt::LeftButton);
        } else if (question == QLatin1String("delete user")) {
            logInOwner();
            auto *list = push(new UsersScreen);
            QTRY_COMPARE(list->table()->model()->rowCount(), 2);
            // Opens the edit form for the second of the two rows. The form is taken from the
            // navigator once its animation is done.
            list->openEdit(1);
            MyNavigator::finishAnimations();
            auto *edit = qobject_cast<EditUser *>(MyNavigator::current());
            QVERIFY(edit && edit->deleteButton());
            QTest::mouseClick(edit->deleteButton(), Qt::LeftButton);
        } else if (question == QLatin1String("delete product")) {
            logInOwner();
            loadShop();
            auto *tab = show(new ProductList);
            QTRY_COMPARE(tab->table()->model()->rowCount(), 2);
            QHeaderView *header = tab->table()->verticalHeader();
            // A click on the first row's header opens that product's edit form.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->width() / 2, header->sectionViewportPosition(0) + 10));
            MyNavigator::finishAnimations();
            auto *edit = qobject_cast<EditProduct *>(MyNavigator::current());
            QVERIFY(edit && edit->deleteButton());
            QTest::mouseClick(edit->deleteButton(), Qt::LeftButton);
        } else if (question == QLatin1String("backup") || question == QLatin1String("restore")) {
            logInOwner();
            auto *settings = show(new SettingsScreen);
            if (question == QLatin1String("backup")) {
                QTest::mouseClick(settings->backupButton(), Qt::LeftButton);
            } else {
                // Restore asks for the logged-in user's password first. Return on the prompt sends
                // it, and the question comes after that.
                QTest::mouseClick(settings->restoreButton(), Qt::LeftButton);
                QTRY_VERIFY(modal<PasswordPrompt>());
                QTest::keyClicks(modal<PasswordPrompt>()->field(), QStringLiteral("owner-pass"));
                QTest::keyClick(modal<PasswordPrompt>()->field(), Qt::Key_Return);
            }
        } else if (question == QLatin1String("reset tax rate")) {
            logInOwner();
            loadShop();
            auto *settings = push(new BusinessSettings);
            auto *reset = child<QToolButton>(settings, "taxResetButton");
            QVERIFY(reset);
            // The reset button may show only once the settings have loaded, so the click waits for
            // it to be visible.
            QTRY_VERIFY(reset->isVisible());
            QTest::mouseClick(reset, Qt::LeftButton);
        } else if (question == QLatin1String("close")) {
            show(new HomeScreen);
            // Closing the main window over the home screen asks the close question.
            m_window->close();
        } else {
            // QFAIL returns only from open(). The test sees the failure through
            // QTest::currentTestFailed().
            QFAIL(qPrintable(QStringLiteral("no such question: ") + question));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // user() hashes a password each time it is called, so the hash runs at the smallest cost
        // limits.
        PasswordHelper::useMinimumCostLimits();
        Seams::current().print.printing = &m_printing;
        // As the application does: Return presses the focused button.
        DesktopKeys::install(*qApp);
    }

    // Leaves no seam pointing at m_printing once the test object is gone.
    void cleanupTestCase() { Seams::current().print.printing = nullptr; }

    void init()
    {
        // English texts, so the toast can be compared with ScanBurst::notAddedText.
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        QVERIFY(m_documents.open());
        FirstRun::resetForTests();
        // Marks the first run as completed in the store before the main window is shown.
        QVERIFY(SharedPreferencesHelper::setBool(QStringLiteral("first_run_completed"), true).ok());
        QVERIFY(UiFixtures::showMainWindow(m_window, {1280, 800}));
        // The window must be active before any key is typed, since keys go to the active window's
        // focus.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void cleanup()
    {
        // Toasts and modals go first. Allowing the close lets the window be destroyed while a
        // question still holds it. The pool is waited on before the folders close because
        // background work writes into them. The shared app data is reset last.
        Toast::dismiss();
        UiFixtures::closeModals();
        if (m_window)
            m_window->setPreventClose(false);
        m_window.reset();
        QThreadPool::globalInstance()->waitForDone();
        m_documents.close();
        m_data.close();
        appData().resetToDefaults();
    }

    // 15 questions times three answers make 45 rows, named, for example, "backup, Escape".
    void aScanEscapeOrTheCloseButtonAnswersNo_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");  // "scanned", "Escape" or "closed" (the title bar's close button)
        QTest::addColumn<bool>("takesScans"); // the screen beneath takes scans, or refuses them
        const QStringList questions{
            "sale: remove item",
            "sale: clear basket",
            "purchase: remove item",
            "purchase: clear basket",
            "sold items: return",
            "sold items: delete all",
            "returned sales: clear",
            "purchase report: return",
            "purchase report: clear",
            "delete user",
            "delete product",
            "backup",
            "restore",
            "reset tax rate",
            "close",
        };
        // The user's form and the business settings keep a record: a scan there is refused.
        const QStringList overScanPlaces{"sale: remove item",      "sale: clear basket", "purchase: remove item",
                                         "purchase: clear basket", "delete product",     "delete user",
                                         "reset tax rate"};
        for (const QString &question : questions) {
            // Seven of the 15 questions lie over a screen that takes scans. On the rest, the
            // scan's digits reach the question itself.
            const bool takesScans = overScanPlaces.contains(question);
            for (const char *answer : {"scanned", "Escape", "closed"}) {
                QTest::newRow(qPrintable(question + QStringLiteral(", ") + QLatin1String(answer)))
                    << question << QString::fromLatin1(answer) << takesScans;
            }
        }
    }

    // Walks one row through an example: "sale: clear basket, scanned". The basket screen takes the
    // scan, so "6281007" and Return leave the question open, a toast names the code, and noes
    // stays 0. Escape then closes the question, noes becomes 1, and the basket is as it was.
    void aScanEscapeOrTheCloseButtonAnswersNo()
    {
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QFETCH(bool, takesScans);
        open(question);
        // open()'s checks return only from open(), so a failed setup is caught here, before a
        // question that never came is waited for.
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(modal<ConfirmDialog>());
        ConfirmDialog *dialog = modal<ConfirmDialog>();
        // The question must be the active window, or the typed keys would go elsewhere.
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        // Whatever the screen started on its own (the home screen's backup) is over.
        QThreadPool::globalInstance()->waitForDone();
        // A short pause after the pool lets queued updates land before the snapshot is taken.
        QTest::qWait(50);
        const QString before = everything();
        int noes = 0;
        // The lambda holds a reference to the local count. That is enough, since the question
        // closes before this function returns.
        connect(dialog, &ConfirmDialog::no, this, [&noes] { ++noes; });
        // With the focus on NO and neither button a default, the Return that ends a scan can only
        // press NO, through DesktopKeys, on a screen that refuses scans.
        QTRY_COMPARE(QApplication::focusWidget(), dialog->noButton());
        for (QPushButton *button : {dialog->yesButton(), dialog->noButton()})
            QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));

        // Where the keyboard sends its keys: the active window's focus.
        QWindow *keys = dialog->windowHandle();
        if (answer == QLatin1String("scanned")) {
            KeyTyping::Keyboard scanner;
            // "6281007" is typed with 5 ms between keys, followed by Return.
            scanner.type(QStringLiteral("6281007"), 5);
            if (takesScans) {
                // The scan answered nothing: the same question is still up and no NO was sent.
                QCOMPARE(modal<ConfirmDialog>(), dialog);
                QCOMPARE(UiFixtures::toastText(), ScanBurst::notAddedText(QStringLiteral("6281007")));
                QCOMPARE(noes, 0);
                QTest::keyClick(keys, Qt::Key_Escape);
            }
        } else if (answer == QLatin1String("Escape")) {
            QTest::keyClick(keys, Qt::Key_Escape);
        } else {
            // What the window system sends when its close button is pressed.
            QCloseEvent request;
            // Marked spontaneous, the event reaches the dialog as the window system's close would.
            QSpontaneKeyEvent::setSpontaneous(&request);
            qApp->notify(dialog, &request); // sendEvent would clear the flag
        }
        // The row ends only when the question has gone. Exactly one NO must have been sent,
        // whichever way it was answered. No password prompt may be up, which matters after
        // restore. After 50 ms to settle, the snapshot must equal the one taken before.
        QTRY_VERIFY(!modal<ConfirmDialog>());
        QCOMPARE(noes, 1);
        QVERIFY(!modal<PasswordPrompt>());
        QTest::qWait(50);
        QCOMPARE(everything(), before);
    }
};

// Makes the QApplication and runs each private slot, with every data row of the test in turn.
QTEST_MAIN(TestQuestions)
#include "tst_questions.moc"
