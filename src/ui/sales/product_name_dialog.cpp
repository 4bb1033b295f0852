/*
 * Asks for a basket line's name in one field, prefilled with its current name. On submit the name
 * is checked with BasketEdits::validName, and only a valid name is sent through nameChosen before
 * the dialog accepts.
 */
#include "ui/sales/product_name_dialog.h"

#include "core/sales/basket.h"
#include "ui/basket/basket_screen_parts.h"

#include <QEvent>
#include <QLineEdit>

ProductNameDialog::ProductNameDialog(const QString &name, QWidget *parent) : LineEditDialog(tr("PRODUCT NAME"), parent)
{
    setObjectName(QStringLiteral("productNameDialog"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("nameField"));
    m_name->setPlaceholderText(tr("Product name and description"));
    m_name->setText(name);
    setFields({m_name});
    m_name->setFocus(Qt::OtherFocusReason);
}

void ProductNameDialog::submit()
{
    const QString name = m_name->text();
    // An invalid name keeps the dialog open and shows the message.
    if (!BasketEdits::validName(name)) {
        showMessage(BasketEdits::enterValidName().text());
        return;
    }
    Q_EMIT nameChosen(name);
    accept();
}

bool ProductNameDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_name) {
        if (BasketScreenParts::isEnter(event)) {
            submit();
            // Enter is consumed here, so the base dialog does not handle it a second time.
            return true;
        }
        // A click in the field clears any shown message.
        if (event->type() == QEvent::MouseButtonPress)
            showMessage(QString());
    }
    return LineEditDialog::eventFilter(watched, event);
}
