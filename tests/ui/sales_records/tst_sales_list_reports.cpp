// The sold-items list's documents from the screen: the report options and
// which report runs, the A4 report saved through the save dialog, and the
// invoice view's share and print buttons.
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/models/sales_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "documents/reports/collection_slip.h"
#include "documents/reports/report_context.h"
#include "documents/reports/sales_report_document.h"
#include "ui/l10n/app_localizations.h"
#include "ui/printing/share_paper_dialog.h"
#include "ui/sales_records/sales_list.h"
#include "ui/sales_records/sales_list_documents.h"
#include "ui/sales_records/sales_report_options_dialog.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <memory>
#include <utility>

namespace {

// Clock handed to every SalesList in openLoaded; the four sample lines are all dated 2025-03-01,
// the same day, so the list shows them while the Yesterday chip shows none, and the overall A4
// report is saved as SALES-2025_03_01.pdf.
const QDateTime fixedNow(QDate(2025, 3, 1), QTime(20, 0));

// Builds one sold line whose ids are derived from the invoice number, so each line stays distinct:
// line("0000001", "09:00:00", ...) gets salesId "SID0000001", barcode "628100000001" and salesDate
// "2025-03-01 09:00:00", with quantity 1 and a 15 tax rate marked inclusive.
SalesModel line(const QString &invoice, const QString &time, const QString &biller, const QString &method, double price)
{
    SalesModel m;
    m.invoiceNo = invoice;
    m.salesId = QStringLiteral("SID") + invoice;
    m.salesDate = QStringLiteral("2025-03-01 ") + time;
    m.billerName = biller;
    m.paymentMethod = method;
    m.item = QStringLiteral("Item ") + invoice;
    m.barcode = QStringLiteral("62810") + invoice;
    m.price = price;
    m.itemQty = 1;
    m.taxRate = 15;
    m.taxInclusive = QStringLiteral("true");
    m.profit = 1.5;
    return m;
}

// Four lines whose biller names and payment methods come in mixed case ("Admin" and "ADMIN",
// "sara" and "Sara", "CASH", "card", "Credit"), set against the two users Admin and Sara stored in
// init.
QList<SalesModel> today()
{
    return {line("0000001", "09:00:00", "Admin", "CASH", 28.75), line("0000002", "11:30:00", "sara", "card", 45),
            line("0000003", "13:10:00", "ADMIN", "Credit", 14.5), line("0000004", "17:45:00", "Sara", "CASH", 62)};
}

// The username is the lowered name, e.g. "Sara" gives "sara"; role and status are the same for
// both users.
UserListModel user(const QString &name, const QString &joined)
{
    UserListModel u;
    u.name = name;
    u.username = name.toLower();
    u.role = QStringLiteral("Admin");
    u.status = QStringLiteral("Active");
    u.joinedOn = joined;
    return u;
}

using Report = SalesReportOptionsDialog::Report;

} // namespace

// Each test opens a fresh list over the same stored sales and users; the fake printer and the save
// chooser seam record what the screen asked for, and m_holdSave lets a test keep a job parked at
// the save dialog.
class TestSalesListReports : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    // Folders opened in init and closed in cleanup, so each test starts with empty data and an
    // empty documents folder.
    UiFixtures::DataFolder m_data;
    UiFixtures::DocumentsFolder m_documents;
    std::unique_ptr<MainWindow> m_window;
    // File names the save chooser was asked for, in call order; the tests compare it with the
    // expected report names.
    QStringList m_saveAsked;
    // Folder the chooser answers with; when it is empty the chooser answers with an empty path.
    QString m_saveFolder;
    // While set, the save dialog waits for the test to answer: its job cannot end.
    bool m_holdSave = false;
    // Callback of the save dialog being held; it is empty when nothing waits.
    std::function<void(const QString &)> m_heldSave;

    // Answers the save dialog that waits, with the documents folder.
    void releaseSave()
    {
        // Emptying m_heldSave before the call means cleanup will not answer the same dialog a
        // second time. A failed QVERIFY here returns only from this helper, not from the calling
        // test.
        auto chosen = std::exchange(m_heldSave, {});
        QVERIFY(chosen);
        // Answers with the folder plus the last name asked, e.g. the documents path followed by
        // "/SALES-2025_03_01.pdf".
        chosen(m_saveFolder + QLatin1Char('/') + m_saveAsked.last());
    }

    SalesList *openLoaded()
    {
        // The list's clock is fixed, so what counts as today does not depend on when the test
        // runs.
        auto *list = new SalesList({}, [] { return fixedNow; });
        MyNavigator::replaceAll(list);
        // QTRY macros return void on failure, which cannot compile in a function that returns a
        // pointer; the lambda takes that return, so on a timeout the list is still returned and
        // the failure is already recorded.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!list->isBusy(), 5000); }();
        return list;
    }

    static SalesReportOptionsDialog *openOptions(SalesList *list)
    {
        QPushButton *button = list->documents()->reportButton();
        // Returns null rather than clicking a hidden or disabled button, so the caller's
        // QVERIFY(dialog) reports it.
        if (!button->isVisible() || !button->isEnabled())
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        // The dialog is found as the active modal widget; anything else there, or nothing, gives
        // null.
        return qobject_cast<SalesReportOptionsDialog *>(QApplication::activeModalWidget());
    }

    static void tick(SalesReportOptionsDialog *dialog, Report report)
    {
        QCheckBox *box = dialog->box(report);
        // Clicks eight pixels in from the left at mid height, the box's indicator end, rather than
        // the middle of its text.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }

private Q_SLOTS:
    void initTestCase()
    {
        PasswordHelper::useMinimumCostLimits();
        // The seam keeps a pointer to the member; init assigns a new value into that same object,
        // so the pointer stays valid for every test.
        Seams::current().print.printing = &m_printing;
        // Every request is recorded first. While m_holdSave is set the callback is stored and not
        // called, so the job stays waiting until releaseSave or cleanup answers it.
        Seams::current().saveFileChooser = [this](QWidget *, const QString &fileName,
                                                  std::function<void(const QString &)> chosen) {
            m_saveAsked << fileName;
            if (m_holdSave) {
                m_heldSave = std::move(chosen);
                return;
            }
            chosen(m_saveFolder.isEmpty() ? QString() : m_saveFolder + QLatin1Char('/') + fileName);
        };
    }

    // Drops the seams, which point at this object's printer and capture this.
    void cleanupTestCase() { UiFixtures::resetSeams(); }

    void init()
    {
        QVERIFY(m_data.open());
        QVERIFY(m_documents.open());
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(UiFixtures::showMainWindow(m_window));
        // Clears the jobs left by the previous test without moving the object the seam points at.
        m_printing = FakePrintingService();
        // A single 80 mm receipt printer, mirrored into the global printer settings at index 0, so
        // receipt and 80 mm reports go to the fake.
        m_printing.printers = {FakePrintingService::printer(QStringLiteral("Receipt80"))};
        globalPrinters().printerList = m_printing.printers;
        globalPrinters().receiptPrinterName = QStringLiteral("Receipt80");
        globalPrinters().receiptPrinterIndex = 0;
        globalPrinters().is80mmPrinter = true;
        m_saveAsked.clear();
        m_saveFolder = m_documents.path();
        m_holdSave = false;
        m_heldSave = {};
        // Sales and users are written to preferences before each test opens its list.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("sales"), SalesModel::listToText(today())).ok());
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("users"),
                                                   UserListModel::listToText({user("Admin", "2024/01/02 09:00:00 AM"),
                                                                              user("Sara", "2024/02/03 09:00:00 AM")}))
                    .ok());
    }

    void cleanup()
    {
        // A held save is answered with an empty path, the answer the chooser gives when no folder
        // is set, so the waiting job can end before the window goes.
        if (m_heldSave)
            std::exchange(m_heldSave, {})(QString());
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
        Toast::dismiss();
        // The window is destroyed before waiting on the thread pool and closing the folders, so
        // background work finishes before the data it uses is removed.
        m_window.reset();
        QThreadPool::globalInstance()->waitForDone();
        m_data.close();
        m_documents.close();
    }

    void optionsOpenWithNothingTicked()
    {
        SalesList *list = openLoaded();
        SalesReportOptionsDialog *dialog = openOptions(list);
        QVERIFY(dialog);
        for (Report r : {Report::Overall80mm, Report::OverallA4, Report::User80mm, Report::UserA4})
            QVERIFY(!dialog->box(r)->isChecked());
        QVERIFY(!dialog->proceedButton()->isEnabled());

        // A ticked box stays ticked; its group's other box is unticked.
        tick(dialog, Report::OverallA4);
        // A second click on a ticked box leaves it ticked; it does not toggle off.
        tick(dialog, Report::OverallA4);
        QVERIFY(dialog->box(Report::OverallA4)->isChecked());
        QVERIFY(dialog->proceedButton()->isEnabled());
        tick(dialog, Report::Overall80mm);
        QVERIFY(dialog->box(Report::Overall80mm)->isChecked());
        QVERIFY(!dialog->box(Report::OverallA4)->isChecked());

        // CANCEL starts nothing, and the next opening is fresh.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // Gives any wrongly started job time to reach the printer or the save chooser, so the two
        // empty checks mean something.
        QTest::qWait(400);
        QVERIFY(m_printing.jobs.isEmpty());
        QVERIFY(m_saveAsked.isEmpty());
        dialog = openOptions(list);
        QVERIFY(dialog);
        QVERIFY(!dialog->box(Report::Overall80mm)->isChecked());
        QVERIFY(!dialog->proceedButton()->isEnabled());
    }

    // Ticks are applied in order, and a later tick unticks the other box of its group. With
    // OverallA4 and User80mm both ticked, the overall A4 report is the one that runs; with
    // OverallA4 then Overall80mm, only the 80 mm box is left, so it prints and nothing is saved.
    void firstTickedReportRuns_data()
    {
        QTest::addColumn<QList<int>>("ticks");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("overall A4 and per-user 80 mm: the overall report")
            << QList<int>{int(Report::OverallA4), int(Report::User80mm)} << ""
            << "SALES-2025_03_01.pdf";
        QTest::newRow("per-user A4 alone") << QList<int>{int(Report::UserA4)} << ""
                                           << "SALES REPORT - USER BASED.pdf";
        QTest::newRow("overall 80 mm after overall A4")
            << QList<int>{int(Report::OverallA4), int(Report::Overall80mm)} << "Tindrel POS"
            << "";
        QTest::newRow("per-user 80 mm and per-user A4 after it")
            << QList<int>{int(Report::User80mm), int(Report::UserA4)} << ""
            << "SALES REPORT - USER BASED.pdf";
        QTest::newRow("per-user 80 mm") << QList<int>{int(Report::User80mm)} << "Tindrel POS"
                                        << "";
    }

    void firstTickedReportRuns()
    {
        QFETCH(QList<int>, ticks);
        QFETCH(QString, printed);
        QFETCH(QString, saved);
        SalesList *list = openLoaded();
        SalesReportOptionsDialog *dialog = openOptions(list);
        QVERIFY(dialog);
        for (int t : ticks)
            tick(dialog, Report(t));
        // The spy is made before the click so a fast end is not missed.
        QSignalSpy ended(list->documents(), &SalesListDocuments::jobEnded);
        QTest::mouseClick(dialog->proceedButton(), Qt::LeftButton);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The job runs with the list busy: the report button waits.
        QVERIFY(list->isBusy());
        QVERIFY(!list->documents()->reportButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 10000);
        // The single end signal carries true for each row.
        QCOMPARE(ended.first().first().toBool(), true);
        QVERIFY(!list->isBusy());
        QVERIFY(list->documents()->reportButton()->isEnabled());

        QStringList jobs;
        for (const FakePrintingService::Job &job : m_printing.jobs)
            jobs << job.jobName;
        // At most one print job; its name is compared, and no print must happen when a save is
        // expected.
        QCOMPARE(jobs, printed.isEmpty() ? QStringList() : QStringList{printed});
        QCOMPARE(m_saveAsked, saved.isEmpty() ? QStringList() : QStringList{saved});
        if (!saved.isEmpty()) {
            QFile file(m_saveFolder + QLatin1Char('/') + saved);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The saved file begins with the PDF header bytes.
            QVERIFY(file.readAll().startsWith("%PDF"));
        }
    }

    // The button needs shown lines and no selection.
    void reportButtonFollowsTheList()
    {
        SalesList *list = openLoaded();
        QPushButton *button = list->documents()->reportButton();
        QVERIFY(button->isVisible() && button->isEnabled());
        // Tapping the first row header selects it and hides the button; a second tap clears the
        // selection and shows it again.
        list->tapRowHeader(0);
        QVERIFY(!button->isVisible());
        list->tapRowHeader(0);
        QVERIFY(button->isVisible());
        // The Yesterday chip shows no lines against the fixed clock, so the button stays visible
        // but disabled.
        list->tapPeriodChip(list->soldItems().chipIndex(SoldItems::Period::Yesterday));
        QCOMPARE(list->soldItems().shownCount(), 0);
        QVERIFY(!button->isEnabled());
    }

    // Share and print belong to the invoice view; the print button waits for its own reprint only.
    void invoiceViewCarriesShareAndPrint()
    {
        SalesList *list = openLoaded();
        SalesListDocuments *docs = list->documents();
        QVERIFY(!docs->shareButton()->isVisible());
        QVERIFY(!docs->reprintButton()->isVisible());
        // Tapping an invoice cell switches the list to the invoice view, where share and print
        // appear.
        list->tapInvoiceCell(0);
        QVERIFY(list->soldItems().isInvoiceView());
        QVERIFY(docs->shareButton()->isVisible());
        QVERIFY(docs->reprintButton()->isVisible());

        QSignalSpy ended(docs, &SalesListDocuments::jobEnded);
        QTest::mouseClick(docs->reprintButton(), Qt::LeftButton);
        // The flag is set as soon as the button is clicked, before anything prints, and the button
        // stays off while its dialog is open.
        QVERIFY(docs->reprinting());
        QVERIFY(!docs->reprintButton()->isEnabled());
        QDialog *dialog = docs->currentDialog();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("printButton")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 10000);
        QVERIFY(!docs->reprinting());
        QVERIFY(docs->reprintButton()->isEnabled());
        QCOMPARE(m_printing.jobs.size(), 1);
        QCOMPARE(m_printing.jobs.first().jobName, QStringLiteral("Tindrel"));
    }

    // A reprint that ends while the A4 report is still being written leaves
    // the list busy; the report's own end frees it.
    void aReprintEndingDuringTheReportLeavesTheListBusy()
    {
        SalesList *list = openLoaded();
        SalesListDocuments *docs = list->documents();
        list->tapInvoiceCell(0);
        // Holding the save keeps the A4 report job unfinished, so the reprint below starts and
        // ends inside it.
        m_holdSave = true;
        SalesReportOptionsDialog *options = openOptions(list);
        QVERIFY(options);
        tick(options, Report::OverallA4);
        QSignalSpy ended(docs, &SalesListDocuments::jobEnded);
        QTest::mouseClick(options->proceedButton(), Qt::LeftButton);
        // Laid out and written, it waits at the save dialog.
        QTRY_VERIFY_WITH_TIMEOUT(bool(m_heldSave), 10000);
        QVERIFY(list->isBusy());

        QTest::mouseClick(docs->reprintButton(), Qt::LeftButton);
        QVERIFY(docs->currentDialog());
        QTest::mouseClick(docs->currentDialog()->findChild<QPushButton *>(QStringLiteral("printButton")),
                          Qt::LeftButton);
        // The first end is the reprint's; the report is still held at the save dialog.
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 10000);
        QCOMPARE(m_printing.jobs.size(), 1);
        QVERIFY(!docs->reprinting());

        QVERIFY(list->isBusy());
        QVERIFY(!docs->reportButton()->isEnabled());
        QVERIFY(!docs->shareButton()->isEnabled());
        QVERIFY(!list->addToCartButton()->isEnabled());
        QVERIFY(!list->deleteAllButton()->isEnabled());
        // The middle area stays on page 1 while the report runs and returns to 0 once it ends.
        QCOMPARE(list->findChild<QStackedWidget *>(QStringLiteral("middleContent"))->currentIndex(), 1);

        // Answering with the documents folder lets the report write its file and send the second
        // end.
        releaseSave();
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 2, 10000);
        QVERIFY(!list->isBusy());
        QVERIFY(docs->reportButton()->isEnabled());
        // The button returns to its plain label after showing progress texts.
        QCOMPARE(docs->reportButton()->text(), QStringLiteral("PRINT SALES REPORT"));
        QVERIFY(docs->shareButton()->isEnabled());
        QVERIFY(list->addToCartButton()->isEnabled());
        QCOMPARE(list->findChild<QStackedWidget *>(QStringLiteral("middleContent"))->currentIndex(), 0);
        QVERIFY(QFile::exists(m_saveFolder + QStringLiteral("/SALES-2025_03_01.pdf")));
    }

    // The end of another job leaves the reprint that is still being asked for
    // its flag: the print button stays off.
    void anotherJobEndingKeepsTheReprintWaiting()
    {
        SalesList *list = openLoaded();
        SalesListDocuments *docs = list->documents();
        list->tapInvoiceCell(0);
        m_holdSave = true;
        QTest::mouseClick(docs->shareButton(), Qt::LeftButton);
        auto *paper = qobject_cast<SharePaperDialog *>(docs->currentDialog());
        QVERIFY(paper);
        // Ticking roll paper and pressing done starts a share job, which then waits at the held
        // save dialog.
        paper->findChild<QCheckBox *>(QStringLiteral("rollPaperBox"))->click();
        QTest::mouseClick(paper->findChild<QPushButton *>(QStringLiteral("doneButton")), Qt::LeftButton);
        // The spy can be made after the done click because the share cannot end while its save is
        // held.
        QSignalSpy ended(docs, &SalesListDocuments::jobEnded);
        QTRY_VERIFY_WITH_TIMEOUT(bool(m_heldSave), 10000);

        // The reprint dialog is opened but not printed, so the reprint stays pending.
        QTest::mouseClick(docs->reprintButton(), Qt::LeftButton);
        QVERIFY(docs->reprinting());
        QVERIFY(docs->currentDialog());
        releaseSave();
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 10000);
        QVERIFY(!list->isBusy());
        // The share's end frees the list but leaves the reprint flag and its disabled button
        // untouched.
        QVERIFY(docs->reprinting());
        QVERIFY(!docs->reprintButton()->isEnabled());
    }

    // While an A4 report is made, the report button counts its lines laid
    // out, then its pages, in the screen's language.
    void reportProgressTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("pages");
        // Each language row gives the texts for 1200 of 60000 lines laid out and 12 of 1937 pages
        // written.
        QTest::newRow("English") << "en"
                                 << "1200 OF 60000 LINES"
                                 << "12 OF 1937 PAGES";
        QTest::newRow("Arabic") << "ar"
                                << "1200 من 60000 سطر"
                                << "12 من 1937 صفحة";
    }
    void reportProgressTexts()
    {
        QFETCH(QString, language);
        QFETCH(QString, lines);
        QFETCH(QString, pages);
        QVERIFY(AppLocalizations::load(language));
        QCOMPARE(SalesListDocuments::linesLaidOutText(1200, 60000), lines);
        QCOMPARE(SalesListDocuments::pagesWrittenText(12, 1937), pages);
        // Puts English back for the tests that follow.
        QVERIFY(AppLocalizations::load(QStringLiteral("en")));
    }

    void screenshots_data() { UiFixtures::screenshotLanguages(); }
    // Set TINDREL_SCREENSHOT_DIR to keep the pictures.
    void screenshots()
    {
        QFETCH(QString, language);
        const QString folder = UiFixtures::screenshotFolder();
        // Without the variable the pictures would have nowhere to go, so the test is skipped.
        if (folder.isEmpty())
            QSKIP("TINDREL_SCREENSHOT_DIR is not set");
        QVERIFY(AppLocalizations::load(language));
        SalesList *list = openLoaded();
        SalesReportOptionsDialog *dialog = openOptions(list);
        QVERIFY(dialog);
        tick(dialog, Report::Overall80mm);
        tick(dialog, Report::UserA4);
        QVERIFY(
            dialog->grab().save(folder + QStringLiteral("/sales-report-options-") + language + QStringLiteral(".png")));

        // The documents print both languages whatever the screen's.
        appData().business.businessName = QStringLiteral("Harbour Grocer");
        appData().business.businessType = QStringLiteral("Grocery");
        appData().business.currency = QStringLiteral("SAR");
        // The context is built after the business fields are set, so the rendered documents carry
        // them.
        ReportContext c = ReportContext::fromAppData();
        // The documents are made from the lines the list shows, the same lines its reports use.
        const QList<SalesModel> lines = list->soldItems().shownRecords();
        const QString suffix = QStringLiteral("-") + language + QStringLiteral(".png");
        auto slip = CollectionSlip::renderImage(lines, c, 150);
        QVERIFY(slip.ok());
        QVERIFY(slip->save(folder + QStringLiteral("/collection-slip") + suffix));
        auto userSlip = CollectionSlip::renderUserImage(lines, c, 150);
        QVERIFY(userSlip.ok());
        QVERIFY(userSlip->save(folder + QStringLiteral("/collection-slip-users") + suffix));
        auto report = SalesReportDocument::layOut(lines, c);
        QVERIFY(report.ok());
        // Renders the first page of each laid-out report.
        auto reportPage = report->renderReadingPage(0, 110);
        QVERIFY(reportPage.ok());
        QVERIFY(reportPage->save(folder + QStringLiteral("/sales-report") + suffix));
        auto userReport = SalesReportDocument::layOutPerUser(lines, c);
        QVERIFY(userReport.ok());
        auto userPage = userReport->renderReadingPage(0, 110);
        QVERIFY(userPage.ok());
        QVERIFY(userPage->save(folder + QStringLiteral("/sales-report-users") + suffix));
    }
};

// Creates the application and runs each private slot with its data rows; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSalesListReports)
#include "tst_sales_list_reports.moc"
