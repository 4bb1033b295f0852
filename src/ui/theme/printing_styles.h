#pragma once

#include "ui/theme/styles.h"

// The named styles of the print dialogs (ui/printing).
namespace Theme::Printing {

// The raised background of the dialog named `objectName`.
QString dialogBackground(const QString &objectName);
// "PRINT RECEIPT" and "PRINT THE LAST KOT AGAIN?" over their buttons.
QString dialogTitle();
// The round-cornered icon buttons of the receipt dialogs.
QString closeIconButton();
QString printIconButton();
// "Select A4 Printer ...".
QString selectA4PrinterButton();
// A plain text button in bold (CANCEL).
QString textButton();

// "SELECT PAPER SIZE": the title, the line under it, the round boxes and DONE.
QString paperDialogTitle();
QString paperDialogDivider();
QString paperBox();
QString paperDoneButton();

// The printer choice: the list, an entry's name and its address line.
QString printerList();
QString printerTitle();
QString printerSubtitle();

} // namespace Theme::Printing
