/*
 * A modal dialog that picks A4 or an 80 mm roll for one printer row. The two tick boxes act like a
 * pair of radio buttons that can also both be cleared. _tick flips the flags, and _refresh copies
 * them back onto the boxes, the SET MARGIN button and DONE. DONE reports the choice through
 * chosen, with the row position and printer name the dialog was built with; nothing is stored
 * here.
 */
#include "ui/settings/paper_size_dialog.h"

#include "ui/settings/margin_dialog.h"
#include "ui/settings/printer_dialog_parts.h"
#include "ui/theme/settings_styles.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using PrinterDialogParts::dialogButton;
using PrinterDialogParts::dialogTitle;

PaperSizeDialog::PaperSizeDialog(int position, const QString &name, QWidget *parent)
    : QDialog(parent), m_position(position), m_name(name)
{
    setObjectName(QStringLiteral("paperSizeDialog"));
    setModal(true);
    setWindowTitle(tr("SELECT PAPER SIZE"));
    setStyleSheet(Theme::Settings::printerDialog(objectName()));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dialogTitle(tr("SELECT PAPER SIZE"), this));
    layout->addWidget(PrinterDialogParts::divider(this));

    auto *ticks = new QWidget(this);
    ticks->setMinimumWidth(300);
    auto *tickRow = new QHBoxLayout(ticks);
    tickRow->setContentsMargins(0, 8, 0, 8);
    m_a4Box = new QCheckBox(tr("A4 Paper"), ticks);
    m_a4Box->setObjectName(QStringLiteral("a4Tick"));
    m_rollBox = new QCheckBox(tr("80MM Roll"), ticks);
    m_rollBox->setObjectName(QStringLiteral("rollTick"));
    for (QCheckBox *box : {m_a4Box, m_rollBox})
        box->setStyleSheet(Theme::Settings::roundTick());
    tickRow->addWidget(m_a4Box);
    tickRow->addSpacing(20);
    tickRow->addWidget(m_rollBox);
    tickRow->addStretch(1);
    connect(m_a4Box, &QCheckBox::clicked, this, [this] { _tick(true); });
    connect(m_rollBox, &QCheckBox::clicked, this, [this] { _tick(false); });
    layout->addWidget(ticks);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_setMargin = dialogButton(tr("SET MARGIN"), "setMarginButton", false, this);
    QPushButton *cancel = dialogButton(tr("CANCEL"), "cancelButton", false, this);
    m_done = dialogButton(tr("DONE"), "doneButton", true, this);
    // Each click builds a fresh MarginDialog that deletes itself when closed. Its storeFailed is
    // passed on as marginStoreFailed.
    connect(m_setMargin, &QPushButton::clicked, this, [this] {
        auto *margins = new MarginDialog(this);
        margins->setAttribute(Qt::WA_DeleteOnClose);
        connect(margins, &MarginDialog::storeFailed, this, &PaperSizeDialog::marginStoreFailed);
        margins->open();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_done, &QPushButton::clicked, this, [this] {
        if (!m_choiceMade)
            return;
        // The choice is read before done(), and chosen is sent after the dialog has closed.
        const bool roll = m_roll;
        done(QDialog::Accepted);
        Q_EMIT chosen(m_position, m_name, roll);
    });
    actions->addWidget(m_setMargin);
    actions->addWidget(cancel);
    actions->addWidget(m_done);
    layout->addLayout(actions);
    _refresh();
}

void PaperSizeDialog::_tick(bool a4)
{
    // Example: with A4 ticked, a Roll click sets m_roll and clears m_a4. Clicking the ticked A4
    // again clears it and m_choiceMade, which disables DONE and hides SET MARGIN.
    bool &mine = a4 ? m_a4 : m_roll;
    bool &other = a4 ? m_roll : m_a4;
    mine = !mine;
    if (mine)
        other = false;
    m_choiceMade = m_a4 || m_roll;
    _refresh();
}

void PaperSizeDialog::_refresh()
{
    // The click has already toggled the box itself; setting it from the flags keeps both boxes
    // matching m_a4 and m_roll.
    m_a4Box->setChecked(m_a4);
    m_rollBox->setChecked(m_roll);
    m_setMargin->setVisible(m_roll);
    m_done->setEnabled(m_choiceMade);
}
