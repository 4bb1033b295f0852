/*
 * Shared widgets and helpers for basket screens. They build a bottom bar with a barcode scan field
 * and a total label, and a product search field whose popup draws each product as a three-column
 * row. They also open the two basket confirmation dialogs. Small helpers pick the English or
 * Arabic text, isolate numbers inside bidirectional text, detect Enter presses and align to an
 * absolute edge that follows the writing direction. Pictures are loaded, scaled once and kept in
 * the pixmap cache. The delegate fetches products by popup row through a callback and holds no
 * list of its own.
 */
#include "ui/widgets/basket_screen_parts.h"

#include "core/catalogue/number_text.h"
#include "ui/theme/global_assets.h"
#include "ui/theme/global_colors.h"
#include "documents/images/product_image.h"
#include "ui/l10n/app_localizations.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/suggestion_field.h"

#include <QCoreApplication>
#include <QAbstractItemView>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmapCache>
#include <QTimer>
#include <QToolButton>

namespace BasketScreenParts {

QString localised(const LocalText &text)
{
    return AppLocalizations::pick(text.english, text.arabic);
}

QString isolated(const QString &number)
{
    // U+2066 (LEFT-TO-RIGHT ISOLATE) and U+2069 (POP DIRECTIONAL ISOLATE) keep the number's digits
    // and signs in order inside right-to-left text.
    return QChar(0x2066) + number + QChar(0x2069);
}

bool isEnter(QEvent *event)
{
    // Only key presses count; releasing Enter returns false.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Both the main Return key and the keypad Enter key count.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QToolButton *barButton(const QString &name, const QIcon &icon, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(26, 26));
    button->setToolTip(tip);
    // Without focus, a click leaves the keyboard focus where it was, such as in the scan field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QToolButton *iconButton(const QString &name, const QIcon &icon, int size, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(size, size));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

Qt::Alignment edge(bool leading)
{
    const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    // AlignAbsolute makes Left and Right literal sides. Leading in left-to-right gives Left, as
    // does trailing in right-to-left, while leading in right-to-left gives Right.
    return Qt::AlignAbsolute | Qt::AlignVCenter | ((rtl == leading) ? Qt::AlignRight : Qt::AlignLeft);
}

QPixmap cachedPicture(const QString &cachePrefix, const QString &path, int side)
{
    // An empty path gives a null pixmap without touching the cache.
    if (path.isEmpty())
        return {};
    // The side is not part of the key, so one prefix must be used with one side only; a later call
    // with a new side still gets the first size stored.
    const QString key = cachePrefix + path;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    const QPixmap file(path);
    // An unreadable file gives a null pixmap and is not cached, so it is read again on the next
    // call.
    if (file.isNull())
        return {};
    // Fitted inside a side-by-side square, keeping the proportions: a 200x100 image at side 50
    // becomes 50x25.
    pixmap = file.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void fitTotal(QLabel *label, const QString &text)
{
    // The room is the label width less 8, but never below 40, so a 30-pixel label still measures
    // against 40.
    const int room = std::max(40, label->width() - 8);
    QFont font = label->font();
    font.setBold(true);
    int chosen = 18;
    // Tries the bold sizes from 30 down to 18 and keeps the first at which the text fits. If none
    // fits, 18 stays and the text is cut with an ellipsis below.
    for (int size : {30, 25, 22, 20, 18}) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= room) {
            chosen = size;
            break;
        }
    }
    font.setPixelSize(chosen);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(GlobalColors::css(GlobalColors::greyLight)));
    label->setText(QFontMetrics(font).elidedText(text, Qt::ElideRight, room));
    // The tooltip keeps the full text when the label shows it cut.
    label->setToolTip(text);
}

PosBar posBar(QWidget *parent, const QString &totalName, int scanMaxLength, std::function<void(const QString &)> submit)
{
    PosBar parts;
    auto *bar = new QFrame(parent);
    parts.bar = bar;
    bar->setObjectName(QStringLiteral("posBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#posBar { background-color: %1; border-top: 1px solid %2; }"
                                      "#scanField { background: white; border: 1px solid %3; border-radius: 6px;"
                                      " padding: 6px; font-size: 16px; }")
                           .arg(GlobalColors::css(GlobalColors::lightGreen), GlobalColors::css(QColor(0xE0, 0xE0, 0xE0)),
                                GlobalColors::css(GlobalColors::greyGreenAccent)));
    bar->setMinimumHeight(60);

    QLineEdit *scan = new QLineEdit(bar);
    parts.scan = scan;
    scan->setObjectName(QStringLiteral("scanField"));
    scan->setPlaceholderText(QCoreApplication::translate("BasketScreenParts", "SCAN BARCODE"));
    scan->setMaxLength(scanMaxLength);
    const QPixmap barcode(QString::fromLatin1(GlobalAssets::barcode));
    if (!barcode.isNull())
        scan->addAction(QIcon(barcode.scaledToHeight(20, Qt::SmoothTransformation)), QLineEdit::LeadingPosition);
    // The text is read and the field cleared before submit runs, so the field is already empty for
    // the next scan. With parent as context, the connection ends when parent is destroyed.
    QObject::connect(scan, &QLineEdit::returnPressed, parent, [scan, submit = std::move(submit)] {
        const QString text = scan->text();
        scan->clear();
        submit(text);
    });
    auto *scanCancel = barButton(QStringLiteral("scanCancel"), appIcon(AppIcon::Cancel, GlobalColors::greyGreen), QString(), bar);
    scanCancel->setAutoRaise(true);
    QObject::connect(scanCancel, &QToolButton::clicked, parent, [scan] {
        if (!scan->text().isEmpty())
            QTimer::singleShot(0, scan, [scan] { scan->clear(); });
    });

    parts.total = new QLabel(bar);
    parts.total->setObjectName(totalName);
    parts.total->setAlignment(Qt::AlignCenter);
    parts.total->setMinimumWidth(120);
    // The Ignored horizontal policy lets the layout give the label any width, so a long total
    // cannot widen the bar; fitTotal then shrinks or cuts the text to the width it got.
    parts.total->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *scanBox = new QHBoxLayout;
    scanBox->setSpacing(2);
    scanBox->addWidget(scan, 1);
    scanBox->addWidget(scanCancel);
    parts.row = new QHBoxLayout(bar);
    parts.row->setContentsMargins(10, 5, 10, 5);
    // The scan box and the total share the row equally, with a stretch of 2 each.
    parts.row->addLayout(scanBox, 2);
    parts.row->addWidget(parts.total, 2);
    return parts;
}

// ---- item suggestions -------------------------------------------------------------

ProductSuggestionDelegate::ProductSuggestionDelegate(std::function<ProductRef(int)> productOf, SuggestionLook look,
                                                     QObject *parent)
    : QStyledItemDelegate(parent), m_productOf(std::move(productOf)), m_look(std::move(look))
{
}

QSize ProductSuggestionDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A row with no product keeps the default size; a product row is 62 pixels high across the
    // full width.
    if (!m_productOf(index.row()))
        return QStyledItemDelegate::sizeHint(option, index);
    return {option.rect.width(), 62};
}

void ProductSuggestionDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ProductRef p = m_productOf(index.row());
    // A row without a product is drawn the default way.
    if (!p) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, GlobalColors::greenAccent);
    const QRect r = option.rect.adjusted(6, 6, -6, -6);
    const bool rtl = option.direction == Qt::RightToLeft;
    // Three columns in the ratio 3 : 1 : 1.
    const int unit = r.width() / 5;
    QRect first(r.left(), r.top(), unit * 3, r.height());
    QRect second(r.left() + unit * 3, r.top(), unit, r.height());
    QRect third(r.left() + unit * 4, r.top(), r.width() - unit * 4, r.height());
    // In right-to-left the boxes run from the right edge: the first ends at r.right(), and each
    // next box ends one pixel before the left of the previous.
    if (rtl) {
        first.moveRight(r.right());
        second.moveRight(first.left() - 1);
        third.moveRight(second.left() - 1);
    }

    // The 50-pixel picture sits at the leading side of the first box; a missing picture shows the
    // no-picture icon in the look's colour.
    const QRect pictureBox(rtl ? first.right() - 50 : first.left(), first.top(), 50, 50);
    const QPixmap picture = cachedPicture(m_look.cacheKey, ProductImage::pathOf(p->image), 50);
    painter->drawPixmap(pictureBox, picture.isNull() ? appPixmap(AppIcon::NoPicture, m_look.noPictureColor, 50) : picture);
    QFont font = option.font;
    font.setPixelSize(15);
    painter->setFont(font);
    painter->setPen(GlobalColors::greyLight);
    // The name leaves 58 pixels beside the picture: its 50 pixels plus an 8-pixel gap.
    const QRect nameBox = rtl ? first.adjusted(0, 0, -58, 0) : first.adjusted(58, 0, 0, 0);
    const Qt::Alignment lead = Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const Qt::Alignment end = Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignLeft : Qt::AlignRight);
    // The look decides whether the middle and right texts lean to the leading or the end side.
    const Qt::Alignment details = m_look.detailsAtEnd ? end : lead;
    painter->drawText(nameBox, lead, QFontMetrics(font).elidedText(p->item, Qt::ElideRight, nameBox.width()));

    font.setPixelSize(13);
    painter->setFont(font);
    // The look derives the two middle texts from the product; the top one is drawn in red and the
    // bottom one in grey.
    const auto [middleTop, middleBottom] = m_look.middle(*p);
    const QRect secondTop = second.adjusted(0, 0, 0, -second.height() / 2);
    const QRect secondBottom = second.adjusted(0, second.height() / 2, 0, 0);
    painter->setPen(GlobalColors::red);
    painter->drawText(secondTop, details, middleTop);
    painter->setPen(GlobalColors::greyLight);
    painter->drawText(secondBottom, details, middleBottom);
    const QRect thirdTop = third.adjusted(0, 0, 0, -third.height() / 2);
    const QRect thirdBottom = third.adjusted(0, third.height() / 2, 0, 0);
    // The stock text is green above zero and red at zero or below.
    painter->setPen(p->itemQty > 0.0 ? GlobalColors::green : GlobalColors::red);
    painter->drawText(thirdTop, details,
                      QCoreApplication::translate("ProductSuggestionDelegate", "Stock") + QStringLiteral(": ")
                          + isolated(fixedText(p->itemQty, 3)));
    painter->setPen(GlobalColors::greyLight);
    painter->drawText(thirdBottom, details,
                      QCoreApplication::translate("ProductSuggestionDelegate", "Code") + QStringLiteral(": ")
                          + p->barcode);
    painter->setPen(GlobalColors::greyGreenAccent);
    // A thin line under each product row separates it from the next.
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

SuggestionField *itemSearchField(QWidget *parent, std::function<QStringList(const QString &)> rows,
                                 std::function<ProductRef(int)> productOf, SuggestionLook look)
{
    auto *field = new SuggestionField(parent);
    field->setObjectName(QStringLiteral("itemSearchField"));
    field->setPlaceholderText(QCoreApplication::translate("BasketScreenParts", "Select items"));
    field->addAction(appIcon(AppIcon::Search, GlobalColors::primary), QLineEdit::LeadingPosition);
    field->setFillOnChoose(false);
    field->setProvider(std::move(rows));
    // The delegate is parented to the popup view, so it is deleted with that view.
    field->popupView()->setItemDelegate(
        new ProductSuggestionDelegate(std::move(productOf), std::move(look), field->popupView()));
    return field;
}

// ---- confirmations -----------------------------------------------------------------

ConfirmDialog *askRemoveItem(QWidget *parent, std::function<void()> onYes)
{
    // Both confirmations pass onYes straight to ConfirmDialog::ask and differ only in their
    // translated title and question.
    return ConfirmDialog::ask(parent, QCoreApplication::translate("BasketScreenParts", "REMOVE ITEM"),
                              QCoreApplication::translate("BasketScreenParts", "Do you really want to remove this item from basket?"),
                              std::move(onYes));
}

ConfirmDialog *askClearBasket(QWidget *parent, std::function<void()> onYes)
{
    return ConfirmDialog::ask(parent, QCoreApplication::translate("BasketScreenParts", "Clear basket"),
                              QCoreApplication::translate("BasketScreenParts", "Do you really want to clear all items from basket?"),
                              std::move(onYes));
}

} // namespace BasketScreenParts
