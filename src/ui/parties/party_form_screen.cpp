#include "ui/parties/party_form_screen.h"

#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/theme/parties_styles.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/form_scroll.h"
#include "ui/widgets/toast.h"
#include "ui/widgets/wrapping_line_edit.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

int slot(PartyFormScreen::Field which)
{
    return int(which);
}

} // namespace

PartyFormScreen::PartyFormScreen(const Party &party, const Texts &texts, Refresh refresh, QWidget *parent)
    : QWidget(parent), m_kind(party.kind), m_refresh(std::move(refresh))
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(party.styleSheet);

    m_appBar = new AppBar(true, this);
    m_appBar->setObjectName(QStringLiteral("appBar"));
    // Leaving by the back arrow stores nothing and calls nobody.
    connect(m_appBar, &AppBar::backPressed, this, [] { MyNavigator::pop(); });

    auto *title = new QLabel(texts.title, this);
    title->setObjectName(QStringLiteral("formTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(50);

    auto *strip = new QWidget(this);
    strip->setFixedHeight(4);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("formContent"));
    auto *person = new QLabel(content);
    person->setObjectName(QStringLiteral("formPicture"));
    person->setPixmap(appPixmap(AppIcon::Person, Theme::Colour::primary, 80, devicePixelRatioF()));
    person->setAlignment(Qt::AlignCenter);
    auto *intro = new QLabel(texts.introduction, content);
    intro->setObjectName(QStringLiteral("formIntroduction"));
    intro->setAlignment(Qt::AlignCenter);
    intro->setWordWrap(true);

    auto *box = new QWidget(content);
    box->setObjectName(QStringLiteral("partyDetails"));
    box->setMaximumWidth(640);
    auto *fields = new QVBoxLayout(box);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(8);
    fields->addWidget(makeField(Field::Contact, party.contactLabel,
                                appIcon(AppIcon::Smartphone, Theme::Colour::primary), QStringLiteral("contact"),
                                PartyForm::contactMaxLength));
    fields->addWidget(makeField(Field::Name, party.nameLabel, appIcon(AppIcon::Person, Theme::Colour::primary),
                                QStringLiteral("name"), PartyForm::nameMaxLength));
    fields->addWidget(makeField(Field::Address, party.addressLabel, appIcon(AppIcon::Pin, Theme::Colour::primary),
                                QStringLiteral("address"), PartyForm::addressMaxLength));
    fields->addWidget(makeField(Field::TaxNo, tr("Tax number"), appIcon(AppIcon::Card, Theme::Colour::primary),
                                QStringLiteral("taxNo"), PartyForm::taxNoMaxLength));

    if (!party.thirdPartyLabel.isEmpty()) {
        m_thirdParty = new QCheckBox(party.thirdPartyLabel, box);
        m_thirdParty->setObjectName(QStringLiteral("thirdPartyInvoiceBox"));
        fields->addWidget(m_thirdParty);
    }

    // Enter walks contact, name, address, tax number; the last one stays.
    for (int i = 0; i < 3; ++i) {
        QLineEdit *next = m_fields[i + 1];
        connect(m_fields[i], &QLineEdit::returnPressed, next, [next] { next->setFocus(Qt::TabFocusReason); });
    }

    // The icon and the words sit together in the middle in both directions.
    m_saveButton = new QPushButton(content);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setAccessibleName(texts.button);
    m_saveButton->setFixedHeight(50);
    m_saveButton->setAutoDefault(false);
    auto *buttonIcon = new QLabel(m_saveButton);
    buttonIcon->setPixmap(texts.buttonIcon.pixmap(QSize(22, 22), devicePixelRatioF()));
    auto *buttonText = new QLabel(texts.button, m_saveButton);
    buttonText->setObjectName(QStringLiteral("saveButtonText"));
    buttonText->setStyleSheet(Theme::Parties::saveButtonText());
    for (QLabel *part : {buttonIcon, buttonText})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *buttonRow = new QHBoxLayout(m_saveButton);
    buttonRow->setContentsMargins(24, 0, 24, 0);
    buttonRow->setSpacing(8);
    buttonRow->addStretch(1);
    buttonRow->addWidget(buttonIcon);
    buttonRow->addWidget(buttonText);
    buttonRow->addStretch(1);
    m_saveButton->setCursor(Qt::PointingHandCursor);
    connect(m_saveButton, &QPushButton::clicked, this, &PartyFormScreen::submit);
    DesktopKeys::focusOnOpen(this, m_fields[0]);
    DesktopKeys::submitOnReturn(m_fields[3], m_saveButton);
    fields->addSpacing(8);
    fields->addWidget(m_saveButton);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(40, 20, 40, 20);
    column->setSpacing(12);
    column->addWidget(person);
    column->addWidget(intro);
    column->addWidget(box, 0, Qt::AlignHCenter);
    column->addStretch(1);
    box->setMinimumWidth(420);

    QScrollArea *scroll = formScroll(content, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(title);
    layout->addWidget(strip);
    layout->addWidget(scroll, 1);
}

QWidget *PartyFormScreen::makeField(Field which, const QString &label, const QIcon &icon, const QString &name,
                                    int maxLength)
{
    auto *box = new QWidget;
    // The name and the address grow to three lines rather than scroll sideways.
    QLineEdit *field = which == Field::Name || which == Field::Address ? new WrappingLineEdit(box) : new QLineEdit(box);
    field->setObjectName(name + QStringLiteral("Field"));
    field->setPlaceholderText(label);
    field->setToolTip(label);
    field->setMaxLength(maxLength);
    field->addAction(icon, QLineEdit::LeadingPosition);
    QAction *clear = field->addAction(appIcon(AppIcon::Cancel, Theme::Colour::outline), QLineEdit::TrailingPosition);
    clear->setObjectName(name + QStringLiteral("Clear"));
    // Empties its own field after the current frame; an empty field stays as it is.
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
    m_fields[slot(which)] = field;
    m_errors[slot(which)] = error;
    return box;
}

QLineEdit *PartyFormScreen::field(Field which) const
{
    return m_fields[slot(which)];
}

QLabel *PartyFormScreen::errorLabel(Field which) const
{
    return m_errors[slot(which)];
}

PartyForm::Fields PartyFormScreen::values() const
{
    return {field(Field::Contact)->text(), field(Field::Name)->text(), field(Field::Address)->text(),
            field(Field::TaxNo)->text(), m_thirdParty && m_thirdParty->isChecked()};
}

void PartyFormScreen::setValues(const PartyForm::Fields &fields)
{
    field(Field::Contact)->setText(fields.contact);
    field(Field::Name)->setText(fields.name);
    field(Field::Address)->setText(fields.address);
    field(Field::TaxNo)->setText(fields.taxNo);
    if (m_thirdParty)
        m_thirdParty->setChecked(fields.thirdPartyInvoice);
}

void PartyFormScreen::_resetFiled()
{
    for (QLineEdit *f : m_fields)
        f->clear();
}

void PartyFormScreen::showMessages(const PartyForm::FieldMessages &messages)
{
    const LocalText shown[3] = {messages.contact, messages.name, messages.address};
    for (int i = 0; i < 3; ++i) {
        m_errors[i]->setText(shown[i].text());
        m_errors[i]->setVisible(!shown[i].isEmpty());
    }
}

void PartyFormScreen::submit()
{
    // One save at a time: a second press while one runs does nothing.
    if (m_saving)
        return;
    const PartyForm::Fields typed = values();
    const PartyForm::FieldMessages messages = PartyForm::validate(m_kind, typed);
    showMessages(messages);
    if (!messages.ok())
        return;

    m_saving = true;
    m_saveButton->setEnabled(false);
    const PartyForm::Result result = save(typed);
    m_saving = false;
    m_saveButton->setEnabled(true);

    if (result.outcome == PartyForm::Outcome::Invalid)
        showMessages(result.messages);
    const LocalText message = result.message();
    if (!message.isEmpty()) {
        if (result.isSuccessToast())
            Toast::success(this, message.text(), Toast::Place::Bottom);
        else
            Toast::error(this, message.text(), Toast::Place::Bottom);
    }
    if (!result.closesForm())
        return;
    _resetFiled();
    // The opener draws itself again before the form goes.
    const QPointer<PartyFormScreen> alive(this);
    if (m_refresh)
        m_refresh();
    if (alive && MyNavigator::canPop() && MyNavigator::current() == this)
        MyNavigator::pop();
}
