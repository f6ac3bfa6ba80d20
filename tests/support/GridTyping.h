#pragma once

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

// Types a text into a grid cell through the editor the grid itself opens, and commits it with
// Enter, as the coordinator does.
inline void typeIntoCell(QAbstractItemView *grid, const QModelIndex &index, const QString &text)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the previous editor
    grid->setCurrentIndex(index);
    grid->edit(index);
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    QVERIFY2(editor, "the cell opened no line editor");
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Enter commits through a queued call: let it run, then let the editor go.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
