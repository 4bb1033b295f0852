#pragma once

#include <QColor>
#include <QString>

// The colours of the interface, named by what they do. A screen never writes
// a colour of its own: it names a role here, so that a change of colour is made
// once. Values are opaque ARGB, as the design gives them.
namespace Theme {

constexpr QColor fromArgb(quint32 argb)
{
    return QColor(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF), int((argb >> 24) & 0xFF));
}

namespace Colour {

// Brand and actions.
inline constexpr QColor primary = fromArgb(0xFF438947);   // titles, buttons, the app bar
inline constexpr QColor onPrimary = fromArgb(0xFFFFFFFF); // text and icons on primary
inline constexpr QColor accent = fromArgb(0xFF95D596);    // hints, round dashboard buttons
inline constexpr QColor secondary = fromArgb(0xFF00695C); // titles of the print dialogs

// Surfaces, from the back of the window to the front.
inline constexpr QColor background = fromArgb(0xFFE6ECE6); // behind every screen
inline constexpr QColor raised = fromArgb(0xFFDCF1DF);     // dialogs, bars, basket rows
inline constexpr QColor surface = fromArgb(0xFFFFFFFF);    // cards, fields, tables
inline constexpr QColor field = fromArgb(0xFFEEF4EE);      // filled text fields, alternate rows
inline constexpr QColor selected = fromArgb(0xFFD0E2C3);   // a chosen row or chip

// Messages and states.
inline constexpr QColor success = fromArgb(0xFF546F4D); // success toasts, quiet buttons
inline constexpr QColor error = fromArgb(0xFFFD625D);   // error toasts, warnings, removal
inline constexpr QColor warning = fromArgb(0xFFFFD740); // the default printer, badges
inline constexpr QColor inStock = fromArgb(0xFF73B874); // a positive stock count

// Text and lines.
inline constexpr QColor text = fromArgb(0xFF43535F);      // body text on light surfaces
inline constexpr QColor mutedText = fromArgb(0xFF4E687D); // secondary lines of a row
inline constexpr QColor outline = fromArgb(0xFF99B399);   // field borders, empty pictures
inline constexpr QColor muted = fromArgb(0xFF979797);     // dividers, disabled buttons

// The frame round the button, chip or tab the keyboard is on.
inline constexpr QColor focusFrame = fromArgb(0xFF1A3FA0);

// Shades laid over other colours.
inline constexpr QColor scrim = fromArgb(0x5A000000);       // behind a drawer; the shadow of dashboard buttons
inline constexpr QColor pictureBand = fromArgb(0x96000000); // under a name written across a picture
inline constexpr QColor badge = fromArgb(0xFFE64A19);       // the count on the purchase basket button

// Printing.
inline constexpr QColor ink = fromArgb(0xFF000000);     // printer names in the printer choice, form entries
inline constexpr QColor pending = fromArgb(0xFFFFFF00); // a reprint button while its job runs

// Greys of forms, bars and dialogs.
inline constexpr QColor border = fromArgb(0xFF9E9E9E);         // boxes and rules of the business form
inline constexpr QColor quietText = fromArgb(0xFF616161);      // read-only entries, printer addresses
inline constexpr QColor labelText = fromArgb(0xFF808080);      // labels over the business form's fields
inline constexpr QColor separator = fromArgb(0xFFCFD8DC);      // under title strips, between printer rows
inline constexpr QColor disabled = fromArgb(0xFFBDBDBD);       // a disabled Update, dividers of dialogs
inline constexpr QColor disabledText = fromArgb(0xFFEEEEEE);   // on a disabled Update
inline constexpr QColor faint = fromArgb(0xFFE0E0E0);          // a disabled DONE, the scan bar's top edge
inline constexpr QColor hoverOnPrimary = fromArgb(0x28FFFFFF); // a button of the app bar under the pointer

// Saving under way: the strip under the app bar and its running part.
inline constexpr QColor busyTrack = fromArgb(0xFFFF5722);
inline constexpr QColor busyBar = fromArgb(0xFFFFC107);

} // namespace Colour

// "#rrggbb", for style sheets.
inline QString css(const QColor &colour)
{
    return colour.name(QColor::HexRgb);
}

// "rgba(r,g,b,a)", for the see-through ones.
inline QString cssRgba(const QColor &colour)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

} // namespace Theme
