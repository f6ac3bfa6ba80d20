#include "NameChecks.h"

#include <QLineEdit>
#include <QPalette>

bool NameChecks::checkCyr(const QString &text)
{
    for (const QChar c : text) {
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            return true;
    }
    return false;
}

bool NameChecks::CheckSymbol(QLineEdit *field)
{
    const QString text = field->text();
    const bool latin = !text.isEmpty() && checkCyr(text.right(1));
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, latin ? Qt::red : Qt::white);
    palette.setColor(QPalette::Text, latin ? Qt::white : Qt::black);
    field->setPalette(palette);
    return !text.isEmpty() && !latin;
}

void NameChecks::watch(QLineEdit *field, std::function<void(bool)> changed)
{
    QObject::connect(field, &QLineEdit::textChanged, field, [field, changed = std::move(changed)] {
        const bool acceptable = CheckSymbol(field);
        if (changed)
            changed(acceptable);
    });
}
