#pragma once

class QScrollArea;
class QWidget;

// The scroll area ("formScroll") of an entry form around its `content`; both
// stay see-through so that the form's own background shows.
QScrollArea *formScroll(QWidget *content, QWidget *parent);
