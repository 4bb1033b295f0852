/*
 * Tells scanner bursts from typing with a single application-wide event filter. Each non-Return
 * key goes through typed(), which records a Stroke together with what the focused field held just
 * before the key reached it. At a Return, scanned() asks ScanRhythm for a code, using the Names of
 * the nearest Scope. burstEnded() then restores the fields the burst reached and either hands the
 * code to the Scope's `take` or shows a toast. Scope objects are children of the widgets given to
 * takeIn/refuseIn and are found by walking up from the focused widget; m_strokes is the current
 * run, cleared by endRun.
 */
#include "ui/widgets/scan_burst.h"

#include "core/basket/scan_rhythm.h"
#include "ui/widgets/suggestion_field.h"
#include "ui/widgets/toast.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>

// A Scope is a child of the scope widget, so it is destroyed with that widget, and widget()
// depends on that parent. m_own is a QPointer, so a scan field that has been destroyed reads as
// nullptr.
class ScanBurst::Scope : public QObject {
public:
    Scope(QWidget *scope, QWidget *own, Take take, Names names, bool refuses)
        : QObject(scope), m_own(own), m_take(std::move(take)), m_names(std::move(names)), m_refuses(refuses)
    {
    }

    QWidget *widget() const { return static_cast<QWidget *>(parent()); }
    QWidget *own() const { return m_own; }
    Take take() const { return m_take; }
    const Names &names() const { return m_names; }
    bool refuses() const { return m_refuses; }

    // The nearest shown place that takes or refuses scans around `at`,
    // across the windows opened from it; nullptr when there is none.
    static Scope *around(QWidget *at)
    {
        // Hidden widgets are skipped but their parents are still searched; the first Scope found
        // on the way up wins, so an inner scope takes precedence over an outer one.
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
    Names m_names;
    bool m_refuses = false;
};

namespace {

bool isReturnKey(const QKeyEvent *key)
{
    // The keypad flag is masked off so that the numeric pad's Enter counts the same as Return; any
    // other modifier disqualifies the key.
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

// Only printable text counts as a character, and only without Control, Alt or Meta; Shift is
// allowed, so capitals count.
bool isCharacter(const QKeyEvent *key)
{
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint()
           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// A password field shows no character typed into it, and neither does a message about it.
bool hiddenIn(const QWidget *field)
{
    const auto *line = qobject_cast<const QLineEdit *>(field);
    return line && line->echoMode() != QLineEdit::Normal;
}

QString hiddenCharacter(const QWidget *field)
{
    // The same masking character the style draws in password fields.
    return QString(QChar(field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field)));
}

} // namespace

ScanBurst::ScanBurst(QObject *parent) : QObject(parent) {}

void ScanBurst::install()
{
    // A static QPointer makes later calls do nothing while the first filter lives; without an
    // application object nothing is installed.
    static QPointer<ScanBurst> installed;
    if (installed || !qApp)
        return;
    installed = new ScanBurst(qApp);
    qApp->installEventFilter(installed);
}

void ScanBurst::takeIn(QWidget *scope, QWidget *own, Take take, Names names)
{
    new Scope(scope, own, std::move(take), std::move(names), false);
}

void ScanBurst::refuseIn(QWidget *scope, Names names)
{
    new Scope(scope, nullptr, {}, std::move(names), true);
}

QString ScanBurst::notAddedText(const QString &code)
{
    return tr("SCANNED %1 NOT ADDED: CLOSE THIS WINDOW FIRST").arg(code);
}

bool ScanBurst::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only key presses and shortcut overrides sent to widgets are looked at; every other event
    // passes through untouched.
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !watched->isWidgetType())
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    // Accepting the override tells Qt the widget wants the key, so the Return arrives as a
    // KeyPress and no shortcut fires.
    if (type == QEvent::ShortcutOverride) {
        // No shortcut may take the burst's Return before it is known as one.
        if (scanned(key, static_cast<QWidget *>(watched)).isEmpty())
            return false;
        event->accept();
        return true;
    }
    // An unhandled key press travels up to each parent and passes this filter again each time;
    // only its first delivery is recorded.
    if (seenBefore(watched, key))
        return false;
    m_seen = key;
    m_seenAt = watched;
    m_seenTime = key->timestamp();

    // Non-Return keys are never swallowed, so they reach their fields as typed.
    if (!isReturnKey(key)) {
        typed(key);
        return false;
    }
    const QString code = scanned(key, static_cast<QWidget *>(watched));
    // A Return is swallowed only when burstEnded takes it, and the run is cleared either way, so
    // the next keys start a fresh run.
    const bool taken = !code.isEmpty() && burstEnded(static_cast<QWidget *>(watched), code);
    endRun();
    return taken;
}

bool ScanBurst::seenBefore(QObject *watched, const QKeyEvent *key) const
{
    // A propagated key has the same address and timestamp and arrives at an ancestor of its first
    // receiver; any other case is a new key.
    if (key != m_seen || key->timestamp() != m_seenTime || !m_seenAt || watched == m_seenAt)
        return false;
    return static_cast<QWidget *>(watched)->isAncestorOf(static_cast<QWidget *>(m_seenAt.data()));
}

QWidget *ScanBurst::placeOf(QWidget *receiver)
{
    // Falls back to the receiver when no widget in the application has focus.
    return QApplication::focusWidget() ? QApplication::focusWidget() : receiver;
}

QString ScanBurst::scanned(const QKeyEvent *key, QWidget *receiver) const
{
    // A Return with no time never yields a code.
    if (!isReturnKey(key) || key->timestamp() == 0)
        return {};
    const Scope *scope = Scope::around(placeOf(receiver));
    return ScanRhythm::scannedCode(strokeKeys(), key->timestamp(), scope ? scope->names() : Names());
}

void ScanBurst::typed(const QKeyEvent *key)
{
    // Returns before endRun, so a modifier between two characters leaves the run intact.
    if (isModifierKey(key))
        return;
    const quint64 at = key->timestamp();
    // A key marked as a repeat is judged like any other: X marks a scanner's
    // "00" as one when the window's thread was busy as the keys came.
    if (at == 0 || !isCharacter(key)) {
        // A program-made key or a non-character key such as Backspace or an arrow ends the run.
        endRun();
        return;
    }
    // If the gap since the previous stroke is too long for ScanRhythm, a new run starts with this
    // key.
    if (!m_strokes.isEmpty() && !ScanRhythm::continues(m_strokes.constLast().at, at))
        endRun();
    // The filter runs before the field handles the key, so holdOf captures the field as it was
    // before this character.
    m_strokes.append({at, key->text(), holdOf(QApplication::focusWidget())});
    forgetTyping();
    // No code runs this long: what a person types on and on is not kept.
    if (m_strokes.size() > longestCode)
        m_strokes.remove(0, m_strokes.size() - longestCode);
}

bool ScanBurst::burstEnded(QWidget *receiver, const QString &code)
{
    const QPointer<QWidget> at = placeOf(receiver);
    const Scope *scope = Scope::around(at);
    // With no scope around the focus, the Return goes to the widget as usual.
    if (!scope)
        return false;
    // The code is what the burst's last strokes typed.
    qsizetype start = m_strokes.size();
    // Walks back from the last stroke until the strokes' texts cover the code. For strokes
    // "9","4","0","0","6" and code "4006", start stops at 1, so the "9" stays in its field as
    // typed.
    for (qsizetype length = 0; length < code.size() && start > 0;)
        length += m_strokes.at(--start).text.size();
    // True when the focus is in another window than the scope's, such as a dialog opened over it.
    const bool overWindow = at->window() != scope->widget()->window();
    // The scan field keeps what was typed into it, unless a person's keys
    // there came before a code the place knows.
    if (!scope->refuses() && !overWindow && at == scope->own()) {
        const auto *own = qobject_cast<const QLineEdit *>(at.data());
        // The Return is left to the scan field when it is not a line edit, when it holds exactly
        // the code, or when the code is not a known product; otherwise a person's keys came before
        // a known code, and the burst is undone and taken.
        if (!own || own->text() == code || !ScanRhythm::isKnownCode(code, scope->names()))
            return false;
    }
    const bool refused = overWindow || scope->refuses();
    const Take take = scope->take();
    // Whoever follows a field given back may type or scan in turn.
    const QList<Stroke> burst = m_strokes.mid(start);
    endRun();
    QString shown;
    QList<QWidget *> reached;
    QList<const Held *> keepers;
    // Each field as it was before the first of the burst's keys that reached it.
    for (const Stroke &stroke : burst) {
        shown += hiddenIn(stroke.before.field) ? hiddenCharacter(stroke.before.field) : stroke.text;
        QWidget *field = stroke.before.field;
        if (!field || reached.contains(field))
            continue;
        reached.append(field);
        giveBack(stroke.before);
        // Keepers are deduplicated by window, so each window gets back the state from before its
        // earliest stroke.
        if (stroke.before.keeper && !std::any_of(keepers.cbegin(), keepers.cend(), [&](const Held *kept) {
                return kept->keeper == stroke.before.keeper;
            }))
            keepers.append(&stroke.before);
    }
    // Window states are restored after all fields, so they are the last thing set and override
    // whatever the fields' textEdited signals changed.
    for (const Held *held : std::as_const(keepers)) {
        if (auto *keeper = dynamic_cast<KeepsState *>(held->keeper.data()))
            keeper->giveBackState(held->state);
    }
    if (refused)
        Toast::show(at ? at.data() : receiver, notAddedText(shown), Toast::Kind::Error, Toast::errorDurationMs);
    else if (take)
        take(code);
    // True even when there is no `take`: a burst inside a scope never presses Return.
    return true;
}

ScanBurst::Held ScanBurst::holdOf(QWidget *focused)
{
    Held held;
    // Read-only fields and other widgets return an empty Held with no field, so giveBack leaves
    // them alone.
    if (auto *line = qobject_cast<QLineEdit *>(focused); line && !line->isReadOnly()) {
        held.text = line->text();
        held.cursor = line->cursorPosition();
        held.anchor = held.cursor;
        if (line->hasSelectedText()) {
            const int first = line->selectionStart();
            // The anchor is the end of the selection away from the cursor; for a selection 2..5
            // with the cursor at 2, the anchor is 5.
            held.anchor = held.cursor == first ? line->selectionEnd() : first;
        }
        held.modified = line->isModified();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(focused); plain && !plain->isReadOnly()) {
        held.text = plain->toPlainText();
        held.anchor = plain->textCursor().anchor();
        held.cursor = plain->textCursor().position();
        held.modified = plain->document()->isModified();
    } else if (auto *list = qobject_cast<QComboBox *>(focused)) {
        // A closed list chooses the row whose text begins with the keys.
        held.index = list->currentIndex();
        held.text = list->currentText();
    } else {
        return held;
    }
    held.field = focused;
    // The window state is captured at each key, so every stroke carries the state from just before
    // it.
    if (auto *keeper = dynamic_cast<KeepsState *>(focused->window())) {
        held.keeper = focused->window();
        held.state = keeper->heldState();
    }
    return held;
}

void ScanBurst::giveBack(const Held &held)
{
    QWidget *widget = held.field;
    if (auto *field = qobject_cast<QLineEdit *>(widget)) {
        const bool changed = field->text() != held.text;
        if (changed)
            field->setText(held.text);
        // A negative length selects backwards, which leaves the cursor at `held.cursor` as it was.
        if (held.anchor != held.cursor)
            field->setSelection(held.anchor, held.cursor - held.anchor);
        else
            field->setCursorPosition(held.cursor);
        // Set after setText, since setText clears the modified flag.
        field->setModified(held.modified);
        // Whoever follows the typing (a party's name, a discount) follows it
        // back; a list it asked for would catch the next scan.
        if (changed)
            Q_EMIT field->textEdited(held.text);
        if (auto *suggesting = qobject_cast<SuggestionField *>(field))
            suggesting->cancelSuggestions();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget)) {
        if (plain->toPlainText() != held.text)
            plain->setPlainText(held.text);
        QTextCursor cursor = plain->textCursor();
        cursor.setPosition(held.anchor);
        cursor.setPosition(held.cursor, QTextCursor::KeepAnchor);
        plain->setTextCursor(cursor);
        plain->document()->setModified(held.modified);
    } else if (auto *list = qobject_cast<QComboBox *>(widget)) {
        if (list->isEditable() && list->currentText() != held.text)
            list->setEditText(held.text);
        if (list->currentIndex() != held.index) {
            list->setCurrentIndex(held.index);
            // Emitted so that whatever follows the user's choice follows the restored row too.
            Q_EMIT list->activated(held.index);
        }
    }
}

QList<ScanRhythm::Key> ScanBurst::strokeKeys() const
{
    QList<ScanRhythm::Key> keys;
    keys.reserve(m_strokes.size());
    for (const Stroke &stroke : m_strokes)
        keys.append({stroke.at, stroke.text});
    return keys;
}

QList<quint64> ScanBurst::strokeTimes() const
{
    QList<quint64> times;
    times.reserve(m_strokes.size());
    for (const Stroke &stroke : m_strokes)
        times.append(stroke.at);
    return times;
}

void ScanBurst::forgetTyping()
{
    // Strokes before the index ScanRhythm returns can no longer start a burst; 0 keeps them all.
    const qsizetype first = ScanRhythm::firstStillNeeded(strokeTimes());
    if (first > 0)
        m_strokes.remove(0, first);
}

void ScanBurst::endRun()
{
    m_strokes.clear();
}
