#pragma once

#include "ui/theme/styles.h"

// The named styles of the widget kit (ui/widgets).
namespace Theme::Kit {

// A toast: white letters on `background`, rounded.
QString toast(const QColor &background);

} // namespace Theme::Kit
