#pragma once

#include <functional>

class QAction;
class QLineEdit;

// Gives a list screen's search field its look: the search glass at the start
// and a cancel cross (objectName "searchCancel") at the end that runs onCancel.
QAction *decorateSearchField(QLineEdit *field, std::function<void()> onCancel);
