/*
 * Keeps the product categories as one stored text under the categories key and applies the form's
 * rules to them. Reads go through readStored, which separates an absent or empty key (no list)
 * from a store or decoding failure. load adds the sort by code for showing. addCategory and
 * editCategory parse the code and check it against the list the screens hold and against a freshly
 * read stored list. They write the whole list back through writeList and only sort the copy they
 * return after that write, so the stored text keeps write order while every list handed back is
 * sorted.
 */
#include "core/catalogue/category_ops.h"

#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/debug_log.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

// True when any category has exactly `code`; an empty list gives false.
bool hasCode(const QList<ProductCategoryModel> &categories, qint64 code)
{
    return std::any_of(categories.cbegin(), categories.cend(),
                       [code](const ProductCategoryModel &c) { return c.categoryCode == code; });
}

// Replaces the whole stored text with the encoded list, so callers pass every category they mean
// to keep.
Status writeList(const QList<ProductCategoryModel> &categories)
{
    return SharedPreferencesHelper::setString(StoreKeys::categories, ProductCategoryModel::listToText(categories));
}

} // namespace

std::optional<qint64> CategoryOps::parseCode(const QString &text)
{
    // The pattern admits only a sign and digits, so "1.0", "1e3" and "" never reach the
    // conversion; being static, it is compiled once.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!wholeNumber.match(trimmed).hasMatch())
        return std::nullopt;
    // A text the pattern passes can still exceed 64 bits, such as twenty nines; toLongLong then
    // clears `ok` and no value is returned.
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

bool CategoryOps::isCodeTextValid(const QString &codeText)
{
    return !codeText.isEmpty();
}

bool CategoryOps::isNameTextValid(const QString &nameText)
{
    // Counts QString units: "A" fails and "AB" passes.
    return nameText.size() >= 2;
}

QString CategoryOps::storedName(const QString &nameText)
{
    return nameText.toUpper();
}

void CategoryOps::sortByCode(QList<ProductCategoryModel> &categories)
{
    std::stable_sort(
        categories.begin(), categories.end(),
        [](const ProductCategoryModel &a, const ProductCategoryModel &b) { return a.categoryCode < b.categoryCode; });
}

bool CategoryOps::matchesSearch(const ProductCategoryModel &category, const QString &text)
{
    // The code test uses parseCode, which trims, so " 12 " finds code 12. The name test below uses
    // the text untrimmed, so "12" also finds any name containing "12".
    if (const std::optional<qint64> code = parseCode(text); code && category.categoryCode == *code)
        return true;
    // Both sides are lower-cased, so "bev" finds "BEVERAGES".
    return category.categoryName.toLower().contains(text.toLower());
}

QList<ProductCategoryModel> CategoryOps::search(const QList<ProductCategoryModel> &categories, const QString &text)
{
    QList<ProductCategoryModel> found;
    for (const ProductCategoryModel &category : categories) {
        if (matchesSearch(category, text))
            found.append(category);
    }
    return found;
}

qint64 CategoryOps::suggestedCode(const QList<ProductCategoryModel> &categories)
{
    if (categories.isEmpty())
        return 1;
    // Example: codes 3, 10 and 7 give 11. max_element scans the whole list, so its order does not
    // matter.
    const qint64 highest = std::max_element(categories.cbegin(), categories.cend(),
                                            [](const ProductCategoryModel &a, const ProductCategoryModel &b) {
                                                return a.categoryCode < b.categoryCode;
                                            })
                               ->categoryCode;
    // Adding 1 to the largest qint64 would overflow, so the highest code itself is returned.
    if (highest == std::numeric_limits<qint64>::max())
        return highest;
    return highest + 1;
}

Result<std::optional<QList<ProductCategoryModel>>> CategoryOps::readStored()
{
    using Answer = Result<std::optional<QList<ProductCategoryModel>>>;
    const Result<std::optional<QString>> text = SharedPreferencesHelper::getString(StoreKeys::categories);
    // A store failure is passed on as it is; only a decoding failure gets the key name put in
    // front.
    if (!text)
        return Answer::failure(text.error());
    // Absent and "" both give no value rather than an empty list.
    if (!text->has_value() || (*text)->isEmpty())
        return std::optional<QList<ProductCategoryModel>>();
    Result<QList<ProductCategoryModel>> records = ProductCategoryModel::listFromText(*text);
    if (!records)
        return Answer::failure(
            QStringLiteral("\"%1\" cannot be read: %2").arg(QLatin1String(StoreKeys::categories), records.error()));
    return std::optional<QList<ProductCategoryModel>>(std::move(records).value());
}

Result<std::optional<QList<ProductCategoryModel>>> CategoryOps::load()
{
    Result<std::optional<QList<ProductCategoryModel>>> stored = readStored();
    if (!stored) {
        // Only failures are logged; the same Result goes back so the caller can keep what it
        // shows.
        DebugLog::write(QStringLiteral("categories not loaded: ") + stored.error());
        return stored;
    }
    // Sorts the list inside the Result in place before it is returned.
    if (stored->has_value())
        sortByCode(**stored);
    return stored;
}

Result<CategoryOps::SaveResult> CategoryOps::addCategory(const QString &codeText, const QString &nameText,
                                                         const QList<ProductCategoryModel> &inMemory)
{
    // A code that is not a number returns before the store is read.
    const std::optional<qint64> code = parseCode(codeText);
    if (!code)
        return SaveResult{SaveOutcome::CodeNotANumber, {}};
    // Checked against the screens' list first, without reading the store. The stored list is
    // checked again below because it may hold codes the screens lack.
    if (hasCode(inMemory, *code))
        return SaveResult{SaveOutcome::CodeExists, {}};

    Result<std::optional<QList<ProductCategoryModel>>> stored = readStored();
    if (!stored)
        return Result<SaveResult>::failure(stored.error());
    // With no stored list, the new list starts empty, not from `inMemory`.
    QList<ProductCategoryModel> categories = stored->value_or(QList<ProductCategoryModel>());
    if (hasCode(categories, *code))
        return SaveResult{SaveOutcome::CodeExists, {}};

    ProductCategoryModel added;
    added.categoryCode = *code;
    added.categoryName = storedName(nameText);
    categories.append(added);
    // The write comes before the sort, so the stored text keeps the new category last. A failed
    // write returns the store's error and no list.
    if (const Status written = writeList(categories); !written)
        return Result<SaveResult>::failure(written.error());

    sortByCode(categories);
    return SaveResult{SaveOutcome::Saved, std::move(categories)};
}

Result<CategoryOps::SaveResult> CategoryOps::editCategory(qint64 formerCode, const QString &formerName,
                                                          const QString &codeText, const QString &nameText,
                                                          const QList<ProductCategoryModel> &inMemory)
{
    const std::optional<qint64> code = parseCode(codeText);
    if (!code)
        return SaveResult{SaveOutcome::CodeNotANumber, {}};

    Result<std::optional<QList<ProductCategoryModel>>> stored = readStored();
    if (!stored)
        return Result<SaveResult>::failure(stored.error());
    if (!stored->has_value())
        return SaveResult{SaveOutcome::NotFound, {}};
    // Moves the records out of the Result instead of copying them.
    QList<ProductCategoryModel> categories = std::move(**stored);

    const QString formerLower = formerName.toLower();
    // Only the first match counts. The code must be equal and the name equal ignoring case, so a
    // former name "drinks" finds the stored "DRINKS".
    const auto edited = std::find_if(categories.begin(), categories.end(), [&](const ProductCategoryModel &c) {
        return c.categoryCode == formerCode && c.categoryName.toLower() == formerLower;
    });
    if (edited == categories.end())
        return SaveResult{SaveOutcome::NotFound, {}};

    // The category itself holds the former code, so only a new code can clash.
    if (*code != formerCode && (hasCode(categories, *code) || hasCode(inMemory, *code)))
        return SaveResult{SaveOutcome::CodeExists, {}};

    // Code and name change in place, so the category keeps its position in the stored order.
    edited->categoryCode = *code;
    edited->categoryName = storedName(nameText);
    if (const Status written = writeList(categories); !written)
        return Result<SaveResult>::failure(written.error());

    sortByCode(categories);
    return SaveResult{SaveOutcome::Saved, std::move(categories)};
}
