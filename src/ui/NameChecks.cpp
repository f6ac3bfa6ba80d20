/*
 * Checks typed name fields in two ways: colouring a field by its last character, and measuring its
 * length against a database column. `limitLength` stores a column length and a caption as dynamic
 * properties on the field. `fitColumns` later reads them back over every line edit of a form, and
 * `captionOf` works out the name to put in the error message.
 */
#include "NameChecks.h"

#include <QRegularExpression>

#include "Messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace {
constexpr char lengthProperty[] = "columnLength";
constexpr char captionProperty[] = "columnCaption";

// The caption a field is known by: the one given, else its label's text.
QString captionOf(const QLineEdit *field, const QWidget *form)
{
    // The caption comes first from the stored property, then from a label whose buddy is the field
    // (the last such label wins), then from the placeholder.
    QString caption = field->property(captionProperty).toString();
    if (caption.isEmpty()) {
        for (const QLabel *label : form->findChildren<QLabel *>())
            if (label->buddy() == field)
                caption = label->text();
    }
    if (caption.isEmpty())
        caption = field->placeholderText();
    // Mnemonic ampersands, markup tags, asterisks, blanks and a trailing colon are stripped, so
    // "<b>&Фамилия*:</b>" gives "Фамилия".
    caption.remove(QLatin1Char('&'));
    caption.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    caption.remove(QLatin1Char('*'));
    caption = caption.trimmed();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed();
}
}

bool NameChecks::checkCyr(const QString &text)
{
    for (const QChar c : text) {
        // Only ASCII Latin letters count; any other script, digit or sign gives false.
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            return true;
    }
    return false;
}

bool NameChecks::CheckSymbol(QLineEdit *field)
{
    const QString text = field->text();
    // Only the last character is judged, so a Latin letter typed earlier in the text does not keep
    // the field red.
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

void NameChecks::limitLength(QLineEdit *field, int columnLength, const QString &caption)
{
    // QLineEdit's own limit would cut a pasted text without a word.
    field->setMaxLength(32767);
    // `fitColumns` reads these properties back; a field without them reads a length of 0 and is
    // not checked.
    field->setProperty(lengthProperty, columnLength);
    field->setProperty(captionProperty, caption);
}

QString NameChecks::tooLong(const QString &caption, const QString &text, int columnLength)
{
    // Counts code points: a surrogate pair is counted once at its high half, so "😀", which has a
    // size of 2, counts as 1.
    qsizetype characters = 0;
    for (const QChar c : text)
        if (!c.isLowSurrogate())
            ++characters;
    if (characters <= columnLength)
        return {};
    return QStringLiteral("Поле «%1» длиннее %2 знаков (введено %3). Сократите его: ничего не сохранено.")
        .arg(caption).arg(columnLength).arg(characters);
}

bool NameChecks::fitColumns(QWidget *form)
{
    for (QLineEdit *field : form->findChildren<QLineEdit *>()) {
        const int length = field->property(lengthProperty).toInt();
        if (length <= 0)
            continue;
        // The server drops blanks at the end of a text that does not fit; anything else counts.
        QString text = field->text();
        // Trailing blanks are dropped before counting, so "Иванов  " in a 6-character column fits.
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        const QString message = tooLong(captionOf(field, form), text, length);
        if (!message.isEmpty()) {
            Messages::error(message);
            field->setFocus();
            // Stops at the first field that is too long, in `findChildren` order, after the
            // message box has been closed.
            return false;
        }
    }
    return true;
}
