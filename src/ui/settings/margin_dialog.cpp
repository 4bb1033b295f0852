/*
 * A modal dialog that edits the four roll-page margins. It fills each field from
 * appData().business and, on DONE, checks every field with PrinterSelection::readMargin. Only then
 * does it close, parse all four together and store them through PrinterSelection. The Side enum
 * sets the order, so m_fields, m_labels, the object names and the starting values all use the same
 * side number. A store failure is logged and sent out as storeFailed, which the paper-size dialog
 * passes on to its screen.
 */
#include "ui/settings/margin_dialog.h"

#include "core/global/global_values.h"
#include "core/settings/printer_selection.h"
#include "core/utilities/debug_log.h"
#include "ui/settings/printer_dialog_parts.h"
#include "ui/theme/settings_styles.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/pattern_line_edit.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using PrinterDialogParts::dialogButton;
using PrinterDialogParts::dialogTitle;

MarginDialog::MarginDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("marginDialog"));
    setModal(true);
    setWindowTitle(tr("SET MARGIN (mm)"));
    setStyleSheet(Theme::Settings::printerDialog(objectName()));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dialogTitle(tr("SET MARGIN (mm)"), this));
    layout->addWidget(PrinterDialogParts::divider(this));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    const char *names[4] = {"marginLeftField", "marginRightField", "marginTopField", "marginBottomField"};
    m_labels[Left] = tr("Left margin");
    m_labels[Right] = tr("Right margin");
    m_labels[Top] = tr("Top margin");
    m_labels[Bottom] = tr("Bottom margin");
    const double current[4] = {appData().business.marginLeft, appData().business.marginRight,
                               appData().business.marginTop, appData().business.marginBottom};
    for (int side = 0; side < 4; ++side) {
        // Each pair of sides takes two grid rows, with the label above its field. Left has its
        // label at (0,0) and field at (1,0), and Right uses (0,1) and (1,1). Top has its label at
        // (2,0) and field at (3,0), and Bottom uses (2,1) and (3,1).
        const int row = (side / 2) * 2;
        const int column = side % 2;
        auto *label = new QLabel(m_labels[side], this);
        grid->addWidget(label, row, column);
        auto *edit = new PatternLineEdit(AppData::amountPattern4, PatternLineEdit::Mode::WholeText, this);
        edit->setObjectName(QString::fromLatin1(names[side]));
        edit->setAlignment(Qt::AlignCenter);
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        edit->setText(PrinterSelection::marginText(current[side]));
        label->setBuddy(edit);
        grid->addWidget(edit, row + 1, column);
        m_fields[side] = edit;
    }
    layout->addLayout(grid);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("marginMessage"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(Theme::Settings::printerDialogMessage());
    m_message->hide();
    layout->addWidget(m_message);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = dialogButton(tr("CANCEL"), "marginCancelButton", false, this);
    QPushButton *doneButton = dialogButton(tr("DONE"), "marginDoneButton", true, this);
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(doneButton, &QPushButton::clicked, this, &MarginDialog::_done);
    actions->addWidget(m_cancel);
    actions->addWidget(doneButton);
    layout->addLayout(actions);

    for (int side = 0; side < 4; ++side) {
        // textEdited fires only when the user types, not on setText. So the error from the last
        // DONE disappears as soon as any field is changed.
        connect(m_fields[side], &QLineEdit::textEdited, m_message, [this] {
            m_message->clear();
            m_message->hide();
        });
        // Enter in Left, Right or Top moves the focus to the next side and selects its text.
        // Bottom gets no such link and is handed to DesktopKeys below.
        if (side < Bottom) {
            QLineEdit *next = m_fields[side + 1];
            connect(m_fields[side], &QLineEdit::returnPressed, next, [next] {
                next->setFocus(Qt::TabFocusReason);
                next->selectAll();
            });
        }
    }
    DesktopKeys::submitOnReturn(m_fields[Bottom], doneButton);
    DesktopKeys::focusOnOpen(this, m_fields[Left]);
}

void MarginDialog::keyPressEvent(QKeyEvent *event)
{
    // reject() is emptied in the class, so QDialog's own Escape handling would close nothing.
    // Escape with no modifiers therefore becomes a CANCEL click, which ends the dialog as
    // Rejected. Every other key goes on to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_cancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Closes first when every field reads: the paper-size dialog is back at once,
// the writes follow.
void MarginDialog::_done()
{
    // The loop stops at the first unreadable side, in Left, Right, Top, Bottom order. For example,
    // an empty Top field shows "Top margin cannot be read", takes the focus with its text
    // selected, and nothing is stored.
    for (int side = 0; side < 4; ++side) {
        if (!PrinterSelection::readMargin(m_fields[side]->text())) {
            m_message->setText(tr("%1 cannot be read").arg(m_labels[side]));
            m_message->show();
            m_fields[side]->setFocus(Qt::OtherFocusReason);
            m_fields[side]->selectAll();
            return;
        }
    }
    // Parsing and storing run only after the result is set. A failed store therefore cannot change
    // the Accepted result and is reported only through storeFailed.
    done(QDialog::Accepted);
    _updateMargins();
}

void MarginDialog::_updateMargins()
{
    const auto margins = PrinterSelection::parseMargins(m_fields[Left]->text(), m_fields[Right]->text(),
                                                        m_fields[Top]->text(), m_fields[Bottom]->text());
    // _done() read every field.
    if (!margins)
        return;
    // The store's error text goes to the debug log under the same prefix the printer screen uses,
    // and out through storeFailed. Nothing is shown in this dialog.
    if (const Status stored = PrinterSelection::storeMargins(*margins); !stored) {
        DebugLog::write(QStringLiteral("Printer list: ") + stored.error());
        Q_EMIT storeFailed(stored.error());
    }
}
