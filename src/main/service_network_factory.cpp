#include "main/service_network_factory.h"

#include "apis/service_config.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace ekyc {

namespace {
class ServiceTrustingAccessManager final : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* data) override {
        if (request.url().scheme() != QLatin1String("https"))
            return QNetworkAccessManager::createRequest(operation, request, data);
        QNetworkRequest trusted(request);
        trusted.setSslConfiguration(ServiceConfig::sslConfiguration());
        return QNetworkAccessManager::createRequest(operation, trusted, data);
    }
};
} // namespace

QNetworkAccessManager* ServiceNetworkFactory::create(QObject* parent) {
    return new ServiceTrustingAccessManager(parent);
}

} // namespace ekyc
