#pragma once

#include <QString>
#include <stdexcept>

// An error that ends a user action. The application's general handler shows its text in an
// error box; core code raises it and never shows anything itself.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};
