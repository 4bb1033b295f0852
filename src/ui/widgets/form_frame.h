#pragma once

#include "core/l10n/local_text.h"
#include "ui/widgets/toast.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QWidget>

#include <functional>

class AppBar;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The frame of an entry form pushed over the screens (the customer, supplier
// and user forms): the app bar, the title bar and the strip under it, and in a scroll area the picture, the
// introduction and the details column with its fields, each with its caption,
// its icon, a clear action and a message under it, and the save button under
// them. Return in a field moves on to the next; in the last it presses the
// button. The first field has the focus when the form opens.
//
// A form builds its fields with addField and whatever else the column holds
// with fieldColumn, in Tab order, and then calls addSaveButton. The screen
// stack is the features' (the kit does not know it): a form wires its back
// arrow and says how it leaves after a save.
//
// Object names: "appBar", "formTitle", "formContent", "formPicture",
// "formIntroduction", "<name>Field" (with "<name>Label", "<name>Clear" and
// "<name>Error"), "saveButton".
class FormFrame : public QWidget {
    Q_OBJECT
public:
    using Refresh = std::function<void()>;

    AppBar *appBar() const { return m_appBar; }
    QPushButton *saveButton() const { return m_saveButton; }

protected:
    struct Texts {
        QString title;
        QString introduction;
        QString button;
        QIcon buttonIcon;
    };
    // What tells one form from another besides its texts.
    struct Look {
        QString styleSheet;
        QColor pictureColour;
        // The object name of the details column.
        QString detailsName;
    };

    FormFrame(const Look &look, const Texts &texts, Refresh refresh, QWidget *parent);

    // Puts `field` (the form's, or a plain QLineEdit) into the column under
    // `label`, named "<name>Field"; its message is the next errorLabel.
    QLineEdit *addField(QLineEdit *field, const QString &label, const QIcon &icon, const QString &name, int maxLength);
    QVBoxLayout *fieldColumn() const { return m_column; }
    // The button under the fields, in a row that may take a second button;
    // a press calls `pressed`.
    void addSaveButton(std::function<void()> pressed);
    QHBoxLayout *buttonRow() const { return m_buttonRow; }

    QLineEdit *fieldAt(int index) const { return m_fields.at(index); }
    QLabel *errorAt(int index) const { return m_errors.at(index); }
    // One message a field, in field order; an empty one hides its line.
    void showMessages(const QList<LocalText> &messages);

    // Whether a save runs; the button is off meanwhile.
    bool busy() const { return m_busy; }
    void setBusy(bool busy);

    // Shows what a save said as a toast of its kind; nothing for no message.
    void announce(const LocalText &message, bool success, Toast::Place place);
    // After a save that closes the form: the opener draws itself again, then
    // the form goes if it is still there.
    void leave();
    // Takes the form off the screen stack if it is on top.
    virtual void popIfOnTop() = 0;

private:
    Refresh m_refresh;
    AppBar *m_appBar = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<QLineEdit *> m_fields;
    QList<QLabel *> m_errors;
    QPushButton *m_saveButton = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
    QString m_buttonText;
    QIcon m_buttonIcon;
    bool m_busy = false;
};
