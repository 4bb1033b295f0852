#pragma once

#include <QDialog>
#include <QWidget>

class AppBar;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The margins of roll pages, in millimetres. Opened over the paper-size
// dialog; DONE stores the four margins at once, an empty field stores nothing.
class MarginDialog : public QDialog {
    Q_OBJECT
public:
    explicit MarginDialog(QWidget *parent = nullptr);

    QLineEdit *field(int side) const { return m_fields[side]; }
    enum Side { Left = 0, Right = 1, Top = 2, Bottom = 3 };

public Q_SLOTS:
    // Only CANCEL and DONE close it.
    void reject() override {}

Q_SIGNALS:
    // A margin could not be stored.
    void storeFailed(const QString &why);

private:
    void _updateMargins();

    QLineEdit *m_fields[4] = {};
};

// Chooses the paper for one printer: an A4 sheet or an 80 mm roll (with its
// margins). DONE reports the choice; the screen stores it.
class PaperSizeDialog : public QDialog {
    Q_OBJECT
public:
    PaperSizeDialog(int position, const QString &name, QWidget *parent = nullptr);

    int position() const { return m_position; }
    QString printerName() const { return m_name; }

public Q_SLOTS:
    // Only CANCEL and DONE close it.
    void reject() override {}

Q_SIGNALS:
    void chosen(int position, const QString &name, bool is80mm);
    void marginStoreFailed(const QString &why);

private:
    void _tick(bool a4);
    void _refresh();

    int m_position;
    QString m_name;
    bool m_a4 = false;
    bool m_roll = false;
    bool m_choiceMade = false;
    QCheckBox *m_a4Box = nullptr;
    QCheckBox *m_rollBox = nullptr;
    QPushButton *m_setMargin = nullptr;
    QPushButton *m_done = nullptr;
};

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
    void _listPrinters();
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
