#include "ui/basket/quantity_dialog.h"

#include "core/global/global_values.h"
#include "core/sales/basket.h"
#include "ui/basket/basket_screen_parts.h"
#include "ui/widgets/pattern_line_edit.h"

#include <QEvent>
#include <QLineEdit>

EditQuantityDialog::EditQuantityDialog(const QString &quantityText, double price, QWidget *parent)
    : LineEditDialog(tr("EDIT QUANTITY"), parent), m_price(price)
{
    setObjectName(QStringLiteral("editQuantityDialog"));
    m_quantity = new PatternLineEdit(AppData::quantityPattern, PatternLineEdit::Mode::WholeText, this);
    m_quantity->setObjectName(QStringLiteral("quantityField"));
    m_quantity->setPlaceholderText(tr("Enter quantity"));
    m_quantity->setText(quantityText);
    m_amount = new PatternLineEdit(AppData::amountPattern, PatternLineEdit::Mode::WholeText, this);
    m_amount->setObjectName(QStringLiteral("amountField"));
    m_amount->setPlaceholderText(tr("Enter an amount"));
    setFields({m_quantity, m_amount});

    // The written quantity is not filtered: a large amount may give more than
    // five whole digits.
    connect(m_amount, &QLineEdit::textChanged, this, [this](const QString &amount) {
        if (const std::optional<QString> q = BasketEdits::quantityForAmount(amount, m_price))
            m_quantity->setText(*q);
    });
    m_quantity->setFocus(Qt::OtherFocusReason);
}

void EditQuantityDialog::submit()
{
    const std::optional<double> q = BasketEdits::validQuantity(m_quantity->text());
    if (!q) {
        showMessage(BasketEdits::enterValidNumber().text());
        return;
    }
    Q_EMIT quantityChosen(*q);
    accept();
}

bool EditQuantityDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_quantity || watched == m_amount) {
        if (BasketScreenParts::isEnter(event)) {
            submit();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            static_cast<QLineEdit *>(watched)->clear();
            showMessage(QString());
        }
    }
    return LineEditDialog::eventFilter(watched, event);
}
