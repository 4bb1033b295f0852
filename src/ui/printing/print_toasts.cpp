#include "ui/printing/print_toasts.h"

#include "ui/widgets/toast.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

struct PrintToast {
    QPointer<QWidget> screen;
    // The window the screen was in when the toast was told.
    QPointer<QWidget> window;
    QString text;
};

struct PrintToastQueue {
    QPointer<QLabel> shown;
    // The same, to be told apart from a label that went before it.
    const QLabel *shownLabel = nullptr;
    QString shownText;
    QList<PrintToast> waiting;
};

PrintToastQueue &queue()
{
    static PrintToastQueue toasts;
    return toasts;
}

bool onShow()
{
    const QLabel *label = queue().shown;
    return label && !label->isHidden();
}

// The window the toast shows over now: its screen's, whichever screen is up
// in it, or the one its screen was in, when the screen has gone.
QWidget *windowFor(const PrintToast &toast)
{
    for (QWidget *window : {toast.screen ? toast.screen->window() : nullptr, toast.window.data()}) {
        if (window && window->isVisible())
            return window;
    }
    return nullptr;
}

void showNext();

void present(QWidget *window, const QString &text)
{
    QLabel *label = Toast::show(window, text, Toast::Kind::Error, Toast::lingeringErrorDurationMs);
    queue().shown = label;
    queue().shownLabel = label;
    queue().shownText = text;
    // Its time is up, or another toast took its place.
    if (label) {
        QObject::connect(label, &QObject::destroyed, [label] {
            if (queue().shownLabel == label)
                showNext();
        });
    }
}

void showNext()
{
    PrintToastQueue &toasts = queue();
    toasts.shown = nullptr;
    toasts.shownLabel = nullptr;
    while (!toasts.waiting.isEmpty()) {
        const PrintToast next = toasts.waiting.takeFirst();
        if (QWidget *window = windowFor(next))
            return present(window, next.text);
    }
}

} // namespace

void PrintToasts::show(QWidget *screen, const QString &text)
{
    const PrintToast toast{screen, screen ? screen->window() : nullptr, text};
    PrintToastQueue &toasts = queue();
    if (!onShow()) {
        if (QWidget *window = windowFor(toast))
            present(window, text);
        return;
    }
    // The same words told again: a failure of its own, read for its own time.
    if (toasts.shownText == text)
        return Toast::prolong(toasts.shown, Toast::lingeringErrorDurationMs);
    if (std::none_of(toasts.waiting.begin(), toasts.waiting.end(),
                     [&text](const PrintToast &waiting) { return waiting.text == text; }))
        toasts.waiting.append(toast);
}

qsizetype PrintToasts::waiting()
{
    return queue().waiting.size();
}

void PrintToasts::clear()
{
    queue().waiting.clear();
}
