#pragma once

#include <QQmlNetworkAccessManagerFactory>

namespace ekyc {

// Network access of the module's QML views (the host's logo, card pictures): secure requests
// trust the same certificate authorities as the service client, including those the host
// added, so pictures served by the bank's service load wherever its answers do.
class ServiceNetworkFactory final : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager* create(QObject* parent) override;
};

} // namespace ekyc
