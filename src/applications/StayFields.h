#pragma once

#include <QString>

class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QWidget;

// The stay that an application and an accompanying person both carry: the need for a hotel
// ("Нет"/"Да") and the dates of arrival and departure.
namespace StayFields {

// A date field with a calendar, showing today.
QDateEdit *makeDate(QWidget *parent, const char *objectName, const QString &hint);
// The two choices in the box, named <box's objectName>Item0 and …Item1, "Нет" chosen.
QButtonGroup *makeHotelChoice(QGroupBox *box, QWidget *owner);
// Arrival after departure: the message, the focus on the arrival, false.
bool datesAccepted(QDateEdit *dateIn, QDateEdit *dateOut);

}
