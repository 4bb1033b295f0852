/*
 * Builds the widgets and helpers both basket screens share, all stateless except for the global
 * QPixmapCache that cachedPicture fills. posBar clears the scan field before passing its text to
 * the caller's submit on Return. fitTotal picks a font size through fittingPixelSize.
 * itemSearchField hangs a ProductSuggestionDelegate on the popup, and that delegate paints with
 * cachedPicture and isolated.
 */
#include "ui/basket/basket_screen_parts.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/global_assets.h"
#include "ui/theme/kit_styles.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/suggestion_field.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmapCache>
#include <QTimer>
#include <QToolButton>

namespace BasketScreenParts {

QString isolated(const QString &number)
{
    // U+2066 opens a Unicode left-to-right isolate and U+2069 closes it, so in right-to-left text
    // "-3" still shows as "-3" rather than "3-".
    return QChar(0x2066) + number + QChar(0x2069);
}

bool isEnter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // The cast is only valid because the type was checked to be KeyPress just above.
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QToolButton *barButton(const QString &name, const QIcon &icon, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(26, 26));
    button->setToolTip(tip);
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
    // Alignment is worked out by hand because AlignAbsolute makes Left and Right mean screen
    // sides. With leading=true in left-to-right, rtl (false) differs from leading, so the result
    // is AlignLeft. With leading=true in right-to-left, they match, so the result is AlignRight.
    return Qt::AlignAbsolute | Qt::AlignVCenter | ((rtl == leading) ? Qt::AlignRight : Qt::AlignLeft);
}

QPixmap cachedPicture(const QString &cachePrefix, const QString &path, int side)
{
    // An empty path returns a null pixmap without reading or touching the cache.
    if (path.isEmpty())
        return {};
    // The key holds the prefix and the path but not `side`, so a second call with the same prefix
    // and path returns the first size cached.
    const QString key = cachePrefix + path;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    const QPixmap file(path);
    // An unreadable file is not cached, so each call tries to read it again.
    if (file.isNull())
        return {};
    // KeepAspectRatio fits the picture inside the square, so a 200×100 picture at side 50 becomes
    // 50×25.
    pixmap = file.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

int fittingPixelSize(QFont font, const QString &text, int room, const QList<int> &sizes)
{
    // The first size that fits is returned, so `sizes` must run largest first for the result to be
    // the largest that fits.
    for (int size : sizes) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= room)
            return size;
    }
    return sizes.last();
}

void fitTotal(QLabel *label, const QString &text)
{
    // The floor of 40 covers a label that has no width yet. A width of 0 gives room 40, and a
    // width of 200 gives 192.
    const int room = std::max(40, label->width() - 8);
    QFont font = label->font();
    font.setBold(true);
    namespace Size = Theme::TextSize;
    font.setPixelSize(fittingPixelSize(
        font, text, room, {Size::totalLarge, Size::totalMedium, Size::display, Size::heading, Size::title}));
    label->setFont(font);
    label->setStyleSheet(Theme::Kit::basketTotal());
    // Text still wider than room at the smallest size is cut with an ellipsis, while the tooltip
    // keeps the full text.
    label->setText(QFontMetrics(font).elidedText(text, Qt::ElideRight, room));
    label->setToolTip(text);
}

PosBar posBar(QWidget *parent, const QString &totalName, int scanMaxLength, std::function<void(const QString &)> submit)
{
    PosBar parts;
    auto *bar = new QFrame(parent);
    parts.bar = bar;
    bar->setObjectName(QStringLiteral("posBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(Theme::Kit::posBar());
    bar->setMinimumHeight(60);

    QLineEdit *scan = new QLineEdit(bar);
    parts.scan = scan;
    scan->setObjectName(QStringLiteral("scanField"));
    scan->setPlaceholderText(QCoreApplication::translate("BasketScreenParts", "SCAN BARCODE"));
    scan->setMaxLength(scanMaxLength);
    // A missing or unreadable barcode asset just leaves the field without its leading icon.
    const QPixmap barcode(QString::fromLatin1(GlobalAssets::barcode));
    if (!barcode.isNull())
        scan->addAction(QIcon(barcode.scaledToHeight(20, Qt::SmoothTransformation)), QLineEdit::LeadingPosition);
    // Using `parent` as the context ties the connection's lifetime to it. The text is copied and
    // the field cleared before `submit` runs, so the handler sees an empty field and may fill it
    // again.
    QObject::connect(scan, &QLineEdit::returnPressed, parent, [scan, submit = std::move(submit)] {
        const QString text = scan->text();
        scan->clear();
        submit(text);
    });
    auto *scanCancel = barButton(QStringLiteral("scanCancel"), appIcon(AppIcon::Cancel, Theme::Colour::success),
                                 QCoreApplication::translate("BasketScreenParts", "Clear"), bar);
    scanCancel->setAutoRaise(true);
    QObject::connect(scanCancel, &QToolButton::clicked, parent, [scan] {
        if (!scan->text().isEmpty())
            QTimer::singleShot(0, scan, [scan] { scan->clear(); });
    });

    parts.total = new QLabel(bar);
    parts.total->setObjectName(totalName);
    parts.total->setAlignment(Qt::AlignCenter);
    parts.total->setMinimumWidth(120);
    // The Ignored horizontal policy lets the layout stretch set the label's width instead of its
    // text, so a long total cannot widen the bar. fitTotal then fits the text to that width.
    parts.total->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *scanBox = new QHBoxLayout;
    scanBox->setSpacing(2);
    scanBox->addWidget(scan, 1);
    scanBox->addWidget(scanCancel);
    parts.row = new QHBoxLayout(bar);
    parts.row->setContentsMargins(10, 5, 10, 5);
    // The equal stretches of 2 and 2 split the width evenly between the scan box and the total,
    // with any widget the caller adds after them taking its own share.
    parts.row->addLayout(scanBox, 2);
    parts.row->addWidget(parts.total, 2);
    return parts;
}

SuggestionField *itemSearchField(QWidget *parent, std::function<QStringList(const QString &)> rows,
                                 std::function<ProductRef(int)> productOf, SuggestionLook look)
{
    auto *field = new SuggestionField(parent);
    field->setObjectName(QStringLiteral("itemSearchField"));
    field->setPlaceholderText(QCoreApplication::translate("BasketScreenParts", "Select items"));
    field->addAction(appIcon(AppIcon::Search, Theme::Colour::primary), QLineEdit::LeadingPosition);
    field->setFillOnChoose(false);
    field->setProvider(std::move(rows));
    // The delegate is parented to the popup view, so it is destroyed with it.
    field->popupView()->setItemDelegate(
        new ProductSuggestionDelegate(std::move(productOf), std::move(look), field->popupView()));
    return field;
}

// ---- confirmations -----------------------------------------------------------------

ConfirmDialog *askRemoveItem(QWidget *parent, std::function<void()> onYes)
{
    return ConfirmDialog::ask(
        parent, QCoreApplication::translate("BasketScreenParts", "REMOVE ITEM"),
        QCoreApplication::translate("BasketScreenParts", "Do you really want to remove this item from basket?"),
        std::move(onYes));
}

ConfirmDialog *askClearBasket(QWidget *parent, std::function<void()> onYes)
{
    return ConfirmDialog::ask(
        parent, QCoreApplication::translate("BasketScreenParts", "Clear basket"),
        QCoreApplication::translate("BasketScreenParts", "Do you really want to clear all items from basket?"),
        std::move(onYes));
}

} // namespace BasketScreenParts
