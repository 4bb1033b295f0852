/*
 * Shows one toast label at a time over a window. show() first dismisses any toast still shown
 * through the shared QPointer that shown() returns. It then builds a ToastLabel as a child of the
 * window, sizes and places it, and starts a precise single-shot timer, owned by the label, that
 * hides and deletes it. The label keeps its place by filtering its window's resize and child-added
 * events. prolong() finds that timer by its object name, and current() and dismiss() work through
 * the same pointer, which Qt resets to null once the label is deleted.
 */
#include "ui/widgets/toast.h"

#include "ui/theme/kit_styles.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace {

// Space kept free at each side of the window when the text must wrap.
constexpr int sideMargin = 24;
// The timer that ends a toast's time.
constexpr const char *timeName = "toastTime";

class ToastLabel : public QLabel {
public:
    ToastLabel(QWidget *window, Toast::Place place) : QLabel(window), m_place(place)
    {
        // Watching the window lets the toast follow its resizes and stay above children added
        // after it.
        window->installEventFilter(this);
    }

    void reposition()
    {
        QWidget *window = parentWidget();
        if (!window)
            return;
        // One line when it fits, wrapped to the window's width otherwise.
        ensurePolished();
        // For a window 500 wide the label is at most 452 wide; it is never narrower than 100, even
        // in a tiny window.
        const int widest = qMax(100, window->width() - 2 * sideMargin);
        // Wrapping is turned off first so that sizeHint() gives the width of the text on one line.
        setWordWrap(false);
        QSize size = sizeHint();
        if (size.width() > widest) {
            setWordWrap(true);
            // heightForWidth() gives the height the wrapped text needs at that width.
            size = QSize(widest, heightForWidth(widest));
        }
        resize(size);
        const QRect area = window->rect();
        const int x = area.left() + (area.width() - width()) / 2;
        // Bottom example: in a window 600 tall, a label 40 tall gets y = 599 + 1 - 50 - 40 = 510,
        // so its lower edge is 50 above the window's.
        const int y = m_place == Toast::Place::Centre ? area.top() + (area.height() - height()) / 2
                                                      : area.bottom() + 1 - Toast::bottomGap - height();
        move(x, y);
        // Puts the label above every sibling, including widgets added after it.
        raise();
    }

protected:
    // A click on the toast is the toast's: it must not open what lies beneath.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Deferred to the next pass of the event loop, so the new size or child is in place before
        // the label measures and raises itself.
        if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
            QTimer::singleShot(0, this, [this] { reposition(); });
        return QLabel::eventFilter(watched, event);
    }

private:
    Toast::Place m_place;
};

// A single pointer shared by every call; it becomes null once the label is deleted, whether by its
// timer or by dismiss().
QPointer<QLabel> &shown()
{
    static QPointer<QLabel> label;
    return label;
}

} // namespace

QLabel *Toast::show(QWidget *anyWidget, const QString &text, Kind kind, int durationMs, Place place)
{
    if (!anyWidget)
        return nullptr;
    QWidget *window = anyWidget->window();
    // Keeps one toast at a time: the previous one goes before the new one is made.
    dismiss();

    auto *label = new ToastLabel(window, place);
    label->setObjectName(QStringLiteral("toast"));
    label->setText(text);
    // Plain text, so the message is never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFocusPolicy(Qt::NoFocus);
    label->setStyleSheet(Theme::Kit::toast(kind == Kind::Success ? Theme::Colour::success : Theme::Colour::error));
    // Sized and placed before show() so it never appears at a default place.
    label->reposition();
    label->show();
    shown() = label;

    // Precise: a coarse timer may end a 2 s toast up to 100 ms early.
    auto *time = new QTimer(label);
    time->setObjectName(QLatin1String(timeName));
    time->setSingleShot(true);
    time->setTimerType(Qt::PreciseTimer);
    QObject::connect(time, &QTimer::timeout, label, [label] {
        label->hide();
        label->deleteLater();
    });
    // A negative duration is clamped to 0, which removes the toast at the next pass of the event
    // loop.
    time->start(qMax(0, durationMs));
    return label;
}

void Toast::prolong(QLabel *toast, int durationMs)
{
    // A label that did not come from show() has no such child, and nothing happens. With 300 ms
    // left, prolong(toast, 2000) restarts the timer at 2000; with 3000 ms left it changes nothing.
    auto *time = toast ? toast->findChild<QTimer *>(QLatin1String(timeName), Qt::FindDirectChildrenOnly) : nullptr;
    if (time && time->isActive() && time->remainingTime() < durationMs)
        time->start(durationMs);
}

QLabel *Toast::success(QWidget *anyWidget, const QString &text, Place place)
{
    return show(anyWidget, text, Kind::Success, successDurationMs, place);
}

QLabel *Toast::error(QWidget *anyWidget, const QString &text, Place place)
{
    return show(anyWidget, text, Kind::Error, errorDurationMs, place);
}

QLabel *Toast::current()
{
    QLabel *label = shown();
    // A hidden label counts as gone, since its timeout hides it before deleteLater() removes it.
    return label && !label->isHidden() ? label : nullptr;
}

void Toast::dismiss()
{
    if (QLabel *label = shown()) {
        label->hide();
        label->deleteLater();
    }
    // Cleared even when no toast was shown.
    shown() = nullptr;
}
