#include "Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace {

class BoxSink : public MessageSink
{
public:
    bool show(Kind kind, const QString &text) override
    {
        QWidget *parent = QApplication::activeWindow();
        const QString shown = Messages::displayText(text);
        switch (kind) {
        case Kind::Information:
            QMessageBox::information(parent, QStringLiteral("Информация"), shown);
            return true;
        case Kind::Warning:
            QMessageBox::warning(parent, QStringLiteral("Предупреждение"), shown);
            return true;
        case Kind::Error:
            QMessageBox::critical(parent, QStringLiteral("Ошибка"), shown);
            return true;
        case Kind::Question:
            return QMessageBox::question(parent, QStringLiteral("Подтверждение"), shown,
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                == QMessageBox::Yes;
        case Kind::WarningYesCancel:
            return QMessageBox::warning(parent, QStringLiteral("Предупреждение"), shown,
                                        QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel)
                == QMessageBox::Yes;
        case Kind::WarningYesNo:
            return QMessageBox::warning(parent, QStringLiteral("Предупреждение"), shown,
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                == QMessageBox::Yes;
        }
        return false;
    }
};

BoxSink s_boxSink;
MessageSink *s_sink = &s_boxSink;

} // namespace

void Messages::information(const QString &text) { s_sink->show(MessageSink::Kind::Information, text); }
void Messages::warning(const QString &text) { s_sink->show(MessageSink::Kind::Warning, text); }
void Messages::error(const QString &text) { s_sink->show(MessageSink::Kind::Error, text); }
bool Messages::question(const QString &text) { return s_sink->show(MessageSink::Kind::Question, text); }
bool Messages::warningYesCancel(const QString &text) { return s_sink->show(MessageSink::Kind::WarningYesCancel, text); }
bool Messages::warningYesNo(const QString &text) { return s_sink->show(MessageSink::Kind::WarningYesNo, text); }

QString Messages::displayText(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void Messages::setSink(MessageSink *sink)
{
    s_sink = sink ? sink : &s_boxSink;
}
