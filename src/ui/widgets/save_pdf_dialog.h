#pragma once

#include "core/utilities/result.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QObject;
class QWidget;

// Where a shared or exported PDF goes: the save dialog, opened in the
// documents folder with the file's name filled in. Tests put their own
// answer in its place (Seams::saveFileChooser).
namespace SavePdfDialog {

// `chosen` gets the full path, or "" when the user cancels; exactly once.
using Chosen = std::function<void(const QString &path)>;

void ask(QWidget *parent, const QString &fileName, Chosen chosen);

// Asks where to save `pdf` and writes it there atomically. `done` gets a
// failure only when the file could not be written (a cancel is no failure);
// it is not called once `context` is gone.
void save(QWidget *parent, const QString &fileName, const QByteArray &pdf, QObject *context,
          std::function<void(const Status &saved)> done);

// The same for a PDF already written to the file at `pdfPath`, which is moved
// there (moveFileAtomically) rather than read back into memory.
void saveFile(QWidget *parent, const QString &fileName, const QString &pdfPath, QObject *context,
              std::function<void(const Status &saved)> done);

} // namespace SavePdfDialog
