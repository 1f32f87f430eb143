/*
 * Gives every QML engine an access manager that applies the service's SSL configuration to https
 * requests. Each reply, secure or not, is bound by the service's JSON timeout and by the picture
 * size limit.
 */
#include "main/service_network_factory.h"

#include "apis/reply_bounds.h"
#include "apis/service_config.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace ekyc {

namespace {
class ServiceTrustingAccessManager final : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* data) override {
        // The incoming request is const, so a copy carries the configuration; plain http requests
        // keep their own.
        QNetworkRequest bounded(request);
        if (request.url().scheme() == QLatin1String("https"))
            bounded.setSslConfiguration(ServiceConfig::sslConfiguration());
        QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, bounded, data);
        // The watch covers every reply, not only https ones.
        ReplyBounds::watch(reply, ServiceConfig::jsonTimeoutMs(),
                           ServiceNetworkFactory::kMaxPictureBytes);
        return reply;
    }
};
} // namespace

QNetworkAccessManager* ServiceNetworkFactory::create(QObject* parent) {
    return new ServiceTrustingAccessManager(parent);
}

} // namespace ekyc
