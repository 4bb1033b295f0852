/*
 * Builds a returned-lines page on the RecordListScreen frame and drives it from an owned
 * ReturnedList and a Look of texts and callbacks. Typing and cancelling narrow the list and redraw
 * it. CLEAR opens the password prompt and hands the store write and the AppData update to
 * ClearAllPrompt. m_clearing keeps the button off from the moment the prompt opens until its
 * outcome or its cancel comes back. showLines is the single redraw: it resets the model, refreshes
 * the totals and sets the button's state.
 */
#include "ui/widgets/returned_list_screen.h"

#include "core/shared_preferences/store_job.h"
#include "core/utilities/debug_log.h"
#include "ui/theme/palette.h"
#include "ui/widgets/clear_all_prompt.h"
#include "ui/widgets/toast.h"
#include "ui/widgets/totals_strip.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

ReturnedListScreen::ReturnedListScreen(std::unique_ptr<ReturnedList> list, Look look, QWidget *parent)
    : RecordListScreen(parent), m_list(std::move(list)), m_look(std::move(look))
{
    // There is no progress bar, so the strip is only the 4 px gap. The middle is the bare table
    // without the spinner stack.
    QWidget *strip = progressStrip(false);
    QWidget *title = titleBar(m_look.title.text());
    QWidget *search = _searchField();
    QWidget *middle = recordTable(this, m_look.tableName, m_list.get(), m_look.cornerText);
    layOut(strip, title, search, middle, _bottomContent());
}

ReturnedListScreen::~ReturnedListScreen()
{
    // forget empties AppData's copies of this list as the page goes; a Look without it leaves them
    // in place.
    if (m_look.forget)
        m_look.forget();
}

QWidget *ReturnedListScreen::_searchField()
{
    // The trailing action is a cancel icon named cancelButton, wired to cancelSearch.
    return searchRow(
        m_look.searchHint.text(), AppIcon::Cancel, QStringLiteral("cancelButton"), [this] { cancelSearch(); },
        [this](const QString &text) { onTyped(text); });
}

QWidget *ReturnedListScreen::_bottomContent()
{
    QWidget *strip = bottomStrip();
    m_clear = newActionButton(strip);
    m_clear->setIcon(appIcon(AppIcon::Delete, Theme::Colour::onPrimary));
    m_clear->setText(tr("CLEAR"));
    m_clear->setProperty("kind", QStringLiteral("clear"));
    connect(m_clear, &QPushButton::clicked, this, &ReturnedListScreen::_clearDialog);

    m_totals = new TotalsStrip(m_list->totalColumns().labels(), strip);

    // bottomStrip made a QHBoxLayout, which is what makes this cast hold.
    auto *layout = static_cast<QHBoxLayout *>(strip->layout());
    layout->addWidget(m_clear);
    layout->addStretch(1);
    layout->addWidget(m_totals);
    return strip;
}

void ReturnedListScreen::fetch()
{
    // A failed read is logged and toasted, but the mirror and the redraw still run with whatever
    // the list holds after load.
    if (const Status status = m_list->load(); !status) {
        DebugLog::write(m_look.loadOperation + QStringLiteral(" error: ") + status.error());
        Toast::show(this, tr("RETURNS COULD NOT BE READ"), Toast::Kind::Error, Toast::errorDurationMs);
    }
    if (m_look.mirror)
        m_look.mirror(*m_list);
    showLines();
}

void ReturnedListScreen::onTyped(const QString &text)
{
    m_list->typedSearch(text);
    showLines();
}

void ReturnedListScreen::cancelSearch()
{
    // With an empty field there is no search to undo.
    if (m_searchField->text().isEmpty())
        return;
    m_list->typedSearch(QString());
    showLines();
    // The field empties once the full list is on screen.
    QTimer::singleShot(0, m_searchField, &QLineEdit::clear);
}

void ReturnedListScreen::showLines()
{
    m_model->reload();
    m_totals->setValues(m_list->totalTexts());
    // CLEAR is on only when the list has lines and no clearing is under way.
    m_clear->setEnabled(m_list->hasLines() && !m_clearing);
}

void ReturnedListScreen::_clearDialog()
{
    // A second press while the prompt or the write is still open is ignored.
    if (m_clearing)
        return;
    m_clearing = true;
    // Redraws at once so CLEAR greys out before the prompt shows.
    showLines();
    // The first callback gets the typed password; the second runs when the prompt is dismissed and
    // turns CLEAR back on.
    ClearAllPrompt::ask(
        this, [this](const QString &typed) { _clear(typed); }, [this] { endClear(); });
}

void ReturnedListScreen::_clear(const QString &typedPassword)
{
    // CLEAR stays off (m_clearing) until the write is back.
    ClearAllPrompt::clearBehindPassword(this, typedPassword, m_look.storeCleared, m_look.showCleared,
                                        [this](const LineReturns::Outcome &outcome) { afterClear(outcome); });
}

void ReturnedListScreen::afterClear(const LineReturns::Outcome &outcome)
{
    // The list empties only on success. On failure its lines stay, with a toast if there is a
    // message. endClear runs in both cases, and cleared() comes last, after the redraw.
    unsetCursor();
    if (!outcome.ok() && !outcome.message().isEmpty())
        Toast::show(this, outcome.message().text(), Toast::Kind::Error, Toast::errorDurationMs);
    if (outcome.ok())
        m_list->clear();
    endClear();
    if (outcome.ok())
        Q_EMIT cleared();
}

void ReturnedListScreen::endClear()
{
    m_clearing = false;
    showLines();
}
