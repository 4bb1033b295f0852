#pragma once

#include "core/models/sales_models.h"
#include "core/utilities/result.h"
#include "documents/printing/screen_document_job.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPageSize>
#include <QString>

#include <functional>

// One print or share of the last sale's receipt. It reads "last_print" when
// it starts, waits 250 ms, builds the document once and then prints it
// (receiptPrintCopies times, each copy followed by 2 s, on the receipt
// printer found by name; when the last listing of the printers failed or found
// none, they are listed again first) or hands it to the screen's save dialog. Every
// failure ends the job with a red toast on the screen, except that a copy
// that fails (a queue gone, a service that does not answer) ends only the
// copies: the kitchen tickets still follow. A sale meets a silent service
// once: when its listing or a copy was left unanswered, the tickets do not
// ask the service again, and one toast names the receipt and the ticket.
// Either way the screen's busy and
// reprint flags are cleared at the end. The job is not a
// child of the screen: a receipt already started still prints when the screen
// goes, and a printing one is under way (PrintJobsUnderWay) until it ends, so
// that closing the application sends it first. It deletes itself when it
// ends. It starts the kitchen tickets and the A4 invoice itself; PrintSeams
// may put test builds of them, and of the PDF, in their place.
class ReceiptJob : public ScreenDocumentJob {
    Q_OBJECT
public:
    enum class Kind {
        Print80mm,
        Share80mm
    };

    // Builds the receipt PDF from the lines of the last sale.
    using PdfBuilder = std::function<Result<QByteArray>(const QList<ReceiptPrintModel> &, Kind)>;
    // A test's kitchen tickets; `done` is called when they are out.
    using KitchenTickets = std::function<void(QObject *screen, std::function<void()> done)>;
    // A test's A4 invoice, printed (`share` false) or shared (`share` true).
    using A4Invoice = std::function<void(QObject *screen, bool share, ReceiptScreenHooks hooks)>;

    // The print job after a sale (reprint false) or for a reprint: the 80 mm
    // receipt on an 80 mm printer or while no receipt printer is chosen (the
    // kitchen still gets its tickets), otherwise the A4 invoice. Returns at
    // once; nullptr when the A4 invoice took the job.
    static ReceiptJob *doReceiptPrint(QObject *screen, ReceiptScreenHooks hooks, bool reprint);
    // The 80 mm share job.
    static ReceiptJob *share80mm(QObject *screen, ReceiptScreenHooks hooks);
    // The A4 invoice of the last sale on the receipt printer, or shared.
    static void a4Invoice(QObject *screen, bool share, ReceiptScreenHooks hooks);
    // The kitchen tickets of the last sale: after a printed receipt (not on a
    // reprint) and from "Print last KOT". `done` is called when they are out.
    // `unanswered`: the service left the sale's receipt unanswered, and is
    // not asked again.
    static void kitchenTickets(QObject *screen, KitchenScreenHooks hooks, std::function<void()> done,
                               bool unanswered = false);

    // The toast of a failed job of this kind.
    static QString failedText(Kind kind);
    // The toast of a print the service left unanswered (its listing or a
    // copy): the receipt was not printed, or `mayStillPrint`, or only some of
    // its copies were (`copyPrinted`); `withTicket`: the sale's kitchen
    // ticket, not sent for the same silence, is named too.
    static QString unansweredText(bool mayStillPrint = false, bool withTicket = false, bool copyPrinted = false);

    // The 80 mm roll as a print request announces it: the height follows the
    // document's content, so only the width is meant.
    static QPageSize rollPageSize();

private:
    ReceiptJob(QObject *screen, ReceiptScreenHooks hooks, Kind kind, bool reprint);

    void begin();
    void build();
    void built(Result<QByteArray> pdf);
    void sendToPrinter(const Status &listed);
    void printCopy(int copy);
    void receiptFailed(const QString &message);
    // The sale's kitchen tickets follow this job.
    bool ticketsDue() const;
    void kitchenThenEnd();
    void fail(const QString &message);

    Kind m_kind;
    bool m_reprint;
    QList<ReceiptPrintModel> m_lines;
    QByteArray m_pdf;
    QString m_printerName;
    QString m_jobName;
    int m_copies = 1;
    int m_copiesPrinted = 0;
    bool m_receiptFailed = false;
    // The service did not answer this sale's listing or copy.
    bool m_unanswered = false;
};
