#pragma once

#include "ClassChartWindow.h"

// The participation records of one school year and stage, by the class recorded in them.
class TFormScoolPartApp : public ClassChartWindow
{
    Q_OBJECT

public:
    explicit TFormScoolPartApp(TDataSC *dataModule, QWidget *parent = nullptr);

protected:
    void afterRead() override;
};
