#pragma once

#include <QDialog>

class QTextEdit;
class TDataSC;

// The centre's announcement to coordinators, shown once after each successful sign-in.
class TFormAnnPrewiew : public QDialog
{
    Q_OBJECT

public:
    explicit TFormAnnPrewiew(TDataSC *dataModule, QWidget *parent = nullptr);

    QTextEdit *richEdit() const { return m_richEdit; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadAnnouncement();

    TDataSC *m_dataModule;
    QTextEdit *m_richEdit = nullptr; // RichEdit1
};
