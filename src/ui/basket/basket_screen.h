#pragma once

#include "core/models/product_models.h"
#include "core/utilities/result.h"
#include "ui/basket/basket_row.h"
#include "ui/basket/basket_screen_parts.h"
#include "ui/basket/quantity_dialog.h"
#include "ui/widgets/scan_queue.h"

#include <QList>
#include <QMargins>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class AppBar;
class AppDataArea;
class BasketList;
class QProgressBar;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class ScanFocus;
class SuggestionField;
class TextController;

// What the Sale and the Purchase tab do alike around their baskets: the scan
// field with its queue, the item search, the basket list and what its rows
// do (select, show the picture, typed quantity, minus, plus, the quantity
// dialog, removal after a confirmation), the add-product and clear-basket
// buttons with the badge, the total, and the focus going back to the scan
// field. A tab builds its own bars around these pieces, says how its rows
// look and how its basket is edited, and draws itself in build().
//
// The scan field keeps the keyboard (ScanFocus): it has the focus whenever
// the tab is shown, again after every row action (minus, plus, a quantity
// applied in the row, the quantity dialog, the removal question, whichever
// answer), and after any dialog of the tab closes; a scan typed while the
// focus is on nothing that takes typing goes to it. The row buttons and the
// list take no focus from a click. Tab runs through the fields, the list,
// the rows' quantities, what the tab adds after them (tabsAfterList), the
// scan field and the action button, in that order.
//
// Object names: "appBar", "addProductButton", "clearBasketButton",
// "basketBadge", "itemSearchField", "basketList" (rows: see BasketRow),
// "posBar", "scanField", "scanCancel", and those the tab gives.
class BasketScreen : public QWidget {
    Q_OBJECT
public:
    // Every scanned text waits this long before it is handled, in arrival order.
    static constexpr int scanDelayMs = ScanQueue::defaultDelayMs;
    static constexpr int scanMaxLength = 60;

    // What submitting the scan field does with its text: it waits its turn.
    void submitScan(const QString &text);
    // The app bar's clear-basket button: at once when the basket is empty,
    // otherwise after a confirmation.
    void askClearBasket();
    // Draws the screen again and then empties the item search field; what
    // the forms opened from the screen call after storing.
    virtual void refresh() = 0;
    // The tab is storing what it holds: a remove cross does nothing meanwhile.
    virtual bool busy() const { return false; }

    int selectedRow() const { return m_selectedRow; }
    QLineEdit *scanField() const { return m_scan; }
    SuggestionField *itemSearchField() const { return m_itemSearch; }
    BasketList *basketList() const { return m_basketList; }
    QLabel *totalLabel() const { return m_total; }

protected:
    // The tab's basket as the frame reads and edits it, line by line.
    struct Lines {
        std::function<int()> count;
        std::function<BasketRow::Line(int index)> line;
        std::function<QuantityDialog::Rules(int index)> quantityRules;
        std::function<Status(int index)> increase;
        std::function<Status(int index)> decrease;
        std::function<Status(int index, double quantity)> update;
        // A row's typed text: the quantity to apply, or nothing.
        std::function<std::optional<double>(const QString &text)> rowQuantity;
    };

    struct Setup {
        BasketRow::Look rows;
        Lines lines;
        // The total label's text.
        std::function<QString()> total;
        // The item search's products for a text.
        std::function<QList<ProductRef>(const QString &text)> searchItems;
        // Whether a scanned code is a product's.
        std::function<bool(const QString &code)> namesProduct;
        // Sizes the badge for its text.
        std::function<void(QLabel *badge)> fitBadge;
        QString badgeStyle;
        int clearButtonWidth = 44;
        // The two confirmations' object names; empty keeps the dialog's own.
        QString removeDialogName;
        QString clearDialogName;
    };

    // The pos bar and the tab's action button at its end.
    struct PosBar {
        QFrame *bar = nullptr;
        QPushButton *action = nullptr;
    };

    // A bar of the screen: its frame and the row its widgets stand in.
    struct Bar {
        QFrame *frame = nullptr;
        QHBoxLayout *row = nullptr;
    };

    BasketScreen(Setup setup, QWidget *parent);
    ~BasketScreen() override;

    // ---- what the tab does ------------------------------------------------

    // Adds one unit of `product`, picked in the item search.
    virtual void addPicked(const ProductsModel &product) = 0;
    // Draws every region from the screen's state and AppData.
    virtual void build() = 0;
    // Line `index` after YES to its removal.
    virtual void removeLine(int index) = 0;
    // The basket after YES to clearing it, or at once when it is empty.
    virtual void clearConfirmed() = 0;
    // What Tab reaches after the rows' quantities and before the scan field.
    virtual QList<QWidget *> tabsAfterList() const { return {}; }

    // ---- building, top down -------------------------------------------------

    // The column the tab adds its bars to; the app bar goes over it.
    QVBoxLayout *body() const { return m_body; }
    // The 4 pixel strip at the top of the body and the busy bar in it; the
    // strip keeps its rows whether or not the bar runs.
    QProgressBar *addStrip();
    // The basket list, its rows wired to the edits, into the body.
    void addBasketList();
    // The app bar with the add-product and the clear-basket buttons (the tab
    // adds them, and its own, in its order) over the body.
    AppBar *makeAppBar();
    // A bar `name` in `style`, its row `margins` in from its edges.
    Bar makeBar(const QString &name, const QString &style, const QMargins &margins);
    // The item search, next in `bar`: picking a suggestion adds its product.
    SuggestionField *addItemSearch(const Bar &bar, BasketScreenParts::SuggestionLook look);
    // A party's field `name`, next in `bar`, showing `controller`'s text and
    // writing back what is typed; then its cancel cross `cancelName`, which
    // empties the text only.
    SuggestionField *addPartyField(const Bar &bar, const QString &name, const QString &cancelName,
                                   const QString &placeholder, TextController &controller,
                                   std::function<QStringList(const QString &)> rows,
                                   std::function<void(int row)> choose);
    // The bar at the foot: the scan field, the total `totalName` and the
    // action button, `actionSize` large.
    PosBar makePosBar(const QString &totalName, const QString &actionName, const QString &actionText, QSize actionSize);

    // ---- drawing ----------------------------------------------------------

    // The add-product button while a code is unknown, and the badge with
    // `badge`, hidden for none.
    void drawAppBar(const std::optional<QString> &badge);
    // The rows, the selected line kept within the basket.
    void drawList();
    void fitTotal();
    // Selects the line where a unit went and scrolls to it; the first line of
    // an empty basket needs no jump.
    void selectAdded(int line, bool newLine);
    // Selects `line` and scrolls to it.
    void showLine(int line);
    // The screen's first drawing: the last line selected, and in view once
    // the list has its size.
    void startAtLastLine();
    void setSelectedRow(int row) { m_selectedRow = row; }
    int lineCount() const { return m_setup.lines.count(); }
    // Puts what tabsAfterList() gives, the scan field and the action button
    // in their Tab order again after the rows; a tab calls it when it changed
    // what tabsAfterList() gives (the rows keep their own order).
    void orderTabs();

    // ---- following the shared state ---------------------------------------

    // Each change announced by `areas` draws the tab again.
    void follow(const QList<AppDataArea *> &areas);
    // Runs `edit`, then draws the tab again unless the edit announced a change
    // (which drew it already): a refused edit still drops what a row shows typed.
    void afterEdit(const std::function<void()> &edit);

    // ---- acting -----------------------------------------------------------

    void focusScanField();
    // The scan field takes the focus back once the focus change is over,
    // unless the user went to another field or a dialog is open.
    void focusScanFieldSoon();
    // The item search shows `code`, without opening its suggestions, while
    // `add` adds its product; the screen is drawn again.
    void showScanned(const QString &code, const std::function<void()> &add);
    // A red toast for a refused scan; the item search empties.
    void refuseScan(const QString &message, int durationMs);
    // The clear-basket confirmation, whether or not the basket has lines.
    void confirmClearBasket();
    void report(const QString &operation, const Status &status);
    ScanQueue *scanQueue() const { return m_scanQueue; }
    QToolButton *addProductButton() const { return m_addProductButton; }
    QToolButton *clearButton() const { return m_clearButton; }

    // How a party (customer, supplier) is searched: positions in the list.
    template <typename Party>
    using PartySearch = QList<qsizetype> (*)(const QList<Party> &parties, const QString &text);

    // The suggestions of a party field: the parties `search` finds among
    // `parties`, each with its name, contact number and tax number; `shown`
    // keeps them in the same order.
    template <typename Party>
    static std::function<QStringList(const QString &)> partySuggestions(const QList<Party> &parties,
                                                                        PartySearch<Party> search, QList<Party> &shown)
    {
        return [&parties, search, &shown](const QString &text) {
            shown.clear();
            QStringList rows;
            for (qsizetype at : search(parties, text)) {
                const Party &party = parties.at(at);
                shown.append(party);
                rows << partyRow(party.name, party.contactNo, party.taxNo);
            }
            return rows;
        };
    }

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    static QString partyRow(const QString &name, const QString &contactNo, const QString &taxNo);
    // Wires a new row's signals to what they do.
    void takeRow(BasketRow *row);
    QStringList itemRows(const QString &text);
    void pickItem(int row);
    void openQuantityDialog(int index);
    void showPicture(int index);
    void askRemove(int index);
    void placeBadge();
    // The last row's quantity, or the list when it has none.
    QWidget *lastTabOfList() const;

    Setup m_setup;
    QVBoxLayout *m_layout = nullptr;
    QVBoxLayout *m_body = nullptr;
    QToolButton *m_addProductButton = nullptr;
    QToolButton *m_clearButton = nullptr;
    QLabel *m_badge = nullptr;
    // What the item search shows, row by row.
    QList<ProductRef> m_itemRows;
    SuggestionField *m_itemSearch = nullptr;
    BasketList *m_basketList = nullptr;
    int m_selectedRow = 0;
    // Counts the draws the shared state asked for.
    quint64 m_toldDraws = 0;
    // The scan stream: texts in arrival order, each due its delay after it came.
    ScanQueue *m_scanQueue = nullptr;
    QLineEdit *m_scan = nullptr;
    ScanFocus *m_scanFocus = nullptr;
    QPushButton *m_action = nullptr;
    // The rows whose quantities are in their Tab order.
    int m_orderedRows = 0;
    QLabel *m_total = nullptr;
};
