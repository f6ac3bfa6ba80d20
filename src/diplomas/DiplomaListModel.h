#pragma once

#include "DiplomaRun.h"

#include <QAbstractTableModel>
#include <QList>
#include <QRgb>

// The in-memory list of the diploma window (MemList): one row per regional-stage application,
// with the choice "Выбор" and texts the coordinator may type over for the drawing only.
// Rows are coloured by status, and chosen rows pale green over that.
class DiplomaListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Columns in the grid's order; appID, userID and statusparticipantID are hidden.
    enum Column { AppID, UserID, CheckOUT, NameStatus, Surname, Name, Patronymic, ClassStudy, NameArea, StatusID, ColumnCount };

    static constexpr quint32 winnerBgr = 8421616;       // 8080F0, light red
    static constexpr quint32 prizeWinnerBgr = 12180223; // B9DAFF, light peach
    static constexpr quint32 chosenBgr = 10025880;      // 98FB98, pale green

    explicit DiplomaListModel(QObject *parent = nullptr);

    void setPupils(const QList<DiplomaPupil> &pupils);
    const QList<DiplomaPupil> &pupils() const { return m_pupils; }

    void toggle(int row);
    void setAllSelected(bool selected);
    int countSelected() const;

    // The background of a row, when it has one.
    static std::optional<quint32> rowColourBgr(const DiplomaPupil &pupil);
    static QString fieldName(int column);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<DiplomaPupil> m_pupils;
};
