/*
 * Runs one fuzz input through every reader the store has and returns the first disagreement as
 * text, or an empty string when they all agree. storeInputProblem first runs the store round trip,
 * then the check in pieces. It then treats the input as the text of each record list: a text round
 * trip, the store's own pass against the JSON reader, and edits in place. Last come the file
 * names. The JSON reader (BoundedJson, decodeListByReader) is the reference each other reader is
 * judged against, and no helper changes the input.
 */
#include "store_input_check.h"

#include "core/models/json_lists.h"
#include "core/models/list_check.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/models/purchase_models.h"
#include "core/models/sales_models.h"
#include "core/shared_preferences/store_codec.h"
#include "core/utilities/bounded_json.h"
#include "core/utilities/safe_file_name.h"

#include <QStringList>

namespace {

// Only members whose names begin with this prefix are store keys; storeProblem strips it to get
// each key, and every parse and fresh document here uses it.
const QByteArray prefix = QByteArrayLiteral("tindrel.");

// Values that read back alike: the same kind (a whole number is not a real,
// though "-0" may come back unsigned), the same members in the same order.
// The reader keeps the depth within BoundedJson::maxDepth, so this recursion is bounded.
bool sameJson(const Json &a, const Json &b)
{
    // Signed and unsigned whole numbers compare by value, so a 0 that comes back unsigned still
    // matches; a whole number against a real, such as 1 against 1.0, never does.
    const bool wholeA = a.is_number_integer();
    const bool wholeB = b.is_number_integer();
    if (wholeA || wholeB)
        return wholeA && wholeB && a == b;
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        // Members are paired by position, not looked up by name, so the same members in another
        // order fail on the first differing key even though the sizes match.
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
    // Strings, booleans, reals and null are left, and these compare directly.
    return a == b;
}

QString storeProblem(const QByteArray &input)
{
    // The store parse and the plain JSON parse of the same bytes are both kept: the first is
    // checked against the second, and the JSON is later compared with the written file.
    Result<StoreDocument> read = StoreDocument::parse(input, prefix);
    const Result<Json> json = BoundedJson::parse(input);
    // An empty file counts as readable (an empty store) whatever the JSON reader says of it;
    // otherwise the store must take exactly the inputs that parse to a JSON object.
    const bool readable = input.isEmpty() || (json.ok() && json->is_object());
    if (read.ok() != readable)
        return QStringLiteral("the store %1 what the JSON reader %2")
            .arg(read.ok() ? QStringLiteral("read") : QStringLiteral("refused"),
                 json.ok() ? QStringLiteral("read") : QStringLiteral("refused"));
    // Both refused the input, so there is nothing written to check.
    if (!read)
        return {};
    // JSON has no place for a raw NUL; a reader that stops at one loses what follows.
    if (input.contains('\0'))
        return QStringLiteral("the store read a file holding a NUL byte");

    // Write, read and write again: the second write must match the first byte for byte, so writing
    // is stable after one pass.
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
    // An empty input has no JSON to compare with and yields no keys.
    if (!input.isEmpty()) {
        const Result<Json> back = BoundedJson::parse(written);
        // The written file is compared in structure with the input, not in bytes, so spacing may
        // change but values, kinds and member order may not.
        if (!back || !sameJson(*json, *back))
            return QStringLiteral("the written store reads back differently");
        // A member named by the prefix followed by "price" gives the key "price"; members without
        // the prefix are not looked up.
        for (auto it = json->begin(); it != json->end(); ++it) {
            const QByteArray name = QByteArray::fromStdString(it.key());
            if (name.startsWith(prefix))
                keys.append(QString::fromUtf8(name.mid(prefix.size())));
        }
    }
    for (const QString &key : keys) {
        const StoreValue *a = first.find(key);
        const StoreValue *b = second.find(key);
        // A key must be found in both documents or in neither, and when found it must hold the
        // same value.
        if (bool(a) != bool(b) || (a && *a != *b))
            return QStringLiteral("the key \"%1\" reads back differently").arg(key);
    }

    // A write lands whatever the file held, and so does a removal.
    const QString probeKey = QStringLiteral("fuzz_probe");
    // The probe text is at most the first 64 bytes of the input read as UTF-8, with bad bytes
    // replaced, so what is written varies with each input.
    const QString probe = QString::fromUtf8(input.left(64));
    second.set(probeKey, probe);
    QString removed;
    // Only the first key that is still present and is not the probe is removed; an input holding
    // the probe key itself was just overwritten by the set and is skipped.
    for (const QString &key : keys) {
        if (key != probeKey && second.find(key)) {
            removed = key;
            second.remove(key);
            break;
        }
    }
    // The edited document is written and parsed again, so the write and the removal are judged as
    // a later load would see them.
    Result<StoreDocument> changed = StoreDocument::parse(second.encodeJoined(), prefix);
    if (!changed)
        return QStringLiteral("the store after a write cannot be read: ") + changed.error();
    const StoreValue *stored = changed->find(probeKey);
    if (!stored || *stored != StoreValue(probe))
        return QStringLiteral("a written text reads back differently");
    // When no key was removed, removed stays empty and this check is skipped.
    if (!removed.isEmpty() && changed->find(removed))
        return QStringLiteral("a removed key is still there");
    return {};
}

// The check of a file read in pieces (the backup's) says what the check of
// the whole says, wherever the pieces end: inside a name, an escape, a
// character or a number.
QString piecesProblem(const QByteArray &bytes)
{
    // The verdict on the whole file is the reference; a file the scan takes must also pass
    // StoreDocument::check.
    StoreScan whole;
    whole.feed(bytes);
    const StoreScan::Verdict verdict = whole.finish();
    if (verdict == StoreScan::Verdict::Taken && !StoreDocument::check(bytes))
        return QStringLiteral("the check in pieces takes a file the check refuses");
    const uint h = qHash(bytes);
    // Pieces of 1, 2 and 5 bytes, then one size from 7 to 67 picked by the hash: h % 61 of 0 gives
    // 7, of 60 gives 67.
    for (const qsizetype size : {qsizetype(1), qsizetype(2), qsizetype(5), qsizetype(7 + h % 61)}) {
        StoreScan scan;
        for (qsizetype at = 0; at < bytes.size(); at += size)
            scan.feed(QByteArrayView(bytes).sliced(at, std::min(size, bytes.size() - at)));
        if (scan.finish() != verdict)
            return QStringLiteral("the check in pieces of %1 bytes judges otherwise").arg(size);
    }
    return {};
}

// Checks the scan on the input, then on the file the store writes back from it.
QString scanProblem(const QByteArray &input)
{
    if (QString problem = piecesProblem(input); !problem.isEmpty())
        return problem;
    // The same file as the store writes it back.
    Result<StoreDocument> read = StoreDocument::parse(input, prefix);
    // Only a non-empty input that the store reads has a written-back form to scan.
    if (!read || input.isEmpty())
        return {};
    const QByteArray written = read->encodeJoined();
    StoreScan before;
    before.feed(input);
    StoreScan after;
    after.feed(written);
    // Only one direction is required: a scan that takes the input must take the rewrite, but a
    // rewrite may be taken where the input was not.
    if (before.finish() == StoreScan::Verdict::Taken && after.finish() != StoreScan::Verdict::Taken)
        return QStringLiteral("the check in pieces refuses a file the store wrote back");
    return piecesProblem(written);
}

// A list that is read, written and read again is the same list, and writing
// it again gives the same text.
template <typename T>
QString listProblem(const char *name, const QString &text)
{
    // A text that is not a list of T gives nothing to check.
    const Result<QList<T>> read = T::listFromText(text);
    if (!read)
        return {};
    const QString written = T::listToText(*read);
    const Result<QList<T>> again = T::listFromText(written);
    if (!again)
        return QStringLiteral("%1: the written list cannot be read: %2").arg(QLatin1String(name), again.error());
    if (*again != *read)
        return QStringLiteral("%1: the written list reads back differently").arg(QLatin1String(name));
    // A third write must match the first, so list text is stable after one round.
    if (T::listToText(*again) != written)
        return QStringLiteral("%1: writing the list again changes it").arg(QLatin1String(name));
    return {};
}

// Appends a fixed sale line and a fixed purchase line to the text; a failed append is not checked,
// but a successful one must return text that decodes to exactly the records it reports.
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

// The input as the store keeps a text: its string literal, cut where the
// input's own bytes say, so that pieces end anywhere, inside escapes too.
QList<QByteArray> literalPieces(const QByteArray &text)
{
    QByteArray literal;
    appendJsonString(literal, text);
    const uint h = qHash(text);
    const qsizetype n = literal.size();
    // Under 4 bytes the literal stays one piece.
    if (n < 4)
        return {literal};
    // The cut a lies in 1..n-2 and b in a..n-1, so the first and last pieces are never empty. With
    // n = 10 and h = 0x00030005: a = 1 + 5 % 8 = 6, b = 6 + 3 % 4 = 9, giving bytes [0,6), [6,9)
    // and [9,10).
    const qsizetype a = 1 + qsizetype(h % uint(n - 2));
    const qsizetype b = a + qsizetype((h >> 16) % uint(n - a));
    QList<QByteArray> pieces{literal.first(a)};
    // When b equals a there are only two pieces.
    if (b > a)
        pieces.append(literal.sliced(a, b - a));
    pieces.append(literal.sliced(b));
    return pieces;
}

QString describe(const char *name, const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(name), QLatin1String(what));
}

// The store's own pass over a list and the JSON reader agree: what the pass
// takes the reader takes, with the same records, and each record lies where
// the pass says it does.
template <typename T>
QString fastReadProblem(const char *name, const QByteArray &input)
{
    // The pass reads texts as the store holds them, valid UTF-8 (a QString's
    // bytes); the reader is the one to judge any other bytes.
    const QByteArray text = QString::fromUtf8(input).toUtf8();
    // The reader's decode of the same bytes is what each pass below is judged against.
    const Result<QList<T>> reader = decodeListByReader<T>(text);

    ListCheck::RecordSink<T> plainSink(T::fields());
    // The pass over the plain text may refuse what the reader takes; when it takes a list, the
    // reader must take it too and read the same records.
    if (ListCheck::decodeText(text, T::memberRules(), plainSink)) {
        if (!reader)
            return describe(name, "the pass over the text takes a list the reader refuses");
        if (plainSink.take() != *reader)
            return describe(name, "the pass over the text reads other records than the reader");
    }

    const QList<QByteArray> literal = literalPieces(text);
    // Both settings of onlyKnown are tried, and either one taking the literal requires the reader
    // to take the text.
    for (const bool onlyKnown : {false, true}) {
        if (ListCheck::readable(literal, T::memberRules(), onlyKnown) && !reader)
            return describe(name, "the check takes a list the reader refuses");
    }
    // Only record types with a barcode member are checked this way: the index must report one key
    // per record, in the reader's order, equal to that record's barcode.
    if constexpr (requires(T t) { t.barcode; }) {
        QByteArrayList keys;
        const auto keyFound = [&keys](const ListCheck::Place &, std::string_view key) {
            keys.append(QByteArray(key.data(), qsizetype(key.size())));
        };
        if (ListCheck::readableEach(literal, T::memberRules(), "barcode", keyFound)) {
            if (!reader || keys.size() != reader->size())
                return describe(name, "the index takes a list the reader refuses");
            for (qsizetype i = 0; i < keys.size(); ++i) {
                if (QString::fromUtf8(keys.at(i)) != reader->at(i).barcode)
                    return describe(name, "the index keys a record by another barcode than the reader");
            }
        }
    }

    ListCheck::RecordSink<T> sink(T::fields());
    QList<ListCheck::Element> elements;
    // A literal the pass refuses ends the check here.
    if (!ListCheck::decode(literal, T::memberRules(), sink, &elements))
        return {};
    if (!reader)
        return describe(name, "the pass over the literal takes a list the reader refuses");
    if (sink.take() != *reader)
        return describe(name, "the pass over the literal reads other records than the reader");
    if (elements.size() != reader->size())
        return describe(name, "the pass places another number of records");
    // The pieces are joined so that literal offsets, which count across piece boundaries, can be
    // cut from one array.
    QByteArray joined;
    for (const QByteArray &piece : literal)
        joined.append(piece);
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const ListCheck::Element &e = elements.at(i);
        // Each element's from and length, taken in the plain text, must decode alone as a
        // one-record list equal to the reader's record at the same index.
        const QByteArray record = text.mid(e.from, e.length);
        const Result<QList<T>> alone = decodeListByReader<T>('[' + record + ']');
        if (!alone || alone->size() != 1 || alone->first() != reader->at(i))
            return describe(name, "a record does not lie where the pass places it");
        QByteArray escaped;
        appendJsonString(escaped, record);
        // In the literal the same record must appear escaped; the sliced form drops the quotes
        // that appendJsonString puts at each end.
        if (joined.mid(e.literalFrom, e.literalLength) != escaped.sliced(1, escaped.size() - 2))
            return describe(name, "a record does not lie where the pass places it in the literal");
    }
    return {};
}

// A text of the store edited in place (what a sale, a return and a stock
// move do) still reads, as the reader reads it, as the records before plus
// the change, in the store and once written and read back.
template <typename T>
QString editProblem(const char *name, const QByteArray &input)
{
    const QString stored = QString::fromUtf8(input);
    // Passing through QString turns the input into valid UTF-8, as a stored text always is.
    const QByteArray text = stored.toUtf8();
    const Result<QList<T>> before = decodeListByReader<T>(text);
    if (!before)
        return {};
    const QString key = QStringLiteral("list");
    // The list is stored under one key and read back, so the edits start from a document as a load
    // leaves it.
    StoreDocument written(prefix);
    written.set(key, stored);
    Result<StoreDocument> read = StoreDocument::parse(written.encodeJoined(), prefix);
    if (!read)
        return describe(name, "a store holding a list cannot be read");
    StoreDocument doc = std::move(read).value();

    // Each edit is based on the key's current generation and gets a fresh one, then the result is
    // checked three ways: by the reader, by the store's own pass over the literal, and after
    // writing the whole store and parsing it again.
    const auto apply = [&](const StoreTextEdit &edit, const QList<T> &expected) -> QString {
        StoreTextEdit e = edit;
        e.basedOn = doc.generation(key);
        e.result = StoreDocument::newGeneration();
        if (!doc.edit(key, e))
            return describe(name, "an edit of a list the reader reads fails");
        const std::optional<QByteArray> after = doc.textBytes(key);
        if (!after)
            return describe(name, "an edited text cannot be read back");
        const Result<QList<T>> got = decodeListByReader<T>(*after);
        if (!got)
            return describe(name, "an edited list is no longer a list the reader reads");
        if (*got != expected)
            return describe(name, "an edited list holds other records than the edit made");
        if (const Result<QList<T>> fast = decodeStoredLiteral<T>(doc.literal(key)); !fast || *fast != expected)
            return describe(name, "an edited list reads otherwise in the store's own pass");
        Result<StoreDocument> again = StoreDocument::parse(doc.encodeJoined(), prefix);
        if (!again || again->textBytes(key) != after)
            return describe(name, "an edited store reads back otherwise");
        return {};
    };

    T added;
    // The barcode holds non-ASCII characters, a quote and a newline, so the appended text must be
    // escaped inside the stored literal.
    added.barcode = QStringLiteral("\u0661\u0662 \"x\"\n");
    added.itemQty = 1.5;
    QList<T> expected = *before;
    // Two rounds, so an append also lands on a text that an append already changed.
    for (int round = 0; round < 2; ++round) {
        StoreTextEdit append;
        append.appendedElements = T::listToText({added}).toUtf8();
        expected.append(added);
        if (QString problem = apply(append, expected); !problem.isEmpty())
            return problem;
    }

    // Cuts and a stock move need where each record lies: the pass must place them.
    ListCheck::RecordSink<T> sink(T::fields());
    QList<ListCheck::Element> elements;
    const std::optional<QList<QByteArray>> literal = doc.literal(key);
    // Replacing and cutting need the record positions; when the pass cannot place records, or
    // finds none, the remaining edits are skipped.
    if (!literal || !ListCheck::decode(*literal, T::memberRules(), sink, &elements) || elements.isEmpty())
        return {};
    const uint h = qHash(input);
    // The hash picks the record to change: with 3 records and h = 7, record 1 is patched.
    const qsizetype moved = qsizetype(h % uint(elements.size()));
    StoreTextEdit patch;
    T changed = expected.at(moved);
    changed.itemQty += 2.0;
    // The record is dumped compact, and invalid UTF-8 is replaced rather than thrown on.
    const std::string dumped = changed.toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
    const ListCheck::Element &at = elements.at(moved);
    patch.replaced.append({at.from, at.length, QByteArray(dumped.data(), qsizetype(dumped.size()))});
    expected[moved] = changed;
    if (QString problem = apply(patch, expected); !problem.isEmpty())
        return problem;

    // The patch moved the bytes, so records are placed again before the cut is built.
    ListCheck::RecordSink<T> placed(T::fields());
    elements.clear();
    if (!ListCheck::decode(*doc.literal(key), T::memberRules(), placed, &elements))
        return describe(name, "a list after a stock move is no longer placed");
    std::vector<char> taken(size_t(elements.size()), 0);
    QList<T> left;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        // Bit i % 29 of the hash decides whether record i is cut: h = 5 (binary 101) cuts records
        // 0 and 2 and keeps record 1.
        taken[size_t(i)] = char((h >> (i % 29)) & 1);
        if (!taken[size_t(i)])
            left.append(expected.at(i));
    }
    StoreTextEdit cut;
    // The cut and an append go into one edit, so the expected list is the kept records followed by
    // the added one.
    cut.replaced = ListCheck::cutOut(elements, taken);
    cut.appendedElements = T::listToText({added}).toUtf8();
    left.append(added);
    return apply(cut, left);
}

QString fileNameProblem(const QString &text)
{
    // Each text is tried with a fixed prefix and extension and bare: both names must fit
    // maxFileNameBytes and hold no slash or "..", and the first must still end in ".pdf".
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
    // The store checks return at once; the list checks below run only when these pass.
    if (QString problem = storeProblem(input); !problem.isEmpty())
        return problem;
    if (QString problem = scanProblem(input); !problem.isEmpty())
        return problem;
    const QString text = QString::fromUtf8(input);
    // The last sale is only ever read: reading it must simply not crash.
    (void)ReceiptPrintModel::listFromText(text);
    // The whole array is built before any entry is looked at, so every list check runs, and any
    // crash in it shows, even when an earlier check has already found a problem.
    const QString problems[] = {
        listProblem<ProductsModel>("products", text),
        listProblem<ProductCategoryModel>("categories", text),
        listProblem<CustomerListModel>("customers", text),
        listProblem<SupplierListModel>("suppliers", text),
        listProblem<UserListModel>("users", text),
        listProblem<SalesModel>("sales", text),
        listProblem<PurchaseModel>("purchase", text),
        appendProblem(text),
        fastReadProblem<SalesModel>("sales", input),
        fastReadProblem<PurchaseModel>("purchase", input),
        fastReadProblem<ProductsModel>("products", input),
        fastReadProblem<CustomerListModel>("customers", input),
        fastReadProblem<SupplierListModel>("suppliers", input),
        editProblem<SalesModel>("sales", input),
        editProblem<PurchaseModel>("purchase", input),
        editProblem<ProductsModel>("products", input),
        fileNameProblem(text),
    };
    for (const QString &problem : problems) {
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}
