/*
 * Builds the stay widgets shared by the application and accompanying-person dialogs, and checks a
 * date pair through MunicipalApplications::datesProblem, showing its message when the pair is
 * refused.
 */
#include "StayFields.h"

#include "MunicipalApplications.h"
#include "core/AppEnvironment.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

QDateEdit *StayFields::makeDate(QWidget *parent, const char *objectName, const QString &hint)
{
    // Starts at AppEnvironment::today(), shown as dd.MM.yyyy with a calendar popup.
    auto *date = new QDateEdit(AppEnvironment::today(), parent);
    date->setObjectName(QString::fromLatin1(objectName));
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    Widgets::setHint(date, hint);
    return date;
}

QButtonGroup *StayFields::makeHotelChoice(QGroupBox *box, QWidget *owner)
{
    auto *row = new QHBoxLayout(box);
    auto *hotel = new QButtonGroup(owner);
    const QStringList items{QStringLiteral("Нет"), QStringLiteral("Да")};
    for (int i = 0; i < items.size(); ++i) {
        auto *item = new QRadioButton(items.at(i), box);
        item->setObjectName(box->objectName() + QStringLiteral("Item%1").arg(i));
        // Button ids 0 and 1 are the stored hotel values, so checkedId() gives 0 for "Нет" and 1
        // for "Да".
        hotel->addButton(item, i);
        row->addWidget(item);
    }
    hotel->button(0)->setChecked(true);
    return hotel;
}

bool StayFields::datesAccepted(QDateEdit *dateIn, QDateEdit *dateOut)
{
    const QString problem = MunicipalApplications::datesProblem(dateIn->date(), dateOut->date());
    if (problem.isEmpty())
        return true;
    Messages::error(problem);
    // The focus goes to the arrival date, the first field of the pair the message is about.
    dateIn->setFocus();
    return false;
}
