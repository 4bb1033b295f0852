/*
 * Edits the quantity of one purchase line in a LineEditDialog, starting from the given text. DONE
 * reaches submit(), and the event filter catches Enter in the field; both go through tryQuantity()
 * and differ only in the refusal text they show. A valid quantity is emitted first, and then
 * accept() closes the dialog.
 */
#include "ui/purchase/purchase_quantity_dialog.h"

#include "core/global/global_values.h"
#include "core/purchase/purchase_basket.h"
#include "ui/basket/basket_screen_parts.h"
#include "ui/widgets/pattern_line_edit.h"

#include <QEvent>
#include <QLineEdit>

PurchaseQuantityDialog::PurchaseQuantityDialog(const QString &quantityText, QWidget *parent)
    : LineEditDialog(tr("EDIT QUANTITY"), parent)
{
    setObjectName(QStringLiteral("purchaseQuantityDialog"));
    m_quantity = new PatternLineEdit(AppData::quantityPattern, PatternLineEdit::Mode::WholeText, this);
    m_quantity->setObjectName(QStringLiteral("quantityField"));
    m_quantity->setPlaceholderText(tr("Enter quantity"));
    m_quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_quantity->setText(quantityText);
    setFields({m_quantity});
    m_quantity->setFocus(Qt::OtherFocusReason);
}

void PurchaseQuantityDialog::submit()
{
    tryQuantity(PurchaseEdits::enterValidQuantity());
}

void PurchaseQuantityDialog::tryQuantity(const LocalText &refusal)
{
    // A quantity that does not pass validQuantity leaves the dialog open and shows the refusal
    // under the field.
    const std::optional<double> q = PurchaseEdits::validQuantity(m_quantity->text());
    if (!q) {
        showMessage(refusal.text());
        return;
    }
    // Emitting before accept() lets receivers act while the dialog is still open.
    Q_EMIT quantityChosen(*q);
    accept();
}

bool PurchaseQuantityDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_quantity) {
        if (BasketScreenParts::isEnter(event)) {
            tryQuantity(PurchaseEdits::enterQuantity());
            return true;
        }
        // After the field is cleared, the press still goes on to LineEditDialog's filter.
        if (event->type() == QEvent::MouseButtonPress) {
            m_quantity->clear();
            showMessage(QString());
        }
    }
    return LineEditDialog::eventFilter(watched, event);
}
