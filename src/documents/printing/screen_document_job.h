#pragma once

#include "core/utilities/result.h"

struct PrinterInfo;

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// What a kitchen-ticket job needs of the screen it works for; each is called
// only while that screen exists. The screen's side fills them in.
struct KitchenScreenHooks {
    std::function<void(bool)> setBusy;
    std::function<void(bool)> setReprintingKot;
    // A red toast on the screen.
    std::function<void(const QString &text)> showProblem;
};

// What a receipt or invoice job needs of the screen it works for. The job
// calls the flag hooks and showProblem only while that screen exists; the
// screen's side fills them in, so that a job never touches a widget.
struct ReceiptScreenHooks {
    std::function<void(bool)> setBusy;
    // The end of a job: busy and the reprint flag cleared together.
    std::function<void()> jobEnded;
    // A red toast on the screen.
    std::function<void(const QString &text)> showProblem;
    // A long document's pages written so far of its page count; optional.
    std::function<void(int pagesDone, int pageCount)> showProgress;
    // Before its pages, its lines laid out so far of its line count; optional.
    std::function<void(int linesDone, int lineCount)> showLineProgress;
    // Asks where to save `pdf` (the save dialog, opened over the screen even
    // when it has gone) and writes it there. `saved` gets a failure only when
    // the file could not be written; a cancel is no failure. It is not called
    // once `context` is gone.
    std::function<void(const QString &fileName, const QByteArray &pdf, QObject *context,
                       std::function<void(const Status &saved)> saved)>
        share;
    // The same for a document already written to the file at `pdfPath` (a
    // long report, too large to hold): the file is moved to where the user
    // saves it. Optional; the job that writes such a file removes what is left.
    std::function<void(const QString &fileName, const QString &pdfPath, QObject *context,
                       std::function<void(const Status &saved)> saved)>
        shareFile;
    // For the kitchen tickets that follow a printed receipt.
    KitchenScreenHooks kitchen;
};

// What the document jobs of a screen share: the screen they work for (held
// weakly: a job outlives its screen), its hooks, and one end.
class ScreenDocumentJob : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // The job is over; `ok` is false when it failed.
    void ended(bool ok);

protected:
    ScreenDocumentJob(QObject *screen, ReceiptScreenHooks hooks);

    // Logs `message`, shows `toast` in red on the screen and ends the job.
    void failWith(const QString &message, const QString &toast);
    // `text` in red on the screen, while it exists.
    void showProblem(const QString &text);
    // Hands `pdf` to the screen's save dialog as `fileName` and ends the job
    // once it is written or the dialog is cancelled; without a name, a dialog to
    // ask or a written file, the job fails with `failureToast`.
    void shareThenEnd(const QString &fileName, const QByteArray &pdf, const QString &failureToast);
    // The same for the document written to the file at `pdfPath`.
    void shareFileThenEnd(const QString &fileName, const QString &pdfPath, const QString &failureToast);
    // Once only: the screen's flags cleared (while it exists), ended(), and
    // the job deleted later.
    void end(bool ok);
    // The printer listed at `index` in the printer settings.
    static Result<PrinterInfo> listedPrinter(int index);

    QPointer<QObject> m_screen;
    ReceiptScreenHooks m_hooks;

private:
    // Ends the job once the save dialog's file is written, or fails it.
    std::function<void(const Status &)> savedThenEnd(const QString &failureToast);

    bool m_ended = false;
};
