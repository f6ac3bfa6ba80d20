#pragma once

#include "SearchPanels.h"

#include <QPointer>

// Deletes a user of the school, of any role, found by surname.
class TFormDeleteUser : public CountedSearchWindow
{
    Q_OBJECT

public:
    explicit TFormDeleteUser(TDataSC *dataModule, QWidget *parent = nullptr);

    void deleteClick(); // "Удалить"
    QPushButton *deleteButton() const { return m_delete; }

protected:
    void rowActivated(int row) override;

private:
    QPushButton *m_delete;
};

// Blocks or unblocks a pupil of the school, found by surname.
class TFormBlockPart : public CountedSearchWindow
{
    Q_OBJECT

public:
    explicit TFormBlockPart(TDataSC *dataModule, QWidget *parent = nullptr);

    void toggleClick(); // "(Де)Активировать"
    QPushButton *toggleButton() const { return m_toggle; }

protected:
    void rowActivated(int row) override;

private:
    QPushButton *m_toggle;
};

