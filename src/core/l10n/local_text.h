#pragma once

#include <QCoreApplication>
#include <QString>

#include <cstring>
#include <optional>

// A message of the system, named by its English source and the context it is
// filed under in the translation catalogue. Core names its messages this way
// (the literal wrapped in QT_TRANSLATE_NOOP so that lupdate finds it); the
// screen shows text(), in the language of the interface.
//
// A message that carries a figure ("Change: %1") takes it through with();
// every form of the message then shows it in place of %1.
struct LocalText {
    const char *context = nullptr;
    const char *source = nullptr;
    std::optional<QString> argument;

    LocalText() = default;
    LocalText(const char *context, const char *source) : context(context), source(source) {}

    bool isEmpty() const { return !source || !*source; }
    // The text in the installed language.
    QString text() const { return isEmpty() ? QString() : filled(QCoreApplication::translate(context, source)); }
    QString english() const { return isEmpty() ? QString() : filled(QString::fromUtf8(source)); }
    // The catalogue's Arabic form, whatever language is installed.
    QString arabic() const;

    // The same message with `value` in place of %1.
    LocalText with(const QString &value) const
    {
        LocalText copy = *this;
        copy.argument = value;
        return copy;
    }

    bool operator==(const LocalText &other) const
    {
        return sameText(context, other.context) && sameText(source, other.source) && argument == other.argument;
    }

private:
    QString filled(const QString &form) const { return argument ? form.arg(*argument) : form; }

    static bool sameText(const char *a, const char *b)
    {
        return a == b || (a && b && std::strcmp(a, b) == 0) || (!a && b && !*b) || (!b && a && !*a);
    }
};
