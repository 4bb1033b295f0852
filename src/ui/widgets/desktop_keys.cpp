/*
 * Adds desktop keyboard behaviour to screens built for touch. An application-wide event filter
 * turns plain Return or Enter on a focused push or tool button into a click, and ScanBurst is
 * installed after it. The helper objects are children of the widgets they serve, so each is
 * deleted with its widget. FocusOnOpen waits for its page's first Show and then focuses a field on
 * the next pass of the event loop. EscapeAction only holds a callback; escape() finds these
 * callbacks by walking up from the focused widget, and falls back to the current screen's back
 * arrow.
 */
#include "ui/widgets/desktop_keys.h"

#include "core/purchase/purchase_basket.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/scan_burst.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// Accepts Return or Enter with no modifiers, and keypad Enter, which arrives with KeypadModifier
// set; Shift+Return or Ctrl+Enter fail and keep their usual meaning.
bool isPlainReturn(const QKeyEvent *key)
{
    const bool plain =
        key->modifiers() == Qt::NoModifier || (key->key() == Qt::Key_Enter && key->modifiers() == Qt::KeypadModifier);
    return plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
}

// Return on a focused button. A push button in a dialog that is (auto)default
// presses itself; every other one only knew Space.
class ReturnPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An application filter sees the event again at each parent it propagates to, so only the
        // delivery to the focused widget itself is handled.
        if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget())
            return false;
        if (!isPlainReturn(static_cast<QKeyEvent *>(event)))
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !(qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)))
            return false;
        if (auto *push = qobject_cast<QPushButton *>(button); push && (push->autoDefault() || push->isDefault()))
            return false;
        // A disabled or hidden button lets the key pass on untouched.
        if (!button->isEnabled() || !button->isVisible())
            return false;
        button->click();
        // Consuming the press stops the focused button from also receiving the Return.
        return true;
    }
};

// Filters its page's events; as the page's child it is deleted with it.
class FocusOnOpen : public QObject {
public:
    FocusOnOpen(QWidget *page, QWidget *field) : QObject(page), m_field(field) { page->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            // Once the page is laid out and the slide has begun; only the first time.
            watched->removeEventFilter(this);
            if (!m_field)
                return false;
            // The field is the context object, so the call is dropped if the field dies first; it
            // is checked again because it may be hidden or disabled by the time this runs.
            QTimer::singleShot(0, m_field.data(), [field = m_field] {
                if (!field || !field->isVisible() || !field->isEnabled())
                    return;
                field->setFocus(Qt::OtherFocusReason);
                // What a form opens with is typed over, as after Tab.
                if (auto *line = qobject_cast<QLineEdit *>(field.data()))
                    line->selectAll();
            });
        }
        // Show is never consumed, so the page still handles it.
        return false;
    }

private:
    QPointer<QWidget> m_field;
};

// Marks a scope with an Escape handler; escape() finds it among the scope's children. An empty
// function never takes the key.
class EscapeAction : public QObject {
public:
    EscapeAction(QWidget *scope, std::function<bool()> action) : QObject(scope), m_action(std::move(action)) {}
    bool run() const { return m_action && m_action(); }

private:
    std::function<bool()> m_action;
};

} // namespace

void DesktopKeys::install(QApplication &app)
{
    // The QPointer becomes null when the filter dies with its application, so a later QApplication
    // gets a new filter, while a second call for the same one returns here.
    static QPointer<ReturnPresses> installed;
    if (installed && installed->parent() == &app)
        return;
    installed = new ReturnPresses(&app);
    app.installEventFilter(installed);
    // Installed last, so it sees a burst's Return before a button would take it.
    ScanBurst::install();
}

void DesktopKeys::takeScans(QWidget *scope, QWidget *own, std::function<void(const QString &code)> take,
                            std::function<bool(const QString &code)> names)
{
    ScanBurst::takeIn(scope, own, std::move(take), std::move(names));
}

void DesktopKeys::refuseScans(QWidget *scope)
{
    // Where a key held down and a slow scanner come alike, a product's code
    // is a scan wherever it was typed.
    ScanBurst::refuseIn(scope, [](const QString &code) { return PurchaseBasket::productOf(code) != nullptr; });
}

void DesktopKeys::focusOnOpen(QWidget *page, QWidget *field)
{
    // A null page or field installs nothing; the helper belongs to the page.
    if (page && field)
        new FocusOnOpen(page, field);
}

void DesktopKeys::submitOnReturn(QLineEdit *field, QAbstractButton *button)
{
    // With the button as context, the connection goes when the button is deleted; a disabled
    // button ignores Return.
    QObject::connect(field, &QLineEdit::returnPressed, button, [button] {
        if (button->isEnabled())
            button->click();
    });
}

void DesktopKeys::setDefaultButton(QPushButton *button)
{
    button->setAutoDefault(true);
    button->setDefault(true);
}

bool DesktopKeys::opensPicker(const QKeyEvent *key)
{
    // KeypadModifier is masked, so Alt+Down from the keypad counts like the arrow key; Shift+F4
    // leaves other modifiers and yields false.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Space:
    case Qt::Key_F4:
        return modifiers == Qt::NoModifier;
    case Qt::Key_Down:
        return modifiers == Qt::AltModifier;
    default:
        return false;
    }
}

void DesktopKeys::onEscape(QWidget *scope, std::function<bool()> action)
{
    new EscapeAction(scope, std::move(action));
}

bool DesktopKeys::escape(QWidget *area, QWidget *from)
{
    // An area that is not a stacked widget, or an empty stack, takes nothing.
    auto *stack = qobject_cast<QStackedWidget *>(area);
    QWidget *top = stack ? stack->currentWidget() : nullptr;
    if (!top)
        return false;
    // Focus outside the current screen (a bar, or another window) starts the search at the screen
    // itself.
    QWidget *start = from && top->isAncestorOf(from) ? from : top;
    // The innermost scope is asked first; hidden widgets are skipped, so a closed drawer's action
    // cannot take the key.
    for (QWidget *w = start; w && w != area; w = w->parentWidget()) {
        if (!w->isVisible())
            continue;
        for (QObject *child : w->children()) {
            // EscapeAction has no Q_OBJECT, so qobject_cast cannot identify it.
            const auto *action = dynamic_cast<const EscapeAction *>(child);
            if (action && action->run())
                return true;
        }
    }
    // The first app bar whose back arrow is shown within the screen and enabled is clicked.
    for (AppBar *bar : top->findChildren<AppBar *>()) {
        QAbstractButton *back = bar->backArrow();
        if (back && back->isVisibleTo(top) && back->isEnabled()) {
            back->click();
            return true;
        }
    }
    return false;
}
