#pragma once

#include "ui/theme/styles.h"

// The named styles of the catalogue screens (ui/catalogue): the product and
// category lists and their entry forms.
namespace Theme::Catalogue {

// The Products tab: title bar, search field, totals bar and its export button.
QString productList();
// The running strip at the top of the Products tab.
QString progressBar();
// The Categories screen: title bar and search field.
QString categoryScreen();

// The add and the edit form of a category.
QString categoryForm();
// The add and the edit form of a product, their title bar buttons included.
QString productForm();

} // namespace Theme::Catalogue
