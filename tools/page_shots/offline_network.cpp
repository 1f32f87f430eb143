/*
 * Answers network requests from a fixed table of bytes. createRequest looks up the request's full
 * URL string and wraps the match, or its absence, in a CannedReply. The reply sets its headers,
 * status or error at once but emits its signals from a zero-delay timer.
 */
#include "offline_network.h"

#include <QNetworkReply>
#include <QTimer>

namespace ekyc::shots {

namespace {

class CannedReply : public QNetworkReply {
public:
    CannedReply(const QNetworkRequest& request, const OfflineNetwork::Resource* resource,
                QObject* parent)
        : QNetworkReply(parent) {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        open(QIODevice::ReadOnly);
        if (resource) {
            m_bytes = resource->bytes;
            setHeader(QNetworkRequest::ContentTypeHeader, resource->contentType);
            setHeader(QNetworkRequest::ContentLengthHeader, m_bytes.size());
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        } else {
            setError(HostNotFoundError, QStringLiteral("No network while drawing"));
        }
        // The delay lets receivers that connect after createRequest returns still see
        // metaDataChanged and readyRead, or errorOccurred, and then finished.
        QTimer::singleShot(0, this, [this, found = resource != nullptr] {
            if (found) {
                emit metaDataChanged();
                emit readyRead();
            } else {
                emit errorOccurred(error());
            }
            setFinished(true);
            emit finished();
        });
    }

    void abort() override {}
    qint64 bytesAvailable() const override {
        // The unread part of the canned bytes is added to whatever the base class reports as
        // buffered.
        return m_bytes.size() - m_offset + QNetworkReply::bytesAvailable();
    }
    bool isSequential() const override { return true; }

protected:
    // Copies at most maxSize bytes onward from the current offset; returning -1 once all bytes are
    // consumed marks the end of data.
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = qMin(maxSize, qint64(m_bytes.size()) - m_offset);
        if (n <= 0)
            return -1;
        memcpy(data, m_bytes.constData() + m_offset, size_t(n));
        m_offset += n;
        return n;
    }

private:
    QByteArray m_bytes;
    qint64 m_offset = 0;
};

} // namespace

OfflineNetwork::OfflineNetwork(QHash<QString, Resource> resources, QObject* parent)
    : QNetworkAccessManager(parent)
    , m_resources(std::move(resources)) {}

QNetworkReply* OfflineNetwork::createRequest(Operation, const QNetworkRequest& request,
                                             QIODevice*) {
    // The key is the whole URL string, so a served address must match exactly, query and fragment
    // included.
    const auto found = m_resources.constFind(request.url().toString());
    return new CannedReply(request, found == m_resources.constEnd() ? nullptr : &found.value(),
                           this);
}

} // namespace ekyc::shots
