/*
 * Builds and runs the business settings form: a table of field descriptions drives the building of
 * the labelled editors, which are kept in m_fields by field so that _text, _setText, _showMessages
 * and _showField can reach them. The form is filled from Data::load, and _rebuild then derives
 * every dependent state from the current texts, the stored flags, the chosen kitchen printer and
 * the user's access: locks, ticks, visibility and the Update button. Update gathers the form, lets
 * Data prepare and validate it, shows any messages and saves, then leaves the screen. Option ticks
 * and the tax reset write at once, while the header logo and printer choice change only in memory
 * until Update.
 */
#include "ui/settings/business_settings.h"

#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/settings/printer_lookup.h"
#include "core/shared_preferences/store_keys.h"
#include "core/users/access.h"
#include "core/utilities/debug_log.h"
#include "documents/images/header_logo.h"
#include "documents/printing/printer_listing.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/global_assets.h"
#include "ui/theme/settings_styles.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/pattern_line_edit.h"
#include "ui/widgets/seams.h"
#include "ui/widgets/toast.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

using Field = BusinessSettingsField;
namespace Data = BusinessSettingsData;

// Every storage failure on this screen is reported to the user with this one message; the details
// go only to the debug log.
QString businessFileSystemError()
{
    return BusinessSettings::tr("Something went wrong with the file system");
}

// The form's pictures are drawn at double density so that they stay sharp
// on fine screens.
QIcon drawIcon(AppIcon icon, const QColor &colour)
{
    return QIcon(appPixmap(icon, colour, 24, 2.0));
}

// Ticks are drawn in the primary colour.
void tintTick(QCheckBox *box)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, Theme::Colour::primary);
    palette.setColor(QPalette::WindowText, Theme::Colour::primary);
    box->setPalette(palette);
}

// A 20 px picture inside a fixed 22 px box, so icons of every field take the same room and the
// editors line up.
QLabel *iconLabel(AppIcon icon, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(drawIcon(icon, Theme::Colour::text).pixmap(20, 20));
    label->setFixedSize(22, 22);
    return label;
}

// The business address: wraps over up to three lines but stays one line of
// text (Enter does not break it), at most `maxLength` characters.
class AddressEdit : public QPlainTextEdit {
public:
    // Signals are connected after the options are set, and fitHeight runs once at the end, so the
    // box has its right height before any text or layout change arrives.
    AddressEdit(int maxLength, QWidget *parent) : QPlainTextEdit(parent), m_maxLength(maxLength)
    {
        // Tab moves to the next field instead of typing a tab into the address.
        setTabChangesFocus(true);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        alignToText();
        connect(this, &QPlainTextEdit::textChanged, this, [this] { alignToText(); });
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        document()->setDocumentMargin(2);
        connect(this, &QPlainTextEdit::textChanged, this, [this] { keepWithinLimits(); });
        // The document size changes when wrapping changes the line count, so the height follows
        // typing as well as resizing.
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { fitHeight(); });
        fitHeight();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Both Return and the keypad Enter are ignored, so the event goes on to the parent instead
        // of breaking the line.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->ignore();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    void resizeEvent(QResizeEvent *event) override
    {
        // A new width can rewrap the text into more or fewer lines, so the height is worked out
        // again after the base class has relaid it.
        QPlainTextEdit::resizeEvent(event);
        fitHeight();
    }

private:
    // Left on its own, the text edit starts every line at the left, Arabic
    // too. Like the one-line fields, the text starts at its own reading
    // edge, and an empty field at the screen's.
    void alignToText()
    {
        const QString text = toPlainText();
        const bool rightToLeft = text.isEmpty() ? isRightToLeft() : text.isRightToLeft();
        // AlignAbsolute makes Left and Right mean the screen's sides, whatever the widget's layout
        // direction.
        const Qt::Alignment edge = Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
        QTextOption option = document()->defaultTextOption();
        // An unchanged alignment leaves the document alone, so typing inside one script does not
        // reset its options on every key.
        if (option.alignment() == edge)
            return;
        option.setAlignment(edge);
        document()->setDefaultTextOption(option);
    }

    void keepWithinLimits()
    {
        const QString text = toPlainText();
        QString kept = text;
        // Pasted or dropped line breaks become spaces, so "A\nB" is kept as "A B" and the address
        // stays one line.
        kept.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QChar::ParagraphSeparator, QLatin1Char(' '));
        if (kept.size() > m_maxLength)
            kept.truncate(m_maxLength);
        if (kept == text)
            return;
        // The cursor is clamped to the kept text: with a limit of 140 and a cursor at 150 after a
        // paste, it lands at 140.
        const int cursorAt = qMin(textCursor().position(), int(kept.size()));
        // Without the blocker, setPlainText would raise textChanged and run this check again on
        // its own result.
        const QSignalBlocker blocker(this);
        setPlainText(kept);
        QTextCursor cursor = textCursor();
        cursor.setPosition(cursorAt);
        setTextCursor(cursor);
        Q_EMIT textChanged();
    }

    void fitHeight()
    {
        // Counts laid-out lines across all blocks, then clamps to 1..3, so a longer address
        // scrolls inside three lines rather than growing the form.
        int lines = 0;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            lines += qMax(1, block.layout() ? block.layout()->lineCount() : 1);
        lines = qBound(1, lines, 3);
        const int lineHeight = fontMetrics().lineSpacing();
        // Room for the frame and the document margin on both sides plus 4 px; with a frame of 1
        // and a margin of 2 that is 10, so three lines of 16 px give 58 px.
        const int frame = 2 * (frameWidth() + int(document()->documentMargin())) + 4;
        setFixedHeight(lines * lineHeight + frame);
    }

    int m_maxLength;
};

// What a field's text may hold, beyond its length.
enum class Filter {
    // No filter: a plain QLineEdit is built, limited only by maxLength.
    None,
    Quantity,  // AppData::quantityPattern
    TwoDigits, // AppData::twoDigitPattern
};

// How one field looks and behaves. Its label and placeholder are translated
// in the form's context.
struct FieldDesc {
    Field field;
    const char *name; // the editor's object name, and of its parts with a suffix
    const char *label;
    std::optional<AppIcon> icon = std::nullopt;
    Filter filter = Filter::None;
    int maxLength = 0; // 0 = as the filter allows
    bool clearButton = false;
    bool enterMovesOn = false;
    Qt::InputMethodHints hints = Qt::ImhNone;
    // Only set for fields whose placeholder differs from nothing; null leaves the placeholder
    // empty.
    const char *hint = nullptr; // placeholder
    // Fields with the same line number share a line; 0 is a line of its own.
    int line = 0;
};

// Every field of the form, in its order on the screen.
constexpr FieldDesc fieldTable[] = {
    {.field = Field::BusinessName,
     .name = "businessNameField",
     .label = QT_TRANSLATE_NOOP("BusinessSettings", "Business name"),
     .icon = AppIcon::Shop,
     .maxLength = 60,
     .clearButton = true,
     .hints = Qt::ImhUppercaseOnly},
    {.field = Field::BusinessType,
     .name = "businessTypeField",
     .label = QT_TRANSLATE_NOOP("BusinessSettings", "Business type / Service type"),
     .icon = AppIcon::Tag,
     .maxLength = 60,
     .clearButton = true},
    {.field = Field::BusinessAddress,
     .name = "businessAddressField",
     .label = QT_TRANSLATE_NOOP("BusinessSettings", "Business address"),
     .icon = AppIcon::Pin,
     .maxLength = 140,
     .clearButton = true},
    {.field = Field::ContactNumber,
     .name = "contactNumberField",
     .label = QT_TRANSLATE_NOOP("BusinessSettings", "Contact number"),
     .icon = AppIcon::Smartphone,
     .maxLength = 60,
     .clearButton = true,
     .hints = Qt::ImhDialableCharactersOnly},
    {.field = Field::BusinessEmail,
     .name = "businessEmailField",
     .label = QT_TRANSLATE_NOOP("BusinessSettings", "Business email"),
     .icon = AppIcon::Mail,
     .maxLength = 42,
     .clearButton = true,
     .hints = Qt::ImhEmailCharactersOnly},
    {.field = Field::BusinessWebsite,
     .name = "businessWebsiteField",
     .label = QT_TRANSLATE_NOOP("BusinessSettings", "Business website"),
     .icon = AppIcon::Globe,
     .maxLength = 36,
     .clearButton = true,
     .hints = Qt::ImhUrlCharactersOnly},
    {.field = Field::CountryCode,
     .name = "countryCodeField",
     .label = QT_TRANSLATE_NOOP("BusinessSettings", "Country code"),
     .icon = AppIcon::Flag,
     .filter = Filter::Quantity,
     .enterMovesOn = true,
     .line = 1},
    {.field = Field::TaxNumber,
     .name = "taxNumberField",
     .label = QT_TRANSLATE_NOOP("BusinessSettings", "Tax number"),
     .icon = AppIcon::Document,
     .maxLength = 20,
     .clearButton = true,
     .hints = Qt::ImhDigitsOnly,
     .line = 1},
    {.field = Field::CrNumber,
     .name = "crNumberField",
     .label = QT_TRANSLATE_NOOP("BusinessSettings", "CR Number"),
     .icon = AppIcon::Card,
     .maxLength = 20,
     .enterMovesOn = true,
     .hints = Qt::ImhDigitsOnly,
     .line = 2},
    {.field = Field::CommonTaxRate,
     .name = "commonTaxRateField",
     .label = QT_TRANSLATE_NOOP("BusinessSettings", "Common tax rate"),
     .icon = AppIcon::Percent,
     .filter = Filter::Quantity,
     .maxLength = 5,
     .hints = Qt::ImhFormattedNumbersOnly,
     .line = 2},
    // The invoice settings start here.
    {.field = Field::InvoiceNumber,
     .name = "invoiceNumberField",
     .label = QT_TRANSLATE_NOOP("BusinessSettings", "Invoice#"),
     .icon = AppIcon::Hash,
     .filter = Filter::Quantity,
     .enterMovesOn = true,
     .hints = Qt::ImhDigitsOnly,
     .line = 3},
    {.field = Field::TokenNumber,
     .name = "tokenNumberField",
     .label = QT_TRANSLATE_NOOP("BusinessSettings", "Token# (Tick to turn on)"),
     .filter = Filter::TwoDigits,
     .maxLength = 2,
     .enterMovesOn = true,
     .hints = Qt::ImhDigitsOnly,
     .line = 3},
    {.field = Field::FooterText1,
     .name = "footerText1Field",
     .label = QT_TRANSLATE_NOOP("BusinessSettings", "Footer text 1"),
     .icon = AppIcon::Menu,
     .enterMovesOn = true,
     .line = 4},
    {.field = Field::FooterText2,
     .name = "footerText2Field",
     .label = QT_TRANSLATE_NOOP("BusinessSettings", "Footer text 2"),
     .icon = AppIcon::Menu,
     .line = 4},
    {.field = Field::ReceiptPrintCopies,
     .name = "receiptPrintCopiesField",
     .label = QT_TRANSLATE_NOOP("BusinessSettings", "Receipt print copies"),
     .icon = AppIcon::PrinterOutline,
     .enterMovesOn = true,
     .hints = Qt::ImhDigitsOnly,
     .line = 5},
    {.field = Field::KotPrintCopies,
     .name = "kotPrintCopiesField",
     .label = QT_TRANSLATE_NOOP("BusinessSettings", "KOT- FOR RESTAURANTS"),
     .icon = AppIcon::PrinterOutline,
     .filter = Filter::TwoDigits,
     .hints = Qt::ImhDigitsOnly,
     .hint = QT_TRANSLATE_NOOP("BusinessSettings", "KOT Copies"),
     .line = 5},
};

// An empty pattern tells the builder to use a plain QLineEdit; the static empty string keeps the
// returned reference valid.
const QString &pattern(Filter filter)
{
    static const QString none;
    switch (filter) {
    case Filter::Quantity:
        return AppData::quantityPattern;
    case Filter::TwoDigits:
        return AppData::twoDigitPattern;
    case Filter::None:
        break;
    }
    return none;
}

// Calls `chosen` with the picked path, or with an empty string when the dialog is cancelled, so
// the caller treats empty as no choice.
void openLogoFileDialog(QWidget *parent, std::function<void(const QString &)> chosen)
{
    auto *dialog = new QFileDialog(parent, BusinessSettings::tr("Select header logo (JPG 420 x 120 px)"));
    // The dialog deletes itself when closed, and the connections below use it as context, so they
    // vanish with it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(BusinessSettings::tr("Images (*.png *.jpg *.jpeg *.webp *.bmp *.gif)"));
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen](const QString &path) { chosen(path); });
    QObject::connect(dialog, &QFileDialog::rejected, dialog, [chosen] { chosen(QString()); });
    // open() shows the dialog window-modal and returns at once; the result arrives only through
    // the two signals.
    dialog->open();
}

} // namespace

// Widgets are built before _getData, because filling the fields raises textChanged on the token
// and KOT fields, and _rebuild then reads every tick, button and list.
BusinessSettings::BusinessSettings(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("businessSettings"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::Settings::businessSettings());
    // A scanner's code belongs in no field of the settings.
    DesktopKeys::refuseScans(this);

    // Holding the invoice reset button for longPressMs fires this timer; releasing sooner stops it
    // and nothing happens.
    m_longPress = new QTimer(this);
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(longPressMs);
    connect(m_longPress, &QTimer::timeout, this, &BusinessSettings::_resetInvoiceNumber);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The first run cannot go back: there is nothing to go back to yet.
    m_appBar = new AppBar(!appData().session.firstRun, this);
    connect(m_appBar, &AppBar::backPressed, this, [] { MyNavigator::pop(); });
    layout->addWidget(m_appBar);

    // The order of these calls is the order of the parts from top to bottom.
    _progressBar(layout);
    _title(layout);
    _middleContent(layout);

    _getData();
    // Focus goes to the business name, the first field of the table.
    DesktopKeys::focusOnOpen(this, m_fields.value(Field::BusinessName).edit);
}

void BusinessSettings::_progressBar(QVBoxLayout *into)
{
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("progressStrip"));
    // The strip keeps its 4 px whether or not the bar shows, so the form below does not move when
    // saving starts or ends.
    strip->setFixedHeight(4);
    auto *stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    m_progress = new QProgressBar(strip);
    m_progress->setObjectName(QStringLiteral("savingProgress"));
    m_progress->setRange(0, 0); // running, without a fixed value
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    m_progress->setStyleSheet(Theme::Settings::savingProgress());
    m_progress->hide();
    stripLayout->addWidget(m_progress);
    into->addWidget(strip);
}

void BusinessSettings::_title(QVBoxLayout *into)
{
    auto *title = new QLabel(tr("Business Settings"), this);
    title->setObjectName(QStringLiteral("titleBar"));
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(50);
    title->setStyleSheet(Theme::Settings::businessTitleBar());
    into->addWidget(title);
}

void BusinessSettings::_middleContent(QVBoxLayout *into)
{
    auto *scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("formScroll"));
    // The content widget is stretched to the viewport's width; with the horizontal bar off, the
    // form only ever scrolls up and down.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("formContent"));
    content->setStyleSheet(Theme::Settings::formContent());
    auto *form = new QVBoxLayout(content);
    form->setContentsMargins(24, 16, 24, 24);
    form->setSpacing(10);
    scroll->setWidget(content);
    into->addWidget(scroll, 1);

    auto *intro = new QLabel(tr("Enter your business details."), content);
    intro->setObjectName(QStringLiteral("introLine"));
    intro->setStyleSheet(Theme::Settings::introLine());
    form->addWidget(intro);

    // Builds one field: label, outlined box with its icon and text, message under it.
    // Gives the box's row so that callers can add a tick box or an icon to it.
    auto addField = [this, content](QBoxLayout *target, const FieldDesc &desc) -> QHBoxLayout * {
        auto *column = new QWidget(content);
        auto *columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(3);

        const QString name = QString::fromLatin1(desc.name);
        auto *label = new QLabel(tr(desc.label), column);
        label->setProperty("role", "fieldLabel");
        label->setObjectName(name + QStringLiteral("Label"));
        columnLayout->addWidget(label);

        auto *frame = new QFrame(column);
        frame->setProperty("role", "field");
        auto *row = new QHBoxLayout(frame);
        row->setContentsMargins(10, 6, 8, 6);
        row->setSpacing(6);
        if (desc.icon)
            row->addWidget(iconLabel(*desc.icon, frame), 0, Qt::AlignVCenter);

        // FieldParts holds either `edit` or `multiLine`, never both; _text and _setText choose by
        // which one is set.
        FieldParts parts;
        parts.frame = frame;
        QWidget *editor = nullptr;
        if (desc.field == Field::BusinessAddress) {
            parts.multiLine = new AddressEdit(desc.maxLength, frame);
            parts.multiLine->setInputMethodHints(desc.hints);
            editor = parts.multiLine;
        } else {
            const QString &filter = pattern(desc.filter);
            QLineEdit *edit = filter.isEmpty() ? new QLineEdit(frame)
                                               : new PatternLineEdit(filter, PatternLineEdit::Mode::WholeText, frame);
            // maxLength 0 leaves the line edit's own limit, so the length is bounded only by the
            // filter's pattern.
            if (desc.maxLength > 0)
                edit->setMaxLength(desc.maxLength);
            edit->setInputMethodHints(desc.hints);
            if (desc.hint)
                edit->setPlaceholderText(tr(desc.hint));
            if (desc.enterMovesOn)
                connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
            parts.edit = edit;
            editor = edit;
        }
        editor->setObjectName(name);
        // The buddy lets the label's mnemonic put focus in the editor.
        label->setBuddy(editor);
        row->addWidget(editor, 1);

        if (desc.clearButton) {
            auto *clear = new QToolButton(frame);
            clear->setObjectName(name + QStringLiteral("Clear"));
            clear->setIcon(drawIcon(AppIcon::Cancel, Theme::Colour::muted));
            clear->setIconSize(QSize(18, 18));
            // NoFocus keeps the cursor in the field being edited when the clear button is clicked.
            clear->setFocusPolicy(Qt::NoFocus);
            clear->setCursor(Qt::ArrowCursor);
            const Field id = desc.field;
            connect(clear, &QToolButton::clicked, this, [this, id] {
                // An empty field is left alone, so no textChanged is raised for nothing.
                if (_text(id).isEmpty())
                    return;
                // Emptied once the press has been handled and drawn.
                QTimer::singleShot(0, this, [this, id] { _setText(id, QString()); });
            });
            row->addWidget(clear, 0, Qt::AlignVCenter);
        }
        columnLayout->addWidget(frame);

        parts.error = new QLabel(column);
        parts.error->setProperty("role", "fieldError");
        parts.error->setObjectName(name + QStringLiteral("Error"));
        parts.error->setWordWrap(true);
        parts.error->hide();
        columnLayout->addWidget(parts.error);

        // Side by side the fields share the row; one under another they keep their height.
        const bool sideBySide = qobject_cast<QHBoxLayout *>(target) != nullptr;
        // Stretch 1 in a shared line splits its width evenly between the fields; in the form's
        // column, stretch 0 keeps each field at its own height.
        target->addWidget(column, sideBySide ? 1 : 0, Qt::AlignTop);
        // Keyed by the field, so each field of the table has exactly one entry.
        m_fields.insert(desc.field, parts);
        return row;
    };
    // Builds the fields of the table from `first` to `last`, each on its line;
    // gives the boxes' rows so that callers can add a tick box or an icon to them.
    auto addFields = [&](Field first, Field last) {
        QHash<Field, QHBoxLayout *> rows;
        // If `first` is not in the table, begin is the end and no field is built.
        const auto *begin = std::find_if(std::begin(fieldTable), std::end(fieldTable),
                                         [first](const FieldDesc &desc) { return desc.field == first; });
        QHBoxLayout *line = nullptr;
        int lineNumber = 0;
        for (const auto *desc = begin; desc != std::end(fieldTable); ++desc) {
            QBoxLayout *target = form;
            if (desc->line != 0) {
                if (!line || desc->line != lineNumber) {
                    line = new QHBoxLayout;
                    line->setSpacing(16);
                    form->addLayout(line);
                    lineNumber = desc->line;
                }
                target = line;
            }
            rows.insert(desc->field, addField(target, *desc));
            // `last` is built before stopping, so the range is inclusive.
            if (desc->field == last)
                break;
        }
        return rows;
    };

    // BusinessName through CommonTaxRate is the business part of the table; the invoice part is
    // built after the logo box.
    const QHash<Field, QHBoxLayout *> businessRows = addFields(Field::BusinessName, Field::CommonTaxRate);
    m_taxReset = new QToolButton(this);
    m_taxReset->setObjectName(QStringLiteral("taxResetButton"));
    m_taxReset->setIcon(drawIcon(AppIcon::Restore, Theme::Colour::text));
    m_taxReset->setIconSize(QSize(20, 20));
    m_taxReset->setFocusPolicy(Qt::NoFocus);
    m_taxReset->setToolTip(tr("Reset tax rate of all products"));
    connect(m_taxReset, &QToolButton::clicked, this, &BusinessSettings::_resetTaxDialogue);
    // The reset button sits at the end of the tax rate's box; _rebuild shows it only to admins.
    businessRows.value(Field::CommonTaxRate)->addWidget(m_taxReset, 0, Qt::AlignVCenter);

    // "Invoice Settings", centred between two thin rules.
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto rule = [content] {
        auto *line = new QFrame(content);
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(Theme::Settings::formRule());
        return line;
    };
    auto *headerText = new QLabel(tr("Invoice Settings"), content);
    headerText->setObjectName(QStringLiteral("invoiceSettingsHeader"));
    headerText->setStyleSheet(Theme::Settings::sectionHeader());
    header->addWidget(rule(), 1);
    header->addWidget(headerText);
    header->addWidget(rule(), 1);
    form->addSpacing(8);
    form->addLayout(header);
    // The logo box goes between the header and the invoice fields.
    _headerLogoBox(form, content);

    const QHash<Field, QHBoxLayout *> invoiceRows = addFields(Field::InvoiceNumber, Field::KotPrintCopies);
    m_invoiceReset = new QToolButton(this);
    m_invoiceReset->setObjectName(QStringLiteral("invoiceResetButton"));
    m_invoiceReset->setIcon(drawIcon(AppIcon::Restore, Theme::Colour::text));
    m_invoiceReset->setIconSize(QSize(20, 20));
    m_invoiceReset->setFocusPolicy(Qt::NoFocus);
    m_invoiceReset->setToolTip(tr("Long press to reset"));
    // Only a deliberate long press gives up a running invoice number.
    connect(m_invoiceReset, &QToolButton::pressed, m_longPress, qOverload<>(&QTimer::start));
    connect(m_invoiceReset, &QToolButton::released, m_longPress, &QTimer::stop);
    invoiceRows.value(Field::InvoiceNumber)->addWidget(m_invoiceReset, 0, Qt::AlignVCenter);
    // The filter sees the field's focus-out, so its lock is decided again when typing ends.
    m_fields.value(Field::InvoiceNumber).edit->installEventFilter(this);

    m_tokenTick = new QCheckBox(this);
    m_tokenTick->setObjectName(QStringLiteral("tokenTick"));
    m_tokenTick->setFocusPolicy(Qt::NoFocus);
    tintTick(m_tokenTick);
    // clicked fires only on the user's click; _rebuild then sets the tick from the token text,
    // whatever the click made of it.
    connect(m_tokenTick, &QCheckBox::clicked, this, &BusinessSettings::_tickToken);
    // Index 0 puts the tick at the start of the box, before the text.
    invoiceRows.value(Field::TokenNumber)->insertWidget(0, m_tokenTick, 0, Qt::AlignVCenter);
    // Any change to the token text, typed or set by code, redraws the tick.
    connect(m_fields.value(Field::TokenNumber).edit, &QLineEdit::textChanged, this, &BusinessSettings::_rebuild);

    m_kotTick = new QCheckBox(this);
    m_kotTick->setObjectName(QStringLiteral("kotTick"));
    m_kotTick->setFocusPolicy(Qt::NoFocus);
    tintTick(m_kotTick);
    connect(m_kotTick, &QCheckBox::clicked, this, &BusinessSettings::_tickKot);
    QHBoxLayout *kotRow = invoiceRows.value(Field::KotPrintCopies);
    // Inserted before the printer icon, at the start of the box.
    kotRow->insertWidget(0, m_kotTick, 0, Qt::AlignVCenter);
    m_kotPrinters = new QComboBox(this);
    m_kotPrinters->setObjectName(QStringLiteral("kotPrinterList"));
    m_kotPrinters->setPlaceholderText(tr("  SELECT KOT PRINTER"));
    m_kotPrinters->setMinimumContentsLength(14);
    m_kotPrinters->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_kotPrinters->setStyleSheet(Theme::Settings::kotPrinterList());
    // activated fires only on the user's choice, not when _fillKotPrinters sets the index.
    connect(m_kotPrinters, &QComboBox::activated, this, &BusinessSettings::_chooseKotPrinter);
    kotRow->addWidget(m_kotPrinters, 0, Qt::AlignVCenter);
    // Typing or clearing the copies shows or hides the printer list and the tick through _rebuild.
    connect(m_fields.value(Field::KotPrintCopies).edit, &QLineEdit::textChanged, this, &BusinessSettings::_rebuild);

    struct Option {
        BusinessSettingsFlag flag;
        const char *name;
        QString text;
    };
    const Option options[] = {
        {BusinessSettingsFlag::CategorisedKotPrinting, "categorisedKotPrintingBox",
         tr("CATEGORISED KOT PRINTING: Categorises the ordered items and prints separate KOTs for preparation in the "
            "kitchen")},
        {BusinessSettingsFlag::SmartCheckout, "smartCheckoutBox",
         tr("SMART CHECKOUT: Easy checkout process without selecting Tax Inclusive or Tax Exclusive and no Discount "
            "option")},
        {BusinessSettingsFlag::AutoPrint, "autoPrintBox",
         tr("AUTO BILL PRINT: Automatically print the invoice without prompting the print dialog box")},
    };
    for (const Option &option : options) {
        auto *optionRow = new QHBoxLayout;
        optionRow->setSpacing(8);
        auto *box = new QCheckBox(content);
        box->setObjectName(QString::fromLatin1(option.name));
        tintTick(box);
        const BusinessSettingsFlag flag = option.flag;
        // Unlike the fields, an option is written at once by _toggleFlag and does not wait for
        // Update.
        connect(box, &QCheckBox::clicked, this, [this, flag] { _toggleFlag(flag); });
        auto *text = new QLabel(option.text, content);
        text->setObjectName(QString::fromLatin1(option.name) + QStringLiteral("Text"));
        text->setProperty("role", "option");
        text->setWordWrap(true);
        optionRow->addWidget(box, 0, Qt::AlignTop);
        optionRow->addWidget(text, 1);
        form->addLayout(optionRow);
        // Keyed by flag, so _rebuild can set each box from its stored value.
        m_flagBoxes.insert(flag, box);
    }

    // Icon and text are laid out inside the button, so that they stay together
    // and in reading order in both directions.
    m_update = new QPushButton(content);
    m_update->setObjectName(QStringLiteral("updateButton"));
    m_update->setAccessibleName(tr("Update"));
    m_update->setFixedHeight(50);
    m_update->setStyleSheet(Theme::Settings::updateButton());
    auto *updateLayout = new QHBoxLayout(m_update);
    updateLayout->setSpacing(8);
    auto *updateIcon = new QLabel(m_update);
    updateIcon->setPixmap(drawIcon(AppIcon::Upload, Theme::Colour::onPrimary).pixmap(22, 22));
    auto *updateText = new QLabel(tr("Update"), m_update);
    updateText->setObjectName(QStringLiteral("updateButtonText"));
    for (QLabel *part : {updateIcon, updateText})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    updateLayout->addStretch(1);
    updateLayout->addWidget(updateIcon);
    updateLayout->addWidget(updateText);
    updateLayout->addStretch(1);
    connect(m_update, &QPushButton::clicked, this, &BusinessSettings::_onUpdate);
    form->addSpacing(8);
    form->addWidget(m_update);
    form->addStretch(1);
}

void BusinessSettings::_getData()
{
    // The form shows the printers known so far; the new listing, once the
    // service answers, gives the kitchen its printers (PrinterListing) and
    // the form shows them, keeping the choice.
    PrinterListing::list(this, [this](const Result<QList<PrinterInfo>> &listed) {
        if (!listed.ok()) {
            DebugLog::write(QStringLiteral("Business settings: printers not listed: ") + listed.error());
            return;
        }
        _fillKotPrinters();
        _rebuild();
    });

    bool failed = false;
    // The default second footer line is stored before loading, so a first load already carries it.
    if (const Status footer = Data::storeDefaultFooterText2IfAbsent(); !footer) {
        DebugLog::write(QStringLiteral("Business settings: ") + footer.error());
        failed = true;
    }

    const auto loaded = Data::load();
    if (loaded.ok()) {
        _fillForm(loaded.value());
        // The kitchen printer name stays a separate member: it changes through the list, not
        // through a text field.
        m_chosenKotPrinter = loaded->kotPrinterName;
        Data::applyOpening(loaded.value());
        _fillKotPrinters();
        _showHeaderLogo();
    } else {
        DebugLog::write(QStringLiteral("Business settings: ") + loaded.error());
        // m_loadFailed keeps Update disabled for the life of the screen, so a form filled with
        // defaults never overwrites unread settings.
        m_loadFailed = true;
        failed = true;
        // Only the footer lines come from the running values; all other fields stay empty.
        BusinessSettingsForm defaults;
        defaults.footerText1 = appData().business.footerText1;
        defaults.footerText2 = appData().business.footerText2;
        _fillForm(defaults);
        _fillKotPrinters();
        _showHeaderLogo();
    }
    // Called once more after filling, since the flags and the logo were not yet in place during
    // the textChanged rebuilds.
    _rebuild();

    // Shown once the screen stands in the window.
    if (failed)
        QTimer::singleShot(0, this, [this] { Toast::error(this, businessFileSystemError()); });
}

void BusinessSettings::_fillForm(const BusinessSettingsForm &form)
{
    _setText(Field::BusinessName, form.businessName);
    _setText(Field::BusinessType, form.businessType);
    _setText(Field::BusinessAddress, form.businessAddress);
    _setText(Field::ContactNumber, form.contactNumber);
    _setText(Field::BusinessEmail, form.businessEmail);
    _setText(Field::BusinessWebsite, form.businessWebsite);
    _setText(Field::CountryCode, form.countryCode);
    _setText(Field::TaxNumber, form.businessTaxNumber);
    _setText(Field::CrNumber, form.businessCrNumber);
    _setText(Field::CommonTaxRate, form.commonTaxRate);
    _setText(Field::InvoiceNumber, form.invoiceNumber);
    _setText(Field::TokenNumber, form.tokenNumber);
    _setText(Field::FooterText1, form.footerText1);
    _setText(Field::FooterText2, form.footerText2);
    _setText(Field::ReceiptPrintCopies, form.receiptPrintCopies);
    _setText(Field::KotPrintCopies, form.kotPrintCopies);
    // Long texts show their start, not their end where setText leaves the cursor.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->setCursorPosition(0);
}

BusinessSettingsForm BusinessSettings::_gatherForm() const
{
    BusinessSettingsForm form;
    form.businessName = _text(Field::BusinessName);
    form.businessType = _text(Field::BusinessType);
    form.businessAddress = _text(Field::BusinessAddress);
    form.contactNumber = _text(Field::ContactNumber);
    form.businessEmail = _text(Field::BusinessEmail);
    form.businessWebsite = _text(Field::BusinessWebsite);
    form.countryCode = _text(Field::CountryCode);
    form.businessTaxNumber = _text(Field::TaxNumber);
    form.businessCrNumber = _text(Field::CrNumber);
    form.commonTaxRate = _text(Field::CommonTaxRate);
    form.invoiceNumber = _text(Field::InvoiceNumber);
    form.tokenNumber = _text(Field::TokenNumber);
    form.footerText1 = _text(Field::FooterText1);
    form.footerText2 = _text(Field::FooterText2);
    form.receiptPrintCopies = _text(Field::ReceiptPrintCopies);
    form.kotPrintCopies = _text(Field::KotPrintCopies);
    // The logo path, the printer and the three flags come from memory, not from widgets: the logo
    // and printer change there before Update, and the flags are written at once.
    form.headerLogoPath = appData().business.headerLogoPath;
    form.kotPrinterName = m_chosenKotPrinter;
    form.categorisedKotPrinting = appData().business.categorisedKotPrinting;
    form.smartCheckout = appData().business.smartCheckout;
    form.autoPrint = appData().business.autoPrint;
    return form;
}

QString BusinessSettings::_text(Field field) const
{
    // An unknown field gives an empty FieldParts, and so an empty text.
    const FieldParts parts = m_fields.value(field);
    if (parts.edit)
        return parts.edit->text();
    return parts.multiLine ? parts.multiLine->toPlainText() : QString();
}

void BusinessSettings::_setText(Field field, const QString &text)
{
    // An unknown field is ignored.
    const FieldParts parts = m_fields.value(field);
    if (parts.edit)
        parts.edit->setText(text);
    else if (parts.multiLine)
        parts.multiLine->setPlainText(text);
}

void BusinessSettings::_rebuild()
{
    QLineEdit *invoice = m_fields.value(Field::InvoiceNumber).edit;
    // Data decides from the current text whether Invoice# may be typed into; otherwise it is
    // read-only and only the long-press reset changes it.
    const bool typable = Data::invoiceNumberTypable(invoice->text());
    // Only on a change of the lock are the styles worked out again.
    if (invoice->isReadOnly() == typable) {
        invoice->setReadOnly(!typable);
        // Unpolishing and polishing again applies the stylesheet rules that depend on the
        // read-only state.
        invoice->style()->unpolish(invoice);
        invoice->style()->polish(invoice);
    }

    m_tokenTick->setChecked(Data::tokenTicked(_text(Field::TokenNumber)));

    // The boxes show the stored flags, so a tick whose write failed goes back to its stored state.
    for (auto it = m_flagBoxes.cbegin(); it != m_flagBoxes.cend(); ++it)
        it.value()->setChecked(Data::flagValue(it.key()));
    // The printer chosen in the form counts: it becomes the kitchen printer on Update.
    m_flagBoxes.value(BusinessSettingsFlag::CategorisedKotPrinting)
        ->setEnabled(
            Data::categorisedKotPrintingEnabled(_text(Field::KotPrintCopies), m_chosenKotPrinter.value_or(QString())));

    // The list is shown and the tick set by the same rule on the copies text, so the two always
    // agree.
    const QString kotCopies = _text(Field::KotPrintCopies);
    m_kotTick->setChecked(Data::kotPrinterListShown(kotCopies));
    m_kotPrinters->setVisible(Data::kotPrinterListShown(kotCopies));

    // Non-admins see no tax reset and cannot remove or pick the logo; pickHeaderLogo and
    // removeHeaderLogo check again themselves.
    const bool admin = Access::currentUserIsAdmin();
    m_taxReset->setVisible(admin);
    m_logoRemove->setEnabled(admin);
    m_logoBox->setCursor(admin ? Qt::PointingHandCursor : Qt::ArrowCursor);

    // Update is off while saving, after a failed load, and for non-admins; _onUpdate repeats the
    // same check.
    m_update->setEnabled(!m_saving && !m_loadFailed && Access::currentUserIsAdmin());
    m_progress->setVisible(m_saving);
}

bool BusinessSettings::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the logo box opens the picker, and the event is consumed so it
    // goes no further.
    if (watched == m_logoBox && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        pickHeaderLogo();
        return true;
    }
    // Whether Invoice# is locked is decided again once the typing in it ends.
    if (event->type() == QEvent::FocusOut && watched == m_fields.value(Field::InvoiceNumber).edit)
        QTimer::singleShot(0, this, &BusinessSettings::_rebuild);
    return QWidget::eventFilter(watched, event);
}

void BusinessSettings::_resetInvoiceNumber()
{
    QLineEdit *invoice = m_fields.value(Field::InvoiceNumber).edit;
    // The field takes the stored key's default value, after which _rebuild may unlock it.
    invoice->setText(StoreKeys::invoiceNumber.defaultValue());
    _rebuild();
    // The starting number is typed over the "1".
    invoice->setFocus(Qt::OtherFocusReason);
    // With all the text selected, the next number typed replaces the default.
    invoice->selectAll();
}

void BusinessSettings::_tickToken()
{
    QLineEdit *token = m_fields.value(Field::TokenNumber).edit;
    // Data decides the new text from the old one; the tick then follows from that text in
    // _rebuild.
    token->setText(Data::tokenAfterTick(token->text()));
    token->setCursorPosition(int(token->text().size()));
    _rebuild();
}

void BusinessSettings::_toggleFlag(BusinessSettingsFlag flag)
{
    // Writes the flag to storage at once; on failure the user is told, and _rebuild puts the tick
    // back to the stored value.
    const Result<bool> turned = Data::toggleFlag(flag);
    if (!turned.ok()) {
        DebugLog::write(QStringLiteral("Business settings: ") + turned.error());
        Toast::error(this, businessFileSystemError());
    }
    _rebuild();
}

void BusinessSettings::_showMessages(const BusinessSettingsMessages &messages)
{
    // Every field is visited, so a field without a message in `messages` has its old message
    // hidden.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        const QString message = messages.value(it.key()).text();
        QLabel *error = it.value().error;
        error->setText(message);
        error->setVisible(!message.isEmpty());
        QWidget *frame = it.value().frame;
        // The invalid property drives the red outline; repolishing applies it at once.
        frame->setProperty("invalid", !message.isEmpty());
        frame->style()->unpolish(frame);
        frame->style()->polish(frame);
    }
}

void BusinessSettings::_showField(BusinessSettingsField field)
{
    const FieldParts parts = m_fields.value(field);
    // The messages just shown make the form taller: let its layout follow
    // before working out where the field lies.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The field's column, with its label and message, is scrolled into view, not only its box.
    m_scroll->ensureWidgetVisible(parts.frame->parentWidget());
    // The editor is whichever of the two kinds the field has.
    QWidget *editor = parts.edit ? static_cast<QWidget *>(parts.edit) : parts.multiLine;
    editor->setFocus(Qt::OtherFocusReason);
}

void BusinessSettings::_onUpdate()
{
    if (m_saving || m_loadFailed || !Access::currentUserIsAdmin())
        return;
    // Taking focus away runs each field's focus-out handling before the form is read.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();

    const BusinessSettingsForm form = Data::preparedForUpdate(_gatherForm());
    // Data may rewrite the copies while preparing; the field is set to match only if it differs,
    // so it shows what will be saved.
    if (form.kotPrintCopies != _text(Field::KotPrintCopies))
        _setText(Field::KotPrintCopies, form.kotPrintCopies);

    // The rules differ on the first run.
    const BusinessSettingsMessages messages = Data::validate(form, appData().session.firstRun);
    _showMessages(messages);
    if (!messages.isEmpty()) {
        // Update stands at the foot of the form: the first failing field may
        // lie far above it, out of sight. The messages come in screen order.
        _showField(messages.firstKey());
        return;
    }

    // Set before saving, so _rebuild disables Update and shows the progress bar while the save
    // runs.
    m_saving = true;
    _rebuild();
    _saveBusinessSettings(form);
}

void BusinessSettings::_saveBusinessSettings(const BusinessSettingsForm &form)
{
    // The save runs right here; on failure saving ends and Update is enabled again.
    if (const Status saved = Data::save(form); !saved) {
        DebugLog::write(QStringLiteral("Business settings: ") + saved.error());
        Toast::error(this, businessFileSystemError());
        m_saving = false;
        _rebuild();
        return;
    }
    // On success m_saving stays true, so Update stays disabled while the screen is leaving.
    _rebuild();
    _showToast();
    _leave();
}

void BusinessSettings::_showToast()
{
    Toast::show(this, tr("CHANGES HAVE BEEN UPDATED"), Toast::Kind::Success, toastDurationMs);
}

void BusinessSettings::_leave()
{
    // The first run continues to the home screen; opened from the settings
    // dashboard the home screen is already beneath, so the screen just closes.
    QStackedWidget *area = MyNavigator::screenArea();
    // -1 when there is no screen area or this screen is not in it; then there is no screen below.
    const int at = area ? area->indexOf(this) : -1;
    QWidget *below = at > 0 ? area->widget(at - 1) : nullptr;
    // First run with a splash screen below, or nothing below: [SplashScreen, BusinessSettings]
    // gives at 1, below SplashScreen, and so the home screen.
    const bool leadsHome = appData().session.firstRun && (!below || below->inherits("SplashScreen"));
    if (!leadsHome) {
        MyNavigator::pop();
        return;
    }
    // The home screen opens after homeDelayMs; a failure is only logged and the screen stays.
    QTimer::singleShot(homeDelayMs, this, [] {
        if (!MyNavigator::goToHomeScreen())
            DebugLog::write(QStringLiteral("Business settings: no home screen to go to"));
    });
}

void BusinessSettings::_headerLogoBox(QVBoxLayout *into, QWidget *content)
{
    auto *top = new QHBoxLayout;
    top->setContentsMargins(10, 0, 10, 0);
    auto *caption = new QLabel(tr("Header logo (JPG 420 x 120 px)"), content);
    caption->setObjectName(QStringLiteral("headerLogoCaption"));
    caption->setStyleSheet(Theme::Settings::headerLogoCaption());
    m_logoRemove = new QToolButton(content);
    m_logoRemove->setObjectName(QStringLiteral("headerLogoRemove"));
    m_logoRemove->setIcon(drawIcon(AppIcon::Delete, Theme::Colour::text));
    m_logoRemove->setIconSize(QSize(20, 20));
    m_logoRemove->setAutoRaise(true);
    m_logoRemove->setFocusPolicy(Qt::NoFocus);
    m_logoRemove->setToolTip(tr("Click to reset"));
    connect(m_logoRemove, &QToolButton::clicked, this, &BusinessSettings::removeHeaderLogo);
    top->addWidget(caption);
    top->addStretch(1);
    top->addWidget(m_logoRemove);
    into->addLayout(top);

    m_logoBox = new QFrame(content);
    m_logoBox->setObjectName(QStringLiteral("headerLogoBox"));
    // 125 px for the picture plus the 10 px margins above and below.
    m_logoBox->setFixedHeight(125 + 20);
    m_logoBox->setStyleSheet(Theme::Settings::headerLogoBox());
    auto *boxLayout = new QVBoxLayout(m_logoBox);
    boxLayout->setContentsMargins(0, 10, 0, 10);
    m_logoPicture = new QLabel(m_logoBox);
    m_logoPicture->setObjectName(QStringLiteral("headerLogoPicture"));
    m_logoPicture->setAlignment(Qt::AlignCenter);
    m_logoPicture->setStyleSheet(Theme::Settings::headerLogoPicture());
    boxLayout->addWidget(m_logoPicture, 0, Qt::AlignCenter);
    // Clicks on the box reach eventFilter, which opens the picker.
    m_logoBox->installEventFilter(this);
    into->addWidget(m_logoBox);
}

void BusinessSettings::_showHeaderLogo()
{
    const QString path = appData().business.headerLogoPath;
    QPixmap logo;
    if (!path.isEmpty() && logo.load(path)) {
        // Stretched to exactly 420 by 120, the header logo's size, whatever the picture's
        // proportions.
        m_logoPicture->setPixmap(logo.scaled(420, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_logoPicture->setProperty("placeholder", false);
        return;
    }
    // Nothing chosen, or the file is gone or unreadable.
    GlobalAssets::ensureLoaded();
    QPixmap placeholder(QString::fromLatin1(GlobalAssets::headerLogo));
    if (!placeholder.isNull())
        placeholder = placeholder.scaledToHeight(125, Qt::SmoothTransformation);
    m_logoPicture->setPixmap(placeholder);
    m_logoPicture->setProperty("placeholder", true);
}

void BusinessSettings::pickHeaderLogo()
{
    if (!Access::currentUserIsAdmin())
        return;
    // The picker may answer after this screen is gone; the QPointer is checked before anything
    // touches it.
    QPointer<BusinessSettings> self(this);
    auto chosen = [self](const QString &path) {
        // An empty path is a cancelled choice.
        if (!self || path.isEmpty())
            return;
        // The picked file is stored by HeaderLogo, and its stored path, not the picked one, is
        // what is shown and later saved.
        const Result<QString> stored = HeaderLogo::storePicked(path);
        if (!stored.ok()) {
            // Not a picture we can read: the logo stays as it was.
            DebugLog::write(QStringLiteral("Business settings: header logo: ") + stored.error());
            return;
        }
        // Stored under header_logo_path only by Update.
        appData().business.headerLogoPath = stored.value();
        appData().business.notifyChanged();
        self->_showHeaderLogo();
        self->_rebuild();
    };
    // A picker set in the seams takes the place of the file dialog.
    if (const Seams::FileChooser &picker = Seams::current().logoPicker)
        picker(this, chosen);
    else
        openLogoFileDialog(this, chosen);
}

void BusinessSettings::removeHeaderLogo()
{
    if (!Access::currentUserIsAdmin())
        return;
    // The file stays: a stored path may still point at it until Update.
    appData().business.headerLogoPath.clear();
    appData().business.notifyChanged();
    _showHeaderLogo();
    _rebuild();
}

void BusinessSettings::_fillKotPrinters()
{
    // Blocked so that clearing and refilling raise no index signals while the list is rebuilt.
    const QSignalBlocker blocker(m_kotPrinters);
    m_kotPrinters->clear();
    int chosenAt = -1;
    const QList<PrinterInfo> &printers = globalPrinters().kotPrinterList;
    for (int i = 0; i < printers.size(); ++i) {
        m_kotPrinters->addItem(printers.at(i).name);
        // The first printer whose name matches the choice is selected; without a choice none is.
        if (chosenAt < 0 && m_chosenKotPrinter && printers.at(i).name == *m_chosenKotPrinter)
            chosenAt = i;
    }
    // -1 shows the hint: nothing chosen, or a printer that is no longer listed.
    m_kotPrinters->setCurrentIndex(chosenAt);
}

void BusinessSettings::_tickKot()
{
    QLineEdit *copies = m_fields.value(Field::KotPrintCopies).edit;
    // A tick always drops the chosen printer, so the list shows its hint again.
    m_chosenKotPrinter.reset();
    copies->setText(Data::kotCopiesAfterTick(copies->text()));
    copies->setCursorPosition(int(copies->text().size()));
    // Refilled with no choice, so the list's index becomes -1.
    _fillKotPrinters();
    _rebuild();
}

void BusinessSettings::_chooseKotPrinter(int index)
{
    const QList<PrinterInfo> &printers = globalPrinters().kotPrinterList;
    // An index outside the current printer list is ignored and the choice stays.
    if (index < 0 || index >= printers.size())
        return;
    // The running kitchen printer (name and index) changes on Update.
    m_chosenKotPrinter = printers.at(index).name;
    _rebuild();
}

void BusinessSettings::_resetTaxDialogue()
{
    if (!Access::currentUserIsAdmin())
        return;
    QPointer<BusinessSettings> self(this);
    // The reset runs only if the user confirms, and only if the screen still exists by then.
    ConfirmDialog::ask(this, tr("RESET TAX RATE"),
                       tr("Are you sure you want to reset the tax on all inventory products?"), [self] {
                           if (self)
                               self->_resetTax();
                       });
}

void BusinessSettings::_resetTax()
{
    // The rate typed in the field is used, saved or not; success shows nothing, failure shows the
    // file system message.
    const auto reset = Data::resetTaxRate(_text(Field::CommonTaxRate));
    if (!reset.ok()) {
        DebugLog::write(QStringLiteral("Business settings: tax reset: ") + reset.error());
        Toast::error(this, businessFileSystemError());
    }
}
