/*
 * Builds one basket line as a frame and redraws it from a Line whenever the tab asks. The
 * constructor lays out the widgets once from the Look: the picture with its number laid over it,
 * the name and code, the Look's value columns, the quantity box, and the dialog and remove
 * buttons. draw() refills the texts, the picture and the selection, and counts each call in
 * m_generation. The row itself filters the picture, the tappable labels and the quantity field,
 * turning their events into signals that carry the index it was last drawn with. A quantity typed
 * and then left by the focus is applied only after a later pass of the event loop, and only if no
 * draw came in between.
 */
#include "ui/basket/basket_row.h"

#include "core/catalogue/number_text.h"
#include "core/global/global_values.h"
#include "documents/images/product_image.h"
#include "ui/basket/basket_screen_parts.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/pattern_line_edit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Serves as the label's fixed size and as the pixel size asked of the picture cache and the
// no-picture icon; the number is placed against its right edge.
constexpr int pictureSide = 56;

using BasketScreenParts::edge;
using BasketScreenParts::iconButton;

} // namespace

BasketRow::BasketRow(const Look &look, QWidget *parent) : QFrame(parent), m_look(look)
{
    setObjectName(look.name);
    setAttribute(Qt::WA_StyledBackground);
    // Set before the first polish so that the row sheet's "selected" selector matches from the
    // start; m_selected also starts false, so draw() restyles only on a real change.
    setProperty("selected", false);
    setStyleSheet(look.rowStyle);
    setFixedHeight(92);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("rowPicture"));
    if (look.pictureAlwaysPoints)
        m_picture->setCursor(Qt::PointingHandCursor);
    m_picture->setFixedSize(pictureSide, pictureSide);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->installEventFilter(this);
    // The line number sits over the picture's top right corner.
    m_number = new QLabel(m_picture);
    m_number->setObjectName(QStringLiteral("rowNumber"));
    m_number->setAlignment(Qt::AlignCenter);
    m_number->setMinimumWidth(20);
    m_number->setFixedHeight(20);
    m_number->setStyleSheet(look.numberStyle(false));

    m_name = textLabel(QStringLiteral("rowName"), look.nameTappable);
    m_name->setMinimumWidth(50);
    // A fitted name takes the room it is given, whatever its text.
    if (look.fitName)
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    else
        m_name->setStyleSheet(look.nameStyle);
    m_code = new QLabel(this);
    m_code->setObjectName(QStringLiteral("rowCode"));
    m_code->setAlignment(edge(false));
    m_code->setStyleSheet(Theme::Basket::rowCode());

    for (const Column &column : look.columns) {
        QLabel *value = textLabel(column.name, column.tappable);
        if (column.width > 0)
            value->setFixedWidth(column.width);
        m_values.append(value);
    }

    auto *quantityBox = new QFrame(this);
    quantityBox->setObjectName(QStringLiteral("rowQuantityBox"));
    // A positive height fixes both sides; otherwise only the width is fixed, and the default {220,
    // 0} leaves the box its layout's height.
    if (look.quantityBoxSize.height() > 0)
        quantityBox->setFixedSize(look.quantityBoxSize);
    else
        quantityBox->setFixedWidth(look.quantityBoxSize.width());
    quantityBox->setStyleSheet(look.quantityBoxStyle);
    m_minus = iconButton(QStringLiteral("rowMinus"), appIcon(AppIcon::Minus, look.stepColour), 18, quantityBox);
    m_plus = iconButton(QStringLiteral("rowPlus"), appIcon(AppIcon::Plus, look.stepColour), 18, quantityBox);
    m_quantity = new PatternLineEdit(AppData::quantityPattern, PatternLineEdit::Mode::WholeText, quantityBox);
    m_quantity->setObjectName(QStringLiteral("rowQuantity"));
    m_quantity->setAlignment(Qt::AlignCenter);
    m_quantity->installEventFilter(this);
    // textEdited fires for the person's edits and not for setText, so draw() filling the field
    // never marks it as typed.
    connect(m_quantity, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    auto *quantityLayout = new QHBoxLayout(quantityBox);
    quantityLayout->setContentsMargins(2, 0, 2, 0);
    if (look.quantityBoxSpacing >= 0)
        quantityLayout->setSpacing(look.quantityBoxSpacing);
    quantityLayout->addWidget(m_minus);
    quantityLayout->addWidget(m_quantity, 1);
    quantityLayout->addWidget(m_plus);

    m_dialog = iconButton(QStringLiteral("rowQuantityDialog"), appIcon(AppIcon::CircleDown, Theme::Colour::primary),
                          look.dialogIconSize, this);
    m_remove = iconButton(QStringLiteral("rowRemove"), appIcon(AppIcon::Close, Theme::Colour::error), 24, this);
    m_dialog->setToolTip(tr("Edit quantity"));
    m_remove->setToolTip(tr("Remove item"));

    // Each lambda reads m_index when the click happens, so a row reused for another position
    // reports the position it was last drawn at.
    connect(m_minus, &QToolButton::clicked, this, [this] { Q_EMIT minusTapped(m_index); });
    connect(m_plus, &QToolButton::clicked, this, [this] { Q_EMIT plusTapped(m_index); });
    connect(m_dialog, &QToolButton::clicked, this, [this] { Q_EMIT quantityDialogTapped(m_index); });
    connect(m_remove, &QToolButton::clicked, this, [this] { Q_EMIT removeTapped(m_index); });

    auto *first = new QHBoxLayout;
    first->addWidget(m_name, 1);
    first->addWidget(m_code);
    auto *second = new QHBoxLayout;
    if (look.valueSpacing >= 0)
        second->setSpacing(look.valueSpacing);
    for (QLabel *value : std::as_const(m_values))
        second->addWidget(value);
    second->addStretch(1);
    second->addWidget(quantityBox);
    second->addWidget(m_dialog);
    // With no gap, a stretch here shares the spare room with the one after the values, so the
    // dialog button sits between them and the cross goes to the far edge.
    if (look.removeGap > 0)
        second->addSpacing(look.removeGap);
    else
        second->addStretch(1);
    second->addWidget(m_remove);
    if (look.removeTrail > 0)
        second->addSpacing(look.removeTrail);
    auto *text = new QVBoxLayout;
    text->setSpacing(look.lineSpacing);
    text->addLayout(first);
    text->addLayout(second);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(12);
    layout->addWidget(m_picture);
    layout->addLayout(text, 1);
}

// A text of the row at the leading edge; a tappable one shows the pointing hand.
QLabel *BasketRow::textLabel(const QString &name, bool tappable)
{
    auto *label = new QLabel(this);
    label->setObjectName(name);
    label->setAlignment(edge(true));
    if (tappable) {
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }
    return label;
}

void BasketRow::draw(int index, const Line &line, bool selected)
{
    // Any pending focus-out apply compares against this count and drops its text once the row has
    // been drawn again.
    ++m_generation;
    // The tab redraws for reasons of its own (the drawer's refill, a change
    // made elsewhere): what the person is typing into this line's quantity
    // stays, with its selection, until Enter or the focus leaving applies it.
    const bool typing = m_edited && m_quantity->hasFocus() && index == m_index && line.barcode == m_barcode;
    m_index = index;
    m_barcode = line.barcode;
    if (m_selected != selected) {
        m_selected = selected;
        // The row alone is styled again: setting its sheet would style every
        // widget in it again, the most of a scan's redraw.
        setProperty("selected", selected);
        style()->unpolish(this);
        style()->polish(this);
        update();
        m_number->setStyleSheet(m_look.numberStyle(selected));
    }

    const QString path = ProductImage::pathOf(line.image);
    // A null pixmap means the picture was never set, so the first draw always loads one, even when
    // the path is empty.
    if (path != m_picturePath || m_picture->pixmap().isNull()) {
        m_picturePath = path;
        const QPixmap picture = BasketScreenParts::cachedPicture(m_look.name + QLatin1Char(':'), path, pictureSide);
        m_hasPicture = !picture.isNull();
        if (!m_look.pictureAlwaysPoints)
            m_picture->setCursor(m_hasPicture ? Qt::PointingHandCursor : Qt::ArrowCursor);
        m_picture->setPixmap(m_hasPicture ? picture : appPixmap(AppIcon::NoPicture, m_look.noPicture, pictureSide));
    }
    // Shown from 1, so index 0 reads "1". At its minimum width of 20 the label is moved to x = 56
    // - 20 = 36.
    m_number->setText(QString::number(index + 1));
    m_number->adjustSize();
    m_number->move(pictureSide - m_number->width(), 0);

    // Measured before the new text is set, using the label's current width, floored at 50 before
    // the layout has given it a size.
    if (m_look.fitName)
        fitName(line.item);
    m_name->setText(line.item);
    m_name->setToolTip(line.item);
    m_code->setText(tr("Code") + QStringLiteral(": ") + line.barcode);
    // Runs to the shorter list: values beyond the Look's columns are ignored, and columns without
    // a value keep their old text.
    for (qsizetype i = 0; i < m_values.size() && i < line.values.size(); ++i) {
        QLabel *value = m_values.at(i);
        value->setText(line.values.at(i).text);
        // Compared first, because setting a sheet restyles the label even when nothing has
        // changed.
        if (value->styleSheet() != line.values.at(i).style)
            value->setStyleSheet(line.values.at(i).style);
    }
    if (!typing) {
        const QString quantity = fixedText(line.quantity, 3);
        // setText would reset the cursor and any selection, so it is skipped when the text is
        // already right.
        if (m_quantity->text() != quantity)
            m_quantity->setText(quantity);
        m_edited = false;
    }
}

void BasketRow::fitName(const QString &text)
{
    // Built once, largest size first, so that the fitting search can take the first size that
    // fits.
    static const QList<int> sizes = [] {
        QList<int> all;
        for (int size = Theme::TextSize::emphasis; size >= Theme::TextSize::least; --size)
            all << size;
        return all;
    }();
    QFont font = m_name->font();
    font.setBold(true);
    font.setPixelSize(BasketScreenParts::fittingPixelSize(font, text, std::max(50, m_name->width()), sizes));
    m_name->setFont(font);
    m_name->setStyleSheet(m_look.nameStyle);
}

void BasketRow::mousePressEvent(QMouseEvent *event)
{
    // Only the left button selects; the base class still handles every press.
    if (event->button() == Qt::LeftButton)
        Q_EMIT selected(m_index);
    QFrame::mousePressEvent(event);
}

bool BasketRow::eventFilter(QObject *watched, QEvent *event)
{
    // Taps count on the left button's release. Only the picture and tappable labels have this
    // filter installed, besides the quantity field.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_picture) {
            // A line without a picture has nothing to show large.
            if (m_hasPicture)
                Q_EMIT pictureTapped(m_index);
            // Taken even without a picture, so the release goes no further.
            return true;
        }
        if (watched == m_name) {
            Q_EMIT nameTapped(m_index);
            return true;
        }
        for (qsizetype column = 0; column < m_values.size(); ++column) {
            if (watched == m_values.at(column)) {
                Q_EMIT valueTapped(m_index, int(column));
                return true;
            }
        }
    }
    // Returns false for anything other than Enter, so the field keeps its usual editing.
    if (watched == m_quantity && quantityFieldEvent(event))
        return true;
    return QFrame::eventFilter(watched, event);
}

// Enter, and the focus leaving the field after an edit, both hand the field's
// text on. True when the event was taken.
bool BasketRow::quantityFieldEvent(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_edited = false;
            // Sent at once, and taken so the field does not handle Enter as well.
            Q_EMIT quantityTyped(m_index, m_quantity->text());
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && m_edited) {
        // Applied once the focus change is over: applying redraws the screen,
        // which may take this very row away.
        m_edited = false;
        const QString text = m_quantity->text();
        // The index, text and count are captured now, because by the time the timer fires the row
        // may have been drawn for another line.
        const quint64 drawn = m_generation;
        const int index = m_index;
        // Given this row as its context, the call is dropped if the row is deleted first.
        QTimer::singleShot(0, this, [this, drawn, index, text] {
            if (m_generation == drawn)
                Q_EMIT quantityTyped(index, text);
        });
    }
    // Focus-out is still passed on, so the field loses its focus normally.
    return false;
}
