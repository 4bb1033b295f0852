#pragma once

#include <QList>
#include <QObject>

#include <functional>

class AppDataArea;
class QWidget;

// Keeps a screen drawn from the areas of the shared state it shows: every
// announced change redraws it at once, also under a pushed route, so that it
// is right whenever it is seen again. A change announced by the redraw itself
// draws nothing more.
class RedrawOnChange : public QObject {
    Q_OBJECT
public:
    RedrawOnChange(QWidget *screen, const QList<AppDataArea *> &areas, std::function<void()> redraw);

private:
    void changed();

    std::function<void()> m_redraw;
    bool m_drawing = false;
};
