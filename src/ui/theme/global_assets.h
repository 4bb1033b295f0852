#pragma once

// The pictures and fonts compiled into the program.
namespace GlobalAssets {

inline constexpr const char *icon = ":/assets/images/icon.png";
inline constexpr const char *logoEnglish = ":/assets/images/logo.png";
inline constexpr const char *logoArabic = ":/assets/images/logo2.png";
inline constexpr const char *barcode = ":/assets/images/barcode.png";
inline constexpr const char *headerLogo = ":/assets/images/header_logo.jpg";

inline constexpr const char *fontFamily = "Noto Sans";
inline constexpr const char *arabicFontFamily = "Noto Sans Arabic UI";

// Makes the compiled-in files readable. The resources live in a static
// library, so nothing pulls them in unless someone asks; safe to call often.
void ensureLoaded();

// Registers the bundled fonts with the font database (once) and gives how
// many of the four files loaded.
int loadFonts();

} // namespace GlobalAssets
