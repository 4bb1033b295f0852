/*
 * Validates with two compiled forms of one pattern. WholeText matches the anchored form against
 * the entire text. PerCharacter rewrites the input to the parts the unanchored form matches, and
 * moves the cursor to fit.
 */
#include "ui/widgets/pattern_validator.h"

PatternValidator::PatternValidator(const QString &pattern, Mode mode, QObject *parent)
    : QValidator(parent),
      m_pattern(pattern),
      m_mode(mode),
      m_whole(QRegularExpression::anchoredPattern(pattern)),
      m_part(pattern)
{
}

QValidator::State PatternValidator::validate(QString &input, int &pos) const
{
    if (m_mode == Mode::WholeText) {
        // Clearing the field is always allowed, also where the pattern wants
        // at least one character: otherwise its last character could never go.
        if (input.isEmpty())
            return Acceptable;
        return m_whole.match(input).hasMatch() ? Acceptable : Invalid;
    }

    // PerCharacter never refuses an edit; it only cuts the input down.
    input = filtered(input, &pos);
    return Acceptable;
}

void PatternValidator::fixup(QString &input) const
{
    if (m_mode == Mode::PerCharacter)
        input = filtered(input);
}

QString PatternValidator::filtered(const QString &input, int *pos) const
{
    QString kept;
    int keptBeforeCursor = 0;
    const int cursor = pos ? *pos : 0;
    auto it = m_part.globalMatch(input);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype start = match.capturedStart();
        const qsizetype end = match.capturedEnd();
        if (end <= start)
            continue; // an empty match keeps nothing
        kept += input.mid(start, end - start);
        // The cursor moves back by what was dropped before it, and a match across the cursor
        // counts only its part before it. For example, "a-b" with "[a-z]" and cursor 3 keeps "ab",
        // and the cursor becomes 2.
        if (end <= cursor)
            keptBeforeCursor += int(end - start);
        else if (start < cursor)
            keptBeforeCursor += int(cursor - start);
    }
    if (pos)
        *pos = keptBeforeCursor;
    return kept;
}
