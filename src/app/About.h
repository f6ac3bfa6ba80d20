#pragma once

#include <QDialog>

// The About box: version, the system's name and the centre's, which opens its website.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    void Label3Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
