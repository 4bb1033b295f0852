#include "routes/routes.h"

#include "utilities/my_navigator.h"

void registerRoutes()
{
    // MyNavigator::registerRoute(MyNavigator::splashRoute, [] { return new SplashScreen; });
    // MyNavigator::registerRoute(MyNavigator::homeRoute, [] { return new HomeScreen; });
}
