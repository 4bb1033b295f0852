/*
 * Supplies the fixed look of both party tables: bilingual headers and corner text, column widths,
 * the row-header mark and the font of row numbers.
 */
#include "ui/parties/party_table_model.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/theme/type_scale.h"
#include "ui/widgets/bilingual_header.h"

namespace PartyTable {

namespace {

constexpr int widths[columns] = {180, 120, 200, 150};

} // namespace

QStringList headers()
{
    // QT_TRANSLATE_NOOP only marks each text for the PartyTable context; bilingualHeader receives
    // both the context and the text.
    return {bilingualHeader("PartyTable", QT_TRANSLATE_NOOP("PartyTable", "NAME")),
            bilingualHeader("PartyTable", QT_TRANSLATE_NOOP("PartyTable", "CONTACT")),
            bilingualHeader("PartyTable", QT_TRANSLATE_NOOP("PartyTable", "ADDRESS")),
            bilingualHeader("PartyTable", QT_TRANSLATE_NOOP("PartyTable", "TAX NUMBER"))};
}

int columnWidth(int column)
{
    // Example: column 2 gives 200, while column 4 or -1 falls outside the table and gives 100.
    return column >= 0 && column < columns ? widths[column] : 100;
}

QString cornerText()
{
    return bilingualHeader("PartyTable", QT_TRANSLATE_NOOP("PartyTable", "SL#"));
}

QIcon rowMark()
{
    return appIcon(AppIcon::Directions, Theme::Colour::primary, 20);
}

QFont rowNumberFont()
{
    QFont font;
    font.setPixelSize(Theme::TextSize::body);
    return font;
}

} // namespace PartyTable
