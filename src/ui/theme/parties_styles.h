#pragma once

#include "ui/theme/styles.h"

// The named styles of the party screens (ui/parties).
namespace Theme::Parties {

// The add and the edit form of a supplier.
QString supplierForm();
// The add and the edit form of a customer: the supplier form's look and its
// third party invoice check box.
QString customerForm();
// The customer and the supplier list.
QString partyList();

} // namespace Theme::Parties
