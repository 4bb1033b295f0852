#pragma once

#include <QLineEdit>
#include <QStringList>
#include <QTimer>

#include <functional>

class QAbstractItemView;
class QCompleter;
class QStandardItemModel;

// A text field with a suggestion list under it. The suggestions are worked
// out 300 ms after the last change the user made to the text (a newer change
// restarts the wait) by asking the provider, and shown in a popup list; when
// the provider has nothing, the list shows "No Items Found!", which cannot be
// chosen.
//
// In list-only mode the field takes no typing: its text comes only from a
// chosen suggestion, and a click on it (or Down, Enter, Space) opens the full
// list, i.e. the provider's answer to the empty text. With the list open,
// Return, Enter and Tab (either way) choose the highlighted row, as a click
// does; Tab then moves on. With no row highlighted they do what they did.
class SuggestionField : public QLineEdit {
    Q_OBJECT
public:
    using Provider = std::function<QStringList(const QString &text)>;

    static constexpr int delayMs = 300;

    explicit SuggestionField(QWidget *parent = nullptr);

    // Asked for the rows that match a text; rows may hold line breaks.
    void setProvider(Provider provider);

    void setListOnly(bool listOnly);
    bool isListOnly() const { return m_listOnly; }

    // Whether choosing a suggestion puts its text into the field (true by
    // default); fields that empty themselves after a pick turn it off.
    void setFillOnChoose(bool fill);

    // The provider's last answer (not the "No Items Found!" row).
    QStringList currentSuggestions() const { return m_suggestions; }
    bool isPopupVisible() const;
    // The popup's list, e.g. for a delegate of one's own.
    QAbstractItemView *popupView() const;

    // Works the suggestions out for the current text now and shows them,
    // without the 300 ms wait.
    void showSuggestionsNow();
    // Chooses row `index` of the last answer as a click on it would; an
    // index out of range does nothing.
    void chooseSuggestion(int index);
    void hidePopup();
    // Drops the wait for suggestions and closes the list: the typing that
    // asked for them was taken back.
    void cancelSuggestions();

    // The text shown when nothing matches (the same in both languages).
    static QString noItemsText();

Q_SIGNALS:
    // A suggestion was chosen: its row in the provider's last answer, and its text.
    void suggestionChosen(int index, const QString &text);
    // A list was shown; `count` is 0 when it showed "No Items Found!".
    void suggestionsShown(int count);
    // The field was clicked.
    void fieldClicked();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // In list-only mode, chooses the row highlighted in the open list; false
    // when the list is closed or no row is highlighted.
    bool chooseHighlighted();
    void showSuggestionsFor(const QString &text);
    void alignPopup();
    void onActivated(const QModelIndex &index);

    Provider m_provider;
    QStringList m_suggestions;
    QTimer m_timer;
    QCompleter *m_completer = nullptr;
    QStandardItemModel *m_model = nullptr;
    bool m_listOnly = false;
    bool m_fillOnChoose = true;
};
