#include "ui/shell/my_navigator.h"

#include "ui/shell/enter_exit_route.h"

#include <QApplication>
#include <QLayout>
#include <QList>
#include <QPointer>
#include <QPropertyAnimation>
#include <QStackedWidget>

namespace {

struct NavigatorState {
    QPointer<QStackedWidget> area;
    QHash<QString, MyNavigator::RouteFactory> routes;
    QList<QPointer<QPropertyAnimation>> slides;
};

NavigatorState &state()
{
    static NavigatorState s;
    return s;
}

void track(QPropertyAnimation *animation)
{
    auto &slides = state().slides;
    slides.removeAll(nullptr);
    slides.append(animation);
}

// Lays the screen area out now, so that a slide starts from the final place
// rather than being yanked there by the next layout pass.
void settleLayout(QStackedWidget *area, QWidget *screen)
{
    if (QLayout *layout = area->layout())
        layout->activate();
    screen->setGeometry(area->contentsRect());
}

void discard(QWidget *screen)
{
    screen->hide();
    screen->deleteLater();
}

bool refuse(QWidget *screen)
{
    delete screen;
    return false;
}

} // namespace

void MyNavigator::bind(QStackedWidget *screenArea)
{
    finishAnimations();
    state().area = screenArea;
}

QStackedWidget *MyNavigator::screenArea()
{
    return state().area;
}

QWidget *MyNavigator::current()
{
    QStackedWidget *area = state().area;
    return area ? area->currentWidget() : nullptr;
}

int MyNavigator::depth()
{
    QStackedWidget *area = state().area;
    return area ? area->count() : 0;
}

bool MyNavigator::canPop()
{
    return depth() > 1;
}

bool MyNavigator::push(QWidget *screen)
{
    QStackedWidget *area = state().area;
    if (!screen)
        return false;
    if (!area)
        return refuse(screen);
    finishAnimations();

    QPointer<QWidget> below = area->currentWidget();
    area->addWidget(screen);
    area->setCurrentWidget(screen);
    screen->raise();
    settleLayout(area, screen);

    // The screen below stays in sight while the new one slides over it.
    if (below) {
        below->setGeometry(area->contentsRect());
        below->show();
        below->stackUnder(screen);
    }
    QPointer<QStackedWidget> guardedArea = area;
    track(EnterExitRoute::enter(screen, [below, guardedArea] {
        if (below && guardedArea && guardedArea->currentWidget() != below)
            below->hide();
    }));
    return true;
}

bool MyNavigator::pop()
{
    QStackedWidget *area = state().area;
    if (!area || area->count() < 2)
        return false;
    finishAnimations();

    QWidget *top = area->currentWidget();
    QWidget *below = area->widget(area->indexOf(top) - 1);
    QPointer<QWidget> focus = below ? below->focusWidget() : nullptr;

    area->removeWidget(top); // the screen below becomes current
    if (below)
        area->setCurrentWidget(below);

    // The popped screen leaves the stack at once but stays in sight over the
    // one below while it slides out.
    top->setGeometry(area->contentsRect());
    top->show();
    top->raise();
    // A field that went with a tab changed meanwhile ("Add all items to cart"
    // shows the Sale tab) cannot have it back: the screen keeps the focus it
    // took as it came back, if any.
    if (focus && focus->isVisible())
        focus->setFocus();
    else if (below && !below->isAncestorOf(QApplication::focusWidget()))
        below->setFocus();

    QPointer<QWidget> leaving = top;
    track(EnterExitRoute::exit(top, [leaving] {
        if (leaving)
            discard(leaving);
    }));
    return true;
}

bool MyNavigator::replace(QWidget *screen)
{
    QStackedWidget *area = state().area;
    if (!screen)
        return false;
    if (!area)
        return refuse(screen);
    finishAnimations();

    QWidget *old = area->currentWidget();
    area->addWidget(screen);
    area->setCurrentWidget(screen);
    if (old) {
        area->removeWidget(old);
        discard(old);
    }
    return true;
}

bool MyNavigator::replaceAll(QWidget *screen)
{
    QStackedWidget *area = state().area;
    if (!screen)
        return false;
    if (!area)
        return refuse(screen);
    finishAnimations();

    area->addWidget(screen);
    area->setCurrentWidget(screen);
    // Only now take the others away, so that none of them is shown again on the way.
    for (int i = area->count() - 1; i >= 0; --i) {
        QWidget *other = area->widget(i);
        if (other != screen) {
            area->removeWidget(other);
            discard(other);
        }
    }
    return true;
}

void MyNavigator::registerRoute(const QString &name, RouteFactory factory)
{
    state().routes.insert(name, std::move(factory));
}

void MyNavigator::unregisterRoute(const QString &name)
{
    state().routes.remove(name);
}

const QHash<QString, MyNavigator::RouteFactory> &MyNavigator::routes()
{
    return state().routes;
}

QWidget *MyNavigator::createRoute(const QString &name)
{
    const auto it = state().routes.constFind(name);
    if (it == state().routes.constEnd() || !*it)
        return nullptr;
    return (*it)();
}

bool MyNavigator::goToHomeScreen()
{
    if (!state().area)
        return false;
    QWidget *home = createRoute(QString::fromLatin1(homeRoute));
    if (!home)
        return false;
    return replace(home);
}

bool MyNavigator::isAnimating()
{
    for (const auto &slide : std::as_const(state().slides)) {
        if (slide && slide->state() != QAbstractAnimation::Stopped)
            return true;
    }
    return false;
}

void MyNavigator::finishAnimations()
{
    // Finishing a slide may start nothing new, but copy anyway: callbacks run here.
    const auto slides = state().slides;
    state().slides.clear();
    for (const auto &slide : slides)
        EnterExitRoute::finishNow(slide);
}
