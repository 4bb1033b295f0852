/*
 * Builds the page shared by the add and edit category forms and runs its save step. The
 * constructor lays out the app bar, the title, an empty strip and a content column whose code and
 * name boxes come from makeField. It also wires Enter from the code to the name and from the name
 * to the save button. submit checks both texts through CategoryOps and writes or clears each
 * field's message. Only when both pass does it call the subclass's _postItem, guarded by m_saving
 * and by a QPointer, because the subclass may close the form. _resetFiled, _showToast and
 * notSavedText are helpers for the subclasses' _postItem.
 */
#include "ui/catalogue/category_form.h"

#include "core/catalogue/category_ops.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/catalogue_styles.h"
#include "ui/theme/palette.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/form_scroll.h"
#include "ui/widgets/icon_text_button.h"
#include "ui/widgets/toast.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

CategoryForm::CategoryForm(const Texts &texts, Refresh refresh, QWidget *parent)
    : QWidget(parent), m_refresh(std::move(refresh))
{
    // WA_StyledBackground lets the style sheet paint this plain QWidget's background; without it
    // the form's background colour from categoryForm would not show.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::Catalogue::categoryForm());
    // A scanner's code belongs in no field of a category.
    DesktopKeys::refuseScans(this);

    m_appBar = new AppBar(true, this);
    connect(m_appBar, &AppBar::backPressed, this, [] { MyNavigator::pop(); });

    auto *title = new QLabel(texts.title, this);
    title->setObjectName(QStringLiteral("formTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(50);

    // Stands where other entry forms show their progress; these saves are quick.
    auto *progressStrip = new QWidget(this);
    progressStrip->setObjectName(QStringLiteral("progressStrip"));
    progressStrip->setFixedHeight(4);

    // Created without a parent here and handed to layOutFormPage at the end of the constructor.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("formContent"));
    auto *intro = new QLabel(texts.introduction, content);
    intro->setObjectName(QStringLiteral("formIntroduction"));

    m_codeField = new QLineEdit(content);
    // Typing stops at codeMaxLength (20) and nameMaxLength (60) characters, so the validation in
    // submit never sees longer texts from the keyboard.
    m_codeField->setMaxLength(codeMaxLength);
    m_codeError = new QLabel(content);
    m_nameField = new QLineEdit(content);
    m_nameField->setMaxLength(nameMaxLength);
    m_nameError = new QLabel(content);

    // makeField moves each field and its error label into a new box, so both must exist before
    // this call; the name passed builds the object names, e.g. "code" gives codeField, codeClear
    // and codeError.
    QWidget *codeBox = makeField(m_codeField, m_codeError, tr("Category code"),
                                 appIcon(AppIcon::Tag, Theme::Colour::primary), QStringLiteral("code"));
    QWidget *nameBox = makeField(m_nameField, m_nameError, tr("Category name"),
                                 appIcon(AppIcon::Category, Theme::Colour::primary), QStringLiteral("name"));

    // Enter in the code only moves the focus to the name; it neither validates nor saves.
    connect(m_codeField, &QLineEdit::returnPressed, m_nameField,
            [this] { m_nameField->setFocus(Qt::OtherFocusReason); });

    m_saveButton = new IconTextButton(appIcon(AppIcon::Plus, Theme::Colour::onPrimary), texts.button, content);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    // Kept from being a default button, so Enter reaches it only through submitOnReturn on the
    // name field.
    m_saveButton->setAutoDefault(false);
    connect(m_saveButton, &QPushButton::clicked, this, &CategoryForm::submit);
    // Enter in the name ends the input by submitting, which leaves both fields.
    DesktopKeys::submitOnReturn(m_nameField, m_saveButton);
    DesktopKeys::focusOnOpen(this, m_codeField);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(40, 20, 40, 20);
    column->setSpacing(12);
    column->addWidget(intro);
    column->addWidget(codeBox);
    column->addWidget(nameBox);
    column->addWidget(m_saveButton, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // The app bar, the title and the strip are placed above the content column, in that order.
    layOutFormPage(this, {m_appBar, title, progressStrip}, content);
}

// Stacks caption, field and error message in one box whose parent is the field's current parent,
// then re-parents the field and the error label into that box. The caption text also serves as the
// placeholder.
QWidget *CategoryForm::makeField(QLineEdit *field, QLabel *error, const QString &label, const QIcon &icon,
                                 const QString &name)
{
    auto *box = new QWidget(field->parentWidget());
    auto *caption = new QLabel(label, box);
    caption->setProperty("role", QStringLiteral("fieldLabel"));
    field->setParent(box);
    field->setObjectName(name + QStringLiteral("Field"));
    field->setPlaceholderText(label);
    // The leading icon only decorates; the trailing action added next is the field's clear button.
    field->addAction(icon, QLineEdit::LeadingPosition);
    QAction *clear = field->addAction(appIcon(AppIcon::Cancel, Theme::Colour::outline), QLineEdit::TrailingPosition);
    clear->setObjectName(name + QStringLiteral("Clear"));
    // Empties its own field only; it does not validate.
    connect(clear, &QAction::triggered, field, [field] {
        if (!field->text().isEmpty())
            field->clear();
    });
    error->setParent(box);
    error->setObjectName(name + QStringLiteral("Error"));
    error->setProperty("role", QStringLiteral("fieldError"));

    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(caption);
    layout->addWidget(field);
    layout->addWidget(error);
    return box;
}

// Both validations always run, so both messages are updated on every press, even when the code
// alone already fails.
void CategoryForm::submit()
{
    // A press while a save is still running is ignored.
    if (m_saving)
        return;
    const bool codeValid = CategoryOps::isCodeTextValid(m_codeField->text());
    const bool nameValid = CategoryOps::isNameTextValid(m_nameField->text());
    m_codeError->setText(codeValid ? QString() : tr("Please enter at least 1 digit"));
    m_nameError->setText(nameValid ? QString() : tr("Category name"));
    if (codeValid && nameValid) {
        // One save at a time; the button stays off until this one has ended.
        m_saving = true;
        m_saveButton->setEnabled(false);
        // _postItem may close and delete the form, as the edit form does by popping itself. The
        // QPointer tells whether this object still exists, and no member may be touched once it
        // does not.
        const QPointer<CategoryForm> alive(this);
        _postItem();
        if (!alive)
            return;
        m_saving = false;
        m_saveButton->setEnabled(true);
    }
    // Runs on every press, valid or not, so neither field keeps the cursor after a save attempt.
    m_codeField->clearFocus();
    m_nameField->clearFocus();
}

// Empties both texts but leaves the error labels as they are.
void CategoryForm::_resetFiled()
{
    m_codeField->setText(QString());
    m_nameField->setText(QString());
}

// The error toast of these forms, placed at the bottom of this widget.
void CategoryForm::_showToast(const QString &text)
{
    Toast::error(this, text, Toast::Place::Bottom);
}

QString CategoryForm::notSavedText()
{
    return tr("CATEGORIES COULD NOT BE SAVED");
}
