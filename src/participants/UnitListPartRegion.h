#pragma once

#include "ui/ListWindow.h"

#include <QPointer>

class QButtonGroup;

// The school's registered pupils, one class of study at a time: switching accounts active and
// inactive, deleting pupils and exporting the class list.
class TFormListPartRegion : public ListWindow
{
    Q_OBJECT

public:
    explicit TFormListPartRegion(TDataSC *dataModule, QWidget *parent = nullptr);

    int selectedClass() const; // RadioGroup1: the item's position + 1
    void setSelectedClass(int classStudy);

    void changeActive();   // "(Де)Активировать", or a double click on a row
    void deletePupil();    // "Удалить"
    void exportList();     // "Экспорт"
    int GETcountRecord();

protected:
    void bindFilters(Statement &statement) override;
    void rowActivated(int row) override;

private:
    QButtonGroup *m_classes = nullptr;
};

