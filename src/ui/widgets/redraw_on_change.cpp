/*
 * Connects the changed signal of each given area to one redraw. The object has the screen as
 * parent, so the connections end with the screen. A flag drops any change that arrives while the
 * redraw runs.
 */
#include "ui/widgets/redraw_on_change.h"

#include "core/global/app_data_area.h"

#include <QWidget>

#include <utility>

RedrawOnChange::RedrawOnChange(QWidget *screen, const QList<AppDataArea *> &areas, std::function<void()> redraw)
    : QObject(screen), m_redraw(std::move(redraw))
{
    for (AppDataArea *area : areas)
        connect(area, &AppDataArea::changed, this, &RedrawOnChange::changed);
}

void RedrawOnChange::changed()
{
    // A change announced from inside m_redraw() comes back here re-entrantly and is dropped, so
    // the redraw cannot recurse.
    if (m_drawing)
        return;
    m_drawing = true;
    m_redraw();
    m_drawing = false;
}
