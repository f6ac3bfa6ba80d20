#pragma once

#include "ClassChartWindow.h"

// The applications for olympiads made in one school year, by the pupils' class of study.
class TFormSchoolSubject : public ClassChartWindow
{
    Q_OBJECT

public:
    explicit TFormSchoolSubject(TDataSC *dataModule, QWidget *parent = nullptr);

protected:
    void afterRead() override;
};
