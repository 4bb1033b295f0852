#pragma once

class QPushButton;
class QString;
class QWidget;

// The 50 high strip above a list: its title ("screenTitle") at the start and
// the list's action button at the end.
QWidget *makeListTitleBar(QWidget *parent, const QString &title, QPushButton *action);
