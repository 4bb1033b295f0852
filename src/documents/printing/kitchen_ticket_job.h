#pragma once

#include "core/printing/kitchen_ticket_rules.h"
#include "documents/kitchen/kitchen_ticket.h"
#include "documents/printing/screen_document_job.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// The kitchen order tickets of the last sale on the kitchen printer. Each job
// reads "last_print" again, builds each ticket once and sends it as many
// times as the ticket copies say (at least once), each request followed by
// 100 ms. The plain job lists every line on one ticket after a 250 ms wait;
// the per-category job prints one ticket per category, in the order the
// categories first occur, each after a 100 ms wait. A kitchen printer listed
// as not available gets the "not connected" toast instead (once per ticket)
// and the job goes on; any other failure ends the job with a red toast, which
// says so when the print service did not answer, and whether the ticket may
// still print. When the last listing of the
// printers failed or found none, the kitchen printers are listed again before
// a ticket is sent, and the ticket waits for that listing. Tickets that follow
// a receipt the service left unanswered do not ask it again: the job fails at
// once without a toast of its own (the receipt's names the ticket too), and
// the next sale asks again. The
// job is not a child of the screen, is under way (PrintJobsUnderWay) until it
// ends, and deletes itself when it ends.
class KitchenTicketJob : public QObject {
    Q_OBJECT
public:
    enum class Kind {
        Plain,
        PerCategory
    };

    // The plain ticket: busy set and the kitchen reprint flag cleared at the
    // start, both cleared at the end.
    static KitchenTicketJob *_printKot(QObject *screen, KitchenScreenHooks hooks);
    // One ticket per category: both flags set before each category and
    // cleared after it.
    static KitchenTicketJob *_categorisedKot(QObject *screen, KitchenScreenHooks hooks);
    // The variant AppData::categorisedKotPrinting chooses; `unanswered`: the
    // service left the same sale's receipt unanswered, and the receipt's toast
    // says the ticket was not printed either.
    static KitchenTicketJob *start(QObject *screen, KitchenScreenHooks hooks, bool unanswered = false);

    // The toast of a failed job.
    static QString failedText();
    // The toast of a job the print service left unanswered (its listing or a
    // ticket): the ticket was not printed, or `mayStillPrint`.
    static QString unansweredText(bool mayStillPrint = false);

Q_SIGNALS:
    // The job is over; `ok` is false when it failed.
    void ended(bool ok);

private:
    KitchenTicketJob(QObject *screen, KitchenScreenHooks hooks, Kind kind, bool unanswered);
    static KitchenTicketJob *launch(QObject *screen, KitchenScreenHooks hooks, Kind kind, bool unanswered);

    void begin();
    void nextCategory();
    void printTicket(const KitchenTicket &ticket, std::function<void()> then);
    void sendTicket(std::function<void()> then);
    void printCopy(int copy, std::function<void()> then);
    void setFlags(bool busy, bool reprintingKot);
    void showProblem(const QString &text);
    void fail(const QString &message);
    void end(bool ok);

    QPointer<QObject> m_screen;
    KitchenScreenHooks m_hooks;
    Kind m_kind;
    KitchenTicketContext m_context;
    QList<KitchenTicket> m_tickets;
    qsizetype m_next = 0;
    QByteArray m_pdf;
    QString m_printerName;
    QString m_jobName;
    int m_copies = 1;
    // The service did not answer this sale's receipt.
    bool m_unanswered = false;
    bool m_ended = false;
};
