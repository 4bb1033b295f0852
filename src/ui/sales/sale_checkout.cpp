#include "ui/sales/sale_checkout.h"

#include "ui/sales/cart_screen.h"

void connectCheckout(CartScreen *screen)
{
    QObject::connect(screen, &CartScreen::checkoutRequested, screen, &CartScreen::checkout);
}
