// The kitchen order ticket as the kitchen reads it: built from a small sale,
// checked with pdfinfo and pdftotext, and printed once through a real CUPS
// scheduler (the fixture of tests/cups; that case skips without it).
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/l10n/catalogue.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"
#include "documents/kitchen/kitchen_ticket.h"
#include "documents/printing/cups_printing_service.h"
#include "documents/printing/kitchen_ticket_job.h"
#include "documents/printing/print_seams.h"

#include "support/pdf_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cups/cups.h>

namespace {

// Every fixture line gets 10 % discount, 15 % tax added on top, the same invoice number, date,
// cash payment and token number 7.
ReceiptPrintModel line(const QString &item, const QString &category, double price, double qty)
{
    ReceiptPrintModel l;
    l.item = item;
    l.category = category;
    l.price = price;
    l.itemQty = qty;
    l.discountRate = 10;
    l.taxRate = 15;
    l.taxInclusive = QStringLiteral("false");
    l.invoiceNo = QStringLiteral("0000042");
    l.salesDate = QStringLiteral("2024-05-01 13:45:10");
    l.paymentMethod = QStringLiteral("CASH");
    l.salesTokenNumber = 7;
    return l;
}

// Tea 10 x 2 (20.70 with its discount and tax), Rice, a fractional juice.
QList<ReceiptPrintModel> fixtureLines()
{
    // Rice: 20 x 0.4 = 8, less 0.80 is 7.20, plus 1.08 tax gives 8.28. Juice: 6 x 2.6 = 15.60,
    // less 1.56 is 14.04, plus 2.106 tax gives 16.146. Drinks appears twice and Food once, which
    // feeds the per-category tickets.
    return {line(QStringLiteral("Green Tea"), QStringLiteral("Drinks"), 10, 2),
            line(QStringLiteral("أرز بخاري"), QStringLiteral("Food"), 20, 0.4),
            line(QStringLiteral("Orange Juice"), QStringLiteral("Drinks"), 6, 2.6)};
}

KitchenTicketContext fixtureContext()
{
    // Other fields keep their defaults; the margin and header tests change them on a copy.
    KitchenTicketContext c;
    c.currency = QStringLiteral("SAR");
    c.footerText2 = QStringLiteral("ENJOY YOUR MEAL");
    return c;
}

using PdfText::containsArabic;
using PdfText::readable;
using PdfText::run;
using PdfText::Tool;

// Every job title the queue has seen after job `afterId`, oldest first.
QStringList jobTitlesAfter(const QString &queue, int afterId, int *lastId = nullptr)
{
    // CUPS_WHICHJOBS_ALL lists completed jobs as well as pending ones, and 0 for the user flag
    // takes every user's jobs, so jobs that already printed are still seen.
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    QList<std::pair<int, QString>> found;
    int last = 0;
    for (int i = 0; i < count; ++i) {
        // The highest id is taken over all jobs, including those at or below afterId, so a first
        // call with 0 gives the starting point for a later call.
        last = std::max(last, jobs[i].id);
        if (jobs[i].id > afterId)
            found.append({jobs[i].id, QString::fromUtf8(jobs[i].title)});
    }
    cupsFreeJobs(count, jobs);
    // Pairs sort by job id first, and ids grow with each submission, so the titles come out in the
    // order the jobs were sent.
    std::sort(found.begin(), found.end());
    // With no jobs on the queue, lastId is set to 0.
    if (lastId)
        *lastId = last;
    QStringList titles;
    for (const auto &job : found)
        titles << job.second;
    return titles;
}

} // namespace

class TestKitchenTicket : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns an empty path when building fails or the file is written short; callers check for
    // that before using it.
    QString writePdf(const KitchenTicket &ticket, const KitchenTicketContext &c, const QString &name)
    {
        const Result<QByteArray> pdf = buildKitchenTicketPdf(ticket, c);
        if (!pdf.ok())
            return QString();
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(*pdf) != pdf->size())
            return QString();
        return path;
    }

    QString pdfText(const KitchenTicket &ticket, const KitchenTicketContext &c)
    {
        const QString path = writePdf(ticket, c, QStringLiteral("ticket.pdf"));
        if (path.isEmpty())
            return QString();
        // Without a page range the whole ticket is extracted; any failure gives empty text, so the
        // contains checks fail and print it.
        const Tool t = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                         QStringLiteral("UTF-8"), path, QStringLiteral("-")});
        return t.ok ? readable(QString::fromUtf8(t.out)) : QString();
    }

    static KitchenTicket plain(const QList<ReceiptPrintModel> &lines)
    {
        // Callers pass non-empty fixture lines, for which the plain ticket is expected to build.
        return KitchenTicketRules::plainTicket(lines).value();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Only the poppler tools are required here; the scheduler case checks for its own queue
        // and skips on its own.
        for (const char *tool : {"pdfinfo", "pdftotext"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP("poppler-utils is needed (scripts/install-deps.sh)");
        }
    }

    // The real-queue case changes the global state; a failed check must not leave it behind.
    void cleanup()
    {
        // The seam points at a CupsPrintingService that lives on the stack of printsOnARealQueue,
        // so it must be cleared before that object is gone; cleanup runs after each test function,
        // whether it passed or failed.
        PrintSeams::current().printing = nullptr;
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride(QString());
    }

    void plainTicketAsTheKitchenReadsIt()
    {
        const QString path = writePdf(plain(fixtureLines()), fixtureContext(), QStringLiteral("plain.pdf"));
        QVERIFY(!path.isEmpty());
        const Tool info = run(QStringLiteral("pdfinfo"), {path});
        QVERIFY(info.ok);
        const QString infoText = QString::fromUtf8(info.out);
        // One page only. 226.77 points is 80 mm wide; the height follows the content, so any
        // number is accepted there.
        QVERIFY2(infoText.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(infoText));
        QVERIFY2(infoText.contains(QRegularExpression(QStringLiteral("Page size:\\s+226\\.77 x \\d+(\\.\\d+)? pts"))),
                 qPrintable(infoText));

        const QString text = pdfText(plain(fixtureLines()), fixtureContext());
        // Each line discounted 10 % and taxed 15 %: 20.70 + 8.28 + 16.146
        const QStringList expected{QStringLiteral("KITCHEN ORDER TICKET"),
                                   QStringLiteral("Date: 2024-05-01 13:45:10"),
                                   QStringLiteral("Ticket No: 0000042"),
                                   QStringLiteral("Payment Method: CASH"),
                                   QStringLiteral("2 x Green Tea"),
                                   QStringLiteral("0.4 x"),
                                   QStringLiteral("2.6 x Orange Juice"),
                                   QStringLiteral("SAR 45.13"),
                                   QStringLiteral("TOTAL"),
                                   QStringLiteral("ENJOY YOUR MEAL")};
        for (const QString &e : expected)
            QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" missing from:\n") + text));
        // Arabic labels and the Arabic item name are accepted in either reading direction.
        for (const QString &arabic :
             {QStringLiteral("تذكرة طلب المطبخ"), QStringLiteral("تذكرة رقم"), QStringLiteral("طريقة الدفع"),
              QStringLiteral("المجموع"), QStringLiteral("أرز بخاري")})
            QVERIFY2(containsArabic(text, arabic), qPrintable(arabic + QStringLiteral(" missing from:\n") + text));
        // A plain ticket has no category line.
        QVERIFY(!text.contains(QStringLiteral("**")));
        // Reading order: heading, details, items, total, footer.
        const QList<qsizetype> order{text.indexOf(QStringLiteral("KITCHEN ORDER TICKET")),
                                     text.indexOf(QStringLiteral("Date:")),
                                     text.indexOf(QStringLiteral("Green Tea")),
                                     text.indexOf(QStringLiteral("Orange Juice")),
                                     text.indexOf(QStringLiteral("TOTAL")),
                                     text.indexOf(QStringLiteral("ENJOY"))};
        QVERIFY(std::is_sorted(order.begin(), order.end()));
    }

    void headerRows_data()
    {
        QTest::addColumn<qint64>("tokenSetting");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QStringList>("expected");
        // A token setting of 1 switches the number row from the invoice number to token 7, and
        // "Ticket No" must then be gone.
        QTest::newRow("tokens in use") << qint64(1) << QString() << QStringLiteral("SAR")
                                       << QStringList{QStringLiteral("Token No: 7")};
        QTest::newRow("category line") << qint64(0) << QStringLiteral("Drinks") << QStringLiteral("SAR")
                                       << QStringList{QStringLiteral("** Drinks **"),
                                                      QStringLiteral("Ticket No: 0000042")};
        // An empty but non-null category still prints its "** **" line; the null QString in other
        // rows leaves the plain ticket's category untouched.
        QTest::newRow("empty category") << qint64(0) << QStringLiteral("") << QStringLiteral("SAR")
                                        << QStringList{QStringLiteral("** **")};
        // Without a currency the total shows the bare figure: the single tea line gives 20.70.
        QTest::newRow("no currency") << qint64(0) << QString() << QString()
                                     << QStringList{QStringLiteral("20.70 TOTAL")};
    }

    void headerRows()
    {
        QFETCH(qint64, tokenSetting);
        QFETCH(QString, category);
        QFETCH(QString, currency);
        QFETCH(QStringList, expected);
        // Only the tea line is used, so the total in every row is 20.70.
        KitchenTicket ticket = plain({fixtureLines().first()});
        // isNull, not isEmpty, so the empty-category row still sets an empty category.
        if (!category.isNull())
            ticket.category = category;
        KitchenTicketContext c = fixtureContext();
        c.tokenNumber = tokenSetting;
        c.currency = currency;
        const QString text = pdfText(ticket, c);
        for (const QString &e : expected)
            QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" missing from:\n") + text));
        if (tokenSetting >= 1)
            QVERIFY(!text.contains(QStringLiteral("Ticket No")));
    }

    // The text stays between the margins: 5 mm plus the stored ones at the sides.
    void marginsKeepTextInside_data()
    {
        QTest::addColumn<double>("stored");
        QTest::newRow("no stored margins") << 0.0;
        QTest::newRow("stored margins of 20") << 20.0;
    }

    void marginsKeepTextInside()
    {
        QFETCH(double, stored);
        KitchenTicketContext c = fixtureContext();
        // All four margins get the same stored value; the checks below test left, right and top.
        c.marginLeft = c.marginRight = c.marginTop = c.marginBottom = stored;
        const QString path = writePdf(plain(fixtureLines()), c, QStringLiteral("margins.pdf"));
        QVERIFY(!path.isEmpty());
        // -bbox writes each word with its box in points, measured from the top-left corner of the
        // page.
        const Tool boxes = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
        QVERIFY(boxes.ok);
        const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\""));
        // Points per millimetre, about 2.835.
        const double mm = 72 / 25.4;
        // Start values beyond any coordinate, so the first word sets each bound.
        double left = 1e9, right = 0, top = 1e9;
        for (auto it = word.globalMatch(QString::fromUtf8(boxes.out)); it.hasNext();) {
            const auto m = it.next();
            left = std::min(left, m.captured(1).toDouble());
            top = std::min(top, m.captured(2).toDouble());
            right = std::max(right, m.captured(3).toDouble());
        }
        // The quantities stand at the left edge, the Arabic labels at the right edge; a point for glyph sides.
        QVERIFY2(qAbs(left - (5 + stored) * mm) <= 1.5, qPrintable(QString::number(left)));
        QVERIFY2(right <= 226.77 - (5 + stored) * mm + 1 && right >= 226.77 - (5 + stored) * mm - 3,
                 qPrintable(QString::number(right)));
        QVERIFY2(top >= (2 + stored) * mm - 0.5, qPrintable(QString::number(top)));
    }

    void failures()
    {
        KitchenTicket empty;
        // A ticket with no lines cannot be built.
        QVERIFY(!buildKitchenTicketPdf(empty, fixtureContext()).ok());
        // A resolution of 0 must fail rather than give an empty image.
        QVERIFY(!renderKitchenTicketImage(plain(fixtureLines()), fixtureContext(), 0).ok());
    }

    // The plain tickets through the kitchen print job, two copies, and the
    // per-category ones, read back from the scheduler.
    void printsOnARealQueue()
    {
        const QByteArray server = qgetenv("CUPS_SERVER");
        // CUPS_SERVER may name a local socket; when that path does not exist there is no scheduler
        // to talk to.
        if (server.isEmpty() || (server.startsWith('/') && !QFileInfo::exists(QString::fromLocal8Bit(server))))
            QSKIP("no test scheduler (CUPS_SERVER is not set to a running one)");
        CupsPrintingService cups;
        const auto listed = cups.listPrinters();
        const QString queue = QStringLiteral("Receipt80");
        // findPrinterByName gives a negative index when the queue is absent.
        if (!listed || findPrinterByName(*listed, queue) < 0)
            QSKIP("the test scheduler has no receipt queue");

        // Preferences go to a fresh directory for this test alone; cleanup clears the override and
        // drops what was loaded.
        QTemporaryDir data;
        AppPaths::setDataFolderOverride(data.path());
        SharedPreferencesHelper::discardLoaded();
        Catalogue::install(QStringLiteral("en"));
        appData().resetToDefaults();
        globalPrinters().resetToDefaults();
        PrintSeams::current().printing = &cups;
        // The stored last sale has invoice 0000043 with one Drinks and one Food item; the expected
        // job titles below carry that number and those two categories.
        QVERIFY(SharedPreferencesHelper::setString(
                    QStringLiteral("last_print"),
                    QStringLiteral(
                        R"([{"invoice_no":"0000043","category":"Drinks","item":"Tea","item_qty":1.0,"price":5.0},)"
                        R"({"invoice_no":"0000043","category":"Food","item":"Rice","item_qty":1.0,"price":9.0}])"))
                    .ok());
        // The queue is chosen by list, name and index together, all pointing at the same entry.
        globalPrinters().kotPrinterList = *listed;
        globalPrinters().kotPrinterName = queue;
        globalPrinters().kotPrinterIndex = findPrinterByName(*listed, queue);

        int before = 0;
        // Records the highest job id so far, so only jobs sent by this test are compared.
        jobTitlesAfter(queue, 0, &before);
        // Two copies for the plain ticket must give two jobs with the same title; the per-category
        // run then uses one copy each.
        appData().business.kotPrintCopies = 2;
        // The spy waits for the job's ended signal, whose first argument tells whether printing
        // succeeded; QTRY polls events for up to 10 seconds.
        QSignalSpy plainEnded(KitchenTicketJob::_printKot(nullptr, {}), &KitchenTicketJob::ended);
        QTRY_VERIFY_WITH_TIMEOUT(plainEnded.count() == 1, 10000);
        QVERIFY(plainEnded.first().first().toBool());
        appData().business.kotPrintCopies = 1;
        QSignalSpy perCategoryEnded(KitchenTicketJob::_categorisedKot(nullptr, {}), &KitchenTicketJob::ended);
        QTRY_VERIFY_WITH_TIMEOUT(perCategoryEnded.count() == 1, 10000);
        QVERIFY(perCategoryEnded.first().first().toBool());

        // Two plain copies first, then one job per category in category order.
        QCOMPARE(jobTitlesAfter(queue, before),
                 (QStringList{QStringLiteral("Tindrel_Kot_0000043.pdf"), QStringLiteral("Tindrel_Kot_0000043.pdf"),
                              QStringLiteral("Tindrel_Kot_Drinks.pdf"), QStringLiteral("Tindrel_Kot_Food.pdf")}));
    }

    void screenshots()
    {
        const QString dir = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("TINDREL_SCREENSHOT_DIR is not set");
        QDir().mkpath(dir);
        KitchenTicketContext c = fixtureContext();
        // Token setting 1 so the pictures show the token row.
        c.tokenNumber = 1;
        const Result<QImage> plainImage = renderKitchenTicketImage(plain(fixtureLines()), c, 200);
        const QList<KitchenTicket> perCategory = KitchenTicketRules::categoryTickets(fixtureLines());
        QVERIFY(!perCategory.isEmpty());
        // The first per-category ticket is drawn; categoryTickets must give at least one for the
        // mixed fixture.
        const Result<QImage> categoryImage = renderKitchenTicketImage(perCategory.first(), c, 200);
        QVERIFY(plainImage.ok() && categoryImage.ok());
        QVERIFY(plainImage->save(dir + QStringLiteral("/kitchen-ticket.png")));
        QVERIFY(categoryImage->save(dir + QStringLiteral("/kitchen-ticket-category.png")));
    }
};

QTEST_MAIN(TestKitchenTicket)
#include "tst_kitchen_ticket.moc"
