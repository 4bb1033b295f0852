#pragma once

#include "core/models/product_models.h"
#include "ui/basket/product_suggestion_delegate.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>

class ConfirmDialog;
class QFrame;
class QHBoxLayout;
class QEvent;
class QIcon;
class QLabel;
class QLineEdit;
class QToolButton;
class SuggestionField;

// The pieces the two basket screens (sale and purchase) build alike: the bar
// buttons, the scan bar at the bottom, the item search with its suggestions,
// the total that shrinks to fit, and the two basket confirmations.
namespace BasketScreenParts {

// A number kept left to right inside Arabic text, so that a minus stays in front.
QString isolated(const QString &number);

// A press of Return or Enter.
bool isEnter(QEvent *event);

// A flat icon button of an app bar or a field row; it never takes the focus.
QToolButton *barButton(const QString &name, const QIcon &icon, const QString &tip, QWidget *parent);

// A raised-on-hover icon button of a basket row, `size` pixels square.
QToolButton *iconButton(const QString &name, const QIcon &icon, int size, QWidget *parent);

// Latin names in an Arabic screen still start at the leading edge: a label
// would otherwise align by the direction of its own text.
Qt::Alignment edge(bool leading);

// The picture file `path` scaled into a `side` square, read once per file and
// kept under `cachePrefix`; a null pixmap for no file or an unreadable one.
QPixmap cachedPicture(const QString &cachePrefix, const QString &path, int side);

// The largest of `sizes` (pixels, largest first) at which `font` shows `text`
// within `room` pixels; the last when none does.
int fittingPixelSize(QFont font, const QString &text, int room, const QList<int> &sizes);

// Shows `text` in `label`, bold, at the largest of 30, 25, 22, 20 and 18
// pixels that fits, elided when even 18 does not.
void fitTotal(QLabel *label, const QString &text);

// The bar at the foot of a basket screen: the scan field ("scanField") with
// its cancel cross ("scanCancel"), then the total label. The caller adds its
// action button to `row` after them.
struct PosBar {
    QFrame *bar = nullptr;
    QLineEdit *scan = nullptr;
    QLabel *total = nullptr;
    QHBoxLayout *row = nullptr;
};
// `submit` gets the scan field's text on Enter, after the field was emptied.
PosBar posBar(QWidget *parent, const QString &totalName, int scanMaxLength,
              std::function<void(const QString &)> submit);

// The item search field ("itemSearchField") with its placeholder, its search
// icon and its suggestions painted as `look` says.
SuggestionField *itemSearchField(QWidget *parent, std::function<QStringList(const QString &)> rows,
                                 std::function<ProductRef(int)> productOf, SuggestionLook look);

// "REMOVE ITEM" and "Clear basket" asked before the basket loses lines.
ConfirmDialog *askRemoveItem(QWidget *parent, std::function<void()> onYes);
ConfirmDialog *askClearBasket(QWidget *parent, std::function<void()> onYes);

} // namespace BasketScreenParts
