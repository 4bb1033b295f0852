#pragma once

#include "ui/theme/styles.h"

// The named styles of the start screens (ui/start): splash, login, home, about.
namespace Theme::Start {

// The home screen's tab bar: a raised strip under an accent line.
QString homeTabBar();

// The splash logo's light plate, which keeps the green logo readable.
QString splashLogo();
// The credit and the version line under the splash logo.
QString splashCredit();
QString splashVersion();

// The login dialog: its fields, their messages and its two buttons.
QString loginDialog();

// The about screen's body and its lines of text.
QString aboutBody();
QString aboutDescription();
QString aboutVersion();
// The credit and the contact line.
QString aboutCredit();

} // namespace Theme::Start
