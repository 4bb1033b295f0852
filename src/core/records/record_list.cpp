/*
 * Builds header texts from a column table: both-language header cells and the labels in the
 * installed language.
 */
#include "core/records/record_list.h"

QString RecordColumns::bothForms(const LocalText &text)
{
    return text.english() + QLatin1Char('\n') + text.arabic();
}

QString RecordColumns::headerText(int column) const
{
    return bothForms(header(column));
}

QStringList RecordColumns::labels() const
{
    return columnTexts(count(), [this](int c) { return header(c).text(); });
}
