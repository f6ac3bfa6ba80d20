#pragma once

#include <QDialog>

#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;

// The class dialog: one of the classes 1 to 11 for a pupil (or a group of pupils). The class
// of study window uses it as it is; the class of participation window retitles it.
class TFormEditClassStudy : public QDialog
{
    Q_OBJECT

public:
    explicit TFormEditClassStudy(QWidget *parent = nullptr);

    void setHeading(const QString &text);         // Label1, centred blue line on top
    void setGroupCaption(const QString &caption); // RadioGroup1's caption
    // Presets a class (1 to 11); anything else leaves no class chosen.
    void setClass(int classNumber);
    // The chosen class, or 0 when none is chosen.
    int chosenClass() const;

    QLabel *heading() const { return m_heading; }
    QGroupBox *radioGroup() const { return m_group; }
    QButtonGroup *classButtons() const { return m_buttons; }
    QPushButton *applyButton() const { return m_apply; } // BitBtn1

    struct Texts
    {
        QString title;        // empty: "Установить класс обучения"
        QString groupCaption; // empty: "Класс обучения"
        QString heading;
    };
    // Shows the dialog modally: the chosen class, or nothing after "Отмена" (or with no class).
    static std::optional<int> choose(QWidget *parent, const Texts &texts, int currentClass);

private:
    QLabel *m_heading;
    QGroupBox *m_group;
    QButtonGroup *m_buttons;
    QPushButton *m_apply;
};
