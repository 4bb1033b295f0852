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
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using PrinterDialogParts::dialogButton;
using PrinterDialogParts::dialogTitle;
using PrinterDialogParts::divider;

MarginDialog::MarginDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("marginDialog"));
    setModal(true);
    setWindowTitle(tr("SET MARGIN (mm)"));
    setStyleSheet(Theme::Settings::printerDialog(objectName()));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dialogTitle(tr("SET MARGIN (mm)"), this));
    layout->addWidget(divider(this));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    const char *names[4] = {"marginLeftField", "marginRightField", "marginTopField", "marginBottomField"};
    const QString labels[4] = {tr("Left margin"), tr("Right margin"), tr("Top margin"), tr("Bottom margin")};
    const double current[4] = {appData().business.marginLeft, appData().business.marginRight,
                               appData().business.marginTop, appData().business.marginBottom};
    for (int side = 0; side < 4; ++side) {
        const int row = (side / 2) * 2;
        const int column = side % 2;
        auto *label = new QLabel(labels[side], this);
        grid->addWidget(label, row, column);
        auto *edit = new PatternLineEdit(AppData::amountPattern4, PatternLineEdit::Mode::WholeText, this);
        edit->setObjectName(QString::fromLatin1(names[side]));
        edit->setAlignment(Qt::AlignCenter);
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        edit->setText(PrinterSelection::marginText(current[side]));
        // Enter only redraws; the dialog closes by its buttons.
        connect(edit, &QLineEdit::returnPressed, this, [this] { update(); });
        label->setBuddy(edit);
        grid->addWidget(edit, row + 1, column);
        m_fields[side] = edit;
    }
    layout->addLayout(grid);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *cancel = dialogButton(tr("CANCEL"), "marginCancelButton", false, this);
    QPushButton *doneButton = dialogButton(tr("DONE"), "marginDoneButton", true, this);
    connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // Closes first: the paper-size dialog is back at once, the writes follow.
    connect(doneButton, &QPushButton::clicked, this, [this] {
        done(QDialog::Accepted);
        _updateMargins();
    });
    actions->addWidget(cancel);
    actions->addWidget(doneButton);
    layout->addLayout(actions);
    DesktopKeys::focusOnOpen(this, m_fields[Left]);
}

void MarginDialog::_updateMargins()
{
    const auto margins = PrinterSelection::parseMargins(m_fields[Left]->text(), m_fields[Right]->text(),
                                                        m_fields[Top]->text(), m_fields[Bottom]->text());
    if (!margins)
        return;
    if (const Status stored = PrinterSelection::storeMargins(*margins); !stored) {
        DebugLog::write(QStringLiteral("Printer list: ") + stored.error());
        Q_EMIT storeFailed(stored.error());
    }
}
