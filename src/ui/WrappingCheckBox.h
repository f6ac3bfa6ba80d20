#pragma once

#include <QCheckBox>

// A check box whose caption wraps onto further lines instead of being cut: the box is as high as
// its caption needs at the width it is given, and a click anywhere on the caption ticks it.
class WrappingCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit WrappingCheckBox(QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    int textIndent() const; // the indicator and the gap after it
    QRect textRect(int width) const;
};
