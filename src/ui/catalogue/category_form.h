#pragma once

#include <QWidget>

#include <functional>

class AppBar;
class QLabel;
class QLineEdit;
class QPushButton;

// What the add and the edit form of a category share: the app bar, the
// title, the code and name fields with their messages, and the button that
// validates both fields and then saves.
class CategoryForm : public QWidget {
    Q_OBJECT
public:
    using Refresh = std::function<void()>;

    static constexpr int codeMaxLength = 20;
    static constexpr int nameMaxLength = 60;

    AppBar *appBar() const { return m_appBar; }
    QLineEdit *codeField() const { return m_codeField; }
    QLineEdit *nameField() const { return m_nameField; }
    QLabel *codeError() const { return m_codeError; }
    QLabel *nameError() const { return m_nameError; }
    QPushButton *saveButton() const { return m_saveButton; }

    // Presses the button: validates both fields (each shows or clears its
    // message), saves when both pass, and takes the focus from both fields.
    void submit();

protected:
    struct Texts {
        QString title;
        QString introduction;
        QString button;
    };

    CategoryForm(const Texts &texts, Refresh refresh, QWidget *parent);

    // Reads the fields and saves; runs only with both fields valid.
    virtual void _postItem() = 0;

    // Sets both fields to "".
    void _resetFiled();
    // The red toast of these forms: 2 s at the bottom of the window.
    void _showToast(const QString &text);
    // The message for a save that the store refused.
    static QString notSavedText();

    Refresh m_refresh;

private:
    QWidget *makeField(QLineEdit *field, QLabel *error, const QString &label, const QIcon &icon, const QString &name);

    AppBar *m_appBar = nullptr;
    QLineEdit *m_codeField = nullptr;
    QLineEdit *m_nameField = nullptr;
    QLabel *m_codeError = nullptr;
    QLabel *m_nameError = nullptr;
    QPushButton *m_saveButton = nullptr;
    bool m_saving = false;
};
