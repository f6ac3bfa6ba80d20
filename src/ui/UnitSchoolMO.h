#pragma once

#include <QDialog>

#include <optional>

class QListWidget;
class QPushButton;

// The school picker: the schools of the coordinator's municipality, one line each, to take a
// place of work from. The caller fills the lines (from its own statement) and copies the chosen
// line into its field; "Выбрать" with no line selected, and "Отмена", choose nothing.
class TFormSchoolMO : public QDialog
{
    Q_OBJECT

public:
    explicit TFormSchoolMO(QWidget *parent = nullptr);

    void setLines(const QStringList &lines);
    // Client width in pixels of the small original font (the mentor editor widens it).
    void setClientWidth(int width);
    // The selected line; empty when none is selected.
    QString chosenLine() const;

    QListWidget *list() const { return m_list; }        // ListBox1
    QPushButton *chooseButton() const { return m_choose; } // BitBtn1

    // Shows the picker modally: the chosen line, or nothing.
    static std::optional<QString> choose(QWidget *parent, const QStringList &lines, int clientWidth = 1126);

private:
    QListWidget *m_list;
    QPushButton *m_choose;
};
