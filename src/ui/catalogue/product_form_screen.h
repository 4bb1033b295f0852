#pragma once

#include "core/catalogue/product_form.h"
#include "core/models/product_models.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

class AppBar;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class SuggestionField;

// The product form that the add and the edit screen share: app bar, title
// bar, picture row, hint line, the nine fields with their messages, and the
// buttons. The fields are checked only when the form is submitted; the number
// fields are reformatted when they lose the focus. The expiry date is picked
// from a calendar, opened by a click on the field or, while it has the focus,
// by Space, F4 or Alt+Down.
class ProductFormScreen : public QWidget {
    Q_OBJECT
public:
    AppBar *appBar() const { return m_appBar; }
    QLineEdit *field(ProductField which) const { return m_fields.value(which); }
    QLabel *errorLabel(ProductField which) const { return m_errors.value(which); }
    SuggestionField *categoryField() const;
    QPushButton *submitButton() const { return m_submit; }
    QToolButton *addPhotoButton() const { return m_addPhoto; }
    QLabel *pictureLabel() const { return m_picture; }

    // What the fields hold now.
    ProductFormValues values() const;

    // The message for a code scanned into another field that became the barcode.
    static QString movedToBarcodeText(const QString &code);

    QString imageName() const { return m_imageName; }
    QString imagePath() const { return m_imagePath; }
    QString imageFolder() const { return m_imageFolder; }
    // Whether the picture row shows a stored picture (not the placeholder).
    bool showsPicture() const { return m_showsPicture; }

    // "ADD PRODUCT" / "EDIT PRODUCT": every check, then the screen's own save.
    void submit();
    // The add-photo button: asks for a file, then usePickedFile().
    void pickPicture();
    // Stores the picked file as the product's picture; a file that cannot be
    // used leaves the picture as it was and shows a red toast.
    void usePickedFile(const QString &path);

protected:
    struct Texts {
        QString title;
        QString hint;
        QString button;
    };

    ProductFormScreen(bool editForm, const Texts &texts, QWidget *parent);

    // Saves the record made from a form whose checks all passed.
    virtual void _postItem(const ProductsModel &record) = 0;

    void setValues(const ProductFormValues &values);
    void setFieldText(ProductField which, const QString &text);
    void setImageName(const QString &imageName);

    // A button at the end of the title bar.
    void addTitleButton(QPushButton *button);
    // A button after the submit button, 10 apart.
    void addFormButton(QPushButton *button);

    // Red for 2 s / grey-green for 1 s, at the bottom of the window.
    void _showToast(const QString &text);
    void _showProductToast(const QString &text);

    bool eventFilter(QObject *watched, QEvent *event) override;

    bool isEditForm() const { return m_editForm; }

    // Finds the picture folder and shows the picture of imageName() from it.
    void getImageLocation();

private:
    QWidget *makeField(ProductField which, QLineEdit *field, QWidget *parent);
    // Reformats the four number fields when they lose the focus.
    void _checkFocus();
    void _selectCategory();
    void openDatePicker();
    void showPicture();

    const bool m_editForm;
    AppBar *m_appBar = nullptr;
    QHBoxLayout *m_titleLayout = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
    QHash<ProductField, QLineEdit *> m_fields;
    QHash<ProductField, QLabel *> m_errors;
    QLabel *m_picture = nullptr;
    QToolButton *m_addPhoto = nullptr;
    QPushButton *m_submit = nullptr;
    // The categories the suggestion list shows now, row by row.
    QList<ProductCategoryModel> m_categoryRows;

    QString m_imagePath;
    QString m_imageName;
    QString m_imageFolder;
    bool m_showsPicture = false;
    bool m_saving = false;
};
