/*
 * Draws twelve spokes round the widget's centre with graded opacity. Every 80 ms the step moves on
 * by one, but only while the widget is visible, because the show and hide events start and stop
 * the timer.
 */
#include "ui/widgets/loading_spinner.h"

#include "ui/theme/palette.h"

#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

LoadingSpinner::LoadingSpinner(QWidget *parent) : QWidget(parent), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("loadingSpinner"));
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % 12;
        update();
    });
}

QWidget *LoadingSpinner::page(QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("spinnerPage"));
    auto *spinner = new LoadingSpinner(page);
    spinner->setFixedSize(56, 56);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    return page;
}

void LoadingSpinner::showEvent(QShowEvent *)
{
    m_timer->start();
}

void LoadingSpinner::hideEvent(QHideEvent *)
{
    m_timer->stop();
}

void LoadingSpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect().center());
    for (int i = 0; i < 12; ++i) {
        QColor colour = Theme::Colour::primary;
        // Alpha rises from 0.15 at spoke m_step to 1.0 at the spoke just before it. With m_step 3,
        // spoke 3 gets 0.15 and spoke 2 gets 1.0.
        colour.setAlphaF(0.15 + 0.85 * ((i + 12 - m_step) % 12) / 11.0);
        p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -12), QPointF(0, -22));
        p.rotate(30);
    }
}
