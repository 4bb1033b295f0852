/*
 * Builds the shared frame of an entry form: fixed bars above a content widget with a picture, an
 * introduction and a details column that the subclass fills. addField wraps each line edit with a
 * caption and a hidden error label. It appends to two parallel lists, so index i names both a
 * field and its message, and showMessages, fieldAt and errorAt rely on that. addSaveButton reads
 * those lists as they stand, so it must run after the last field and needs at least one. leave
 * calls the opener's refresh before popIfOnTop, and pops only if the frame survived it.
 */
#include "ui/widgets/form_frame.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/form_scroll.h"
#include "ui/widgets/icon_text_button.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

FormFrame::FormFrame(const Look &look, const Texts &texts, Refresh refresh, QWidget *parent)
    : QWidget(parent), m_refresh(std::move(refresh)), m_buttonText(texts.button), m_buttonIcon(texts.buttonIcon)
{
    // Makes the style sheet paint this plain QWidget subclass's background.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(look.styleSheet);
    // A scanner's code belongs in no field of a record.
    DesktopKeys::refuseScans(this);

    m_appBar = new AppBar(true, this);
    m_appBar->setObjectName(QStringLiteral("appBar"));

    auto *title = new QLabel(texts.title, this);
    title->setObjectName(QStringLiteral("formTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(50);

    auto *strip = new QWidget(this);
    strip->setFixedHeight(4);

    // Has no parent here; it is handed to layOutFormPage with the fixed bars.
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("formContent"));
    auto *picture = new QLabel(m_content);
    picture->setObjectName(QStringLiteral("formPicture"));
    picture->setPixmap(appPixmap(AppIcon::Person, look.pictureColour, 80, devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);
    auto *intro = new QLabel(texts.introduction, m_content);
    intro->setObjectName(QStringLiteral("formIntroduction"));
    intro->setAlignment(Qt::AlignCenter);
    intro->setWordWrap(true);

    auto *details = new QWidget(m_content);
    details->setObjectName(look.detailsName);
    // The details column stays between 420 and 640 wide and is centred horizontally.
    details->setMaximumWidth(640);
    details->setMinimumWidth(420);
    m_column = new QVBoxLayout(details);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);

    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(40, 20, 40, 20);
    column->setSpacing(12);
    column->addWidget(picture);
    column->addWidget(intro);
    column->addWidget(details, 0, Qt::AlignHCenter);
    // The stretch keeps the fields at the top when the page is taller than its content.
    column->addStretch(1);

    layOutFormPage(this, {m_appBar, title, strip}, m_content);
}

QLineEdit *FormFrame::addField(QLineEdit *field, const QString &label, const QIcon &icon, const QString &name,
                               int maxLength)
{
    auto *box = new QWidget;
    // The box takes the field, which may be a subclass the caller built.
    field->setParent(box);
    field->setObjectName(name + QStringLiteral("Field"));
    field->setPlaceholderText(label);
    field->setToolTip(label);
    field->setMaxLength(maxLength);
    field->addAction(icon, QLineEdit::LeadingPosition);
    QAction *clear = field->addAction(appIcon(AppIcon::Cancel, Theme::Colour::outline), QLineEdit::TrailingPosition);
    clear->setObjectName(name + QStringLiteral("Clear"));
    // Empties its own field after the current frame, a read-only one too; an
    // empty field stays as it is.
    connect(clear, &QAction::triggered, field, [field] {
        if (!field->text().isEmpty())
            QTimer::singleShot(0, field, [field] { field->clear(); });
    });
    auto *caption = new QLabel(label, box);
    caption->setObjectName(name + QStringLiteral("Label"));
    caption->setProperty("role", QStringLiteral("fieldLabel"));
    auto *error = new QLabel(box);
    error->setObjectName(name + QStringLiteral("Error"));
    error->setProperty("role", QStringLiteral("fieldError"));
    error->setVisible(false);

    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(caption);
    layout->addWidget(field);
    layout->addWidget(error);
    m_column->addWidget(box);
    // Field and error are appended together, keeping the two lists index-aligned.
    m_fields.append(field);
    m_errors.append(error);
    return field;
}

void FormFrame::addSaveButton(std::function<void()> pressed)
{
    // Return walks from field to field; the last one presses the button.
    for (qsizetype i = 0; i + 1 < m_fields.size(); ++i) {
        QLineEdit *next = m_fields.at(i + 1);
        connect(m_fields.at(i), &QLineEdit::returnPressed, next, [next] { next->setFocus(Qt::TabFocusReason); });
    }

    auto *button = new IconTextButton(m_buttonIcon, m_buttonText, m_content);
    button->setObjectName(QStringLiteral("saveButton"));
    button->setAccessibleName(m_buttonText);
    button->setIconSize(QSize(22, 22));
    button->setFixedHeight(50);
    // A push button that is not auto-default is left to DesktopKeys' application filter, which
    // presses it on Return when it has the focus.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, std::move(pressed));
    m_saveButton = button;
    DesktopKeys::focusOnOpen(this, m_fields.constFirst());
    DesktopKeys::submitOnReturn(m_fields.constLast(), m_saveButton);

    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setSpacing(10);
    m_buttonRow->addWidget(m_saveButton, 1);
    m_column->addSpacing(8);
    m_column->addLayout(m_buttonRow);
}

void FormFrame::showMessages(const QList<LocalText> &messages)
{
    for (qsizetype i = 0; i < m_errors.size(); ++i) {
        // Extra messages are ignored, and missing ones count as empty: with three fields and one
        // message, the second and third labels are hidden.
        const LocalText shown = i < messages.size() ? messages.at(i) : LocalText{};
        m_errors.at(i)->setText(shown.text());
        m_errors.at(i)->setVisible(!shown.isEmpty());
    }
}

void FormFrame::setBusy(bool busy)
{
    // Assumes addSaveButton has run, since the button pointer is null until then.
    m_busy = busy;
    m_saveButton->setEnabled(!busy);
}

void FormFrame::announce(const LocalText &message, bool success, Toast::Place place)
{
    if (message.isEmpty())
        return;
    if (success)
        Toast::success(this, message.text(), place);
    else
        Toast::error(this, message.text(), place);
}

void FormFrame::leave()
{
    // The refresh may delete this frame; the QPointer is then null, so popIfOnTop is never called
    // on a destroyed object.
    const QPointer<FormFrame> alive(this);
    if (m_refresh)
        m_refresh();
    if (alive)
        popIfOnTop();
}
