#pragma once

#include "ui/ListWindow.h"

// The school-stage experts of the coordinator's school, one row per expert and subject; an
// expert's account is switched on or off, and the list exported.
class TFormListExpertS : public ListWindow
{
    Q_OBJECT

public:
    explicit TFormListExpertS(TDataSC *dataModule, QWidget *parent = nullptr);

    void changeActive();  // "(Де)Активировать"
    void BitBtn4Click();  // "Экспорт"
    QString lastExport() const { return m_lastExport; }

protected:
    void rowActivated(int row) override;

private:
    QString m_lastExport;
};
