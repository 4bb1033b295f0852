/*
 * Builds the shared party form on the form frame and runs its save. submit reads the fields and
 * checks them with PartyForm::validate. It calls the subclass's save only when those checks pass,
 * then announces the result. When the result closes the form, it empties the fields and leaves.
 * Field numbers follow the order of the addField calls.
 */
#include "ui/parties/party_form_screen.h"

#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/wrapping_line_edit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

PartyFormScreen::PartyFormScreen(const Party &party, const Texts &texts, Refresh refresh, QWidget *parent)
    : FormFrame({party.styleSheet, Theme::Colour::primary, QStringLiteral("partyDetails")}, texts, std::move(refresh),
                parent),
      m_kind(party.kind)
{
    // Leaving by the back arrow stores nothing and calls nobody.
    connect(appBar(), &AppBar::backPressed, this, [] { MyNavigator::pop(); });
    const QColor iconColour = Theme::Colour::primary;
    // The order of these four calls must match Field: field() and errorLabel() find widgets by the
    // enum's number, so Contact is 0 and TaxNo is 3.
    addField(new QLineEdit, party.contactLabel, appIcon(AppIcon::Smartphone, iconColour), QStringLiteral("contact"),
             PartyForm::contactMaxLength);
    // The name and the address grow to three lines rather than scroll sideways.
    addField(new WrappingLineEdit, party.nameLabel, appIcon(AppIcon::Person, iconColour), QStringLiteral("name"),
             PartyForm::nameMaxLength);
    addField(new WrappingLineEdit, party.addressLabel, appIcon(AppIcon::Pin, iconColour), QStringLiteral("address"),
             PartyForm::addressMaxLength);
    addField(new QLineEdit, tr("Tax number"), appIcon(AppIcon::Card, iconColour), QStringLiteral("taxNo"),
             PartyForm::taxNoMaxLength);

    if (!party.thirdPartyLabel.isEmpty()) {
        // Parented like the field column's widgets, so the box sits below the tax number.
        m_thirdParty = new QCheckBox(party.thirdPartyLabel, fieldColumn()->parentWidget());
        m_thirdParty->setObjectName(QStringLiteral("thirdPartyInvoiceBox"));
        fieldColumn()->addWidget(m_thirdParty);
    }
    addSaveButton([this] { submit(); });
}

QLineEdit *PartyFormScreen::field(Field which) const
{
    return fieldAt(int(which));
}

QLabel *PartyFormScreen::errorLabel(Field which) const
{
    return errorAt(int(which));
}

PartyForm::Fields PartyFormScreen::values() const
{
    // The flag is false on supplier forms, which have no check box.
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
    for (Field which : {Field::Contact, Field::Name, Field::Address, Field::TaxNo})
        field(which)->clear();
}

void PartyFormScreen::showMessages(const PartyForm::FieldMessages &messages)
{
    // The tax number has no check.
    FormFrame::showMessages({messages.contact, messages.name, messages.address});
}

void PartyFormScreen::submit()
{
    // One save at a time: a second press while one runs does nothing.
    if (busy())
        return;
    const PartyForm::Fields typed = values();
    const PartyForm::FieldMessages messages = PartyForm::validate(m_kind, typed);
    showMessages(messages);
    if (!messages.ok())
        return;

    // Busy stays on only while save() runs, and a press that arrives meanwhile is ignored by the
    // check at the top.
    setBusy(true);
    const PartyForm::Result result = save(typed);
    setBusy(false);

    // When the store rejects the fields, its messages replace the ones shown after the local
    // checks.
    if (result.outcome == PartyForm::Outcome::Invalid)
        showMessages(result.messages);
    announce(result.message(), result.isSuccessToast(), Toast::Place::Bottom);
    // When closesForm is false, the typed values stay in place so they can be corrected.
    if (!result.closesForm())
        return;
    _resetFiled();
    leave();
}

void PartyFormScreen::popIfOnTop()
{
    // Pops only when this form is on top, so a screen pushed above it is not removed.
    if (MyNavigator::current() == this)
        MyNavigator::pop();
}
