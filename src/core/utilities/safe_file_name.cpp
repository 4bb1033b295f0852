#include "core/utilities/safe_file_name.h"

namespace {

bool isRefused(QChar c)
{
    if (c.category() == QChar::Other_Control)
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

} // namespace

QString safeFileName(const QString &name)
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
