#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QPushButton;

// "PRINT SALES REPORT": four round boxes in two groups, over all shown lines
// (the 80 mm collection slip, the detailed A4 report) and under "USER BASED
// REPORT" (the same two per user). A tap ticks its box and unticks the other
// box of its group; a ticked box stays ticked. PROCEED is enabled while a box
// is ticked and starts the first ticked report in that order, so an overall
// choice wins over a per-user one. A click outside does not close it; Escape
// counts as CANCEL. Object names: "salesReportOptionsDialog", "overall80mmBox",
// "overallA4Box", "user80mmBox", "userA4Box", "cancelButton", "proceedButton".
class SalesReportOptionsDialog : public QDialog {
    Q_OBJECT
public:
    enum class Report {
        Overall80mm,
        OverallA4,
        User80mm,
        UserA4
    };

    explicit SalesReportOptionsDialog(QWidget *parent = nullptr);

    QCheckBox *box(Report report) const { return m_boxes.value(int(report)); }
    QPushButton *proceedButton() const { return m_proceed; }

    // The report PROCEED would start; meaningful while it is enabled.
    Report chosen() const;

Q_SIGNALS:
    // PROCEED; the dialog has closed.
    void reportChosen(SalesReportOptionsDialog::Report report);

private:
    void tapped(int index);

    QList<QCheckBox *> m_boxes;
    QPushButton *m_proceed = nullptr;
};
