#pragma once

#include "core/global/global_printer.h"
#include "core/utilities/result.h"

#include <QList>
#include <QWidget>

class AppBar;
class PaperSizeDialog;
class QLabel;
class QListWidget;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// Printer selection: the printers the system lists, the receipt printer with
// its paper size and, for a roll, the page margins. Page "Printer" of the
// settings dashboard.
class PrinterList : public QWidget {
    Q_OBJECT
public:
    explicit PrinterList(QWidget *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    QString deviceStatus() const;
    QListWidget *printerRows() const { return m_rows; }
    // Opens the paper-size dialog for the printer at `position`, as a tap on its row does.
    PaperSizeDialog *_paperSizeDialog(int position);

private:
    void _title(QVBoxLayout *into);
    void _getPrinters();
    void _listPrinters(const Result<QList<PrinterInfo>> &listed);
    void _fillRows();
    void _onSelectDevice(int position, const QString &name, bool is80mm);
    void _setDeviceStatus(const QString &text);
    QString _foundText(qsizetype count) const;

    AppBar *m_appBar = nullptr;
    QStackedWidget *m_body = nullptr;
    QListWidget *m_rows = nullptr;
    QLabel *m_status = nullptr;
    QToolButton *m_refresh = nullptr;
    bool m_isLoading = false;
    // Listings under way; the one that ends last settles the list.
    int m_listings = 0;
};
