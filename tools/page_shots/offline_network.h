#pragma once

#include <QByteArray>
#include <QHash>
#include <QNetworkAccessManager>
#include <QQmlNetworkAccessManagerFactory>

namespace ekyc::shots {

// A network for drawing without the network: the given addresses answer with their bytes,
// every other address fails at once.
class OfflineNetwork : public QNetworkAccessManager {
public:
    struct Resource {
        QByteArray bytes;
        QByteArray contentType;
    };
    OfflineNetwork(QHash<QString, Resource> resources, QObject* parent = nullptr);

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* data) override;

private:
    QHash<QString, Resource> m_resources;
};

class OfflineNetworkFactory : public QQmlNetworkAccessManagerFactory {
public:
    explicit OfflineNetworkFactory(QHash<QString, OfflineNetwork::Resource> resources)
        : m_resources(std::move(resources)) {}
    QNetworkAccessManager* create(QObject* parent) override {
        return new OfflineNetwork(m_resources, parent);
    }

private:
    QHash<QString, OfflineNetwork::Resource> m_resources;
};

} // namespace ekyc::shots
