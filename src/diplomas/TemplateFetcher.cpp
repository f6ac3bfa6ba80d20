/*
 * Fetches one picture per call and blocks in a nested event loop until the reply finishes. While
 * the loop runs, abort() can reach the reply through a closure that fetch() stores. Once the reply
 * is over, the checks run in this order: abort flag, HTTP status, network error, declared length,
 * JPEG decoding. The first check that fails leaves its Russian reason in m_error and returns
 * false.
 */
#include "TemplateFetcher.h"

#include <QBuffer>
#include <QEventLoop>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

TemplateFetcher::TemplateFetcher() : m_manager(new QNetworkAccessManager) {}

TemplateFetcher::~TemplateFetcher()
{
    delete m_manager;
}

// m_abortReply is empty outside a transfer, so an abort between calls only sets the flag, and the
// next fetch() clears it again.
void TemplateFetcher::abort()
{
    m_abort = true;
    if (m_abortReply)
        m_abortReply();
}

bool TemplateFetcher::fetch(const QUrl &url, QImage *image)
{
    m_error.clear();
    m_abort = false;
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    // Follows redirects, but not from HTTPS to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_manager->get(request);
    // Cleared again right after the loop, before deleteLater(), so a later abort() never touches a
    // deleted reply.
    m_abortReply = [reply] { reply->abort(); };

    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [this](qint64 received, qint64 total) {
        if (m_progress)
            m_progress(received, total);
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply can already be finished here; waiting for its signal then could block for good.
    if (!reply->isFinished())
        loop.exec();
    m_abortReply = nullptr;

    // An aborted reply may be closed, and readAll() is only used on an open device.
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    reply->deleteLater();

    // Qt ends a reply that hits the transfer timeout with OperationCanceledError, the same code
    // abort() causes. The flag is therefore checked first, so a closing window is not reported as
    // a timeout.
    if (m_abort) {
        m_error = QStringLiteral("передача прервана");
        return false;
    }
    // The status is tested before the network error because a 4xx reply also carries an error
    // code, and this message is clearer.
    if (status >= 400) {
        m_error = status == 404 ? QStringLiteral("файл %1 не найден на сервере (HTTP 404)").arg(url.path())
                                : QStringLiteral("сервер ответил HTTP %1 %2").arg(status).arg(reason).trimmed();
        return false;
    }
    switch (error) {
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::ConnectionRefusedError:
        m_error = QStringLiteral("файловый сервер %1 недоступен (соединение отклонено)").arg(url.authority());
        return false;
    case QNetworkReply::HostNotFoundError:
        m_error = QStringLiteral("файловый сервер %1 не найден").arg(url.host());
        return false;
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        // With the default 30000 ms this reads "не ответил за 30 с".
        m_error = QStringLiteral("файловый сервер %1 не ответил за %2 с").arg(url.authority()).arg(m_timeoutMs / 1000.0);
        return false;
    case QNetworkReply::RemoteHostClosedError:
        m_error = QStringLiteral("сервер закрыл соединение, файл получен не полностью (%1 байт)").arg(body.size());
        return false;
    default:
        m_error = QStringLiteral("ошибка сети (%1): %2").arg(int(error)).arg(reply->errorString());
        return false;
    }
    // A missing header skips the test. Example: a header of 1000 with 600 bytes received gives
    // "600 из 1000 байт".
    if (length.isValid() && length.toLongLong() != body.size()) {
        m_error = QStringLiteral("файл получен не полностью: %1 из %2 байт").arg(body.size()).arg(length.toLongLong());
        return false;
    }

    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    // A template of an A4 page at 600 dpi takes 139 MB decoded, above Qt's default limit.
    if (QImageReader::allocationLimit() < 512)
        QImageReader::setAllocationLimit(512);
    QImageReader reader(&buffer, "jpeg");
    QImage decoded;
    // A body not starting with the two bytes tested here is refused before any decoding is tried.
    if (!body.startsWith("\xFF\xD8") || !reader.read(&decoded) || decoded.isNull()) {
        m_error = QStringLiteral("файл %1 не является изображением JPEG").arg(url.path());
        return false;
    }
    *image = std::move(decoded);
    return true;
}
