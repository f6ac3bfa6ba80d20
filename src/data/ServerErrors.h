#pragma once

#include <QString>

class QSqlError;

// What the database server or its client library meant, in Russian: both word their errors in
// English only ("Data too long for column 'surname' at row 1"). The error's own text still
// follows wherever it is shown, for the administrator.
namespace ServerErrors {

// One sentence for the user, naming the field where the server names a column ("Фамилия" for
// `surname`); empty for an error it has no words for.
QString cause(const QSqlError &error);

// The caption of a column of the database the way the windows call it; the column's own name
// when it has none.
QString fieldCaption(const QString &column);

}
