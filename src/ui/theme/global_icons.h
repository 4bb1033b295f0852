#pragma once

class QLabel;
class QWidget;

// The small application icon shown before the title in the app bar of every
// screen and tab page: 28 high, width in proportion, no space around it.
QLabel *globalIcon(QWidget *parent = nullptr);
