#include "apis/service_config.h"

#include <QUrl>

#include <stdexcept>

#ifndef EKYC_SERVICE_URL_TEST
#error "EKYC_SERVICE_URL_TEST comes from the build (src/apis/sources.cmake)"
#endif

namespace ekyc {

namespace {

struct State {
    ServiceAddresses addresses = ServiceConfig::builtInAddresses();
    QList<QSslCertificate> extraCas;
    int jsonTimeoutMs = ServiceConfig::kDefaultJsonTimeoutMs;
    int uploadTimeoutMs = ServiceConfig::kDefaultUploadTimeoutMs;
};

State& state() {
    static State current;
    return current;
}

void requireServiceAddress(const QString& address, const char* which) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() ||
        !address.endsWith(QLatin1Char('/'))) {
        throw std::invalid_argument(std::string("the ") + which +
                                    " service address must be an https address ending in "
                                    "\"/\": " +
                                    address.toStdString());
    }
}

} // namespace

ServiceAddresses ServiceConfig::builtInAddresses() {
    return {QStringLiteral(EKYC_SERVICE_URL_TEST), QStringLiteral(EKYC_SERVICE_URL_PILOT),
            QStringLiteral(EKYC_SERVICE_URL_PRODUCTION)};
}

QString ServiceConfig::baseUrl(const QString& env) {
    const ServiceAddresses& addresses = state().addresses;
    if (env == QLatin1String("dev"))
        return addresses.test;
    if (env == QLatin1String("pilot"))
        return addresses.pilot;
    return addresses.production;
}

ServiceAddresses ServiceConfig::addresses() {
    return state().addresses;
}

void ServiceConfig::setService(const ServiceAddresses& addresses,
                               const QList<QSslCertificate>& extraCaCertificates) {
    requireServiceAddress(addresses.test, "test");
    requireServiceAddress(addresses.pilot, "pilot");
    requireServiceAddress(addresses.production, "production");
    for (const QSslCertificate& certificate : extraCaCertificates) {
        if (certificate.isNull())
            throw std::invalid_argument("an extra CA certificate is empty");
    }
    state().addresses = addresses;
    state().extraCas = extraCaCertificates;
}

QList<QSslCertificate> ServiceConfig::extraCaCertificates() {
    return state().extraCas;
}

QSslConfiguration ServiceConfig::sslConfiguration() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!state().extraCas.isEmpty())
        configuration.addCaCertificates(state().extraCas);
    return configuration;
}

int ServiceConfig::jsonTimeoutMs() {
    return state().jsonTimeoutMs;
}
int ServiceConfig::uploadTimeoutMs() {
    return state().uploadTimeoutMs;
}

void ServiceConfig::setTimeouts(int jsonMs, int uploadMs) {
    if (jsonMs <= 0 || uploadMs <= 0)
        throw std::invalid_argument("service time-outs must be positive");
    state().jsonTimeoutMs = jsonMs;
    state().uploadTimeoutMs = uploadMs;
}

void ServiceConfig::reset() {
    state() = State{};
}

} // namespace ekyc
