#pragma once

#include <QRegularExpression>
#include <QValidator>

// A validator for the input patterns of the forms.
//
// WholeText: the pattern must match the whole text after an edit; an edit
// that leaves a text it does not match is refused and the text stays as it
// was. (Acceptable or Invalid, never Intermediate.) The empty text is always
// accepted, so that a field can be cleared.
//
// PerCharacter: only what the pattern matches is kept, the rest of the edit
// is dropped; e.g. "[a-zA-Z0-9_]" keeps the letters, digits and underscores
// of a typed or pasted text.
class PatternValidator : public QValidator {
    Q_OBJECT
public:
    enum class Mode {
        WholeText,
        PerCharacter
    };

    PatternValidator(const QString &pattern, Mode mode, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

    Mode mode() const { return m_mode; }
    QString pattern() const { return m_pattern; }
    bool isValidPattern() const { return m_whole.isValid(); }

    // What PerCharacter keeps of `input`: the matched parts, in order.
    QString filtered(const QString &input, int *pos = nullptr) const;

private:
    QString m_pattern;
    Mode m_mode;
    QRegularExpression m_whole; // anchored at both ends
    QRegularExpression m_part;  // as written
};
