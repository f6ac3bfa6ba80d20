/*
 * Drives an optional progress bar and status label while work runs on the GUI thread, pumping the
 * event loop in refresh() so both repaint as the work goes on. A status change repaints at once; a
 * value change repaints only once repaintMs has passed since the last pump.
 */
#include "WidgetProgress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

WidgetProgress::WidgetProgress(QProgressBar *bar, QLabel *label, int repaintMs)
    : m_bar(bar), m_label(label), m_repaintMs(repaintMs)
{
    m_clock.start();
}

void WidgetProgress::setStatus(const QString &text)
{
    if (m_label) {
        m_label->setText(text);
        m_label->show();
        // The status is read inside the bar: the bar grows to hold the whole text.
        if (m_bar) {
            // The text's width plus 24 pixels of room; the bar only ever grows, so a shorter later
            // status keeps the wider bar.
            const int needed = m_label->fontMetrics().horizontalAdvance(text) + 24;
            if (m_bar->minimumWidth() < needed)
                m_bar->setMinimumWidth(needed);
        }
    }
    refresh(true);
}

void WidgetProgress::setRange(int minimum, int maximum)
{
    if (m_bar)
        m_bar->setRange(minimum, qMax(minimum, maximum));
}

void WidgetProgress::setValue(int value)
{
    if (m_bar)
        m_bar->setValue(qMin(value, m_bar->maximum()));
    refresh(false);
}

void WidgetProgress::hide()
{
    if (m_bar)
        m_bar->setValue(0);
    if (m_label) {
        m_label->hide();
        m_label->clear();
    }
}

void WidgetProgress::refresh(bool now)
{
    if (!now && m_clock.elapsed() < m_repaintMs)
        return;
    m_clock.restart();
    // User input stays queued, so clicks and keys cannot start other work in the middle of the
    // operation.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
