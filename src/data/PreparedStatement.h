#pragma once

#include <QMap>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

class TDataSC;

// A named statement of the catalogue prepared once and executed many times with new values,
// for changes that run the same statement for every pupil of a school. Each execution passes
// the data module's statement hook, as Statement does; failures raise AppError.
class PreparedStatement
{
public:
    PreparedStatement(TDataSC &dataModule, const QString &name);

    void bind(const QString &param, const QVariant &value);
    void exec();
    int rowsAffected() const { return m_query.numRowsAffected(); }

private:
    void fail(const QString &heading); // "…запроса «%1»:", the name filled in

    TDataSC &m_dataModule;
    QString m_name;
    QString m_text;
    QStringList m_parameters;
    QMap<QString, QVariant> m_bound; // lower-case parameter -> value
    QSqlQuery m_query;
    bool m_prepared = false;
};
