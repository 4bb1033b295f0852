#pragma once

#include "core/parties/supplier_form.h"

#include <QIcon>
#include <QWidget>

#include <functional>

class AppBar;
class QLabel;
class QLineEdit;
class QPushButton;

// What the add and the edit form of a supplier share: the app bar with its
// back arrow, the title bar, the person picture, the introduction, the four
// fields (contact, name, address, tax number) with the messages under them,
// and the button that checks the fields and then saves. The fields are
// checked only when the button is pressed.
//
// Object names: "appBar", "formTitle", "formIntroduction", "contactField",
// "nameField", "addressField", "taxNoField" (each with "...Clear" on its clear
// action and "...Error" on its message), "saveButton".
class SupplierFormScreen : public QWidget {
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
    QPushButton *saveButton() const { return m_saveButton; }

    // What the fields hold now.
    SupplierForm::Fields values() const;

    // Presses the button: the checks, then the form's own save.
    void submit();

protected:
    struct Texts {
        QString title;
        QString introduction;
        QString button;
        QIcon buttonIcon;
    };

    SupplierFormScreen(const Texts &texts, Refresh refresh, QWidget *parent);

    // Saves fields whose checks passed; what the store said.
    virtual SupplierForm::SaveResult _saveSupplier(const SupplierForm::Fields &fields) = 0;

    void setValues(const SupplierForm::Fields &fields);
    // Empties the four fields.
    void _resetFiled();

private:
    QWidget *makeField(Field which, const QString &label, const QIcon &icon, const QString &name, int maxLength);
    void showMessages(const SupplierForm::FieldMessages &messages);

    Refresh m_refresh;
    AppBar *m_appBar = nullptr;
    QLineEdit *m_fields[4] = {};
    QLabel *m_errors[4] = {};
    QPushButton *m_saveButton = nullptr;
    bool m_saving = false;
};
