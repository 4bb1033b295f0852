/*
 * Opens modal date and date-time dialogs built by one shared helper, and reports the choice
 * through a callback. Every pair of bounds passes through ordered, so an invalid end falls back to
 * DatePicker's defaults and reversed ends are swapped. Both the initial and the confirmed value
 * are clamped to that range. The date-time picker adds a minute-precision time field whose range
 * shrinks to midnight on the last day, matching clampDateTime. Each dialog is returned already
 * open.
 */
#include "ui/widgets/date_picker.h"

#include "ui/theme/kit_styles.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <memory>
#include <tuple>
#include <utility>

namespace {

struct PickerParts {
    QDialog *dialog = nullptr;
    QCalendarWidget *calendar = nullptr;
    QPushButton *ok = nullptr;
    QVBoxLayout *layout = nullptr;
};

// The dialog every picker shares: a calendar held to [first, last] and the
// two buttons, which read the same in both languages.
PickerParts makePicker(QWidget *parent, QDate first, QDate last, QDate shown)
{
    PickerParts parts;
    parts.dialog = new QDialog(parent);
    parts.dialog->setObjectName(QStringLiteral("datePicker"));
    // Closing deletes the dialog and its children, calendar and buttons included.
    parts.dialog->setAttribute(Qt::WA_DeleteOnClose);
    parts.dialog->setModal(true);
    parts.dialog->setStyleSheet(Theme::Kit::datePicker());

    parts.calendar = new QCalendarWidget(parts.dialog);
    parts.calendar->setObjectName(QStringLiteral("calendar"));
    // Latin digits whatever the screen language.
    parts.calendar->setLocale(QLocale::c());
    parts.calendar->setGridVisible(true);
    parts.calendar->setDateRange(first, last);
    parts.calendar->setSelectedDate(shown);

    auto *cancel = new QPushButton(QCoreApplication::translate("DatePicker", "Cancel"), parts.dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Not auto-default, so Enter goes to Done.
    cancel->setAutoDefault(false);
    parts.ok = new QPushButton(QCoreApplication::translate("DatePicker", "Done"), parts.dialog);
    parts.ok->setObjectName(QStringLiteral("okButton"));
    parts.ok->setDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, parts.dialog, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(parts.ok);

    parts.layout = new QVBoxLayout(parts.dialog);
    parts.layout->addWidget(parts.calendar);
    parts.layout->addLayout(buttons);
    return parts;
}

std::pair<QDate, QDate> ordered(QDate first, QDate last)
{
    if (!first.isValid())
        first = DatePicker::defaultFirst();
    if (!last.isValid())
        last = DatePicker::defaultLast();
    // Example: bounds of 2024-12-31 and 2024-01-01 are swapped into order.
    if (last < first)
        std::swap(first, last);
    return {first, last};
}

} // namespace

QDate DatePicker::clampDate(QDate day, QDate first, QDate last)
{
    std::tie(first, last) = ordered(first, last);
    // An invalid day becomes today, which is then clamped.
    if (!day.isValid())
        day = QDate::currentDate();
    return qBound(first, day, last);
}

QDateTime DatePicker::clampDateTime(const QDateTime &moment, QDate first, QDate last)
{
    std::tie(first, last) = ordered(first, last);
    QDateTime m = moment.isValid() ? moment : QDateTime::currentDateTime();
    // Seconds and milliseconds are dropped: 10:15:42.5 becomes 10:15.
    m = QDateTime(m.date(), QTime(m.time().hour(), m.time().minute()));
    const QDateTime earliest(first, QTime(0, 0));
    // The latest moment is midnight at the start of the last day, so any later time that day
    // clamps to 00:00.
    const QDateTime latest(last, QTime(0, 0));
    if (m < earliest)
        return earliest;
    if (m > latest)
        return latest;
    return m;
}

QDialog *DatePicker::pickDate(QWidget *parent, std::function<void(QDate)> onPicked, QDate initial, QDate first,
                              QDate last)
{
    std::tie(first, last) = ordered(first, last);
    PickerParts parts = makePicker(parent, first, last, clampDate(initial, first, last));
    QDialog *dialog = parts.dialog;
    QCalendarWidget *calendar = parts.calendar;

    // Shared between both connections, so the callback is moved once and never copied.
    auto picked = std::make_shared<std::function<void(QDate)>>(std::move(onPicked));
    auto confirm = [dialog, calendar, first, last, picked] {
        const QDate chosen = clampDate(calendar->selectedDate(), first, last);
        // The value is read before accept, which closes the dialog and, with WA_DeleteOnClose, has
        // it deleted.
        dialog->accept();
        if (*picked)
            (*picked)(chosen);
    };
    QObject::connect(parts.ok, &QPushButton::clicked, dialog, confirm);
    // A double click on a day confirms it, as Done would.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, confirm);
    dialog->open();
    return dialog;
}

QDialog *DatePicker::pickDateTime(QWidget *parent, std::function<void(QDateTime)> onPicked, QDateTime initial,
                                  QDate first, QDate last)
{
    std::tie(first, last) = ordered(first, last);
    const QDateTime start = clampDateTime(initial, first, last);
    PickerParts parts = makePicker(parent, first, last, start.date());
    QDialog *dialog = parts.dialog;
    QCalendarWidget *calendar = parts.calendar;

    auto *timeEdit = new QTimeEdit(dialog);
    timeEdit->setObjectName(QStringLiteral("timeEdit"));
    timeEdit->setDisplayFormat(QStringLiteral("HH:mm"));
    timeEdit->setLocale(QLocale::c());
    timeEdit->setTime(start.time());
    // Index 1 places the time field between the calendar and the buttons.
    parts.layout->insertWidget(1, timeEdit);

    // On the last day only midnight is left.
    auto holdTime = [calendar, timeEdit, last] {
        if (calendar->selectedDate() >= last)
            timeEdit->setTimeRange(QTime(0, 0), QTime(0, 0));
        else
            timeEdit->setTimeRange(QTime(0, 0), QTime(23, 59, 59, 999));
    };
    // Called once so the starting date already has the right time range.
    holdTime();
    QObject::connect(calendar, &QCalendarWidget::selectionChanged, dialog, holdTime);

    auto picked = std::make_shared<std::function<void(QDateTime)>>(std::move(onPicked));
    QObject::connect(parts.ok, &QPushButton::clicked, dialog, [dialog, calendar, timeEdit, first, last, picked] {
        // The time field's range is not trusted alone; the joined moment is clamped again.
        const QDateTime chosen = clampDateTime(QDateTime(calendar->selectedDate(), timeEdit->time()), first, last);
        dialog->accept();
        if (*picked)
            (*picked)(chosen);
    });
    dialog->open();
    return dialog;
}
