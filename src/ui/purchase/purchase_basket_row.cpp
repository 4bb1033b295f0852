/*
 * Builds and redraws one purchase basket line as a frame with a fixed height of 92 pixels. The
 * picture, with the line number laid over it, sits on the left; the name and code take the top
 * line, and the cost, stock, tax, quantity box and buttons take the bottom line. draw() takes
 * everything from the given line and index, and it restyles or reloads the picture only when the
 * selection or the picture path changes. Button clicks, a left press on the row and a left release
 * on the picture become signals that carry the index from the last draw.
 * BasketRowParts::quantityFieldEvent handles the quantity field's events and uses m_edited and
 * m_generation to tell whether text was typed and in which draw.
 */
#include "ui/purchase/purchase_basket_row.h"

#include "core/catalogue/number_text.h"
#include "core/global/global_values.h"
#include "documents/images/product_image.h"
#include "ui/basket/basket_row_list.h"
#include "ui/basket/basket_screen_parts.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/purchase_styles.h"
#include "ui/theme/sales_styles.h"
#include "ui/widgets/pattern_line_edit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Side of the square picture in pixels. It also places the line number at the picture's right edge
// and sets the size of the no-picture icon.
constexpr int pictureSide = 56;

QPixmap rowPicture(const QString &path)
{
    return BasketScreenParts::cachedPicture(QStringLiteral("purchaseRow:"), path, pictureSide);
}

using BasketScreenParts::edge;
using BasketScreenParts::iconButton;
using BasketScreenParts::isolated;

QLabel *textLabel(const QString &name, int width, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // A width of 0 leaves the label's width to the layout.
    if (width > 0)
        label->setFixedWidth(width);
    label->setAlignment(edge(true));
    return label;
}

} // namespace

PurchaseBasketRow::PurchaseBasketRow(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("purchaseRow"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(92);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("rowPicture"));
    m_picture->setFixedSize(pictureSide, pictureSide);
    m_picture->setAlignment(Qt::AlignCenter);
    // The filter turns left releases on the picture into pictureTapped.
    m_picture->installEventFilter(this);
    // The line number sits over the picture's top right corner.
    m_number = new QLabel(m_picture);
    m_number->setObjectName(QStringLiteral("rowNumber"));
    m_number->setAlignment(Qt::AlignCenter);
    m_number->setMinimumWidth(20);
    m_number->setFixedHeight(20);

    m_name = textLabel(QStringLiteral("rowName"), 0, this);
    m_name->setMinimumWidth(50);
    // An ignored width policy lets a long name shrink with the row instead of widening it; draw()
    // then picks a font size that fits that width.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_code = new QLabel(this);
    m_code->setObjectName(QStringLiteral("rowCode"));
    m_code->setAlignment(edge(false));
    m_code->setStyleSheet(Theme::Sales::rowCode());

    const QString plain = Theme::Sales::rowValue();
    m_cost = textLabel(QStringLiteral("rowCost"), 150, this);
    m_cost->setStyleSheet(plain);
    m_stock = textLabel(QStringLiteral("rowStock"), 150, this);
    m_tax = textLabel(QStringLiteral("rowTax"), 0, this);
    m_tax->setStyleSheet(plain);

    auto *quantityBox = new QFrame(this);
    quantityBox->setObjectName(QStringLiteral("rowQuantityBox"));
    quantityBox->setFixedSize(150, 30);
    quantityBox->setStyleSheet(Theme::Purchase::quantityBox());
    m_minus = iconButton(QStringLiteral("rowMinus"), appIcon(AppIcon::Minus, Theme::Colour::error), 18, quantityBox);
    m_plus = iconButton(QStringLiteral("rowPlus"), appIcon(AppIcon::Plus, Theme::Colour::error), 18, quantityBox);
    m_quantity = new PatternLineEdit(AppData::quantityPattern, PatternLineEdit::Mode::WholeText, quantityBox);
    m_quantity->setObjectName(QStringLiteral("rowQuantity"));
    m_quantity->setAlignment(Qt::AlignCenter);
    // The filter passes the field's events to the shared quantity handler.
    m_quantity->installEventFilter(this);
    // Only user typing sets m_edited. The setText call in draw() does not emit textEdited, so a
    // redraw leaves the flag false.
    connect(m_quantity, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    auto *quantityLayout = new QHBoxLayout(quantityBox);
    quantityLayout->setContentsMargins(2, 0, 2, 0);
    quantityLayout->setSpacing(0);
    quantityLayout->addWidget(m_minus);
    quantityLayout->addWidget(m_quantity, 1);
    quantityLayout->addWidget(m_plus);

    m_dialog =
        iconButton(QStringLiteral("rowQuantityDialog"), appIcon(AppIcon::CircleDown, Theme::Colour::primary), 24, this);
    m_remove = iconButton(QStringLiteral("rowRemove"), appIcon(AppIcon::Close, Theme::Colour::error), 24, this);

    // Each button sends the index from the last draw, so a reused row reports its current
    // position.
    connect(m_minus, &QToolButton::clicked, this, [this] { Q_EMIT minusTapped(m_index); });
    connect(m_plus, &QToolButton::clicked, this, [this] { Q_EMIT plusTapped(m_index); });
    connect(m_dialog, &QToolButton::clicked, this, [this] { Q_EMIT quantityDialogTapped(m_index); });
    connect(m_remove, &QToolButton::clicked, this, [this] { Q_EMIT removeTapped(m_index); });

    auto *first = new QHBoxLayout;
    first->addWidget(m_name, 1);
    first->addWidget(m_code);
    auto *second = new QHBoxLayout;
    second->setSpacing(6);
    second->addWidget(m_cost);
    second->addWidget(m_stock);
    second->addWidget(m_tax);
    second->addStretch(1);
    second->addWidget(quantityBox);
    second->addWidget(m_dialog);
    second->addSpacing(10);
    second->addWidget(m_remove);
    second->addSpacing(50);
    auto *text = new QVBoxLayout;
    text->setSpacing(6);
    text->addLayout(first);
    text->addLayout(second);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(12);
    layout->addWidget(m_picture);
    layout->addLayout(text, 1);
}

void PurchaseBasketRow::draw(int index, const PurchaseCartListModel &line, bool selected)
{
    // The generation goes up before anything else, so a quantity still pending from an earlier
    // draw is seen as stale.
    ++m_generation;
    m_index = index;
    // The row is restyled only when the selection changes, or on the first draw when no style
    // sheet is set yet. Redraws of a row whose selection is unchanged skip the style sheet work.
    if (m_selected != selected || styleSheet().isEmpty()) {
        m_selected = selected;
        setStyleSheet(Theme::Purchase::purchaseRow(selected));
        m_number->setStyleSheet(Theme::Purchase::rowNumber(selected));
    }

    const QString path = ProductImage::pathOf(line.image);
    // The picture reloads when its path changes or when no pixmap is shown yet, so the first draw
    // always loads it. An empty path, or a picture that fails to load, shows the no-picture icon
    // and marks the row as having no picture, and the filter then ignores taps on it.
    if (path != m_picturePath || m_picture->pixmap().isNull()) {
        m_picturePath = path;
        const QPixmap picture = path.isEmpty() ? QPixmap() : rowPicture(path);
        m_hasPicture = !picture.isNull();
        m_picture->setCursor(m_hasPicture ? Qt::PointingHandCursor : Qt::ArrowCursor);
        m_picture->setPixmap(m_hasPicture ? picture
                                          : appPixmap(AppIcon::NoPicture, Theme::Colour::success, pictureSide));
    }
    // Line numbers count from 1: index 0 shows "1".
    m_number->setText(QString::number(index + 1));
    m_number->adjustSize();
    // Right-aligns the number on the picture: a number 24 pixels wide lands at x = 56 - 24 = 32.
    m_number->move(pictureSide - m_number->width(), 0);

    // The name takes the largest size from 16 down to 8 that fits its room.
    QFont font = m_name->font();
    font.setBold(true);
    // The room is the label's current width, but never less than 50. If even the smallest size is
    // too wide, the loop finds no fit, `chosen` keeps the smallest size, and the label cuts the
    // name off.
    const int room = std::max(50, m_name->width());
    int chosen = Theme::TextSize::least;
    for (int size = Theme::TextSize::emphasis; size >= Theme::TextSize::least; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(line.item) <= room) {
            chosen = size;
            break;
        }
    }
    font.setPixelSize(chosen);
    m_name->setFont(font);
    m_name->setStyleSheet(Theme::Purchase::rowName());
    m_name->setText(line.item);
    m_name->setToolTip(line.item);
    m_code->setText(tr("Code") + QStringLiteral(": ") + line.barcode);
    m_cost->setText(QLatin1Char(' ') + tr("Cost") + QStringLiteral(": ") + isolated(fixedText(line.cost, 2))
                    + QLatin1Char(' '));
    m_stock->setText(tr("Stock") + QStringLiteral(": ") + isolated(fixedText(line.onHandQty, 2)));
    // The stock style depends on whether any stock is on hand; 0 or less gets the other style.
    m_stock->setStyleSheet(Theme::Purchase::rowStock(line.onHandQty > 0.0));
    m_tax->setText(QLatin1Char(' ') + tr("Tax") + QStringLiteral(": ")
                   + isolated(fixedText(line.taxRate, 2) + QLatin1Char('%')));
    m_quantity->setText(fixedText(line.itemQty, 3));
    // The flag is cleared after setText, so leaving the field without typing does not send
    // quantityTyped.
    m_edited = false;
}

void PurchaseBasketRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT selected(m_index);
    // The press is still passed to QFrame, so the row does not take it over.
    QFrame::mousePressEvent(event);
}

bool PurchaseBasketRow::eventFilter(QObject *watched, QEvent *event)
{
    // Only left releases on the picture are handled here; other events on it pass through.
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // A line without a picture has nothing to show large.
        if (m_hasPicture)
            Q_EMIT pictureTapped(m_index);
        // The release stops here whether or not a signal went out.
        return true;
    }
    // The quantity field's events go to the shared helper, and the ones it reports as handled stop
    // here.
    if (watched == m_quantity
        && BasketRowParts::quantityFieldEvent(
            this, m_quantity, event, m_index, m_edited, m_generation,
            [this](int index, const QString &text) { Q_EMIT quantityTyped(index, text); }))
        return true;
    return QFrame::eventFilter(watched, event);
}
