#pragma once

#include "documents/printing/kitchen_ticket_job.h"
#include "documents/printing/screen_document_job.h"

#include <QString>

class QWidget;

// The screen's side of the document jobs: a job's problems as red toasts on
// the screen, its shares through the save dialog over it, and its flags on
// the screen's receipt actions.
namespace ScreenJobHooks {

// Red, white 18-point text, 5 s, in the middle of the screen's window;
// nothing when the screen is gone or hidden.
void showToast(QWidget *screen, const QString &text);

// The toast and the save dialog of `screen`, added to `flags` (the busy and
// end hooks the caller keeps).
ReceiptScreenHooks receipt(QWidget *screen, ReceiptScreenHooks flags = {});

// The flags of a screen that carries the receipt actions (none otherwise),
// and its toast.
KitchenScreenHooks kitchen(QWidget *screen);

} // namespace ScreenJobHooks

// Makes the A4 tax invoice the receipt job's A4 seam: an A4 receipt printer
// gets the last sale as one A4 invoice (and no kitchen ticket), and "A4 Paper"
// in the share dialog saves it as a PDF file. Call once at start-up.
void installA4InvoicePrinting();

// Makes the receipt job and the "Print last KOT" dialog print kitchen tickets
// through KitchenTicketJob, with the flags and toast of the screen.
void installKitchenTicketPrinting();
