#pragma once

#include <QObject>

// One area of the application state. Whoever writes the area's fields says so
// once through notifyChanged(), and every screen showing the area redraws from
// its changed() signal.
class AppDataArea : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void notifyChanged() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

// An area: its plain fields, which go back to their defaults in one assignment.
template <typename Fields>
class AppDataAreaOf : public AppDataArea, public Fields {
public:
    void resetFields() { static_cast<Fields &>(*this) = Fields(); }
};
