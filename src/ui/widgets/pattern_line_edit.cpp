/*
 * Gives the line edit a PatternValidator built from the pattern and mode, with the edit as its
 * parent.
 */
#include "ui/widgets/pattern_line_edit.h"

PatternLineEdit::PatternLineEdit(const QString &pattern, Mode mode, QWidget *parent)
    : QLineEdit(parent), m_validator(new PatternValidator(pattern, mode, this))
{
    setValidator(m_validator);
}
