#include "core/utilities/safe_file_name.h"

#include <QStringView>
#include <QTextBoundaryFinder>

namespace {

bool isBidiControl(char16_t c)
{
    // ALM, LRM, RLM, LRE..RLO and LRI..PDI: they reorder what a file dialog
    // shows, so a name could pass for another one ("fdp.exe" shown as "exe.pdf").
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool isRefused(QChar c)
{
    if (c.category() == QChar::Other_Control || isBidiControl(c.unicode()))
        return true;
    switch (c.unicode()) {
    case '\\':
    case '/':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        return false;
    }
}

QString cleaned(const QString &name)
{
    QString kept;
    kept.reserve(name.size());
    for (QChar c : name) {
        if (!isRefused(c))
            kept.append(c);
    }
    // Removing one ".." can join two dots into a new one ("...." or ". ."), so
    // repeat until none is left.
    while (kept.contains(QLatin1String("..")))
        kept.replace(QLatin1String(".."), QString());
    return kept;
}

// The longest start of text that fits `limit` UTF-8 bytes and ends between two
// characters as the reader sees them (a letter keeps its marks, an emoji its parts).
QString cutToBytes(const QString &text, qsizetype limit)
{
    if (text.toUtf8().size() <= limit)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    for (qsizetype at = graphemes.toNextBoundary(); at != -1; at = graphemes.toNextBoundary()) {
        const qsizetype more = QStringView(text).mid(kept, at - kept).toUtf8().size();
        if (bytes + more > limit)
            break;
        bytes += more;
        kept = at;
    }
    return text.left(kept);
}

void chopTrailingDots(QString &text)
{
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
}

} // namespace

QString safeFileName(const QString &name)
{
    return cutToBytes(cleaned(name), maxFileNameBytes);
}

QString safeFileName(const QString &stem, const QString &extension)
{
    QString part = cleaned(stem);
    chopTrailingDots(part);
    part = cutToBytes(part, maxFileNameBytes - extension.toUtf8().size());
    // The cut may end on a dot.
    chopTrailingDots(part);
    if (part.isEmpty())
        return QString();
    return part + extension;
}
