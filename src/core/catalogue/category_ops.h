#pragma once

#include "core/models/product_models.h"
#include "core/utilities/result.h"

#include <QList>
#include <QString>

#include <optional>

// The rules of the product categories, key "categories": reading the stored
// list, the code text, the search of the category list, the suggested code,
// and the adds and edits, which are the list's only writers.
//
// The stored list keeps the order it was written in (a new category goes
// last); whoever shows it sorts it by code.
namespace CategoryOps {

// The code text as a whole number: digits with an optional sign, blanks
// around them ignored ("007" is 7, " -3 " is -3). No value for anything else,
// a number outside 64 signed bits included.
std::optional<qint64> parseCode(const QString &text);

// What the form's button checks before anything else.
bool isCodeTextValid(const QString &codeText); // at least 1 character
bool isNameTextValid(const QString &nameText); // at least 2 characters
// The name as it is stored: in upper case (letters without case stay as typed).
QString storedName(const QString &nameText);

// Ascending by code as whole numbers (9 before 10); equal codes keep their order.
void sortByCode(QList<ProductCategoryModel> &categories);

// Whether a category shows for a search text: a text that reads as a whole
// number finds the category with that code; every text finds the categories
// whose name holds it, without regard to case (so "" finds every one).
bool matchesSearch(const ProductCategoryModel &category, const QString &text);
// The categories that match, in their order.
QList<ProductCategoryModel> search(const QList<ProductCategoryModel> &categories, const QString &text);

// The code offered for a new category: the highest code plus one; 1 when
// there is none. (At the very top of the range the highest code itself,
// which is then refused as taken.)
qint64 suggestedCode(const QList<ProductCategoryModel> &categories);

// The stored list, in stored order. No value when the key is absent or holds
// ""; a failure when the store or the list cannot be read.
Result<std::optional<QList<ProductCategoryModel>>> readStored();

// Reads the stored list for showing: sorted by code. No value when nothing
// is stored (whatever is shown stays); a failure changes nothing either.
Result<std::optional<QList<ProductCategoryModel>>> load();

// How an add or an edit ended, when the store itself did not fail.
enum class SaveOutcome {
    Saved,          // written; `categories` is the whole list, sorted by code
    CodeNotANumber, // nothing written; the form shows nothing and keeps its input
    CodeExists,     // nothing written: another category has the code
    NotFound,       // edit: the category is no longer stored with its former code and name
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Saved;
    // After Saved: the stored list as written, sorted by code, for AppData.
    QList<ProductCategoryModel> categories;
};

// Adds a category. The code is refused when a category of `inMemory` (what
// the screens show) or of the stored list has it. The stored list is read
// again right before the write and the new category is appended to it; a
// list that cannot be read is never overwritten (a failure), nor is a failed
// write reported as saved.
Result<SaveResult> addCategory(const QString &codeText, const QString &nameText,
                               const QList<ProductCategoryModel> &inMemory);

// Changes the category stored with `formerCode` and a name equal to
// `formerName` without regard to case (the first such one). A new code that
// another category has refuses the whole edit; keeping the former code is
// never a clash. A missing stored list is NotFound, not a silent success.
Result<SaveResult> editCategory(qint64 formerCode, const QString &formerName, const QString &codeText,
                                const QString &nameText, const QList<ProductCategoryModel> &inMemory);

} // namespace CategoryOps
