#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QStackedWidget;
class QWidget;

// The stack of screens shown in the main window's screen area. Screens
// navigate without being handed anything, so the stack is reachable from
// anywhere; the main window binds its screen area at construction.
//
// The navigator takes ownership of every screen given to it. Screens that
// leave the stack are deleted later, never under the feet of the slot that
// asked for the change.
class MyNavigator {
public:
    using RouteFactory = std::function<QWidget *()>;

    // The only named routes.
    static constexpr const char *splashRoute = "/splash";
    static constexpr const char *homeRoute = "/home";

    // Binds the stack to a screen area; nullptr unbinds it.
    static void bind(QStackedWidget *screenArea);
    static QStackedWidget *screenArea();

    // The screen on top, or nullptr when the stack is empty.
    static QWidget *current();
    // How many screens the stack holds (a screen sliding out no longer counts).
    static int depth();
    static bool canPop();

    // Puts `screen` on top, sliding it in from the right. False (and the
    // screen is deleted) when no screen area is bound.
    static bool push(QWidget *screen);
    // Slides the top screen out to the right, then deletes it. The bottom
    // screen is never popped: false then.
    static bool pop();
    // Puts `screen` in place of the top screen, which is deleted; no slide.
    static bool replace(QWidget *screen);
    // Makes `screen` the only screen; every other one is deleted; no slide.
    static bool replaceAll(QWidget *screen);

    // The named routes: later screens register the factories of "/splash"
    // and "/home" here.
    static void registerRoute(const QString &name, RouteFactory factory);
    static void unregisterRoute(const QString &name);
    static const QHash<QString, RouteFactory> &routes();
    // A new screen of the named route, or nullptr when the name is unknown.
    static QWidget *createRoute(const QString &name);

    // Replaces the top screen by a new home screen. False, and nothing
    // changes, while "/home" is not registered.
    static bool goToHomeScreen();

    // Whether a slide is running.
    static bool isAnimating();
    // Ends every running slide at once, as if its time had run out.
    static void finishAnimations();
};
