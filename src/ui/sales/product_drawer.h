#pragma once

#include <QFrame>
#include <QList>

class DrawerModel;
class QHBoxLayout;
class QLineEdit;
class QListView;
class QPushButton;
class QScrollArea;
class QToolButton;

// The product drawer: "Products", the search field, a row of category buttons
// and the grid of five tiles a row. It only shows and reports; the sales
// screen decides what each tap does.
//
// Object names: "productDrawer", "drawerSearchField", "drawerCancel",
// "categoryRow", "categoryAll", "categoryButton", "drawerGrid".
class ProductDrawer : public QFrame {
    Q_OBJECT
public:
    static constexpr int drawerWidth = 750;
    static constexpr int columns = 5;
    static constexpr int searchMaxLength = 45;

    explicit ProductDrawer(QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QToolButton *cancelButton() const { return m_cancel; }
    QListView *grid() const { return m_grid; }
    DrawerModel *model() const { return m_model; }
    QList<QPushButton *> categoryButtons() const { return m_categoryButtons; }
    QPushButton *allButton() const { return m_all; }

    // Makes the category row from AppData::categories (hidden when none).
    void showCategories();
    // Repaints the tiles from AppData.
    void sync();

Q_SIGNALS:
    void searchEdited(const QString &text);
    void cancelTapped();
    void allTapped();
    void categoryTapped(const QString &name);
    void tileTapped(const QString &barcode);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitTiles();

    QLineEdit *m_search = nullptr;
    QToolButton *m_cancel = nullptr;
    QScrollArea *m_categoryRow = nullptr;
    QHBoxLayout *m_categoryLayout = nullptr;
    QPushButton *m_all = nullptr;
    QList<QPushButton *> m_categoryButtons;
    QListView *m_grid = nullptr;
    DrawerModel *m_model = nullptr;
};
