#pragma once

#include "ui/theme/palette.h"
#include "ui/theme/type_scale.h"

#include <QString>

// Building blocks of the named styles. Only the style files of ui/theme use
// them: a screen applies a named style (ui/theme/*_styles.h), never a sheet of
// its own.
namespace Theme {

enum class Weight {
    Normal,
    Medium,
    Bold
};

// "color: #rrggbb; font-size: Npx;" and, unless normal, "font-weight: ...;".
QString textRule(const QColor &colour, int pixelSize, Weight weight = Weight::Normal);
// The same with a size in points.
QString textRulePt(const QColor &colour, int pointSize, Weight weight = Weight::Normal);
// "font-weight: ...;" alone.
QString weightRule(Weight weight);

// What the entry forms share: the title, the line under it (object name
// `introName`), the field labels and messages, and the line edits.
QString entryFormFields(const QString &introName);

} // namespace Theme
