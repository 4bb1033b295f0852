#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

class QDialog;
class QWidget;

// Modal pickers for a date, or a date with an hour and a minute, between an
// earliest and a latest date. They open at the given day (today when none is
// given), held within the range, and their buttons read "Cancel" and "Done"
// in both languages. "Done" hands the choice to `onPicked`; "Cancel", Escape
// and closing the dialog call nothing.
//
// Object names: "datePicker" (the dialog), "calendar", "timeEdit" (date-time
// only), "okButton", "cancelButton". The dialog deletes itself when closed.
class DatePicker {
public:
    static QDate defaultFirst() { return QDate(2020, 1, 1); }
    static QDate defaultLast() { return QDate(2050, 1, 1); }

    static QDialog *pickDate(QWidget *parent, std::function<void(QDate)> onPicked, QDate initial = {},
                             QDate first = QDate(2020, 1, 1), QDate last = QDate(2050, 1, 1));

    // The range runs from `first` at 00:00 to `last` at 00:00; the seconds of
    // the choice are always 00.
    static QDialog *pickDateTime(QWidget *parent, std::function<void(QDateTime)> onPicked, QDateTime initial = {},
                                 QDate first = QDate(2020, 1, 1), QDate last = QDate(2050, 1, 1));

    // `day` held within [first, last].
    static QDate clampDate(QDate day, QDate first, QDate last);
    // `moment` held within [first 00:00, last 00:00], seconds dropped.
    static QDateTime clampDateTime(const QDateTime &moment, QDate first, QDate last);
};
