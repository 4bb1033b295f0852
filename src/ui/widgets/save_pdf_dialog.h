#pragma once

#include <QString>

#include <functional>

class QWidget;

// Where a shared or exported PDF goes: the save dialog, opened in the
// documents folder with the file's name filled in. Tests put their own
// answer in its place.
namespace SavePdfDialog {

// `chosen` gets the full path, or "" when the user cancels; exactly once.
using Chosen = std::function<void(const QString &path)>;
using Ask = std::function<void(QWidget *parent, const QString &fileName, Chosen chosen)>;

void ask(QWidget *parent, const QString &fileName, Chosen chosen);

// Replaces the dialog; an empty function restores it.
void setAsk(Ask ask);

} // namespace SavePdfDialog
