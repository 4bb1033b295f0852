/*
 * Slides a screen sideways by animating its pos property. Enter and exit both move it by the width
 * of its parent, or by its own width when it has none, and share one helper that builds, places
 * and starts the animation. finishNow jumps a running slide to its end.
 */
#include "ui/shell/enter_exit_route.h"

#include <QEasingCurve>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace {

int slideDistance(const QWidget *screen)
{
    const QWidget *area = screen->parentWidget();
    return area ? area->width() : screen->width();
}

QPropertyAnimation *slide(QWidget *screen, const QPoint &from, const QPoint &to, std::function<void()> done)
{
    auto *animation = new QPropertyAnimation(screen, QByteArrayLiteral("pos"), screen);
    animation->setDuration(EnterExitRoute::durationMs);
    animation->setEasingCurve(QEasingCurve::Linear);
    animation->setStartValue(from);
    animation->setEndValue(to);
    if (done) {
        // The animation is the connection's context, so `done` cannot run after the animation is
        // gone.
        QObject::connect(animation, &QAbstractAnimation::finished, animation, [done = std::move(done)] { done(); });
    }
    // Moved to the start point first, so the screen never shows at its final place before the
    // slide.
    screen->move(from);
    // The animation deletes itself when it stops, so the returned pointer is only valid while it
    // runs.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

} // namespace

QPropertyAnimation *EnterExitRoute::enter(QWidget *screen, std::function<void()> done)
{
    const QPoint place = screen->pos();
    return slide(screen, place + QPoint(slideDistance(screen), 0), place, std::move(done));
}

QPropertyAnimation *EnterExitRoute::exit(QWidget *screen, std::function<void()> done)
{
    const QPoint place = screen->pos();
    return slide(screen, place, place + QPoint(slideDistance(screen), 0), std::move(done));
}

void EnterExitRoute::finishNow(QPropertyAnimation *animation)
{
    if (animation && animation->state() != QAbstractAnimation::Stopped)
        animation->setCurrentTime(animation->totalDuration());
}
