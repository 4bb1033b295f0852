#pragma once

#include <QIcon>

// The check box of a list's row header: a rounded square, ticked or empty, at
// the side of the list's other icons (SalesListParts::iconSide).
QIcon checkBoxIcon(bool ticked);
