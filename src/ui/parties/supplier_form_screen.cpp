#include "ui/parties/supplier_form_screen.h"

#include "ui/theme/parties_styles.h"

// Fills the party form with the supplier's labels and style; the empty third-party label means no
// check box is built.
SupplierFormScreen::SupplierFormScreen(const Texts &texts, Refresh refresh, QWidget *parent)
    : PartyFormScreen({PartyForm::Kind::Supplier, tr("Supplier contact"), tr("Supplier name"), tr("Supplier address"),
                       QString(), Theme::Parties::supplierForm()},
                      texts, std::move(refresh), parent)
{
}
