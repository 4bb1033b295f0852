#include "ui/widgets/line_edit_dialog.h"

#include "core/catalogue/number_text.h"
#include "ui/theme/global_colors.h"
#include "core/global/global_values.h"
#include "ui/l10n/app_localizations.h"
#include "core/sales/basket.h"
#include "ui/widgets/basket_screen_parts.h"
#include "ui/widgets/pattern_line_edit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using BasketScreenParts::isEnter;
using BasketScreenParts::localised;

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(GlobalColors::css(GlobalColors::primary)));
    return label;
}

} // namespace

// ---- the frame -------------------------------------------------------------

LineEditDialog::LineEditDialog(const QString &title, QWidget *parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(title);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("LineEditDialog { background-color: %1; }"
                                 "QLineEdit { background: white; border: 1px solid %2; border-radius: 4px;"
                                 " padding: 6px; font-size: 16px; }")
                      .arg(GlobalColors::css(GlobalColors::lightGreen), GlobalColors::css(GlobalColors::greyGreenAccent)));

    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: %1;")
                               .arg(GlobalColors::css(GlobalColors::greyLight)));

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("messageLabel"));
    m_message->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(GlobalColors::css(GlobalColors::red)));

    m_cancel = new QPushButton(AppLocalizations::of().cancel(), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setAutoDefault(false);
    m_cancel->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                           " font-size: 15px; padding: 8px 14px; }")
                                .arg(GlobalColors::css(GlobalColors::primary)));
    m_done = new QPushButton(AppLocalizations::of().done(), this);
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setAutoDefault(false);
    m_done->setStyleSheet(QStringLiteral("QPushButton { color: white; background-color: %1; border: none;"
                                         " border-radius: 4px; font-size: 15px; font-weight: bold; padding: 8px 18px; }")
                              .arg(GlobalColors::css(GlobalColors::red)));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_done, &QPushButton::clicked, this, [this] { submit(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(8);
    layout->addWidget(heading);
}

void LineEditDialog::setFields(const QList<QLineEdit *> &fields)
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    for (QLineEdit *field : fields) {
        if (!field->placeholderText().isEmpty()) {
            layout->addWidget(fieldLabel(field->placeholderText(), this));
            field->setPlaceholderText(QString());
        }
        field->setMinimumWidth(280);
        field->installEventFilter(this);
        layout->addWidget(field);
    }
    layout->addWidget(m_message);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_done);
    layout->addLayout(buttons);
}

void LineEditDialog::showMessage(const QString &text)
{
    m_message->setText(text);
}

// ---- EDIT QUANTITY ---------------------------------------------------------

EditQuantityDialog::EditQuantityDialog(const QString &quantityText, double price, QWidget *parent)
    : LineEditDialog(tr("EDIT QUANTITY"), parent),
      m_price(price)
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
        showMessage(localised(BasketEdits::enterValidNumber()));
        return;
    }
    Q_EMIT quantityChosen(*q);
    accept();
}

bool EditQuantityDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_quantity || watched == m_amount) {
        if (isEnter(event)) {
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

// ---- CHANGE PRICE ----------------------------------------------------------

ChangePriceDialog::ChangePriceDialog(double price, QWidget *parent)
    : LineEditDialog(tr("CHANGE PRICE"), parent)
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
    const std::optional<double> x = BasketEdits::validPrice(m_price->text());
    if (!x) {
        showMessage(localised(BasketEdits::enterValidNumber()));
        return;
    }
    Q_EMIT priceChosen(*x);
    accept();
}

bool ChangePriceDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_price) {
        if (isEnter(event)) {
            submit();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            m_price->clear();
            showMessage(QString());
        }
    }
    return LineEditDialog::eventFilter(watched, event);
}

// ---- PRODUCT NAME ----------------------------------------------------------

ProductNameDialog::ProductNameDialog(const QString &name, QWidget *parent)
    : LineEditDialog(tr("PRODUCT NAME"), parent)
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
    if (!BasketEdits::validName(name)) {
        showMessage(localised(BasketEdits::enterValidName()));
        return;
    }
    Q_EMIT nameChosen(name);
    accept();
}

bool ProductNameDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_name) {
        if (isEnter(event)) {
            submit();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress)
            showMessage(QString());
    }
    return LineEditDialog::eventFilter(watched, event);
}

// ---- the picture -----------------------------------------------------------

PictureDialog::PictureDialog(const QString &path, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("pictureDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("PictureDialog { background-color: %1; }").arg(GlobalColors::css(GlobalColors::greenAccent)));

    QPixmap shown(side, side);
    shown.fill(Qt::transparent);
    QPainter p(&shown);
    p.setRenderHint(QPainter::Antialiasing);
    const QPixmap picture(path);
    m_shows = !path.isEmpty() && !picture.isNull();
    if (m_shows) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, side, side), 10, 10);
        p.setClipPath(clip);
        p.drawPixmap(QRect(0, 0, side, side), picture);
    } else {
        p.fillRect(QRectF(side * 0.1, side * 0.1, side * 0.8, side * 0.8), GlobalColors::greyGreenAccent);
    }
    p.end();

    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("pictureLabel"));
    label->setPixmap(shown);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(label);
}
