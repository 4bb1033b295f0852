#include "ui/widgets/scan_burst.h"

#include "ui/widgets/suggestion_field.h"
#include "ui/widgets/toast.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

class ScanBurst::Scope : public QObject {
public:
    Scope(QWidget *scope, QWidget *own, Take take) : QObject(scope), m_own(own), m_take(std::move(take)) {}

    QWidget *widget() const { return static_cast<QWidget *>(parent()); }
    QWidget *own() const { return m_own; }
    Take take() const { return m_take; }

    // The nearest shown place that takes scans around `at`, across the
    // windows opened from it; nullptr when there is none.
    static Scope *around(QWidget *at)
    {
        for (QWidget *w = at; w; w = w->parentWidget()) {
            if (!w->isVisible())
                continue;
            for (QObject *child : w->children()) {
                if (auto *scope = dynamic_cast<Scope *>(child))
                    return scope;
            }
        }
        return nullptr;
    }

private:
    QPointer<QWidget> m_own;
    Take m_take;
};

namespace {

bool isReturnKey(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

// A scanner sends Shift with a capital letter; it neither counts nor breaks the run.
bool isModifierKey(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

bool isCharacter(const QKeyEvent *key)
{
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint()
           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

ScanBurst::ScanBurst(QObject *parent) : QObject(parent) {}

void ScanBurst::install()
{
    static QPointer<ScanBurst> installed;
    if (installed || !qApp)
        return;
    installed = new ScanBurst(qApp);
    qApp->installEventFilter(installed);
}

void ScanBurst::takeIn(QWidget *scope, QWidget *own, Take take)
{
    new Scope(scope, own, std::move(take));
}

QString ScanBurst::notAddedText(const QString &code)
{
    return tr("SCANNED %1 NOT ADDED: CLOSE THIS WINDOW FIRST").arg(code);
}

bool ScanBurst::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !watched->isWidgetType())
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (type == QEvent::ShortcutOverride) {
        // No shortcut may take the burst's Return before it is known as one.
        if (!endsBurst(key))
            return false;
        event->accept();
        return true;
    }
    if (seenBefore(watched, key))
        return false;
    m_seen = key;
    m_seenAt = watched;
    m_seenTime = key->timestamp();

    if (!isReturnKey(key)) {
        typed(key);
        return false;
    }
    const bool burst = endsBurst(key);
    const bool taken = burst && burstEnded(static_cast<QWidget *>(watched));
    if (!taken)
        endRun();
    return taken;
}

bool ScanBurst::seenBefore(QObject *watched, const QKeyEvent *key) const
{
    if (key != m_seen || key->timestamp() != m_seenTime || !m_seenAt || watched == m_seenAt)
        return false;
    return static_cast<QWidget *>(watched)->isAncestorOf(static_cast<QWidget *>(m_seenAt.data()));
}

bool ScanBurst::endsBurst(const QKeyEvent *key) const
{
    const quint64 at = key->timestamp();
    return isReturnKey(key) && at != 0 && m_inRun && at >= m_last && at - m_last <= quint64(keyGapMs)
           && m_code.size() >= leastCharacters;
}

void ScanBurst::typed(const QKeyEvent *key)
{
    if (isModifierKey(key))
        return;
    const quint64 at = key->timestamp();
    if (at == 0 || key->isAutoRepeat() || !isCharacter(key)) {
        endRun();
        return;
    }
    const bool quick = m_inRun && at >= m_last && at - m_last <= quint64(keyGapMs);
    if (!quick)
        endRun();
    hold(QApplication::focusWidget());
    m_code += key->text();
    m_last = at;
    m_inRun = true;
}

bool ScanBurst::burstEnded(QWidget *receiver)
{
    QWidget *at = QApplication::focusWidget() ? QApplication::focusWidget() : receiver;
    const Scope *scope = Scope::around(at);
    if (!scope)
        return false;
    const bool overWindow = at->window() != scope->widget()->window();
    if (!overWindow && at == scope->own())
        return false;
    const QString code = m_code;
    const Take take = scope->take();
    giveBack();
    endRun();
    if (overWindow)
        Toast::show(at, notAddedText(code), Toast::Kind::Error, Toast::errorDurationMs);
    else if (take)
        take(code);
    return true;
}

void ScanBurst::hold(QWidget *focused)
{
    auto *field = qobject_cast<QLineEdit *>(focused);
    if (!field || field->isReadOnly())
        return;
    for (const Held &held : std::as_const(m_held)) {
        if (held.field == field)
            return;
    }
    m_held.append({field, field->text(), field->selectionStart(), int(field->selectedText().size()),
                   field->cursorPosition(), field->isModified()});
}

void ScanBurst::giveBack()
{
    for (const Held &held : std::as_const(m_held)) {
        QLineEdit *field = held.field;
        if (!field)
            continue;
        const bool changed = field->text() != held.text;
        if (changed)
            field->setText(held.text);
        if (held.selectionLength > 0 && held.cursor == held.selectionStart)
            field->setSelection(held.selectionStart + held.selectionLength, -held.selectionLength);
        else if (held.selectionLength > 0)
            field->setSelection(held.selectionStart, held.selectionLength);
        else
            field->setCursorPosition(held.cursor);
        field->setModified(held.modified);
        // Whoever follows the typing (a party's name, a discount) follows it
        // back; a list it asked for would catch the next scan.
        if (changed)
            Q_EMIT field->textEdited(held.text);
        if (auto *suggesting = qobject_cast<SuggestionField *>(field))
            suggesting->cancelSuggestions();
    }
}

void ScanBurst::endRun()
{
    m_inRun = false;
    m_code.clear();
    m_held.clear();
}
