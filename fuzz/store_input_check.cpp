#include "store_input_check.h"

#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/models/purchase_models.h"
#include "core/models/sales_models.h"
#include "core/shared_preferences/store_codec.h"
#include "core/utilities/bounded_json.h"
#include "core/utilities/safe_file_name.h"

#include <QStringList>

namespace {

const QByteArray prefix = QByteArrayLiteral("tindrel.");

// Values that read back alike: the same kind (a whole number is not a real,
// though "-0" may come back unsigned), the same members in the same order.
// The reader keeps the depth within BoundedJson::maxDepth, so this recursion is bounded.
bool sameJson(const Json &a, const Json &b)
{
    const bool wholeA = a.is_number_integer();
    const bool wholeB = b.is_number_integer();
    if (wholeA || wholeB)
        return wholeA && wholeB && a == b;
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            if (i.key() != j.key() || !sameJson(i.value(), j.value()))
                return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (!sameJson(a[i], b[i]))
                return false;
        }
        return true;
    }
    return a == b;
}

QString storeProblem(const QByteArray &input)
{
    Result<StoreDocument> read = StoreDocument::parse(input, prefix);
    const Result<Json> json = BoundedJson::parse(input);
    const bool readable = input.isEmpty() || (json.ok() && json->is_object());
    if (read.ok() != readable)
        return QStringLiteral("the store %1 what the JSON reader %2")
            .arg(read.ok() ? QStringLiteral("read") : QStringLiteral("refused"),
                 json.ok() ? QStringLiteral("read") : QStringLiteral("refused"));
    if (!read)
        return {};

    StoreDocument first = std::move(read).value();
    const QByteArray written = first.encodeJoined();
    Result<StoreDocument> again = StoreDocument::parse(written, prefix);
    if (!again)
        return QStringLiteral("the written store cannot be read: ") + again.error();
    StoreDocument second = std::move(again).value();
    if (second.encodeJoined() != written)
        return QStringLiteral("writing the store again changes it");
    if (second.memberCount() != first.memberCount())
        return QStringLiteral("the written store has other members");

    QStringList keys;
    if (!input.isEmpty()) {
        const Result<Json> back = BoundedJson::parse(written);
        if (!back || !sameJson(*json, *back))
            return QStringLiteral("the written store reads back differently");
        for (auto it = json->begin(); it != json->end(); ++it) {
            const QByteArray name = QByteArray::fromStdString(it.key());
            if (name.startsWith(prefix))
                keys.append(QString::fromUtf8(name.mid(prefix.size())));
        }
    }
    for (const QString &key : keys) {
        const StoreValue *a = first.find(key);
        const StoreValue *b = second.find(key);
        if (bool(a) != bool(b) || (a && *a != *b))
            return QStringLiteral("the key \"%1\" reads back differently").arg(key);
    }

    // A write lands whatever the file held, and so does a removal.
    const QString probeKey = QStringLiteral("fuzz_probe");
    const QString probe = QString::fromUtf8(input.left(64));
    second.set(probeKey, probe);
    QString removed;
    for (const QString &key : keys) {
        if (key != probeKey && second.find(key)) {
            removed = key;
            second.remove(key);
            break;
        }
    }
    Result<StoreDocument> changed = StoreDocument::parse(second.encodeJoined(), prefix);
    if (!changed)
        return QStringLiteral("the store after a write cannot be read: ") + changed.error();
    const StoreValue *stored = changed->find(probeKey);
    if (!stored || *stored != StoreValue(probe))
        return QStringLiteral("a written text reads back differently");
    if (!removed.isEmpty() && changed->find(removed))
        return QStringLiteral("a removed key is still there");
    return {};
}

// A list that is read, written and read again is the same list, and writing
// it again gives the same text.
template <typename T>
QString listProblem(const char *name, const QString &text)
{
    const Result<QList<T>> read = T::listFromText(text);
    if (!read)
        return {};
    const QString written = T::listToText(*read);
    const Result<QList<T>> again = T::listFromText(written);
    if (!again)
        return QStringLiteral("%1: the written list cannot be read: %2").arg(QLatin1String(name), again.error());
    if (*again != *read)
        return QStringLiteral("%1: the written list reads back differently").arg(QLatin1String(name));
    if (T::listToText(*again) != written)
        return QStringLiteral("%1: writing the list again changes it").arg(QLatin1String(name));
    return {};
}

QString appendProblem(const QString &text)
{
    CartListModel line;
    line.item = QStringLiteral("Tea");
    line.itemQty = 1.5;
    if (const Result<StoredSales> sales = appendSaleToStoredText(text, {line}); sales) {
        const Result<QList<SalesModel>> back = SalesModel::listFromText(sales->text);
        if (!back || *back != sales->sales)
            return QStringLiteral("sales: the appended list reads back differently");
    }
    PurchaseCartListModel bought;
    bought.item = QStringLiteral("Tea");
    bought.itemQty = 2.0;
    if (const Result<StoredPurchases> purchases = appendPurchaseToStoredText(text, {bought}); purchases) {
        const Result<QList<PurchaseModel>> back = PurchaseModel::listFromText(purchases->text);
        if (!back || *back != purchases->purchases)
            return QStringLiteral("purchase: the appended list reads back differently");
    }
    return {};
}

QString fileNameProblem(const QString &text)
{
    const QString named = safeFileName(QStringLiteral("Sales_Invoice_") + text, QStringLiteral(".pdf"));
    const QString plain = safeFileName(text);
    for (const QString &name : {named, plain}) {
        if (name.toUtf8().size() > maxFileNameBytes)
            return QStringLiteral("a file name is longer than %1 bytes").arg(maxFileNameBytes);
        if (name.contains(QLatin1Char('/')) || name.contains(QLatin1String("..")))
            return QStringLiteral("a file name can leave its folder");
    }
    if (!named.endsWith(QLatin1String(".pdf")))
        return QStringLiteral("a file name lost its extension");
    return {};
}

} // namespace

QString storeInputProblem(const QByteArray &input)
{
    if (QString problem = storeProblem(input); !problem.isEmpty())
        return problem;
    const QString text = QString::fromUtf8(input);
    // The last sale is only ever read: reading it must simply not crash.
    (void)ReceiptPrintModel::listFromText(text);
    const QString problems[] = {
        listProblem<ProductsModel>("products", text),
        listProblem<ProductCategoryModel>("categories", text),
        listProblem<CustomerListModel>("customers", text),
        listProblem<SupplierListModel>("suppliers", text),
        listProblem<UserListModel>("users", text),
        listProblem<SalesModel>("sales", text),
        listProblem<PurchaseModel>("purchase", text),
        appendProblem(text),
        fileNameProblem(text),
    };
    for (const QString &problem : problems) {
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}
