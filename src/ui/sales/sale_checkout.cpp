#include "ui/sales/sale_checkout.h"

#include "core/sales/checkout_math.h"
#include "ui/printing/receipt_actions.h"
#include "ui/sales/cart_screen.h"
#include "ui/sales/checkout_flow.h"

void connectCheckout(CartScreen *screen)
{
    QObject::connect(screen, &CartScreen::checkoutRequested, screen, [screen] {
        CheckoutHooks hooks;
        hooks.isBusy = [screen] { return screen->busy(); };
        hooks.setBusy = [screen](bool busy) { screen->setBusy(busy); };
        hooks.holdScans = [screen](bool held) { screen->holdScans(held); };
        // The flow owns the timing: the reset at once, the second clearing 250 ms later.
        hooks.resetAfterSale = [screen] { screen->resetState(); };
        hooks.clearBasket = [screen] { screen->clearBasket(); };
        hooks.refreshAmount = [screen] { screen->refreshAmount(); };
        // The tap sets the total, which new basket lines carry as their bill amount.
        screen->setTotalText(CheckoutMath::checkoutTapped(CheckoutMath::BasketTotals::current()).totalText);
        if (CheckoutFlow *flow = CheckoutFlow::start(screen, std::move(hooks))) {
            QObject::connect(flow, &CheckoutFlow::paymentMethodChosen, screen, &CartScreen::setPaymentMethod);
            // Only a stored sale gets a receipt: printed at once or offered, as the settings say.
            QObject::connect(flow, &CheckoutFlow::saleStored, screen, [screen] {
                if (ReceiptActions *receipts = ReceiptActions::of(screen))
                    receipts->afterSaleStored();
            });
        }
    });
}
