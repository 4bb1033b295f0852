#pragma once

#include "ui/widgets/pattern_validator.h"

#include <QLineEdit>

// A line edit that filters what is typed or pasted by a pattern. Setting the
// text from code (setText) is not filtered.
class PatternLineEdit : public QLineEdit {
    Q_OBJECT
public:
    using Mode = PatternValidator::Mode;

    PatternLineEdit(const QString &pattern, Mode mode, QWidget *parent = nullptr);

    QString pattern() const { return m_validator->pattern(); }
    Mode mode() const { return m_validator->mode(); }

private:
    PatternValidator *m_validator;
};
