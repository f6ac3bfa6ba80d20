#pragma once

#include "export/ExportProgress.h"

#include <QElapsedTimer>

class QLabel;
class QProgressBar;

// A window's progress bar and the status label inside it, driven by a long operation (an
// export, a diploma run). The work is on the GUI thread, so the two are repainted now and then
// while it goes: a status at once, a value at most every `repaintMs` milliseconds. Either
// widget may be null.
class WidgetProgress : public ExportProgress
{
public:
    WidgetProgress(QProgressBar *bar, QLabel *label, int repaintMs = 100);

    void setStatus(const QString &text) override;
    void setRange(int minimum, int maximum) override;
    void setValue(int value) override;
    void hide() override;

private:
    void refresh(bool now);

    QProgressBar *m_bar;
    QLabel *m_label;
    int m_repaintMs;
    QElapsedTimer m_clock;
};
