#pragma once

#include "core/basket/barcode_index.h"
#include "core/basket/scan_text.h"
#include "core/catalogue/product_ops.h"
#include "core/global/global_values.h"
#include "core/utilities/result.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cmath>
#include <memory>

// Why a scanned or picked product was or was not added.
enum class BasketOutcome {
    Dropped,         // empty, or nothing left once "Enter" was removed
    Invalid,         // not a number: "INVALID BARCODE"
    Unknown,         // no product has it: "CAN'T FIND THIS ITEM"
    MissingSupplier, // a purchase pick without its header: "FILL SUPPLIER DETAILS"
    Added,           // one unit more in the basket
};

struct BasketAddResult {
    BasketOutcome outcome = BasketOutcome::Dropped;
    // The code as looked up ("Enter" removed, otherwise as typed).
    QString code;
    // The basket line that took the unit, -1 when none did.
    int line = -1;
    // Whether that line was made by this unit.
    bool newLine = false;
};

// The running sums of a basket, kept by increments and never recomputed from
// the lines. `discount` is null for a basket without one.
struct BasketSums {
    double *amount = nullptr;
    double *withTax = nullptr;
    double *quantity = nullptr;
    double *discount = nullptr;
};

// What the sales and the purchase baskets share: the lines in AppData, the
// look-up through the barcode index, one unit more per scan, the quantity
// edits, removal, the sums and the stock the lines move in memory. `Side`
// says what differs:
//   using Line;                              CartListModel, PurchaseCartListModel
//   static QList<Line> &lines();             the lines in AppData
//   static BasketSums sums();                the running sums in AppData
//   static double unitValue(const Line &);   what one unit adds to the amount
//   static double unitDiscount(const Line &); the discount of one unit (0 without)
//   static constexpr double stockStep;       what one unit does to the shown stock
//   static constexpr bool reapplyBeforeChange; take replaced records again first
//   static constexpr const char *lineWord;   names a line in a failure
//
// For a unit of value v at tax rate t: amount += v, withTax += v + v * t / 100,
// quantity += 1; the sums are exactly 0 whenever the basket is emptied.
//
// A catalogue record the basket moved is remembered per barcode; a record read
// from the store since is another object and carries none of the basket, so
// reapplyIfReplaced() moves it again, once.
template <typename Side>
class BasketEngine {
public:
    using Line = typename Side::Line;

    static QList<Line> &lines() { return Side::lines(); }

    // ---- reading -----------------------------------------------------------

    // The first line with `barcode`, -1 when none.
    static int lineIndexOf(const QString &barcode)
    {
        const QList<Line> &all = lines();
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all.at(i).barcode == barcode)
                return int(i);
        }
        return -1;
    }

    // The first product with `barcode`, or nullptr.
    ProductRef productOf(const QString &barcode) { return index().find(appData().catalogue.products, barcode); }

    // A failure with a message when `index` is not a line's position.
    static Status checkIndex(int index)
    {
        const qsizetype size = lines().size();
        if (index < 0 || index >= size)
            return Status::failure(
                QStringLiteral("%1 %2 is out of range (the basket has %3 lines)")
                    .arg(QLatin1String(Side::lineWord), QString::number(index), QString::number(size)));
        return {};
    }

    // Builds the barcode index now rather than at the first scan.
    void warmIndex()
    {
        const QList<ProductRef> &products = appData().catalogue.products;
        if (!index().isBuiltFrom(products))
            index().rebuild(products);
    }
    // Whether a scan now finds the catalogue as it stands without building.
    static bool isIndexWarm() { return index().isBuiltFrom(appData().catalogue.products); }

    // ---- adding ------------------------------------------------------------

    // One text from the scan field, by the scanner's rule (ScanText::read): a
    // code goes to `find`; a dropped or refused text gives a result of its own.
    template <typename Find>
    static BasketAddResult handleScan(const QString &text, Find find)
    {
        const ScanText::Scan scan = ScanText::read(text);
        if (scan.kind == ScanText::ScanKind::Code)
            return find(scan.code);
        BasketAddResult result;
        result.code = scan.code;
        if (scan.kind == ScanText::ScanKind::Invalid)
            result.outcome = BasketOutcome::Invalid;
        return result;
    }

    // Looks `code` up and gives its product to `add`; an unknown code goes
    // into AppData::unknownBarcode.
    template <typename Add>
    BasketAddResult findBarcodeItem(const QString &code, Add add)
    {
        const ProductRef product = productOf(code);
        if (product)
            return add(*product);
        appData().sale.unknownBarcode = code;
        BasketAddResult result;
        result.outcome = BasketOutcome::Unknown;
        result.code = code;
        return result;
    }

    // One unit of `values`: one more on the line of its barcode, or a new line
    // of quantity 1 that `makeLine(product, stock)` fills (stock: the catalogue
    // record, or nullptr).
    template <typename MakeLine>
    BasketAddResult addUnit(const ProductsModel &values, MakeLine makeLine)
    {
        reapplyFirst();
        // Copied first: `values` may be the catalogue record itself, moved below.
        const ProductsModel product = values;
        const ProductRef stock = productOf(product.barcode);

        BasketAddResult result;
        result.outcome = BasketOutcome::Added;
        result.code = product.barcode;
        result.line = lineIndexOf(product.barcode);
        QList<Line> &all = lines();
        if (result.line < 0) {
            Line line = makeLine(product, stock);
            line.itemQty = 1.0;
            all.append(line);
            result.line = int(all.size() - 1);
            result.newLine = true;
            if (stock)
                m_moved.insert(product.barcode, stock);
        } else {
            all[result.line].itemQty += 1.0;
        }
        moveSums(all.at(result.line), 1.0);
        if (stock)
            stock->itemQty += Side::stockStep;
        return result;
    }

    // A new line with what every line takes from its product and from the
    // screen (`source`: the payment method chosen last and the bill amount).
    template <typename Source>
    static Line lineFor(const ProductsModel &product, const Source &source)
    {
        Line line;
        line.barcode = product.barcode;
        line.item = product.item;
        line.image = product.image;
        line.cost = product.cost;
        line.price = product.price;
        line.taxRate = product.taxRate;
        line.paymentMethod = source.paymentMethod;
        line.billAmount = source.billAmount;
        return line;
    }

    // ---- line edits --------------------------------------------------------

    // Quantity `q` for line `index`: above 0 (and finite) it moves the line,
    // its product's stock and the sums by the difference; otherwise nothing
    // changes. A line whose product left the catalogue moves no stock.
    Status updateQuantity(int index, double q)
    {
        if (Status s = checkIndex(index); !s)
            return s;
        if (!(q > 0.0) || !std::isfinite(q))
            return {};
        reapplyFirst();
        Line &line = lines()[index];
        const double old = line.itemQty;
        if (const ProductRef product = productOf(line.barcode))
            product->itemQty = product->itemQty - Side::stockStep * old + Side::stockStep * q;
        line.itemQty = q;
        moveSums(line, q - old);
        return {};
    }

    // The plus (`step` +1) and minus (`step` -1) buttons: the minus button
    // does nothing at a quantity of 1 or below.
    Status stepQuantity(int index, double step)
    {
        if (Status s = checkIndex(index); !s)
            return s;
        const double q = lines().at(index).itemQty;
        if (step < 0.0 && q <= 1.0)
            return {};
        return updateQuantity(index, q + step);
    }

    // Takes the line out, its units off the sums and its stock back. True
    // when the basket is now empty (the sums are then exactly 0); an empty
    // basket gives false, no failure.
    Result<bool> removeLine(int index)
    {
        QList<Line> &all = lines();
        if (all.isEmpty())
            return false;
        if (Status s = checkIndex(index); !s)
            return Result<bool>::failure(s.error());
        reapplyFirst();

        const Line line = all.at(index);
        const double n = line.itemQty;
        const double u = Side::unitDiscount(line);
        const double e = Side::unitValue(line) - u;
        const BasketSums sums = Side::sums();
        *sums.amount -= e * n;
        *sums.withTax -= (e + e * line.taxRate / 100.0) * n;
        *sums.quantity -= n;
        if (sums.discount)
            *sums.discount -= u * n;
        if (const ProductRef product = productOf(line.barcode))
            product->itemQty -= Side::stockStep * n;
        all.removeAt(index);
        if (lineIndexOf(line.barcode) < 0)
            m_moved.remove(line.barcode);

        if (all.isEmpty()) {
            // Whatever remainder the increments left.
            zeroSums();
            return true;
        }
        return false;
    }

    // The sums moved by `units` units of `line`'s value.
    static void moveSums(const Line &line, double units)
    {
        const double v = Side::unitValue(line);
        const BasketSums sums = Side::sums();
        *sums.quantity += units;
        *sums.amount += v * units;
        *sums.withTax += (v + v * line.taxRate / 100.0) * units;
    }

    static void zeroSums()
    {
        const BasketSums sums = Side::sums();
        *sums.amount = 0.0;
        *sums.withTax = 0.0;
        *sums.quantity = 0.0;
        if (sums.discount)
            *sums.discount = 0.0;
    }

    // The sums to 0 and no lines. The stock the lines moved stays moved: the
    // catalogue read again gives it back.
    void empty()
    {
        zeroSums();
        lines().clear();
        m_moved.clear();
    }

    // Reads "products" again into AppData::products (stored order); absent or
    // "" leaves the catalogue as it is, and so does a failure.
    static Status reloadCatalogue(bool *textUnreadable = nullptr)
    {
        const Result<ProductCatalogue::StoredList> stored = ProductCatalogue::readStored(textUnreadable);
        if (!stored)
            return Status::failure(stored.error());
        if (stored->present)
            appData().catalogue.products = toProductRefs(stored->records);
        return {};
    }

    // ---- the shown stock ---------------------------------------------------

    // Moves the records of AppData::products that were read from the store
    // since the basket last moved them by their lines' quantities; `moved`
    // sees each such record and its line. True when a record was moved.
    template <typename Moved>
    bool reapplyIfReplaced(Moved moved)
    {
        bool any = false;
        for (const Line &line : std::as_const(lines())) {
            const ProductRef now = productOf(line.barcode);
            if (!now)
                continue;
            const auto it = m_moved.constFind(line.barcode);
            if (it != m_moved.cend() && it.value().lock() == now)
                continue;
            takeLineFrom(now, line, moved);
            any = true;
        }
        // Records moved just now carry every line of their barcode.
        for (const Line &line : std::as_const(lines())) {
            if (const ProductRef now = productOf(line.barcode))
                m_moved.insert(line.barcode, now);
        }
        return any;
    }
    bool reapplyIfReplaced()
    {
        return reapplyIfReplaced([](const ProductRef &, const Line &) {});
    }

    // Moves the records of `products` by every line of their barcode, whatever
    // they carried, and remembers them as moved.
    template <typename Moved>
    void applyTo(const QList<ProductRef> &products, Moved moved)
    {
        QHash<QString, QList<qsizetype>> linesOf;
        const QList<Line> &all = lines();
        for (qsizetype i = 0; i < all.size(); ++i)
            linesOf[all.at(i).barcode].append(i);
        if (linesOf.isEmpty())
            return;
        for (const ProductRef &p : products) {
            if (!p)
                continue;
            const auto it = linesOf.constFind(p->barcode);
            if (it == linesOf.cend())
                continue;
            for (qsizetype i : it.value())
                takeLineFrom(p, all.at(i), moved);
            m_moved.insert(p->barcode, p);
        }
    }

    // Takes the current catalogue as carrying the basket already.
    void rememberCatalogue()
    {
        m_moved.clear();
        for (const Line &line : std::as_const(lines())) {
            if (const ProductRef now = productOf(line.barcode))
                m_moved.insert(line.barcode, now);
        }
    }

private:
    void reapplyFirst()
    {
        if constexpr (Side::reapplyBeforeChange)
            reapplyIfReplaced();
    }

    template <typename Moved>
    static void takeLineFrom(const ProductRef &record, const Line &line, Moved &moved)
    {
        record->itemQty += Side::stockStep * line.itemQty;
        moved(record, line);
    }

    // One index a side, kept while its screens come and go: a tab's screen
    // is made afresh whenever the tab is chosen, and building the index of
    // 50,000 products again held the window for 20 to 30 ms each time.
    static BarcodeIndex &index()
    {
        static BarcodeIndex shared;
        return shared;
    }

    // The catalogue record each basket barcode last moved.
    QHash<QString, std::weak_ptr<ProductsModel>> m_moved;
};
