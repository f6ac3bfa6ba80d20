/*
 * Builds a window's progress bar with its status label laid over it as a child, hidden until a
 * caller shows a status.
 */
#include "ProgressWithStatus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

QProgressBar *ProgressWithStatus::make(QWidget *parent, QLabel *&status)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    bar->setTextVisible(false);
    status = new QLabel(bar);
    status->setObjectName(QStringLiteral("Lb"));
    status->setAlignment(Qt::AlignCenter);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(status);
    status->hide();
    return bar;
}
