/*
 * Sets up the shared search-list frame for the customer and supplier lists and gives them three
 * hooks: redraw when the app data's lists change, log a failed load, and push a form whose save
 * callback redraws this screen only while it still exists.
 */
#include "ui/parties/party_list_screen.h"

#include "core/utilities/debug_log.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/parties_styles.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/redraw_on_change.h"

#include <QPointer>

namespace {

QList<SearchListScreen::Column> partyColumns()
{
    QList<SearchListScreen::Column> columns;
    for (int column = 0; column < PartyTable::columns; ++column)
        columns.append(SearchListScreen::Column{PartyTable::columnWidth(column)});
    // The name column takes the spare width, and the address is cut short with an ellipsis.
    columns[0].fit = DataTable::ColumnFit::Stretch;
    columns[2].fit = DataTable::ColumnFit::Elide; // address
    return columns;
}

} // namespace

PartyListScreen::PartyListScreen(const QString &title, const QString &addText, QWidget *parent)
    : SearchListScreen(
        {
            .styleSheet = Theme::Parties::partyList(),
            .title = title,
            .addText = addText,
            .addName = QStringLiteral("addButton"),
            .searchPlaceholder = tr("Search product"),
            .searchMaxLength = PartyLists::searchMaxLength,
            .searchOn = SearchOn::Changes,
            .tableName = QStringLiteral("partyTable"),
            .cornerText = PartyTable::cornerText(),
            .columns = partyColumns(),
        },
        parent)
{
    connect(appBar(), &AppBar::backPressed, this, [] { MyNavigator::pop(); });
    setProperty("role", QStringLiteral("partyList"));
}

void PartyListScreen::followLists()
{
    new RedrawOnChange(this, {&appData().lists}, [this] { refresh(); });
}

void PartyListScreen::logLoad(const Status &loaded, const char *operation)
{
    // A successful load writes nothing.
    if (!loaded)
        DebugLog::write(QLatin1String(operation) + QStringLiteral(" error: ") + loaded.error());
}

void PartyListScreen::openForm(const std::function<QWidget *(std::function<void()> refresh)> &form)
{
    // The pushed form may outlive this list, so its callback checks the QPointer and does nothing
    // once the list is gone.
    const QPointer<PartyListScreen> self(this);
    MyNavigator::push(form([self] {
        if (self)
            self->refresh();
    }));
}
