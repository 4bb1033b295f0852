/*
 * Builds the modal report chooser with four check boxes whose list index matches the Report enum.
 * A click on a box goes to tapped, which ticks it, unticks its partner and enables PROCEED.
 * PROCEED reads chosen, closes the dialog and emits reportChosen, in that order. Rows 0 and 1 sit
 * above the "USER BASED REPORT" heading and rows 2 and 3 below it.
 */
#include "ui/sales_records/sales_report_options_dialog.h"

#include "ui/theme/printing_styles.h"
#include "ui/theme/sales_records_styles.h"
#include "ui/widgets/desktop_keys.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QFrame *optionsDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(Theme::Printing::paperDialogDivider());
    line->setFixedHeight(1);
    return line;
}

} // namespace

SalesReportOptionsDialog::SalesReportOptionsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("salesReportOptionsDialog"));
    setModal(true);
    setWindowTitle(tr("PRINT SALES REPORT"));

    auto *column = new QVBoxLayout(this);
    auto *title = new QLabel(windowTitle(), this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setStyleSheet(Theme::Printing::paperDialogTitle());
    column->addWidget(title);
    column->addSpacing(4);
    column->addWidget(optionsDivider(this));
    column->addSpacing(4);

    const QString slip = tr("Total Sales (80mm Thermal Print)");
    const QString detailed = tr("Detailed report (A4)");
    // The order matters: box i stands for Report(i), and chosen() and tapped() rely on that. Both
    // groups reuse the same two labels.
    const QList<std::pair<QString, QString>> boxes{{QStringLiteral("overall80mmBox"), slip},
                                                   {QStringLiteral("overallA4Box"), detailed},
                                                   {QStringLiteral("user80mmBox"), slip},
                                                   {QStringLiteral("userA4Box"), detailed}};
    for (int i = 0; i < boxes.size(); ++i) {
        auto *box = new QCheckBox(boxes[i].second, this);
        box->setObjectName(boxes[i].first);
        box->setStyleSheet(Theme::Printing::paperBox());
        // Each box's index is captured so tapped knows which pair to adjust.
        connect(box, &QCheckBox::clicked, this, [this, i] { tapped(i); });
        m_boxes.append(box);
    }
    column->addWidget(m_boxes[0]);
    column->addWidget(m_boxes[1]);

    column->addSpacing(10);
    auto *heading = new QHBoxLayout;
    auto *group = new QLabel(tr("USER BASED REPORT"), this);
    group->setObjectName(QStringLiteral("userGroupHeading"));
    group->setStyleSheet(Theme::SalesRecords::reportGroupHeading());
    heading->addWidget(group);
    heading->addSpacing(5);
    heading->addWidget(optionsDivider(this), 1);
    column->addLayout(heading);
    column->addSpacing(5);
    column->addWidget(m_boxes[2]);
    column->addWidget(m_boxes[3]);
    column->addSpacing(4);
    column->addWidget(optionsDivider(this));

    auto *actions = new QHBoxLayout;
    actions->addStretch();
    auto *cancel = new QPushButton(tr("CANCEL"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setStyleSheet(Theme::Printing::textButton());
    m_proceed = new QPushButton(tr("PROCEED"), this);
    m_proceed->setObjectName(QStringLiteral("proceedButton"));
    m_proceed->setStyleSheet(Theme::Printing::paperDoneButton());
    // Stays disabled until the first tap, because chosen() has no real choice before then.
    m_proceed->setEnabled(false);
    actions->addWidget(cancel);
    actions->addSpacing(5);
    actions->addWidget(m_proceed);
    column->addLayout(actions);

    DesktopKeys::setDefaultButton(m_proceed);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_proceed, &QPushButton::clicked, this, [this] {
        // The choice is read before the dialog closes, and the signal fires only after accept().
        const Report report = chosen();
        accept();
        Q_EMIT reportChosen(report);
    });
}

SalesReportOptionsDialog::Report SalesReportOptionsDialog::chosen() const
{
    // The first ticked box in index order wins: with boxes 1 and 3 ticked the result is OverallA4.
    for (int i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes[i]->isChecked())
            return Report(i);
    }
    // Reached only when no box is ticked.
    return Report::Overall80mm;
}

void SalesReportOptionsDialog::tapped(int index)
{
    // The other box of the pair: 0 and 1 are the overall group, 2 and 3 the per-user one.
    m_boxes[index]->setChecked(true);
    // index ^ 1 pairs 0 with 1 and 2 with 3. Tapping 3 ticks 3 and unticks 2 but leaves a tick in
    // the other group alone. Re-ticking keeps a box ticked even after its own click toggled it
    // off.
    m_boxes[index ^ 1]->setChecked(false);
    m_proceed->setEnabled(true);
}
