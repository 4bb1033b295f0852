#pragma once

#include "core/catalogue/inventory_list_data.h"
#include "core/utilities/result.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class ProductList;

// One making of the inventory list: busy set on the tab and the totals
// recomputed, 250 ms later the document built from every product and the
// business settings, then handed to the save dialog under
// "Tindrel-inventories-as-of-<date>.pdf". A failure shows a red toast; a
// cancelled save is no failure. The job is not a child of the tab: if the tab
// goes meanwhile, the document is still handed over and the tab left alone.
// It deletes itself when it ends.
class InventoryExportJob : public QObject {
    Q_OBJECT
public:
    static constexpr int buildDelayMs = 250;

    using PdfBuilder = std::function<Result<QByteArray>(const InventoryList::Data &)>;

    // Starts a job for `tab`; nullptr when the tab is already busy.
    static InventoryExportJob *start(ProductList *tab);

    static QString failedText();

Q_SIGNALS:
    // The job is over; `ok` is false when it failed.
    void ended(bool ok);

private:
    explicit InventoryExportJob(ProductList *tab);

    void build();
    void fail(const QString &message);
    void end(bool ok);

    QPointer<ProductList> m_tab;
    // The tab's window: the dialog's parent and the toast's place, also after the tab went.
    QPointer<QWidget> m_window;
    QByteArray m_pdf;
    bool m_ended = false;
};
