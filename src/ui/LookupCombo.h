#pragma once

#include "data/Statement.h"

#include <QComboBox>

#include <functional>

class GridModel;
class TDataSC;

// A drop-down lookup list over a named statement: the key field identifies the choice, the
// display field is what the list shows. A window re-reads its own list when `chosen` is
// emitted: after the list closes with a choice, and on every key release in it.
//
//     m_year = new LookupCombo(dataModule(), "GETperiods", "id", "name", this);
//     m_year->setObjectName("DBLookupComboBox2");
//     m_year->setEmptyNote("Нет активного учебного года");
//     m_year->reload();
//     connect(m_year, &LookupCombo::chosen, this, [this] { readData(); });
//
// Some lists start with an "all" row whose key is 0 (setAllRow). An empty result leaves the
// list without a choice (hasChoice() false) and shows the note as its placeholder, so the
// window can leave its own list empty and say why instead of binding nothing.
class LookupCombo : public QComboBox
{
    Q_OBJECT

public:
    LookupCombo(TDataSC &dataModule, const QString &statementName, const QString &keyField,
                const QString &displayField, QWidget *parent = nullptr);

    // Binds the statement's parameters before each read (SCHOOLID is bound by the list itself).
    void setBinder(std::function<void(Statement &)> binder) { m_binder = std::move(binder); }
    void setAllRow(const QString &text); // a first row with key 0
    void setEmptyNote(const QString &note);

    // Re-reads the statement; keeps the chosen key when it is still there, else the first row.
    void reload();

    bool hasChoice() const { return currentIndex() >= 0 && count() > 0; }
    QVariant currentKey() const;
    int currentKeyInt() const { return currentKey().toInt(); }
    // Another field of the chosen row (e.g. the passing score of an event).
    QVariant currentField(const QString &field) const;
    // Chooses the row with that key; false when there is none.
    bool setCurrentKey(const QVariant &key);
    // Chooses the first row whose field has that value (the year whose active is 1).
    bool setCurrentWhere(const QString &field, const QVariant &value);
    QString emptyNote() const { return m_emptyNote; }
    GridModel *rows() const { return m_rows; }

    // Wide enough for its widest entry, up to the first `shownLetters` letters of a long one: a
    // school year or a kind of document always reads whole, a long olympiad name takes the room
    // its window gives it.
    static constexpr int shownLetters = 40;
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void chosen();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    // Before it is first shown the list takes the label beside it as its own (Widgets::labelOf),
    // so a screen reader says what it chooses; a window that names it explicitly keeps that.
    bool event(QEvent *event) override;

private:
    TDataSC &m_dataModule;
    Statement m_statement;
    QString m_keyField;
    QString m_displayField;
    QString m_allText;
    bool m_hasAllRow = false;
    QString m_emptyNote;
    std::function<void(Statement &)> m_binder;
    GridModel *m_rows;
    QStringList m_widestTexts; // the entries, each cut to shownLetters, for the size hints
};
