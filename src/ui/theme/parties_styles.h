#pragma once

#include "ui/theme/styles.h"

// The named styles of the party screens (ui/parties).
namespace Theme::Parties {

// The add and the edit form of a supplier.
QString supplierForm();
// The words on that form's save button, beside its icon.
QString saveButtonText();

} // namespace Theme::Parties
