/*
 * Fills the party form with the customer's labels and style; the non-empty third-party label makes
 * the form build its check box.
 */
#include "ui/parties/customer_form_screen.h"

#include "ui/theme/parties_styles.h"

CustomerFormScreen::CustomerFormScreen(const Texts &texts, Refresh refresh, QWidget *parent)
    : PartyFormScreen({PartyForm::Kind::Customer, tr("Customer contact"), tr("Customer name"), tr("Customer address"),
                       tr("Third party invoice (Create invoice on customer label)"), Theme::Parties::customerForm()},
                      texts, std::move(refresh), parent)
{
}
