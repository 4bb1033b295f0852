/*
 * Builds the product entry page shared by the add and edit screens and runs its save step. The
 * constructor creates nine fields through makeField, which records each field and its error label
 * under its ProductField. It then chains Enter from field to field and wires the category list,
 * the expiry picker, the scanner input and the picture. submit reads every field into
 * ProductFormValues, shows ProductForm::validate's messages, and hands the record, built with the
 * current image name, to the subclass's _postItem. A stored picture appears only after
 * getImageLocation has set the image folder.
 */
#include "ui/catalogue/product_form_screen.h"

#include "core/global/global_values.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/safe_file_name.h"
#include "documents/images/product_image.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/catalogue_styles.h"
#include "ui/theme/palette.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/date_picker.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/form_scroll.h"
#include "ui/widgets/icon_text_button.h"
#include "ui/widgets/pattern_line_edit.h"
#include "ui/widgets/seams.h"
#include "ui/widgets/suggestion_field.h"
#include "ui/widgets/toast.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Side length in pixels of the picture label, of the rounded picture and of the placeholder.
constexpr int formPictureSide = 150;

// The field that takes the focus when Enter is pressed in a field.
std::optional<ProductField> nextField(ProductField field)
{
    // Example: Enter in the barcode moves to the name, and Enter in the name moves to the expiry
    // date. The tax rate and the category have no next field, so this chain moves nothing from
    // them.
    switch (field) {
    case ProductField::Barcode:
        return ProductField::Name;
    case ProductField::Name:
        return ProductField::ExpiryDate;
    case ProductField::ExpiryDate:
        return ProductField::ReorderPoint;
    case ProductField::ReorderPoint:
        return ProductField::OpenQty;
    case ProductField::OpenQty:
        return ProductField::UnitCost;
    case ProductField::UnitCost:
        return ProductField::UnitPrice;
    case ProductField::UnitPrice:
        return ProductField::TaxRate;
    default:
        return std::nullopt;
    }
}

// These names prefix the object names that makeField sets, e.g. Barcode gives barcodeField and
// barcodeError.
QString objectNameOf(ProductField field)
{
    switch (field) {
    case ProductField::Category:
        return QStringLiteral("category");
    case ProductField::Barcode:
        return QStringLiteral("barcode");
    case ProductField::Name:
        return QStringLiteral("name");
    case ProductField::ExpiryDate:
        return QStringLiteral("expiry");
    case ProductField::ReorderPoint:
        return QStringLiteral("reorder");
    case ProductField::OpenQty:
        return QStringLiteral("openQty");
    case ProductField::UnitCost:
        return QStringLiteral("cost");
    case ProductField::UnitPrice:
        return QStringLiteral("price");
    case ProductField::TaxRate:
        return QStringLiteral("tax");
    }
    return QString();
}

// The stored picture at 150 x 150 with rounded corners.
QPixmap roundedPicture(const QImage &image)
{
    // The image is drawn stretched into the square, so a picture that is not square is scaled
    // unevenly, not cropped.
    QPixmap out(formPictureSide, formPictureSide);
    // Filled transparent so that the corners outside the rounded clip stay see-through.
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    // A corner radius of 10 px on the 150 px square.
    clip.addRoundedRect(QRectF(0, 0, formPictureSide, formPictureSide), 10, 10);
    p.setClipPath(clip);
    p.drawImage(QRect(0, 0, formPictureSide, formPictureSide), image);
    return out;
}

} // namespace

ProductFormScreen::ProductFormScreen(bool editForm, const Texts &texts, QWidget *parent)
    : QWidget(parent), m_editForm(editForm)
{
    // Lets the style sheet paint this plain QWidget's background.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::Catalogue::productForm());

    m_appBar = new AppBar(true, this);
    connect(m_appBar, &AppBar::backPressed, this, [] { MyNavigator::pop(); });

    auto *titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("titleBar"));
    titleBar->setFixedHeight(50);
    auto *title = new QLabel(texts.title, titleBar);
    title->setObjectName(QStringLiteral("formTitle"));
    m_titleLayout = new QHBoxLayout(titleBar);
    m_titleLayout->setContentsMargins(16, 0, 16, 0);
    // The edit form centres its title. The add form aligns it left and leaves room on the right,
    // where addTitleButton appends buttons.
    if (editForm) {
        m_titleLayout->addWidget(title, 1, Qt::AlignCenter);
    } else {
        m_titleLayout->addWidget(title);
        m_titleLayout->addStretch(1);
    }

    // The strip the entry forms share; these saves are quick, so it stays empty.
    auto *progressStrip = new QWidget(this);
    progressStrip->setObjectName(QStringLiteral("progressStrip"));
    progressStrip->setFixedHeight(4);

    // Parentless until layOutFormPage takes it at the end of the constructor.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("formContent"));

    m_picture = new QLabel(content);
    m_picture->setObjectName(QStringLiteral("pictureLabel"));
    m_picture->setFixedSize(formPictureSide, formPictureSide);
    m_picture->setAlignment(Qt::AlignCenter);
    m_addPhoto = new QToolButton(content);
    m_addPhoto->setObjectName(QStringLiteral("addPhotoButton"));
    m_addPhoto->setIcon(appIcon(AppIcon::AddPhoto, Theme::Colour::primary, 36));
    m_addPhoto->setIconSize(QSize(36, 36));
    connect(m_addPhoto, &QToolButton::clicked, this, &ProductFormScreen::pickPicture);
    auto *pictureRow = new QHBoxLayout;
    pictureRow->addStretch(1);
    pictureRow->addWidget(m_picture);
    pictureRow->addWidget(m_addPhoto, 0, Qt::AlignBottom);
    pictureRow->addStretch(1);

    auto *hint = new QLabel(texts.hint, content);
    hint->setObjectName(QStringLiteral("formHint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);

    auto *category = new SuggestionField(content);
    // Choosing a suggestion does not fill the field by itself; the suggestionChosen handler in
    // _selectCategory writes the category's name instead of the shown "code - name" row.
    category->setListOnly(true);
    category->setFillOnChoose(false);
    auto *barcode = new QLineEdit(content);
    barcode->setMaxLength(ProductForm::barcodeMaxLength);
    auto *name = new QLineEdit(content);
    name->setMaxLength(ProductForm::nameMaxLength);
    auto *expiry = new QLineEdit(content);
    // Read-only: the date is set only through the picker that eventFilter opens.
    expiry->setReadOnly(true);
    using Mode = PatternLineEdit::Mode;
    // Quantities, amounts and the tax rate each get their own AppData pattern.
    auto *reorder = new PatternLineEdit(AppData::quantityPattern, Mode::WholeText, content);
    auto *openQty = new PatternLineEdit(AppData::quantityPattern, Mode::WholeText, content);
    auto *cost = new PatternLineEdit(AppData::amountPattern, Mode::WholeText, content);
    auto *price = new PatternLineEdit(AppData::amountPattern, Mode::WholeText, content);
    auto *tax = new PatternLineEdit(AppData::shortAmountPattern, Mode::WholeText, content);

    // makeField registers each field in m_fields and m_errors. Every later lookup by ProductField,
    // including the Enter chain below, needs all nine fields registered first.
    QWidget *categoryBox = makeField(ProductField::Category, category, content);
    QWidget *barcodeBox = makeField(ProductField::Barcode, barcode, content);
    QWidget *nameBox = makeField(ProductField::Name, name, content);
    QWidget *expiryBox = makeField(ProductField::ExpiryDate, expiry, content);
    QWidget *reorderBox = makeField(ProductField::ReorderPoint, reorder, content);
    QWidget *openQtyBox = makeField(ProductField::OpenQty, openQty, content);
    QWidget *costBox = makeField(ProductField::UnitCost, cost, content);
    QWidget *priceBox = makeField(ProductField::UnitPrice, price, content);
    QWidget *taxBox = makeField(ProductField::TaxRate, tax, content);

    // The name's clear button empties a name that is not empty.
    QAction *clearName = name->addAction(appIcon(AppIcon::Cancel, Theme::Colour::outline), QLineEdit::TrailingPosition);
    clearName->setObjectName(QStringLiteral("nameClear"));
    connect(clearName, &QAction::triggered, name, [name] {
        if (!name->text().isEmpty())
            name->clear();
    });
    // The calendar icon only decorates; clicks and keys reach the picker through the event filter
    // installed next.
    expiry->addAction(appIcon(AppIcon::Calendar, Theme::Colour::primary), QLineEdit::TrailingPosition);
    expiry->installEventFilter(this);

    // Connects each field's returnPressed to focusing the field that nextField names; each target
    // is already in m_fields, since all fields were registered above.
    for (ProductField f : ProductForm::allFields()) {
        const std::optional<ProductField> next = nextField(f);
        if (!next)
            continue;
        QLineEdit *to = m_fields.value(*next);
        connect(m_fields.value(f), &QLineEdit::returnPressed, to, [to] { to->setFocus(Qt::TabFocusReason); });
    }
    // Both read m_fields, so they must come after the makeField calls.
    _selectCategory();
    _checkFocus();

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    grid->addWidget(categoryBox, 0, 0, 1, 2);
    grid->addWidget(barcodeBox, 1, 0, 1, 2);
    grid->addWidget(nameBox, 2, 0, 1, 2);
    grid->addWidget(expiryBox, 3, 0);
    grid->addWidget(reorderBox, 3, 1);
    grid->addWidget(openQtyBox, 4, 0);
    grid->addWidget(costBox, 4, 1);
    grid->addWidget(priceBox, 5, 0);
    grid->addWidget(taxBox, 5, 1);

    m_submit = new IconTextButton(editForm ? appIcon(AppIcon::Edit, Theme::Colour::onPrimary)
                                           : appIcon(AppIcon::Plus, Theme::Colour::onPrimary),
                                  texts.button, content);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    m_submit->setProperty("role", QStringLiteral("formButton"));
    m_submit->setFixedHeight(50);
    // Kept from being a default button; Enter in the tax rate reaches it through submitOnReturn
    // below.
    m_submit->setAutoDefault(false);
    connect(m_submit, &QPushButton::clicked, this, &ProductFormScreen::submit);
    // The category is picked from its list; the first field that takes typing
    // is the barcode, which a scanner fills.
    DesktopKeys::focusOnOpen(this, barcode);
    // A scan typed anywhere in the form is the barcode; its Enter moves on as
    // typed there. One typed into another field is said to have moved, so
    // that the barcode never changes unseen.
    DesktopKeys::takeScans(this, nullptr, [barcode](const QString &code) {
        // Example: with the name focused, a scanned 1234 first shows the toast, then the barcode
        // takes the focus. The text 1234 replaces whatever the barcode held, and a Return sent to
        // it moves the focus on to the name.
        if (QApplication::focusWidget() != barcode)
            Toast::show(barcode, movedToBarcodeText(code), Toast::Kind::Success, Toast::errorDurationMs);
        barcode->setFocus(Qt::OtherFocusReason);
        barcode->setText(code);
        // sendEvent delivers the key at once, so returnPressed and the move of the focus happen
        // before this lambda returns.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(barcode, &enter);
    });
    DesktopKeys::submitOnReturn(tax, m_submit);
    // Kept in a member so that addFormButton can append buttons after the submit button, such as
    // the edit screen's delete button.
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setSpacing(10);
    m_buttonRow->addWidget(m_submit, 1);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(40, 16, 40, 24);
    column->setSpacing(12);
    column->addLayout(pictureRow);
    column->addWidget(hint);
    column->addLayout(grid);
    column->addSpacing(8);
    column->addLayout(m_buttonRow);
    column->addStretch(1);

    layOutFormPage(this, {m_appBar, titleBar, progressStrip}, content);

    // The placeholder until the screen has found the picture folder.
    showPicture();
}

QString ProductFormScreen::movedToBarcodeText(const QString &code)
{
    return tr("SCANNED %1 PUT IN THE BARCODE").arg(code);
}

// Wraps a field with its caption, which is also its placeholder, and with an empty error label,
// then registers field and label under `which`. A second call with the same `which` replaces the
// earlier entries.
QWidget *ProductFormScreen::makeField(ProductField which, QLineEdit *field, QWidget *parent)
{
    auto *box = new QWidget(parent);
    const QString label = ProductForm::label(which).text();
    auto *caption = new QLabel(label, box);
    caption->setProperty("role", QStringLiteral("fieldLabel"));
    field->setParent(box);
    field->setObjectName(objectNameOf(which) + QStringLiteral("Field"));
    field->setPlaceholderText(label);
    auto *error = new QLabel(box);
    error->setObjectName(objectNameOf(which) + QStringLiteral("Error"));
    error->setProperty("role", QStringLiteral("fieldError"));

    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(caption);
    layout->addWidget(field);
    layout->addWidget(error);

    m_fields.insert(which, field);
    m_errors.insert(which, error);
    return box;
}

SuggestionField *ProductFormScreen::categoryField() const
{
    // Relies on the constructor registering a SuggestionField under Category.
    return static_cast<SuggestionField *>(m_fields.value(ProductField::Category));
}

// Watches the four numeric fields so that eventFilter can reformat them when they lose the focus;
// the tax rate is not among them.
void ProductFormScreen::_checkFocus()
{
    for (ProductField f :
         {ProductField::ReorderPoint, ProductField::OpenQty, ProductField::UnitCost, ProductField::UnitPrice})
        m_fields.value(f)->installEventFilter(this);
}

bool ProductFormScreen::eventFilter(QObject *watched, QEvent *event)
{
    // On focus-out, a numeric field that is not empty is rewritten through
    // ProductForm::reformatOnFocusLoss and an empty one stays empty. The expiry field matches none
    // of the four fields, so its focus-out changes nothing.
    if (event->type() == QEvent::FocusOut) {
        for (ProductField f :
             {ProductField::ReorderPoint, ProductField::OpenQty, ProductField::UnitCost, ProductField::UnitPrice}) {
            QLineEdit *field = m_fields.value(f);
            if (watched == field && !field->text().isEmpty())
                field->setText(ProductForm::reformatOnFocusLoss(f, field->text()));
        }
    } else if (watched == m_fields.value(ProductField::ExpiryDate)) {
        // A mouse press opens the picker and still passes on, so the field also takes the focus. A
        // picker key is consumed by returning true and goes no further.
        if (event->type() == QEvent::MouseButtonPress) {
            openDatePicker();
        } else if (event->type() == QEvent::KeyPress && DesktopKeys::opensPicker(static_cast<QKeyEvent *>(event))) {
            openDatePicker();
            return true;
        }
    }
    // Every other event takes the usual path.
    return QWidget::eventFilter(watched, event);
}

void ProductFormScreen::_selectCategory()
{
    // The provider runs on each lookup and rebuilds m_categoryRows in step with the rows it
    // returns, so an index from suggestionChosen points to the same category as the row the user
    // saw.
    SuggestionField *field = categoryField();
    field->setProvider([this](const QString &text) {
        // Rows in list order whose name holds the text, letter case aside.
        const QString needle = text.toLower();
        m_categoryRows.clear();
        QStringList rows;
        for (const ProductCategoryModel &c : appData().catalogue.categories) {
            if (c.categoryName.toLower().contains(needle)) {
                m_categoryRows.append(c);
                // Example: code 3 with the name Drinks shows as "3 - Drinks", and typing "dri"
                // matches it.
                rows.append(QString::number(c.categoryCode) + QStringLiteral(" - ") + c.categoryName);
            }
        }
        return rows;
    });
    // Only a choice changes the category: a list closed without one keeps it.
    connect(field, &SuggestionField::suggestionChosen, this, [this, field](int index, const QString &) {
        // An index outside the last provider's rows is ignored; only the name goes into the field,
        // never the code.
        if (index >= 0 && index < m_categoryRows.size())
            field->setText(m_categoryRows.at(index).categoryName);
    });

    QAction *arrow = field->addAction(appIcon(AppIcon::DropDown, Theme::Colour::primary), QLineEdit::TrailingPosition);
    arrow->setObjectName(QStringLiteral("categoryArrow"));
    // The dropdown arrow empties the category instead of opening the list.
    connect(arrow, &QAction::triggered, this, [this, field] {
        if (!field->text().isEmpty())
            field->clear();
        // The add form also closes the list and lets the focus go.
        if (!m_editForm && field->hasFocus()) {
            field->hidePopup();
            field->clearFocus();
        }
    });
}

void ProductFormScreen::openDatePicker()
{
    const QPointer<QLineEdit> field(m_fields.value(ProductField::ExpiryDate));
    // The answer may arrive after the form is gone, hence the guarded field; the date is written
    // in ProductForm::expiryDateFormat, and the picker opens on today's date.
    DatePicker::pickDate(
        this,
        [field](QDate day) {
            if (field)
                field->setText(day.toString(QLatin1String(ProductForm::expiryDateFormat)));
        },
        QDate::currentDate());
}

// Reads every field, in ProductForm::allFields order, into one value set; nothing is validated
// here.
ProductFormValues ProductFormScreen::values() const
{
    ProductFormValues v;
    for (ProductField f : ProductForm::allFields())
        v.setText(f, m_fields.value(f)->text());
    return v;
}

// Overwrites the text of every field; the error messages stay as they were.
void ProductFormScreen::setValues(const ProductFormValues &values)
{
    for (ProductField f : ProductForm::allFields())
        m_fields.value(f)->setText(values.text(f));
}

void ProductFormScreen::setFieldText(ProductField which, const QString &text)
{
    m_fields.value(which)->setText(text);
}

// Redraws at once; before getImageLocation has set the folder, this still shows the placeholder.
void ProductFormScreen::setImageName(const QString &imageName)
{
    m_imageName = imageName;
    showPicture();
}

void ProductFormScreen::addTitleButton(QPushButton *button)
{
    button->setProperty("role", QStringLiteral("titleButton"));
    m_titleLayout->addWidget(button);
}

// Gives the button the look and behaviour of the submit button: role formButton, a height of 50
// and no auto-default.
void ProductFormScreen::addFormButton(QPushButton *button)
{
    button->setProperty("role", QStringLiteral("formButton"));
    button->setFixedHeight(50);
    button->setAutoDefault(false);
    m_buttonRow->addWidget(button);
}

// Each field's message is set on every press, to its failure text or to empty, so an old message
// disappears once its field passes.
void ProductFormScreen::submit()
{
    if (m_saving)
        return;
    const ProductFormValues v = values();
    const QMap<ProductField, LocalText> failures = ProductForm::validate(v);
    for (ProductField f : ProductForm::allFields())
        m_errors.value(f)->setText(failures.contains(f) ? failures.value(f).text() : QString());
    if (!failures.isEmpty())
        return;

    // One save at a time: the button stays off until this one has ended.
    m_saving = true;
    m_submit->setEnabled(false);
    // _postItem may close and delete the screen, as the edit screen does by popping itself; no
    // member may be touched after that.
    const QPointer<ProductFormScreen> alive(this);
    // makeRecord takes the image name as it is now: the newly stored name after a successful pick,
    // otherwise the name the screen was opened with.
    _postItem(ProductForm::makeRecord(v, m_imageName));
    if (!alive)
        return;
    m_saving = false;
    m_submit->setEnabled(true);
}

// A chooser installed in Seams replaces the file dialog. Both report through onChosen, which
// ignores an empty path and a screen that is already gone.
void ProductFormScreen::pickPicture()
{
    const QPointer<ProductFormScreen> self(this);
    auto onChosen = [self](const QString &path) {
        if (self && !path.isEmpty())
            self->usePickedFile(path);
    };
    if (const Seams::FileChooser &chooser = Seams::current().pictureChooser) {
        chooser(this, onChosen);
        return;
    }
    auto *dialog = new QFileDialog(this, tr("Select image"));
    dialog->setObjectName(QStringLiteral("pictureDialog"));
    // The dialog deletes itself when closed, and open() shows it without blocking.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(tr("Images (*.png *.jpg *.jpeg *.webp *.bmp *.gif)"));
    connect(dialog, &QFileDialog::fileSelected, this, onChosen);
    dialog->open();
}

void ProductFormScreen::usePickedFile(const QString &path)
{
    // On failure the name and the picture stay as they were, and the reason goes only to the debug
    // log.
    const Result<QString> stored = ProductImage::storePicked(path);
    if (!stored) {
        DebugLog::write(stored.error());
        _showToast(tr("CANNOT USE THIS PICTURE"));
        return;
    }
    // The name changes only once its file is written.
    m_imageName = *stored;
    m_imagePath = ProductImage::folder() + m_imageName;
    showPicture();
}

void ProductFormScreen::getImageLocation()
{
    // Sets the folder that showPicture loads from; until then only the placeholder shows.
    m_imageFolder = ProductImage::folder();
    if (m_editForm)
        DebugLog::write(QStringLiteral("image ") + m_imageFolder + m_imageName);
    showPicture();
}

void ProductFormScreen::showPicture()
{
    QImage image;
    // The name passes through safeFileName before it is joined to the folder; an empty folder or
    // an empty name skips the loading.
    const QString name = safeFileName(m_imageName);
    if (!m_imageFolder.isEmpty() && !name.isEmpty())
        image.load(m_imageFolder + name);
    // A missing or unreadable file leaves the image null, which shows the placeholder icon and
    // sets m_showsPicture to false.
    m_showsPicture = !image.isNull();
    if (m_showsPicture)
        m_picture->setPixmap(roundedPicture(image));
    else
        m_picture->setPixmap(appPixmap(AppIcon::Picture, Theme::Colour::outline, formPictureSide));
}

void ProductFormScreen::_showToast(const QString &text)
{
    Toast::error(this, text, Toast::Place::Bottom);
}

// The success toast, shown at the same place as _showToast.
void ProductFormScreen::_showProductToast(const QString &text)
{
    Toast::success(this, text, Toast::Place::Bottom);
}
