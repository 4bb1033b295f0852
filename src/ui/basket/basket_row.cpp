#include "ui/basket/basket_row.h"

#include "core/catalogue/number_text.h"
#include "core/global/global_values.h"
#include "documents/images/product_image.h"
#include "ui/basket/basket_row_list.h"
#include "ui/basket/basket_screen_parts.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/sales_styles.h"
#include "ui/widgets/pattern_line_edit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int pictureSide = 56;

// A product picture at the size of a row, read once per file.
QPixmap rowPicture(const QString &path)
{
    return BasketScreenParts::cachedPicture(QStringLiteral("basketRow:"), path, pictureSide);
}

using BasketScreenParts::edge;
using BasketScreenParts::iconButton;

QLabel *tappable(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

BasketRow::BasketRow(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("basketRow"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(92);

    m_picture = tappable(QStringLiteral("rowPicture"), this);
    m_picture->setFixedSize(pictureSide, pictureSide);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->installEventFilter(this);
    // The row number sits over the picture's top right corner.
    m_number = new QLabel(m_picture);
    m_number->setObjectName(QStringLiteral("rowNumber"));
    m_number->setAlignment(Qt::AlignCenter);
    m_number->setMinimumWidth(20);
    m_number->setFixedHeight(20);

    m_name = tappable(QStringLiteral("rowName"), this);
    m_name->setStyleSheet(Theme::Sales::rowName());
    m_name->setMinimumWidth(50);
    m_name->setAlignment(edge(true));
    m_name->installEventFilter(this);
    m_code = new QLabel(this);
    m_code->setObjectName(QStringLiteral("rowCode"));
    m_code->setAlignment(edge(false));
    m_code->setStyleSheet(Theme::Sales::rowCode());

    m_price = tappable(QStringLiteral("rowPrice"), this);
    m_price->setFixedWidth(150);
    m_price->setAlignment(edge(true));
    m_price->setStyleSheet(Theme::Sales::rowValue());
    m_price->installEventFilter(this);
    m_stock = new QLabel(this);
    m_stock->setObjectName(QStringLiteral("rowStock"));
    m_stock->setFixedWidth(150);
    m_stock->setAlignment(edge(true));

    auto *quantityBox = new QFrame(this);
    quantityBox->setObjectName(QStringLiteral("rowQuantityBox"));
    quantityBox->setFixedWidth(220);
    quantityBox->setStyleSheet(Theme::Sales::quantityBox());
    m_minus = iconButton(QStringLiteral("rowMinus"), appIcon(AppIcon::Minus, Theme::Colour::primary), 18, quantityBox);
    m_plus = iconButton(QStringLiteral("rowPlus"), appIcon(AppIcon::Plus, Theme::Colour::primary), 18, quantityBox);
    m_quantity = new PatternLineEdit(AppData::quantityPattern, PatternLineEdit::Mode::WholeText, quantityBox);
    m_quantity->setObjectName(QStringLiteral("rowQuantity"));
    m_quantity->setAlignment(Qt::AlignCenter);
    m_quantity->installEventFilter(this);
    connect(m_quantity, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    auto *quantityLayout = new QHBoxLayout(quantityBox);
    quantityLayout->setContentsMargins(2, 0, 2, 0);
    quantityLayout->addWidget(m_minus);
    quantityLayout->addWidget(m_quantity, 1);
    quantityLayout->addWidget(m_plus);

    m_dialog =
        iconButton(QStringLiteral("rowQuantityDialog"), appIcon(AppIcon::CircleDown, Theme::Colour::primary), 26, this);
    m_remove = iconButton(QStringLiteral("rowRemove"), appIcon(AppIcon::Close, Theme::Colour::error), 24, this);

    connect(m_minus, &QToolButton::clicked, this, [this] { Q_EMIT minusTapped(m_index); });
    connect(m_plus, &QToolButton::clicked, this, [this] { Q_EMIT plusTapped(m_index); });
    connect(m_dialog, &QToolButton::clicked, this, [this] { Q_EMIT quantityDialogTapped(m_index); });
    connect(m_remove, &QToolButton::clicked, this, [this] { Q_EMIT removeTapped(m_index); });

    auto *first = new QHBoxLayout;
    first->addWidget(m_name, 1);
    first->addWidget(m_code);
    auto *second = new QHBoxLayout;
    second->addWidget(m_price);
    second->addWidget(m_stock);
    second->addStretch(1);
    second->addWidget(quantityBox);
    second->addWidget(m_dialog);
    second->addStretch(1);
    second->addWidget(m_remove);
    auto *text = new QVBoxLayout;
    text->setSpacing(4);
    text->addLayout(first);
    text->addLayout(second);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(12);
    layout->addWidget(m_picture);
    layout->addLayout(text, 1);
}

void BasketRow::draw(int index, const CartListModel &line, bool selected)
{
    ++m_generation;
    m_index = index;
    if (m_selected != selected || styleSheet().isEmpty()) {
        m_selected = selected;
        setStyleSheet(Theme::Sales::basketRow(selected));
        m_number->setStyleSheet(Theme::Sales::rowNumber(selected));
    }

    const QString path = ProductImage::pathOf(line.image);
    if (path != m_picturePath || m_picture->pixmap().isNull()) {
        m_picturePath = path;
        const QPixmap picture = path.isEmpty() ? QPixmap() : rowPicture(path);
        m_hasPicture = !picture.isNull();
        m_picture->setPixmap(m_hasPicture ? picture
                                          : appPixmap(AppIcon::NoPicture, Theme::Colour::outline, pictureSide));
    }
    m_number->setText(QString::number(index + 1));
    m_number->adjustSize();
    m_number->move(pictureSide - m_number->width(), 0);

    m_name->setText(line.item);
    m_name->setToolTip(line.item);
    m_code->setText(tr("Code") + QStringLiteral(": ") + line.barcode);
    m_price->setText(QLatin1Char(' ') + tr("Price") + QStringLiteral(": ") + fixedText(line.price, 2)
                     + QLatin1Char(' '));
    // The number is isolated so that a negative stock keeps its sign in front in Arabic.
    m_stock->setText(tr("Stock") + QStringLiteral(": ") + QChar(0x2066) + fixedText(line.onHandQty, 2) + QChar(0x2069));
    const bool stockOut = line.onHandQty <= 0.0;
    if (m_stock->property("stockOut") != QVariant(stockOut) || m_stock->styleSheet().isEmpty()) {
        m_stock->setProperty("stockOut", stockOut);
        m_stock->setStyleSheet(Theme::Sales::rowStock(stockOut));
    }
    m_quantity->setText(fixedText(line.itemQty, 3));
    m_edited = false;
}

void BasketRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT selected(m_index);
    QFrame::mousePressEvent(event);
}

bool BasketRow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_picture) {
            // A line without a picture has nothing to show large.
            if (m_hasPicture)
                Q_EMIT pictureTapped(m_index);
            return true;
        }
        if (watched == m_name) {
            Q_EMIT nameTapped(m_index);
            return true;
        }
        if (watched == m_price) {
            Q_EMIT priceTapped(m_index);
            return true;
        }
    }
    if (watched == m_quantity
        && BasketRowParts::quantityFieldEvent(
            this, m_quantity, event, m_index, m_edited, m_generation,
            [this](int index, const QString &text) { Q_EMIT quantityTyped(index, text); }))
        return true;
    return QFrame::eventFilter(watched, event);
}
