#pragma once

#include "core/parties/party_form.h"

#include <QIcon>
#include <QWidget>

#include <functional>

class AppBar;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the add and the edit forms of customers and suppliers share: the app
// bar with its back arrow, the title bar, the person picture, the
// introduction, the four fields (contact, name, address, tax number) with the
// messages under them, the customer's third party invoice check box, and the
// button that checks the fields and then saves. The fields are checked only
// when the button is pressed.
//
// Object names: "appBar", "formTitle", "formIntroduction", "contactField",
// "nameField", "addressField", "taxNoField" (each with "...Clear" on its clear
// action and "...Error" on its message), "thirdPartyInvoiceBox", "saveButton".
class PartyFormScreen : public QWidget {
    Q_OBJECT
public:
    using Refresh = std::function<void()>;

    enum class Field {
        Contact,
        Name,
        Address,
        TaxNo
    };

    AppBar *appBar() const { return m_appBar; }
    QLineEdit *field(Field which) const;
    QLabel *errorLabel(Field which) const;
    // Null on the supplier forms.
    QCheckBox *thirdPartyInvoiceBox() const { return m_thirdParty; }
    QPushButton *saveButton() const { return m_saveButton; }

    // What the form holds now.
    PartyForm::Fields values() const;

    // Presses the button: the checks, then the form's own save.
    void submit();

protected:
    struct Texts {
        QString title;
        QString introduction;
        QString button;
        QIcon buttonIcon;
    };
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

private:
    QWidget *makeField(Field which, const QString &label, const QIcon &icon, const QString &name, int maxLength);
    void showMessages(const PartyForm::FieldMessages &messages);

    PartyForm::Kind m_kind;
    Refresh m_refresh;
    AppBar *m_appBar = nullptr;
    QLineEdit *m_fields[4] = {};
    QLabel *m_errors[4] = {};
    QCheckBox *m_thirdParty = nullptr;
    QPushButton *m_saveButton = nullptr;
    bool m_saving = false;
};
