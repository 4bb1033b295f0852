#pragma once

#include "documents/printing/screen_document_job.h"

#include <QString>

class QWidget;

// The screen's side of the document jobs: a job's problems as red toasts on
// the screen and its shares through the save dialog over it. The flags are
// the caller's.
namespace ScreenJobHooks {

// Red, white 18-point text, 5 s, in the middle of the screen's window, after
// the print toasts before it (PrintToasts), whichever screen is up by then.
void showToast(QWidget *screen, const QString &text);

// The toast (the kitchen tickets' too) and the save dialog of `screen`, added
// to `flags` (the busy and end hooks the caller keeps).
ReceiptScreenHooks receipt(QWidget *screen, ReceiptScreenHooks flags = {});

// The toast of `screen`, for its kitchen tickets.
KitchenScreenHooks kitchen(QWidget *screen);

} // namespace ScreenJobHooks
