#pragma once

#include "ui/theme/basket_styles.h"
#include "ui/theme/palette.h"

#include <QColor>
#include <QFrame>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

// One basket line of the Sale or the Purchase tab: picture with its line
// number, name and code, then the tab's values (price and stock; cost, stock
// and tax), the quantity box with minus and plus, the quantity dialog button
// and the remove cross. Each tab describes its rows with a Look. The row has
// no state of its own: draw() draws it again from its line, dropping a
// quantity typed and not applied.
//
// Object names: the Look's name ("basketRow", "purchaseRow"), "rowPicture",
// "rowNumber", "rowName", "rowCode", one per Column ("rowPrice", "rowStock",
// "rowCost", "rowTax"), "rowQuantity", "rowMinus", "rowPlus",
// "rowQuantityDialog", "rowRemove".
class BasketRow : public QFrame {
    Q_OBJECT
public:
    // One value of the row's second line.
    struct Column {
        QString name;
        // A fixed width; 0 leaves the value as wide as its text.
        int width = 0;
        // A tap on it gives valueTapped().
        bool tappable = false;
    };

    // How a tab's rows look: the basket's own look unless the tab says otherwise.
    struct Look {
        // The row's object name; also where its scaled pictures are kept.
        QString name = QStringLiteral("basketRow");
        // Both looks, the chosen row's told by its property "selected".
        QString rowStyle = Theme::Basket::row();
        std::function<QString(bool selected)> numberStyle = &Theme::Basket::rowNumber;
        QColor noPicture = Theme::Colour::outline;
        // The pointing hand over the picture even when there is none to show.
        bool pictureAlwaysPoints = true;
        bool nameTappable = false;
        // The name's style. A fitted name is bold at the largest size from 16
        // down to 8 pixels that fits its room, the style giving its colour.
        QString nameStyle = Theme::Basket::rowName();
        bool fitName = false;
        QList<Column> columns;
        QString quantityBoxStyle = Theme::Basket::quantityBox();
        // The minus and plus icons.
        QColor stepColour = Theme::Colour::primary;
        // A height of 0 leaves the box its layout's height.
        QSize quantityBoxSize{220, 0};
        // -1 for the layout's own spacing.
        int quantityBoxSpacing = -1;
        int dialogIconSize = 26;
        // Between the name line and the values line.
        int lineSpacing = 4;
        // -1 for the layout's own spacing.
        int valueSpacing = -1;
        // The room before the remove cross (0: all that is left over) and after it.
        int removeGap = 0;
        int removeTrail = 0;
    };

    // What a value shows: its text and its named style.
    struct Value {
        QString text;
        QString style;
    };

    // A basket line as its row shows it, one Value per Column.
    struct Line {
        QString image;
        QString item;
        QString barcode;
        double quantity = 0.0;
        QList<Value> values;
    };

    explicit BasketRow(const Look &look, QWidget *parent = nullptr);

    void draw(int index, const Line &line, bool selected);
    int index() const { return m_index; }
    // The line's picture file, "" for none.
    QString picturePath() const { return m_picturePath; }
    bool hasPicture() const { return m_hasPicture; }
    QLineEdit *quantityField() const { return m_quantity; }

Q_SIGNALS:
    void selected(int index);
    void pictureTapped(int index);
    void nameTapped(int index);
    // `column` counts the Look's columns from 0.
    void valueTapped(int index, int column);
    // Enter, or the focus leaving after an edit: the typed text.
    void quantityTyped(int index, const QString &text);
    void minusTapped(int index);
    void plusTapped(int index);
    void quantityDialogTapped(int index);
    void removeTapped(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *textLabel(const QString &name, bool tappable);
    void fitName(const QString &text);
    bool quantityFieldEvent(QEvent *event);

    Look m_look;
    int m_index = -1;
    bool m_selected = false;
    QLabel *m_picture = nullptr;
    QLabel *m_number = nullptr;
    QString m_picturePath;
    bool m_hasPicture = false;
    QLabel *m_name = nullptr;
    QLabel *m_code = nullptr;
    QList<QLabel *> m_values;
    QLineEdit *m_quantity = nullptr;
    // The code of the line last drawn.
    QString m_barcode;
    // Set by typing in the quantity field, cleared by applying, or by drawing
    // another line or its quantity once the person has left the field.
    bool m_edited = false;
    // Counts the draws, so that a quantity left behind by the focus is dropped
    // when the row was drawn again before it could be applied.
    quint64 m_generation = 0;
    QToolButton *m_minus = nullptr;
    QToolButton *m_plus = nullptr;
    QToolButton *m_dialog = nullptr;
    QToolButton *m_remove = nullptr;
};
