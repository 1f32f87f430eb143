#pragma once

#include <QQmlNetworkAccessManagerFactory>

namespace ekyc {

// Network access of the module's QML views (the host's logo, card pictures): secure requests
// trust the same certificate authorities as the service client, including those the host
// added, so pictures served by the bank's service load wherever its answers do. Every read is
// bounded as the service client's are, in time (to the last byte) and in size: a picture that
// passes a bound fails as a picture that cannot load does.
class ServiceNetworkFactory final : public QQmlNetworkAccessManagerFactory {
public:
    // Far above a card picture or a logo (tens to hundreds of kilobytes).
    static constexpr qint64 kMaxPictureBytes = 8 * 1024 * 1024;

    QNetworkAccessManager* create(QObject* parent) override;
};

} // namespace ekyc
