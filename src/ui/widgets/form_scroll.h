#pragma once

#include <initializer_list>

class QScrollArea;
class QWidget;

// The scroll area ("formScroll") of an entry form around its `content`; both
// stay see-through so that the form's own background shows.
QScrollArea *formScroll(QWidget *content, QWidget *parent);

// Lays `page` out as an entry form: its bars one under another at the top and
// `content` in the form's scroll area under them, taking the rest.
QScrollArea *layOutFormPage(QWidget *page, std::initializer_list<QWidget *> bars, QWidget *content);
