#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// A small modal dialog around one entry field: an optional heading (whom it is about), a caption
// beside the field, a confirm button and "Отмена". The field has the focus whenever it is shown.
class FieldDialog : public QDialog
{
    Q_OBJECT

public:
    struct Parts
    {
        QString heading;            // shown above the field when not empty ("Label1")
        QString caption;            // beside the field; empty for none
        QString captionName;        // the caption's objectName
        QString fieldName;          // the field's objectName
        QString confirmCaption;
        QString confirmHint;
        QString cancelHint;         // empty for none
    };

    FieldDialog(const Parts &parts, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QPushButton *confirmButton() const { return m_confirm; } // BitBtn1

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_field = nullptr;
    QPushButton *m_confirm = nullptr;
};
