#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

// Fetches a template picture over HTTP and decodes it. The call returns when the transfer is
// over; meanwhile the event loop runs, so the window stays responsive and the progress
// callback can move a bar. Failures come back as a Russian reason, never as a picture.
class TemplateFetcher
{
public:
    // received, expected (-1 when the server does not say)
    using Progress = std::function<void(qint64 received, qint64 expected)>;

    TemplateFetcher();
    ~TemplateFetcher();

    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // true with the picture in *image; false with the reason in errorText().
    bool fetch(const QUrl &url, QImage *image);
    // Stops a transfer in progress (the window is closing); fetch() then fails.
    void abort();

    const QString &errorText() const { return m_error; }

private:
    QNetworkAccessManager *m_manager;
    Progress m_progress;
    int m_timeoutMs = 30000;
    bool m_abort = false;
    std::function<void()> m_abortReply;
    QString m_error;
};
