/*
 * Sends one message over SMTP with libcurl. send builds the message and checks each recipient
 * before any connection is tried, then prepares curl's global state once, and sets up an easy
 * handle that reads the message through readUpload. Then it performs the transfer. Only a failure
 * to connect at all comes back as false with lastError set; every other failure is an AppError
 * whose text failureText builds from the curl code and curl's own message.
 */
#include "MailSend.h"

#include "MailMessage.h"
#include "core/AppError.h"

#include <curl/curl.h>

#include <memory>

namespace {

struct Upload
{
    QByteArray data;
    qsizetype offset = 0;
};

// Copies as much as curl's buffer holds from where the last call stopped; once offset reaches the
// end it returns 0, which curl takes as the end of the message.
size_t readUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    const qsizetype left = upload->data.size() - upload->offset;
    const qsizetype n = std::min<qsizetype>(left, qsizetype(size * count));
    memcpy(buffer, upload->data.constData() + upload->offset, size_t(n));
    upload->offset += n;
    return size_t(n);
}

void ensureGlobalInit()
{
    // The static initialiser runs once per process, so a failed curl_global_init is not retried
    // and every later send throws the same error.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!done)
        throw AppError(QStringLiteral("Ошибка отправки почты: не удалось подготовить почтовый клиент."));
}

bool isAddress(const QString &address)
{
    // Exactly one @, neither first nor last, and only printable ASCII other than space and angle
    // brackets: a@b passes, while "a b@c" and <a@b> do not, since send wraps each address in angle
    // brackets itself.
    if (address.count(QLatin1Char('@')) != 1 || address.startsWith(QLatin1Char('@')) || address.endsWith(QLatin1Char('@')))
        return false;
    for (const QChar c : address) {
        if (c.unicode() <= 0x20 || c.unicode() > 0x7E || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return false;
    }
    return true;
}

QString failureText(CURLcode code, const QString &detail)
{
    QString reason;
    switch (code) {
    // Login, certificate, other TLS and timeout codes get their own reason; any other code falls
    // to the general one.
    case CURLE_LOGIN_DENIED:
        reason = QStringLiteral("почтовый сервер не принял имя пользователя или пароль почтового ящика отправителя.");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        reason = QStringLiteral("сертификат почтового сервера не прошёл проверку, защищённое соединение не установлено.");
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_USE_SSL_FAILED:
        reason = QStringLiteral("не удалось установить защищённое соединение с почтовым сервером.");
        break;
    case CURLE_OPERATION_TIMEDOUT:
        reason = QStringLiteral("почтовый сервер не ответил вовремя.");
        break;
    default:
        reason = QStringLiteral("почтовый сервер не принял письмо.");
        break;
    }
    return QStringLiteral("Ошибка отправки почты: %1\n\r(%2)").arg(reason, detail);
}

} // namespace

MailSend::MailSend(const MailProfile &profile)
    : m_profile(profile)
{
}

bool MailSend::send(const QString &subject, const QString &subjectName, const QString &body, const QString &AdressTo)
{
    // Cleared first so that lastError only describes this call.
    m_lastError.clear();
    MailMessage message;
    message.subject = subject;
    message.senderName = subjectName;
    message.senderAddress = m_profile.mailbox;
    message.body = body;
    message.recipients = MailMessage::parseAddressList(AdressTo);
    if (message.recipients.isEmpty())
        throw AppError(QStringLiteral("Ошибка отправки почты: не указан адрес получателя."));
    for (const QString &address : std::as_const(message.recipients)) {
        if (!isAddress(address))
            throw AppError(QStringLiteral("Ошибка отправки почты: «%1» не является адресом электронной почты.").arg(address));
    }

    ensureGlobalInit();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        throw AppError(QStringLiteral("Ошибка отправки почты: не удалось подготовить почтовый клиент."));

    // curl keeps pointers to the recipient list, the upload and the error buffer, so these locals
    // must outlive curl_easy_perform.
    curl_slist *rcpt = nullptr;
    for (const QString &address : std::as_const(message.recipients))
        rcpt = curl_slist_append(rcpt, ('<' + address.toLatin1() + '>').constData());
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> rcptGuard(rcpt, &curl_slist_free_all);

    Upload upload{message.toBytes(), 0};
    const QByteArray url = "smtps://" + m_profile.server.toUtf8() + ':' + QByteArray::number(m_profile.port);
    const QByteArray user = m_profile.mailbox.toUtf8();
    const QByteArray password = m_profile.password.toUtf8();
    const QByteArray from = '<' + m_profile.mailbox.toLatin1() + '>';
    const QByteArray caFile = m_profile.caFile.toLocal8Bit();
    char errorBuffer[CURL_ERROR_SIZE] = {};

    CURL *h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &readUpload);
    curl_easy_setopt(h, CURLOPT_READDATA, &upload);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
    // Nothing older than TLS 1.2 is offered, and the server must prove who it is.
    curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    // 20 seconds to connect and 60 for the whole transfer; NOSIGNAL keeps curl from using signals
    // to enforce these timeouts.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode code = curl_easy_perform(h);
    if (code == CURLE_OK)
        return true;

    // curl's own message from the error buffer when it wrote one, else the generic text for the
    // code.
    const QString detail = QString::fromLocal8Bit(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
    curl_off_t connectTime = 0;
    curl_easy_getinfo(h, CURLINFO_CONNECT_TIME_T, &connectTime);
    // A timeout with a connect time of 0 ran out before any connection was made, so it counts like
    // an unresolved host or a refused connection and returns false; a timeout after connecting
    // throws instead.
    const bool neverConnected = code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT
        || (code == CURLE_OPERATION_TIMEDOUT && connectTime == 0);
    if (neverConnected) {
        m_lastError = QStringLiteral("Нет соединения с почтовым сервером %1:%2 (%3)").arg(m_profile.server).arg(m_profile.port).arg(detail);
        return false;
    }
    throw AppError(failureText(code, detail));
}
