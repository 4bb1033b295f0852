#pragma once

class CartScreen;

// Connects the sales screen's CHECKOUT to the checkout flow: payment method,
// checkout dialog, the stored sale and the reset for the next customer.
void connectCheckout(CartScreen *screen);
