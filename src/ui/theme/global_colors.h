#pragma once

#include <QColor>

// The palette every screen paints with. Values are opaque ARGB, written as
// the design gives them so that a colour can be checked against it at a glance.
namespace GlobalColors {

constexpr QColor fromArgb(quint32 argb)
{
    return QColor(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF),
                  int((argb >> 24) & 0xFF));
}

inline constexpr QColor primary = fromArgb(0xFF438947);          // titles and buttons
inline constexpr QColor accent = fromArgb(0xFF95D596);           // hints
inline constexpr QColor scaffoldBg = fromArgb(0xFFE6ECE6);       // every screen's background
inline constexpr QColor lightGreen = fromArgb(0xFFDCF1DF);       // dialogs
inline constexpr QColor greyGreen = fromArgb(0xFF546F4D);        // success toasts
inline constexpr QColor red = fromArgb(0xFFFD625D);              // error toasts, warnings
inline constexpr QColor white = fromArgb(0xFFFFFFFF);
inline constexpr QColor textBg = fromArgb(0xFFEEF4EE);
inline constexpr QColor seaGreen = fromArgb(0xFF00695C);
inline constexpr QColor greyLight = fromArgb(0xFF43535F);
inline constexpr QColor greyGreenAccent = fromArgb(0xFF99B399);
inline constexpr QColor greyGreenAccent2 = fromArgb(0xFF8D937F);
inline constexpr QColor amberAccent = fromArgb(0xFFFFD740);
inline constexpr QColor green = fromArgb(0xFF73B874);
inline constexpr QColor greenAccent = fromArgb(0xFFD0E2C3);
inline constexpr QColor accentGreen = fromArgb(0xFF82AF63);
inline constexpr QColor lightGrey = fromArgb(0xFF979797);
inline constexpr QColor subText = fromArgb(0xFF4E687D);

// "#rrggbb", for style sheets.
inline QString css(const QColor &colour)
{
    return colour.name(QColor::HexRgb);
}

} // namespace GlobalColors
