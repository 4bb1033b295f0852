/*
 * Builds the modal paper choice for a share: a title, a divider, two check boxes that act as a
 * single choice, and CANCEL and DONE. Clicks on either box go through ticked(), which keeps at
 * most one box ticked and enables DONE only while one is. DONE reads the roll box, closes the
 * dialog with accept() and then emits paperChosen, so receivers get a dialog that is already
 * closed.
 */
#include "ui/printing/share_paper_dialog.h"

#include "ui/theme/printing_styles.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SharePaperDialog::SharePaperDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("paperSizeDialog"));
    setModal(true);
    setWindowTitle(tr("SELECT PAPER SIZE"));

    auto *column = new QVBoxLayout(this);
    auto *title = new QLabel(windowTitle(), this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setStyleSheet(Theme::Printing::paperDialogTitle());
    column->addWidget(title);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(Theme::Printing::paperDialogDivider());
    divider->setFixedHeight(1);
    column->addWidget(divider);

    auto *row = new QHBoxLayout;
    m_a4 = new QCheckBox(tr("A4 Paper"), this);
    m_a4->setObjectName(QStringLiteral("a4PaperBox"));
    m_roll = new QCheckBox(tr("80MM Roll"), this);
    m_roll->setObjectName(QStringLiteral("rollPaperBox"));
    for (QCheckBox *box : {m_a4, m_roll}) {
        box->setStyleSheet(Theme::Printing::paperBox());
        // Only clicked is connected, not toggled, because clicked comes only from the user, so the
        // setChecked calls inside ticked() do not call it again.
        connect(box, &QCheckBox::clicked, this, [this, box](bool on) { ticked(box, on); });
    }
    row->addWidget(m_a4);
    row->addSpacing(20);
    row->addWidget(m_roll);
    row->addStretch();
    column->addLayout(row);

    auto *actions = new QHBoxLayout;
    actions->addStretch();
    auto *cancel = new QPushButton(tr("CANCEL"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setStyleSheet(Theme::Printing::textButton());
    m_done = new QPushButton(tr("DONE"), this);
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setStyleSheet(Theme::Printing::paperDoneButton());
    // DONE starts disabled because no box is ticked until the user picks one.
    m_done->setEnabled(false);
    actions->addWidget(cancel);
    actions->addWidget(m_done);
    column->addLayout(actions);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_done, &QPushButton::clicked, this, [this] {
        // A4 serves as the other case, and because DONE is enabled only while exactly one box is
        // ticked, reaching it means the A4 box is the ticked one.
        const Paper paper = m_roll->isChecked() ? Paper::Roll80mm : Paper::A4;
        accept();
        Q_EMIT paperChosen(paper);
    });
}

void SharePaperDialog::ticked(QCheckBox *box, bool on)
{
    // Clearing the other box and then setting this one to `on` makes the pair act like radio
    // buttons that can also both be empty. Clicking the ticked box again clears both boxes and
    // disables DONE.
    QCheckBox *other = box == m_a4 ? m_roll : m_a4;
    other->setChecked(false);
    box->setChecked(on);
    m_done->setEnabled(on);
}
