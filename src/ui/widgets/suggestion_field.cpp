#include "ui/widgets/suggestion_field.h"

#include "ui/theme/kit_styles.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRect>
#include <QStandardItemModel>

namespace {

// Where a row of the popup stands in the provider's answer; -1 for the
// "No Items Found!" row.
constexpr int suggestionIndexRole = Qt::UserRole + 1;

} // namespace

SuggestionField::SuggestionField(QWidget *parent) : QLineEdit(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { showSuggestionsFor(text()); });
    // Only the user's changes ask again; a text set after a choice does not.
    connect(this, &QLineEdit::textEdited, this, [this] { m_timer.start(); });

    m_model = new QStandardItemModel(this);
    m_completer = new QCompleter(m_model, this);
    // The provider has filtered already; the completer only shows the rows.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setWidget(this);
    m_completer->setMaxVisibleItems(8);
    connect(m_completer, QOverload<const QModelIndex &>::of(&QCompleter::activated), this,
            &SuggestionField::onActivated);

    QAbstractItemView *popup = m_completer->popup();
    popup->setObjectName(QStringLiteral("suggestionPopup"));
    popup->setStyleSheet(Theme::Kit::suggestionPopup());
}

QString SuggestionField::noItemsText()
{
    return tr("No Items Found!");
}

void SuggestionField::setProvider(Provider provider)
{
    m_provider = std::move(provider);
}

void SuggestionField::setListOnly(bool listOnly)
{
    m_listOnly = listOnly;
    setReadOnly(listOnly);
}

void SuggestionField::setFillOnChoose(bool fill)
{
    m_fillOnChoose = fill;
}

bool SuggestionField::isPopupVisible() const
{
    return m_completer->popup()->isVisible();
}

QAbstractItemView *SuggestionField::popupView() const
{
    return m_completer->popup();
}

void SuggestionField::showSuggestionsNow()
{
    m_timer.stop();
    showSuggestionsFor(m_listOnly ? QString() : text());
}

void SuggestionField::chooseSuggestion(int index)
{
    if (index < 0 || index >= m_suggestions.size())
        return;
    const QString chosen = m_suggestions.at(index);
    hidePopup();
    if (m_fillOnChoose)
        setText(chosen);
    Q_EMIT suggestionChosen(index, chosen);
}

void SuggestionField::hidePopup()
{
    m_completer->popup()->hide();
}

void SuggestionField::cancelSuggestions()
{
    m_timer.stop();
    hidePopup();
}

void SuggestionField::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    Q_EMIT fieldClicked();
    if (m_listOnly && event->button() == Qt::LeftButton) {
        m_timer.stop();
        showSuggestionsFor(QString());
    }
}

bool SuggestionField::event(QEvent *event)
{
    // Tab moves the focus before keyPressEvent would see it: the highlighted
    // row is taken first, then the focus moves on as usual.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            chooseHighlighted();
    }
    return QLineEdit::event(event);
}

bool SuggestionField::chooseHighlighted()
{
    if (!m_listOnly || !isPopupVisible())
        return false;
    QAbstractItemView *popup = m_completer->popup();
    // The list opens with a current row that is not highlighted: only a row
    // the user moved to (selected) counts.
    const QModelIndex current = popup->currentIndex();
    if (!current.isValid() || !popup->selectionModel()->isSelected(current))
        return false;
    onActivated(current);
    return true;
}

void SuggestionField::keyPressEvent(QKeyEvent *event)
{
    if (m_listOnly) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (chooseHighlighted()) {
                event->accept();
                return;
            }
            [[fallthrough]];
        case Qt::Key_Down:
        case Qt::Key_Space:
            m_timer.stop();
            showSuggestionsFor(QString());
            event->accept();
            return;
        default:
            break;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void SuggestionField::showSuggestionsFor(const QString &text)
{
    m_suggestions = m_provider ? m_provider(text) : QStringList();

    m_model->clear();
    for (qsizetype i = 0; i < m_suggestions.size(); ++i) {
        auto *item = new QStandardItem(m_suggestions.at(i));
        item->setData(int(i), suggestionIndexRole);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_model->appendRow(item);
    }
    if (m_suggestions.isEmpty()) {
        auto *item = new QStandardItem(noItemsText());
        item->setData(-1, suggestionIndexRole);
        item->setFlags(Qt::NoItemFlags);
        m_model->appendRow(item);
    }

    if (isVisible()) {
        m_completer->complete(rect());
        alignPopup();
    }
    Q_EMIT suggestionsShown(int(m_suggestions.size()));
}

void SuggestionField::alignPopup()
{
    // The completer places a right-to-left popup from the field's right end
    // and misses its edge; the list always covers the field's own width.
    QAbstractItemView *popup = m_completer->popup();
    if (!popup->isVisible())
        return;
    const QPoint start = mapToGlobal(QPoint(0, 0));
    QRect place = popup->geometry();
    place.setLeft(start.x());
    place.setWidth(width());
    popup->setGeometry(place);
}

void SuggestionField::onActivated(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int row = index.data(suggestionIndexRole).toInt();
    if (row < 0) {
        // "No Items Found!" chooses nothing.
        hidePopup();
        return;
    }
    chooseSuggestion(row);
}
