#pragma once

#include "ui/theme/styles.h"

// The named styles of the widget kit (ui/widgets).
namespace Theme::Kit {

// A toast: white letters on `background`, rounded.
QString toast(const QColor &background);

// The basket line dialogs (LineEditDialog): the frame with its fields, the
// title, a field's label, the red message, CANCEL and DONE.
QString lineEditDialog();
QString lineEditTitle();
QString lineEditLabel();
QString lineEditMessage();
QString lineEditCancel();
QString lineEditDone();
// The large product picture.
QString pictureDialog();

// The app bar: light green title on primary, white buttons.
QString appBar();

// The YES/NO confirmation and the admin password prompt.
QString confirmDialog();
QString passwordPrompt();
// A popup has no frame from the window manager and may stand on a page of its
// own colour: it draws a frame of this width in primary round its panel.
inline constexpr int popupFrameWidth = 2;

// A dashboard (named `name`) on light green: its title strip, the rule under
// it, a round button of `radius` and the label under the button.
QString dashboard(const QString &name);
QString dashboardTitle();
QString dashboardRule();
QString dashboardButton(int radius);
QString dashboardLabel();

// The grid lines of a DataTable.
QString dataTable();
// The date pickers' dialog and its two buttons.
QString datePicker();
// The list of a SuggestionField.
QString suggestionPopup();

// The scan bar at the foot of a basket screen, and its total.
QString posBar();
QString basketTotal();

} // namespace Theme::Kit
