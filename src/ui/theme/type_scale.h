#pragma once

// The one scale of text sizes, in pixels unless the name says points. Screens
// and styles name a step here instead of writing a number.
namespace Theme::TextSize {

inline constexpr int least = 8;     // the floor of a text shrunk to fit
inline constexpr int tiny = 10;     // badges
inline constexpr int caption = 11;  // table captions
inline constexpr int small = 12;    // secondary lines
inline constexpr int note = 13;     // hints under fields
inline constexpr int body = 14;     // the application's own size
inline constexpr int label = 15;    // field labels, row texts
inline constexpr int emphasis = 16; // buttons, totals
inline constexpr int subtitle = 17; // names in rows
inline constexpr int title = 18;    // screen and section titles, toasts
inline constexpr int heading = 20;  // bar titles
inline constexpr int display = 22;  // the largest figures
// A basket total takes the largest of these that fits, down to title.
inline constexpr int totalLarge = 30;
inline constexpr int totalMedium = 25;

// The print dialogs were laid out in points.
inline constexpr int dialogTitlePt = 16;
inline constexpr int dialogTextPt = 14;
inline constexpr int dialogNotePt = 12;

} // namespace Theme::TextSize
