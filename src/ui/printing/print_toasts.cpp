#include "ui/printing/print_toasts.h"

#include "ui/widgets/toast.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

struct WaitingToast {
    QPointer<QWidget> screen;
    QString text;
};

struct PrintToastQueue {
    QPointer<QLabel> shown;
    // The same, to be told apart from a label that went before it.
    const QLabel *shownLabel = nullptr;
    QString shownText;
    QList<WaitingToast> waiting;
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

void showNext();

void present(QWidget *screen, const QString &text)
{
    QLabel *label = Toast::show(screen, text, Toast::Kind::Error, Toast::lingeringErrorDurationMs);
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
        const WaitingToast next = toasts.waiting.takeFirst();
        if (next.screen && next.screen->isVisible())
            return present(next.screen, next.text);
    }
}

} // namespace

void PrintToasts::show(QWidget *screen, const QString &text)
{
    if (!screen || !screen->isVisible())
        return;
    PrintToastQueue &toasts = queue();
    if (!onShow())
        return present(screen, text);
    const bool known = toasts.shownText == text
                       || std::any_of(toasts.waiting.begin(), toasts.waiting.end(),
                                      [&text](const WaitingToast &w) { return w.text == text; });
    if (!known)
        toasts.waiting.append({screen, text});
}

qsizetype PrintToasts::waiting()
{
    return queue().waiting.size();
}

void PrintToasts::clear()
{
    queue().waiting.clear();
}
