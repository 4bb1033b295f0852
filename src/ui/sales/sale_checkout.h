#pragma once

class CartScreen;

// Makes the sales screen's CHECKOUT run CartScreen::checkout(). A screen
// left unconnected only says that CHECKOUT was tapped.
void connectCheckout(CartScreen *screen);
