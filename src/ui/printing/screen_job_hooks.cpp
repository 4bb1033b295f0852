#include "ui/printing/screen_job_hooks.h"

#include "documents/printing/a4_invoice_job.h"
#include "documents/printing/print_seams.h"
#include "ui/printing/receipt_actions.h"
#include "ui/widgets/save_pdf_dialog.h"
#include "ui/widgets/toast.h"

#include <QPointer>
#include <QWidget>

void ScreenJobHooks::showToast(QWidget *screen, const QString &text)
{
    if (!screen || !screen->isVisible())
        return;
    Toast::show(screen, text, Toast::Kind::Error, Toast::lingeringErrorDurationMs);
}

ReceiptScreenHooks ScreenJobHooks::receipt(QWidget *screen, ReceiptScreenHooks flags)
{
    QPointer<QWidget> target(screen);
    flags.showProblem = [target](const QString &text) { showToast(target, text); };
    flags.share = [target](const QString &fileName, const QByteArray &pdf, QObject *context,
                           std::function<void(const Status &)> saved) {
        SavePdfDialog::save(target, fileName, pdf, context, std::move(saved));
    };
    return flags;
}

KitchenScreenHooks ScreenJobHooks::kitchen(QWidget *screen)
{
    QPointer<QWidget> target(screen);
    KitchenScreenHooks hooks;
    hooks.showProblem = [target](const QString &text) { showToast(target, text); };
    QPointer<ReceiptActions> actions = ReceiptActions::of(screen);
    if (!actions)
        return hooks;
    hooks.setBusy = [actions](bool busy) {
        if (actions)
            actions->setScreenBusy(busy);
    };
    hooks.setReprintingKot = [actions](bool on) {
        if (actions)
            actions->setReprintingKot(on);
    };
    return hooks;
}

void installA4InvoicePrinting()
{
    PrintSeams::current().a4Invoice = [](QObject *screen, bool share, ReceiptScreenHooks hooks) {
        if (share)
            A4InvoiceJob::share(screen, std::move(hooks));
        else
            A4InvoiceJob::print(screen, std::move(hooks));
    };
}

void installKitchenTicketPrinting()
{
    PrintSeams::current().kitchenTickets = [](QObject *screen, std::function<void()> done) {
        auto *widget = qobject_cast<QWidget *>(screen);
        KitchenTicketJob *job = KitchenTicketJob::start(screen, ScreenJobHooks::kitchen(widget));
        QObject::connect(job, &KitchenTicketJob::ended, job, [done](bool) {
            if (done)
                done();
        });
    };
}
