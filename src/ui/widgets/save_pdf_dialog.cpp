/*
 * Puts a shared or exported PDF where the user chooses and reports how that went. ask shows either
 * a test's chooser from Seams or a non-blocking save dialog, and each one answers later through a
 * callback. save and saveFile wrap the caller's `done` in a guard on `context`. A cancel then
 * reports a default Status, and a chosen path reports the Status of writing the bytes or of moving
 * the temporary file.
 */
#include "ui/widgets/save_pdf_dialog.h"

#include "core/utilities/app_paths.h"
#include "core/utilities/atomic_file.h"
#include "ui/widgets/seams.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>

#include <memory>

namespace {

// The dialog deletes itself on close, and both lambdas use the dialog as their context, so they go
// away with it.
void fileDialog(QWidget *parent, const QString &fileName, SavePdfDialog::Chosen chosen)
{
    auto *dialog = new QFileDialog(parent, QString(), QDir(AppPaths::documentsFolder()).filePath(fileName),
                                   QStringLiteral("PDF (*.pdf)"));
    dialog->setObjectName(QStringLiteral("saveDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // One answer per opening: the chosen path, or "" when the dialog goes without one.
    auto answered = std::make_shared<bool>(false);
    // Whichever of the two signals comes first gives the answer; the flag they share keeps the
    // other from calling `chosen` a second time.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen, answered](const QString &path) {
        if (!*answered) {
            *answered = true;
            chosen(path);
        }
    });
    QObject::connect(dialog, &QDialog::finished, dialog, [chosen, answered] {
        if (!*answered) {
            *answered = true;
            chosen(QString());
        }
    });
    dialog->open();
}

} // namespace

void SavePdfDialog::ask(QWidget *parent, const QString &fileName, Chosen chosen)
{
    // A test's chooser, when one is set, replaces the dialog entirely and is held to the same
    // once-only answer.
    if (const Seams::SaveFileChooser &chooser = Seams::current().saveFileChooser)
        chooser(parent, fileName, std::move(chosen));
    else
        fileDialog(parent, fileName, std::move(chosen));
}

void SavePdfDialog::save(QWidget *parent, const QString &fileName, const QByteArray &pdf, QObject *context,
                         std::function<void(const Status &saved)> done)
{
    // The QPointer becomes null when `context` is destroyed, so an answer that arrives after the
    // screen has closed does nothing and `done` is not called.
    const QPointer<QObject> guard(context);
    ask(parent, fileName, [guard, pdf, done = std::move(done)](const QString &path) {
        if (!guard)
            return;
        // An empty path means a cancel, reported as a default Status rather than a failure.
        done(path.isEmpty() ? Status() : writeFileAtomically(path, pdf));
    });
}

void SavePdfDialog::saveFile(QWidget *parent, const QString &fileName, const QString &pdfPath, QObject *context,
                             std::function<void(const Status &saved)> done)
{
    const QPointer<QObject> guard(context);
    ask(parent, fileName, [guard, pdfPath, done = std::move(done)](const QString &path) {
        if (!guard)
            return;
        // The file at `pdfPath` is only moved once a path is chosen; on a cancel it stays where it
        // is.
        done(path.isEmpty() ? Status() : moveFileAtomically(pdfPath, path));
    });
}
