/*
 * A surname search over participants' applications that lets the class of participation of the
 * current row be changed. "Изменить" or activating a row opens a class dialog preset to the row's
 * class of participation. applyClass refuses a class below the class of study, writes the change
 * through changeClassOfParticipation, and reads the list again only after the write succeeds. Rows
 * whose participation class differs from the study class are shaded.
 */
#include "UnitChangeClassPart.h"

#include "RegionalEvents.h"
#include "core/AppError.h"
#include "ui/GridModel.h"
#include "ui/Messages.h"
#include "ui/UnitEditClassStudy.h"
#include "ui/Widgets.h"

#include <QPushButton>


TFormChangeClassPart::TFormChangeClassPart(TDataSC *dataModule, QWidget *parent)
    : SurnameSearchWindow(dataModule, QStringLiteral("searchUserPart"), false, parent)
{
    setObjectName(QStringLiteral("FormChangeClassPart"));
    setWindowTitle(QStringLiteral("Изменение класса участия (за какой класс будет выступать)"));
    setListName(QStringLiteral("Заявки участников"));
    Widgets::setClientSize(this, 1110, 533);
    Widgets::setHint(closeButton(), QStringLiteral("Закрыть окно просмотра и редактирование класса участия"));
    setColumns({{.field = QStringLiteral("id"), .visible = false},
                {.field = QStringLiteral("FIO"), .title = QStringLiteral("ФИО"), .width = 300},
                {.field = QStringLiteral("classStudy"), .title = QStringLiteral("Класс ОБ."), .alignment = Qt::AlignCenter},
                {.field = QStringLiteral("classPart"), .title = QStringLiteral("Класс УЧ."), .alignment = Qt::AlignCenter},
                {.field = QStringLiteral("nameEdu"), .title = QStringLiteral("Олимпиада"), .width = 200},
                {.field = QStringLiteral("nameLevel"), .title = QStringLiteral("Этап")}});
    RowColours colours;
    // partDiffers: the class of participation is not the class of study.
    colours.add(QStringLiteral("partDiffers"), 1, RowColours::silverBgr);
    setRowColours(colours);
    m_change = addButton(QStringLiteral("BitBtn3"), QStringLiteral("Изменить"),
                         QStringLiteral("Изменить класс участия (за какой класс будет выступать)"), [this] { changeClick(); });
    addRowButton(m_change);
    m_change->setEnabled(false);
}

void TFormChangeClassPart::rowActivated(int)
{
    // Activating a row does the same as "Изменить".
    changeClick();
}

void TFormChangeClassPart::changeClick()
{
    const int row = currentRow();
    // With no current row there is nothing to change.
    if (row < 0)
        return;
    const auto text = [this, row](const char *field) { return model()->fieldValue(row, QString::fromLatin1(field)).toString(); };
    TFormEditClassStudy::Texts texts;
    texts.title = QStringLiteral("Изменить класс участия");
    texts.groupCaption = QStringLiteral("Класс участия");
    texts.heading = text("FIO") + QStringLiteral(" (") + text("nameEdu") + QStringLiteral(", ") + text("nameLevel")
        + QStringLiteral(" этап)");
    // The dialog starts at the row's current class of participation. When it returns no value,
    // nothing is written.
    const std::optional<int> chosen =
        TFormEditClassStudy::choose(this, texts, model()->fieldValue(row, QStringLiteral("classPart")).toInt());
    if (!chosen)
        return;
    applyClass(row, *chosen);
}

bool TFormChangeClassPart::applyClass(int row, int newClass)
{
    // Example: with class of study 9, class 8 is refused, while 9 or 10 are written.
    if (newClass < model()->fieldValue(row, QStringLiteral("classStudy")).toInt()) {
        Messages::information(QStringLiteral("Класс участия не может быть меньше класса обучения."));
        return false;
    }
    try {
        // The row's id and its USERSID and EDUCATIONLISTID are read from the model and passed with
        // the new class.
        changeClassOfParticipation(dataModule(), model()->fieldValue(row, QStringLiteral("id")).toInt(),
                                   model()->fieldValue(row, QStringLiteral("USERSID")).toInt(),
                                   model()->fieldValue(row, QStringLiteral("EDUCATIONLISTID")).toInt(), newClass);
    } catch (const AppError &) {
        // Nothing was written: the list still shows what is stored.
        Messages::error(QStringLiteral("Ошибка записи в БД: класс участия не изменен."));
        return false;
    }
    // The list is read again so that the new class and its shading follow the stored value.
    refreshKeepingRow();
    return true;
}
