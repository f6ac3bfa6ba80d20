/*
 * Backs the diploma window's pupil grid with an in-memory list that setPupils replaces wholesale.
 * Edits through setData, toggle and setAllSelected change only that list and signal the views. The
 * choice column is stored as a bool but shown and edited as the strings yes/no. Each row's
 * background comes from rowColourBgr, so any change to the choice signals the whole row.
 */
#include "DiplomaListModel.h"

#include "core/ParticipantStatus.h"

#include <QColor>

namespace {

// The low byte becomes red and the high byte blue, so 0x0000FF gives pure red and 0xFF0000 gives
// pure blue.
QColor fromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The only two texts the choice column shows; setData rejects any other text for that column.
const QString yes = QStringLiteral("Да");
const QString no = QStringLiteral("Нет");

}

DiplomaListModel::DiplomaListModel(QObject *parent) : QAbstractTableModel(parent) {}

void DiplomaListModel::setPupils(const QList<DiplomaPupil> &pupils)
{
    beginResetModel();
    m_pupils = pupils;
    endResetModel();
}

// Rows out of range are ignored. The whole row is signalled because the choice also changes the
// row's background colour.
void DiplomaListModel::toggle(int row)
{
    if (row < 0 || row >= m_pupils.size())
        return;
    m_pupils[row].selected = !m_pupils[row].selected;
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

// One signal covers the whole table. It is skipped on an empty list, where index(-1, 0) would be
// invalid.
void DiplomaListModel::setAllSelected(bool selected)
{
    for (DiplomaPupil &pupil : m_pupils)
        pupil.selected = selected;
    if (!m_pupils.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_pupils.size()) - 1, ColumnCount - 1));
}

int DiplomaListModel::countSelected() const
{
    return int(std::count_if(m_pupils.cbegin(), m_pupils.cend(), [](const DiplomaPupil &p) { return p.selected; }));
}

// For example, a selected regional winner gets chosenBgr, an unselected one gets winnerBgr, and a
// pupil of any other status who is not selected gets no colour, so data() returns no background.
std::optional<quint32> DiplomaListModel::rowColourBgr(const DiplomaPupil &pupil)
{
    // Applied in order, the last that applies wins: the choice shows over the status.
    std::optional<quint32> colour;
    if (pupil.statusparticipantID == ParticipantStatus::RegionalWinner)
        colour = winnerBgr;
    if (pupil.statusparticipantID == ParticipantStatus::RegionalPrizeWinner)
        colour = prizeWinnerBgr;
    if (pupil.selected)
        colour = chosenBgr;
    return colour;
}

// The array's order must match the Column enum. Any column outside 0..ColumnCount-1 gives an empty
// string.
QString DiplomaListModel::fieldName(int column)
{
    static const char *names[] = {"appID", "userID", "checkOUT", "nameStatus", "surname", "name",
                                  "patronymic", "classStudy", "nameArea", "statusparticipantID"};
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(names[column]) : QString();
}

// Flat table: a valid parent has no children.
int DiplomaListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_pupils.size());
}

int DiplomaListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DiplomaListModel::data(const QModelIndex &index, int role) const
{
    // Columns outside the enum fall through every branch and return an empty variant.
    if (!index.isValid() || index.row() >= m_pupils.size())
        return {};
    const DiplomaPupil &p = m_pupils.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case AppID: return p.appID;
        case UserID: return p.userID;
        // EditRole returns the same yes/no text, so an editor's value goes back through setData
        // unchanged.
        case CheckOUT: return p.selected ? yes : no;
        case NameStatus: return p.nameStatus;
        case Surname: return p.surname;
        case Name: return p.name;
        case Patronymic: return p.patronymic;
        case ClassStudy: return p.classStudy;
        case NameArea: return p.nameArea;
        case StatusID: return p.statusparticipantID;
        }
    }
    if (role == Qt::BackgroundRole) {
        if (const auto colour = rowColourBgr(p))
            return fromBgr(*colour);
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        const bool centred = index.column() == CheckOUT || index.column() == ClassStudy;
        return QVariant::fromValue(Qt::Alignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    return {};
}

// Only EditRole is accepted. AppID, UserID and StatusID are refused by the default branch.
bool DiplomaListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= m_pupils.size())
        return false;
    DiplomaPupil &p = m_pupils[index.row()];
    const QString text = value.toString();
    switch (index.column()) {
    // A changed choice recolours the row, so the whole row is signalled and the function returns
    // early. Text columns signal only their own cell.
    case CheckOUT:
        if (text != yes && text != no)
            return false;
        p.selected = text == yes;
        Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
        return true;
    case NameStatus: p.nameStatus = text; break;
    case Surname: p.surname = text; break;
    case Name: p.name = text; break;
    case Patronymic: p.patronymic = text; break;
    case ClassStudy: p.classStudy = text; break;
    case NameArea: p.nameArea = text; break;
    default: return false;
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags DiplomaListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Relies on the enum order: every column from CheckOUT through NameArea is editable, and this
    // matches the columns setData accepts.
    if (index.isValid() && index.column() >= CheckOUT && index.column() <= NameArea)
        f |= Qt::ItemIsEditable;
    return f;
}

// Only horizontal headers get text; the hidden columns fall back to their field names.
QVariant DiplomaListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case CheckOUT: return QStringLiteral("Выбор");
    case NameStatus: return QStringLiteral("Статус");
    case Surname: return QStringLiteral("Фамилия");
    case Name: return QStringLiteral("Имя");
    case Patronymic: return QStringLiteral("Отчество");
    case ClassStudy: return QStringLiteral("Класс");
    case NameArea: return QStringLiteral("МО");
    default: return fieldName(section);
    }
}
