/*
 * Edits the school's pupil counts for classes 1 to 11, with a second count per class for those
 * with limited health abilities. m_store.load(schoolID) feeds setSizes, which rebuilds the eleven
 * grid rows. Edits in the two count columns reach writeCell, which parses the text with
 * StudentSizeStore::parseCount and marks the window modified. The promotion button rebuilds the
 * rows from StudentSizeStore::promoted(sizes()), and Save writes sizes() back for schoolID.
 * m_modified tracks unsaved changes: the Save caption turns red, and closeEvent asks before
 * discarding them. The chart is bound to the same model, so it reads its data from these rows.
 */
#include "UnitStudentSize.h"

#include "ChartPanel.h"
#include "data/AUnitDataSC.h"
#include "ui/ActionGuard.h"
#include "ui/GridModel.h"
#include "ui/GridView.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The field names shared by the model rows, the grid columns, the chart binding and sizes().
const QString classField = QStringLiteral("classStudy");
const QString sizeField = QStringLiteral("classSize");
const QString ovzField = QStringLiteral("classOVZ");

// Counts are typed as text, so that an empty or wrong entry gets its message instead of being
// swallowed by a spin box.
class CountDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A plain line edit limited to 12 characters. Nothing is parsed here.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setAlignment(Qt::AlignCenter);
        edit->setMaxLength(12);
        return edit;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QLineEdit *>(editor)->setText(index.data(Qt::DisplayRole).toString());
    }
    // The raw text is passed to the model unparsed. For the two editable fields, the model was
    // given writeCell to decide whether to accept it.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QLineEdit *>(editor)->text());
    }
};

}

TFormStudentSize::TFormStudentSize(TDataSC *dataModule, QWidget *parent)
    : QWidget(parent), m_dataModule(*dataModule), m_store(*dataModule)
{
    // The window is deleted once it closes. closeEvent can refuse the close, and then the window
    // and its unsaved edits stay.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FormStudentSize"));
    setWindowTitle(QStringLiteral("Численность обучающихся ОО по классам, в том числе с ОВЗ"));
    Widgets::setPixelFont(this, QStringLiteral("Tahoma"), 16);
    Widgets::setClientSize(this, 1031, 487);

    m_model = new GridModel(this);
    m_grid = GridView::make(this, m_model, QStringLiteral("DBGrid1"));
    m_grid->setAccessibleName(QStringLiteral("Численность обучающихся по классам"));
    m_grid->setItemDelegate(new CountDelegate(m_grid));
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->horizontalHeader()->setSectionsClickable(false);
    // Only the two count columns are editable. The class number column is not.
    m_model->setEditableFields({sizeField, ovzField},
                               [this](int row, const QString &field, const QString &text) { return writeCell(row, field, text); });

    auto *promote = new QToolButton(this);
    promote->setObjectName(QStringLiteral("SpeedButton1"));
    promote->setText(QStringLiteral("▲"));
    promote->setFixedWidth(Widgets::scaled(promote, 28));
    Widgets::setHint(promote, QStringLiteral("Осуществить перевод, например 1 класс во 2, 2 в 3 и т.д."));
    promote->setAccessibleName(QStringLiteral("Перевести в следующий класс"));
    connect(promote, &QToolButton::clicked, this, [this] { ActionGuard::run([this] { SpeedButton1Click(); }); });

    auto *left = new QWidget(this);
    auto *leftLayout = new QHBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *narrow = new QVBoxLayout;
    narrow->addWidget(promote);
    narrow->addStretch();
    leftLayout->addLayout(narrow);
    leftLayout->addWidget(m_grid, 1);

    m_chart = new ChartPanel(QStringLiteral("Численность ОО "), this);
    m_chart->setTitleLines({QStringLiteral("Численность ОО по классам обучения"), QStringLiteral("в том числе с ОВЗ")});
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(left);
    splitter->addWidget(m_chart);
    // Extra width on resize goes to the chart, not the grid.
    splitter->setStretchFactor(1, 1);

    auto *close = Widgets::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"),
                                      QStringLiteral("Закрыть окно просмотра и педактирования численности обучающихся"));
    connect(close, &QPushButton::clicked, this, [this] { Widgets::closeChildWindow(this); });
    m_save = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Сохранить"),
                                 QStringLiteral("Сохранить изменения в БД"));
    connect(m_save, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { BitBtn2Click(); }); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(close);
    buttons->addWidget(m_save);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    GridView::setColumns(m_model, {{.field = classField, .title = QStringLiteral("Класс"), .width = 60, .alignment = Qt::AlignCenter},
                                   {.field = sizeField, .title = QStringLiteral("Числ."), .width = 60, .alignment = Qt::AlignCenter},
                                   {.field = ovzField, .title = QStringLiteral("ОВЗ"), .width = 60, .alignment = Qt::AlignCenter}});
    m_chart->bindModel(m_model, classField, {{QStringLiteral("Числ."), sizeField}, {QStringLiteral("ОВЗ"), ovzField}});
    // The chart is bound before the first read, and fitGrid runs after it, so the grid is sized
    // with its data in place.
    readData();
    m_chart->applyControls();
    m_chart->fitGrid(m_grid);
    // The grid side starts at the grid's minimum width plus the button width and 12 pixels; the
    // chart gets the rest.
    splitter->setSizes({m_grid->minimumWidth() + promote->width() + 12, 800});
}

// Reloading replaces any unsaved edits and clears the modified mark.
void TFormStudentSize::readData()
{
    setSizes(m_store.load(m_dataModule.schoolID));
    setModified(false);
}

void TFormStudentSize::setSizes(const StudentSizes &sizes)
{
    QList<QList<QVariant>> rows;
    // Row k is class k, taken from entry k-1. For example, class 1 comes from sizes[0] and class
    // 11 from sizes[10]. Columns are applied again after each setRows, whether the rows come from
    // a load or a promotion.
    for (int k = 1; k <= 11; ++k)
        rows << QList<QVariant>{k, sizes[k - 1].size, sizes[k - 1].ovz};
    m_model->setRows({classField, sizeField, ovzField}, rows);
    GridView::applyColumns(m_grid, m_model,
                           {{.field = classField, .title = QStringLiteral("Класс"), .width = 60, .alignment = Qt::AlignCenter},
                            {.field = sizeField, .title = QStringLiteral("Числ."), .width = 60, .alignment = Qt::AlignCenter},
                            {.field = ovzField, .title = QStringLiteral("ОВЗ"), .width = 60, .alignment = Qt::AlignCenter}});
}

StudentSizes TFormStudentSize::sizes() const
{
    // Value-initialised, so any row missing from the model stays at 0. At most eleven rows are
    // read.
    StudentSizes result{};
    for (int row = 0; row < 11 && row < m_model->rowCount(); ++row) {
        result[row].size = m_model->fieldValue(row, sizeField).toInt();
        result[row].ovz = m_model->fieldValue(row, ovzField).toInt();
    }
    return result;
}

void TFormStudentSize::setModified(bool modified)
{
    m_modified = modified;
    // The caption's colour through the palette: a style sheet would redraw the button in another
    // style and change its size.
    QPalette palette = m_save->palette();
    // Red while there are unsaved changes. Otherwise the button takes the window's own button-text
    // colour.
    palette.setColor(QPalette::ButtonText, modified ? QColor(Qt::red) : this->palette().color(QPalette::ButtonText));
    m_save->setPalette(palette);
}

bool TFormStudentSize::writeCell(int row, const QString &field, const QString &text)
{
    QString error;
    const std::optional<int> count = StudentSizeStore::parseCount(text, &error);
    // A failed parse shows parseCount's message and returns false without setting any value.
    if (!count) {
        Messages::error(error);
        return false;
    }
    // The parsed integer is stored, not the typed text, so an entry of " 25 " becomes 25 if
    // parseCount accepts it.
    m_model->setValue(row, field, *count);
    setModified(true);
    return true;
}

void TFormStudentSize::SpeedButton1Click()
{
    // Promotion works on the current grid values, unsaved edits included. It only marks the window
    // modified; nothing is written until Save.
    setSizes(StudentSizeStore::promoted(sizes()));
    setModified(true);
}

void TFormStudentSize::BitBtn2Click()
{
    // If save raises, the lines after it are skipped, so the window stays marked modified and no
    // success message appears.
    m_store.save(m_dataModule.schoolID, sizes());
    setModified(false);
    Messages::information(QStringLiteral("Данные сохранены"));
}

void TFormStudentSize::closeEvent(QCloseEvent *event)
{
    // Closing with unsaved changes needs confirmation. Cancel ignores the event, which keeps the
    // window open.
    if (m_modified
        && !Messages::warningYesCancel(QStringLiteral("Изменения численности обучающихся не сохранены.\n\r"
                                                       "Закрыть окно без сохранения?"))) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
