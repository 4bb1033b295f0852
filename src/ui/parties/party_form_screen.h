#pragma once

#include "core/parties/party_form.h"
#include "ui/widgets/form_frame.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// What the add and the edit forms of customers and suppliers share: the form
// frame with the four fields (contact, name, address, tax number) with the
// messages under them, the customer's third party invoice check box, and the
// button that checks the fields and then saves. The fields are checked only
// when the button is pressed.
//
// Object names: "appBar", "formTitle", "formIntroduction", "contactField",
// "nameField", "addressField", "taxNoField" (each with "...Clear" on its clear
// action and "...Error" on its message), "thirdPartyInvoiceBox", "saveButton".
class PartyFormScreen : public FormFrame {
    Q_OBJECT
public:
    enum class Field {
        Contact,
        Name,
        Address,
        TaxNo
    };

    QLineEdit *field(Field which) const;
    QLabel *errorLabel(Field which) const;
    // Null on the supplier forms.
    QCheckBox *thirdPartyInvoiceBox() const { return m_thirdParty; }

    // What the form holds now.
    PartyForm::Fields values() const;

    // Presses the button: the checks, then the form's own save.
    void submit();

protected:
    // What tells the customer forms from the supplier forms.
    struct Party {
        PartyForm::Kind kind;
        QString contactLabel;
        QString nameLabel;
        QString addressLabel;
        // The check box's words; no check box when empty.
        QString thirdPartyLabel;
        QString styleSheet;
    };

    PartyFormScreen(const Party &party, const Texts &texts, Refresh refresh, QWidget *parent);

    // Saves a form whose checks passed; what the store said.
    virtual PartyForm::Result save(const PartyForm::Fields &fields) = 0;

    void setValues(const PartyForm::Fields &fields);
    // Empties the four text fields; the check box keeps its state.
    void _resetFiled();

    void popIfOnTop() final;

private:
    void showMessages(const PartyForm::FieldMessages &messages);

    PartyForm::Kind m_kind;
    QCheckBox *m_thirdParty = nullptr;
};
