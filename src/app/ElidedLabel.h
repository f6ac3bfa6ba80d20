#pragma once

#include <QFrame>
#include <QString>

// A one-line text that never asks for more width than it is given: a text too long for it is
// cut with "…" at the end. The status bar's hint panel, so that a long hint cannot widen the
// main window.
class ElidedLabel : public QFrame
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    void setText(const QString &text);
    const QString &text() const { return m_text; }
    // The text as it is drawn now.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
