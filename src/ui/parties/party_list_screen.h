#pragma once

#include "core/global/global_values.h"
#include "core/parties/party_form.h"
#include "core/parties/party_lists.h"
#include "core/utilities/result.h"
#include "ui/parties/party_table_model.h"
#include "ui/widgets/search_list_screen.h"

#include <QVariantMap>

#include <functional>

// What the customer and the supplier list share: the search-list frame with
// the party columns. The lists live in AppData; the screen keeps only its
// search text.
//
// Object names: "screenTitle", "addButton", "searchField", "partyTable".
class PartyListScreen : public SearchListScreen {
    Q_OBJECT
public:
    // Draws the table from the shown list as it is now.
    virtual void refresh() = 0;

protected:
    PartyListScreen(const QString &title, const QString &addText, QWidget *parent);

    // Draws the screen again whenever AppData's lists change.
    void followLists();
    // Nothing stored, or a text that cannot be read: the rows stay as they
    // are, and the debug log says so under `operation`.
    static void logLoad(const Status &loaded, const char *operation);
    // Pushes `form`, which calls the function it is given once it stored:
    // this screen is drawn again, if it is still there.
    void openForm(const std::function<QWidget *(std::function<void()> refresh)> &form);
};

// One kind of party's list: where its records are, how they are read and
// searched, and its add and edit forms.
template <typename Record>
struct PartyListKind {
    QList<Record> RecordListFields::*all;
    QList<Record> RecordListFields::*shown;
    Status (*load)();
    void (*search)(const QString &text);
    // The debug log's name for reading the stored list.
    const char *loadOperation;
    std::function<QWidget *(std::function<void()> refresh)> addForm;
    // The form of a shown record, opened with PartyForm::editData.
    std::function<QWidget *(QVariantMap data, std::function<void()> refresh)> editForm;
};

// The customer or the supplier list: each opening loads the stored list once
// and then follows the shared lists.
template <typename Record>
class PartyListOf : public PartyListScreen {
public:
    void refresh() override
    {
        const RecordListFields &lists = appData().lists;
        m_model->setRecords(lists.*m_kind.shown);
        PartyLists::prepareSearch(lists.*m_kind.all);
    }
    void openAdd() override { openForm(m_kind.addForm); }
    void openEdit(int row) override
    {
        const QList<Record> &shown = appData().lists.*m_kind.shown;
        if (row < 0 || row >= shown.size())
            return;
        const QVariantMap data = PartyForm::editData(row, shown.at(row));
        openForm([this, data](std::function<void()> refresh) { return m_kind.editForm(data, std::move(refresh)); });
    }

protected:
    PartyListOf(const QString &title, const QString &addText, PartyListKind<Record> kind, QWidget *parent)
        : PartyListScreen(title, addText, parent), m_kind(std::move(kind))
    {
        m_model = new PartyTableModel<Record>(table());
        table()->setModel(m_model);
        refresh();
        followLists();
        logLoad(m_kind.load(), m_kind.loadOperation);
    }

    void applySearch(const QString &text) override { m_kind.search(text); }

private:
    PartyListKind<Record> m_kind;
    PartyTableModel<Record> *m_model = nullptr;
};
