/*
 * Asks for a new price for a basket line, opening with the current price at two decimals, and
 * emits priceChosen only when BasketEdits::validPrice accepts the text. Enter in the price field
 * submits; a mouse press on it empties it and clears any message, so the new amount is typed from
 * scratch.
 */
#include "ui/sales/change_price_dialog.h"

#include "core/catalogue/number_text.h"
#include "core/global/global_values.h"
#include "core/sales/basket.h"
#include "ui/basket/basket_screen_parts.h"
#include "ui/widgets/pattern_line_edit.h"

#include <QEvent>
#include <QLineEdit>

ChangePriceDialog::ChangePriceDialog(double price, QWidget *parent) : LineEditDialog(tr("CHANGE PRICE"), parent)
{
    setObjectName(QStringLiteral("changePriceDialog"));
    m_price = new PatternLineEdit(AppData::amountPattern, PatternLineEdit::Mode::WholeText, this);
    m_price->setObjectName(QStringLiteral("priceField"));
    m_price->setPlaceholderText(tr("Enter an amount"));
    m_price->setText(fixedText(price, 2));
    setFields({m_price});
    m_price->setFocus(Qt::OtherFocusReason);
}

void ChangePriceDialog::submit()
{
    // Text that validPrice turns down keeps the dialog open with a message, and nothing is
    // emitted.
    const std::optional<double> x = BasketEdits::validPrice(m_price->text());
    if (!x) {
        showMessage(BasketEdits::enterValidNumber().text());
        return;
    }
    Q_EMIT priceChosen(*x);
    accept();
}

bool ChangePriceDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_price) {
        if (BasketScreenParts::isEnter(event)) {
            submit();
            // Returning true consumes the Enter, so the base class never sees it.
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            m_price->clear();
            showMessage(QString());
        }
    }
    return LineEditDialog::eventFilter(watched, event);
}
