/*
 * Links a screen to a document job's hooks: problem text becomes a toast over the screen, and a
 * PDF share opens the save dialog over it. Each hook holds the screen through a QPointer, so a
 * hook that runs after the screen is deleted passes on a null widget.
 */
#include "ui/printing/screen_job_hooks.h"

#include "ui/printing/print_toasts.h"
#include "ui/widgets/save_pdf_dialog.h"

#include <QPointer>
#include <QWidget>

void ScreenJobHooks::showToast(QWidget *screen, const QString &text)
{
    PrintToasts::show(screen, text);
}

ReceiptScreenHooks ScreenJobHooks::receipt(QWidget *screen, ReceiptScreenHooks flags)
{
    QPointer<QWidget> target(screen);
    flags.showProblem = [target](const QString &text) { showToast(target, text); };
    flags.share = [target](const QString &fileName, const QByteArray &pdf, QObject *context,
                           std::function<void(const Status &)> saved) {
        SavePdfDialog::save(target, fileName, pdf, context, std::move(saved));
    };
    // The kitchen tickets get the same toast hook so that their problems show on the same screen.
    // It is copied only after showProblem is set, because an earlier copy would be empty.
    flags.kitchen.showProblem = flags.showProblem;
    return flags;
}

KitchenScreenHooks ScreenJobHooks::kitchen(QWidget *screen)
{
    QPointer<QWidget> target(screen);
    KitchenScreenHooks hooks;
    hooks.showProblem = [target](const QString &text) { showToast(target, text); };
    return hooks;
}
