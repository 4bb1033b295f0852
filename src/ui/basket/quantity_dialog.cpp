/*
 * Builds a quantity field and, only when the rules convert amounts, an amount field whose edits
 * rewrite the quantity. DONE and Enter both go through tryQuantity. That method either emits the
 * checked quantity and accepts the dialog, or shows the refusal matching the way it was tried.
 */
#include "ui/basket/quantity_dialog.h"

#include "core/global/global_values.h"
#include "ui/basket/basket_screen_parts.h"
#include "ui/widgets/pattern_line_edit.h"

#include <QEvent>
#include <QLineEdit>

QuantityDialog::QuantityDialog(const QString &quantityText, Rules rules, QWidget *parent)
    : LineEditDialog(tr("EDIT QUANTITY"), parent), m_rules(std::move(rules))
{
    setObjectName(m_rules.name);
    m_quantity = new PatternLineEdit(AppData::quantityPattern, PatternLineEdit::Mode::WholeText, this);
    m_quantity->setObjectName(QStringLiteral("quantityField"));
    m_quantity->setPlaceholderText(tr("Enter quantity"));
    if (m_rules.hints != Qt::ImhNone)
        m_quantity->setInputMethodHints(m_rules.hints);
    m_quantity->setText(quantityText);
    // Without a conversion function, m_amount stays null, which both eventFilter and amountField()
    // rely on.
    if (!m_rules.quantityForAmount) {
        setFields({m_quantity});
    } else {
        m_amount = new PatternLineEdit(AppData::amountPattern, PatternLineEdit::Mode::WholeText, this);
        m_amount->setObjectName(QStringLiteral("amountField"));
        m_amount->setPlaceholderText(tr("Enter an amount"));
        setFields({m_quantity, m_amount});
        // The written quantity is not filtered: a large amount may give more
        // than five whole digits.
        connect(m_amount, &QLineEdit::textChanged, this, [this](const QString &amount) {
            // An amount the rules cannot convert leaves the quantity as it was.
            if (const std::optional<QString> q = m_rules.quantityForAmount(amount))
                m_quantity->setText(*q);
        });
    }
    m_quantity->setFocus(Qt::OtherFocusReason);
}

void QuantityDialog::submit()
{
    tryQuantity(m_rules.refusedOnDone);
}

void QuantityDialog::tryQuantity(const LocalText &refusal)
{
    // The rules both decide validity and return the number to apply, so the emitted value may
    // differ from the text as typed.
    const std::optional<double> q = m_rules.valid(m_quantity->text());
    if (!q) {
        showMessage(refusal.text());
        return;
    }
    Q_EMIT quantityChosen(*q);
    // The signal is emitted before accept, so its receivers run while the dialog is still open.
    accept();
}

bool QuantityDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_quantity || (m_amount && watched == m_amount)) {
        if (BasketScreenParts::isEnter(event)) {
            tryQuantity(m_rules.refusedOnEnter);
            // Returning true consumes Enter, so the base filter does not handle the same key
            // again.
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            static_cast<QLineEdit *>(watched)->clear();
            showMessage(QString());
        }
    }
    return LineEditDialog::eventFilter(watched, event);
}
