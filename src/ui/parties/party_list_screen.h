#pragma once

#include "ui/widgets/search_list_screen.h"

// What the customer and the supplier list share: the search-list frame with
// the party columns. The lists live in AppData; the screen keeps only its
// search text.
//
// Object names: "screenTitle", "addButton", "searchField", "partyTable".
class PartyListScreen : public SearchListScreen {
    Q_OBJECT
public:
    // Draws the table from the shown list as it is now.
    virtual void refresh() = 0;

protected:
    PartyListScreen(const QString &title, const QString &addText, QWidget *parent);
};
