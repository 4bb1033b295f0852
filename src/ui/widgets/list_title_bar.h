#pragma once

class QPushButton;
class QString;
class QWidget;

// The 50 high strip above a list: its title ("screenTitle") at the start and
// the list's action button at the end. The title fills the room the button
// leaves, so that a title standing alone can be set to the end with
// placeListTitle.
QWidget *makeListTitleBar(QWidget *parent, const QString &title, QPushButton *action);

// Puts the bar's title at the end while its button is hidden, at the start otherwise.
void placeListTitle(QWidget *bar);
