/*
 * Joins a header's English source, given " ^" when it sorts, and its catalogue Arabic form into
 * two lines, each direction-marked where needed.
 */
#include "ui/widgets/bilingual_header.h"

#include "core/l10n/catalogue.h"

namespace {

QString marked(const QString &line, QChar mark)
{
    return line.endsWith(QLatin1Char('^')) || line.endsWith(QLatin1Char('%')) ? line + mark : line;
}

} // namespace

QString bilingualHeader(const char *context, const char *source, bool sorts)
{
    const QString english = QString::fromLatin1(source) + (sorts ? QStringLiteral(" ^") : QString());
    const QString arabic = Catalogue::arabic(context, source);
    // U+200E is the left-to-right mark, for the English line, and U+200F the right-to-left mark,
    // for the Arabic one.
    return marked(english, QChar(0x200E)) + QLatin1Char('\n') + marked(arabic, QChar(0x200F));
}
