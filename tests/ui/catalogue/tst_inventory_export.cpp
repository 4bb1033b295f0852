/*
 * Tests the product list's export of an inventory PDF through the export job, with seams replacing
 * the clock, the PDF builder and the save dialog. The builder seam records each document's data
 * and the moment it was handed over, then either fails with m_failBuild or builds the real PDF.
 * The chooser seam records the offered file name and whether the tab still existed, then answers
 * with a path in m_saveInto, or with an empty path as a cancel. init installs both seams before
 * the window shows and cleanup removes them, so each test starts by saving into the data folder
 * with a build that succeeds.
 */
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/password_helper.h"
#include "documents/inventory/inventory_list.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/catalogue/inventory_export_job.h"
#include "ui/catalogue/product_list.h"
#include "ui/l10n/app_localizations.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/widgets/save_pdf_dialog.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using UiFixtures::product;
using UiFixtures::store;

// The clock seam always returns this moment, so the document's date and the file name are fixed.
const QDateTime fixedNow(QDate(2024, 3, 5), QTime(9, 8, 7));
// The name the job is expected to offer for fixedNow's date.
const QString expectedName = QStringLiteral("Tindrel-inventories-as-of-2024-03-05.pdf");

} // namespace

class TestInventoryExport : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    UiFixtures::DataFolder m_data;
    std::unique_ptr<MainWindow> m_window;

    // What the save dialog was asked, and how it answers: a folder to save
    // into, or "" to cancel.
    QStringList m_saveAsked;
    QString m_saveInto;
    // Whether the tab existed when the dialog was asked.
    QList<bool> m_tabAlive;
    // Turns null once the tab is deleted, and that is how m_tabAlive tells whether the tab was
    // gone when the dialog was asked.
    QPointer<ProductList> m_tab;

    // The documents handed to the builder; the builder fails with this text unless "".
    QList<InventoryList::Data> m_built;
    QString m_failBuild;
    // When the last document was handed to the builder, on m_clock.
    QElapsedTimer m_clock;
    // -1 until a document reaches the builder in this test.
    qint64 m_builtAtMs = -1;

    // Each call builds a fresh tab, which reads the stored products again, as the only screen.
    ProductList *showTab()
    {
        auto *tab = new ProductList;
        MyNavigator::replaceAll(tab);
        m_tab = tab;
        return tab;
    }

    // Unlike a bare text read, this also needs the toast to be visible, so a hidden leftover toast
    // counts as nothing said.
    static QString toastText()
    {
        QLabel *toast = Toast::current();
        return toast && toast->isVisible() ? toast->text() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        PasswordHelper::useMinimumCostLimits();
        Seams::current().print.printing = &m_printing;
        Seams::current().print.inventoryClock = [] { return fixedNow; };
    }

    void cleanupTestCase()
    {
        Seams::current().print.inventoryClock = {};
        Seams::current().print.printing = nullptr;
    }

    void init()
    {
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        m_saveAsked.clear();
        m_tabAlive.clear();
        m_saveInto = m_data.path();
        m_built.clear();
        m_failBuild.clear();
        m_clock.start();
        m_builtAtMs = -1;
        // Captures this, which stays valid because cleanup clears the seam after each test.
        Seams::current().print.inventoryPdf = [this](const InventoryList::Data &data) {
            m_built.append(data);
            m_builtAtMs = m_clock.elapsed();
            if (!m_failBuild.isEmpty())
                return Result<QByteArray>::failure(m_failBuild);
            return InventoryListDocument::buildPdf(data);
        };
        Seams::current().saveFileChooser = [this](QWidget *, const QString &fileName,
                                                  std::function<void(const QString &)> chosen) {
            m_saveAsked.append(fileName);
            m_tabAlive.append(!m_tab.isNull());
            // An empty m_saveInto answers with an empty path. The "cancelled save" row shows the
            // job then ends well, with no toast.
            chosen(m_saveInto.isEmpty() ? QString() : m_saveInto + QLatin1Char('/') + fileName);
        };
        QVERIFY(UiFixtures::showMainWindow(m_window));
    }

    void cleanup()
    {
        Seams::current().print.inventoryPdf = {};
        Seams::current().saveFileChooser = {};
        Toast::dismiss();
        m_window.reset();
        m_data.close();
    }

    void exportSavesEveryProductUnderTodaysName()
    {
        store({product(QStringLiteral("111"), QStringLiteral("Tea"), 2, 3, 5),
               product(QStringLiteral("222"), QStringLiteral("Rice"), 0.5, 10, 20),
               product(QStringLiteral("333"), QStringLiteral("Oil"), 1, 12, 10)});
        appData().business.businessName = QStringLiteral("Harbour Grocer");
        ProductList *tab = showTab();
        QPushButton *exportButton = tab->findChild<QPushButton *>(QStringLiteral("exportButton"));
        QVERIFY(exportButton);
        QVERIFY(exportButton->isEnabled());
        QCOMPARE(exportButton->text(), QStringLiteral("Export"));

        // A search narrows the table, not the document.
        QTest::keyClicks(tab->searchField(), QStringLiteral("tea"));
        QCOMPARE(appData().catalogue.filteredProducts.size(), 1);

        const qint64 pressedAt = m_clock.elapsed();
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QVERIFY(tab->busy());
        QVERIFY(!exportButton->isEnabled());
        QVERIFY(tab->progressBar()->isVisible());
        // A second press while it runs does nothing.
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QCOMPARE(tab->_exportProducts(), nullptr);

        QTRY_COMPARE(m_saveAsked, QStringList{expectedName});
        QTRY_VERIFY(!tab->busy());
        QVERIFY(exportButton->isEnabled());
        QVERIFY(!tab->progressBar()->isVisible());
        QVERIFY(toastText().isEmpty());

        QCOMPARE(m_built.size(), 1);
        // Nothing was built before the wait; a coarse timer may fire up to 5 % of it early.
        QVERIFY2(m_builtAtMs - pressedAt >= InventoryExportJob::buildDelayMs * 95 / 100,
                 qPrintable(QString::number(m_builtAtMs - pressedAt)));
        const InventoryList::Data &data = m_built.first();
        QCOMPARE(data.rows.size(), 3);
        QCOMPARE(data.business.name, QStringLiteral("Harbour Grocer"));
        QCOMPARE(data.dateTime, QStringLiteral("2024-03-05 09:08:07"));
        QCOMPARE(data.totals.items, QStringLiteral("3"));
        QCOMPARE(data.totals.price, QStringLiteral("20.00"));
        QCOMPARE(data.totals.cost, QStringLiteral("18.00"));

        QFile saved(m_data.filePath(expectedName));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // A PDF file begins with "%PDF", so this proves the builder's bytes were written to the
        // chosen path.
        QVERIFY(saved.readAll().startsWith("%PDF"));
    }

    void exportNeedsProducts()
    {
        ProductList *tab = showTab();
        QVERIFY(!tab->exportButton()->isEnabled());
        QCOMPARE(tab->_exportProducts(), nullptr);
        QVERIFY(!tab->busy());

        // Stored products enable it once the tab reads them again.
        store({product(QStringLiteral("111"), QStringLiteral("Tea"), 2, 3, 5)});
        // The first tab read an empty store, so a new tab is needed to see the product.
        tab = showTab();
        QVERIFY(tab->exportButton()->isEnabled());
    }

    void endings_data()
    {
        QTest::addColumn<QString>("failBuild");
        QTest::addColumn<QString>("saveInto");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("redToast");

        QTest::newRow("cancelled save") << QString() << QString() << true << false;
        // "@data" and "@missing" are markers that endings turns into the data folder and a folder
        // that does not exist, where the write fails.
        QTest::newRow("document fails") << QStringLiteral("no font") << QStringLiteral("@data") << false << true;
        QTest::newRow("file cannot be written") << QString() << QStringLiteral("@missing") << false << true;
    }

    void endings()
    {
        QFETCH(QString, failBuild);
        QFETCH(QString, saveInto);
        QFETCH(bool, ok);
        QFETCH(bool, redToast);
        m_failBuild = failBuild;
        if (saveInto == QLatin1String("@data"))
            m_saveInto = m_data.path();
        else if (saveInto == QLatin1String("@missing"))
            m_saveInto = m_data.filePath(QStringLiteral("no/such/folder"));
        else
            m_saveInto = saveInto;

        store({product(QStringLiteral("111"), QStringLiteral("Tea"), 2, 3, 5)});
        ProductList *tab = showTab();
        // Starts the job directly. The spy is attached before any wait, so the single ended signal
        // cannot be missed.
        InventoryExportJob *job = tab->_exportProducts();
        QVERIFY(job);
        QSignalSpy ended(job, &InventoryExportJob::ended);
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toBool(), ok);
        QVERIFY(!tab->busy());
        QVERIFY(tab->exportButton()->isEnabled());
        QCOMPARE(toastText(), redToast ? QStringLiteral("COULD NOT EXPORT THE INVENTORY LIST") : QString());
        // None of the three endings leaves the file in the data folder: cancel writes nothing, a
        // failed build stops before saving, and the missing folder is elsewhere.
        QVERIFY(!QFile::exists(m_data.filePath(expectedName)));
    }

    void leavingTheTabStillHandsTheListOver()
    {
        store({product(QStringLiteral("111"), QStringLiteral("Tea"), 2, 3, 5)});
        ProductList *tab = showTab();
        InventoryExportJob *job = tab->_exportProducts();
        QVERIFY(job);
        QSignalSpy ended(job, &InventoryExportJob::ended);
        // Another tab is chosen: this one is disposed while the job waits, however long the
        // machine took to get here (a busy one may owe the job's timer by now).
        MyNavigator::replaceAll(new QWidget);
        // Deletes the replaced tab now instead of at some later event turn, so it is surely gone
        // before the job asks for a place to save.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_tab.isNull());

        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toBool(), true);
        QCOMPARE(m_saveAsked, QStringList{expectedName});
        // The dialog was asked only after the tab had been deleted, and the list was still saved.
        QCOMPARE(m_tabAlive, QList<bool>{false});
        QVERIFY(QFile::exists(m_data.filePath(expectedName)));
    }

    void defaultSaveDialogOffersTheFileName()
    {
        // With the chooser seam cleared, the job shows the real file dialog, found by object name.
        Seams::current().saveFileChooser = {};
        store({product(QStringLiteral("111"), QStringLiteral("Tea"), 2, 3, 5)});
        ProductList *tab = showTab();
        InventoryExportJob *job = tab->_exportProducts();
        QVERIFY(job);
        QSignalSpy ended(job, &InventoryExportJob::ended);

        QFileDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_window->findChild<QFileDialog *>(QStringLiteral("saveDialog"))) != nullptr);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QVERIFY(dialog->selectedFiles().value(0).endsWith(expectedName));
        QVERIFY(tab->busy());
        // Rejecting the dialog counts as a cancel: the job ends well and the tab stops being busy.
        dialog->reject();
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toBool(), true);
        QVERIFY(!tab->busy());
    }

    void arabicTexts()
    {
        AppLocalizations::load(QStringLiteral("ar"));
        // A failing build brings up the failure toast, so its text can be checked in this
        // language.
        m_failBuild = QStringLiteral("no font");
        store({product(QStringLiteral("111"), QStringLiteral("Tea"), 2, 3, 5)});
        ProductList *tab = showTab();
        QCOMPARE(tab->exportButton()->text(), QStringLiteral("التصدير"));
        InventoryExportJob *job = tab->_exportProducts();
        QVERIFY(job);
        QSignalSpy ended(job, &InventoryExportJob::ended);
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(toastText(), QStringLiteral("تعذر تصدير قائمة الجرد"));
    }

    void screenshots_data() { UiFixtures::screenshotLanguages(); }

    // The tab with Export ready, and while the list is being made.
    void screenshots()
    {
        QFETCH(QString, language);
        const QString folder = UiFixtures::screenshotFolder();
        if (folder.isEmpty())
            QSKIP("TINDREL_SCREENSHOT_DIR is not set");
        AppLocalizations::load(language);
        QVERIFY(UiFixtures::showMainWindow(m_window, {1280, 800}));
        QList<ProductsModel> records;
        // Twelve products with distinct codes. The third value cycles through 0, 3, 6, 9.
        for (int i = 0; i < 12; ++i)
            records << product(QString::number(6281000 + i), QStringLiteral("PRODUCT NUMBER %1").arg(i + 1), i % 4 * 3,
                               2.5 + i, 4.0 + i);
        store(records);
        ProductList *tab = showTab();
        QVERIFY(tab->isRightToLeft() == (language == QLatin1String("ar")));
        QTest::qWait(50);
        const QPixmap ready = m_window->grab();

        // The save dialog answers only when told, so the running state can be seen.
        std::function<void(const QString &)> answer;
        // Keeps the answer callback without calling it, so the job stays busy while the running
        // state is grabbed.
        Seams::current().saveFileChooser = [&answer](QWidget *, const QString &,
                                                     std::function<void(const QString &)> chosen) { answer = chosen; };
        QVERIFY(tab->_exportProducts());
        QTest::qWait(50);
        const QPixmap running = m_window->grab();
        QTRY_VERIFY(bool(answer));
        // An empty answer cancels, so the job ends and the tab leaves busy before the images are
        // saved.
        answer(QString());
        QTRY_VERIFY(!tab->busy());

        QVERIFY(ready.save(folder + QStringLiteral("/products-export-%1.png").arg(language)));
        QVERIFY(running.save(folder + QStringLiteral("/products-exporting-%1.png").arg(language)));
    }
};

QTEST_MAIN(TestInventoryExport)
#include "tst_inventory_export.moc"
