/*
 * Holds the service's three base addresses, its extra trusted CAs and two time-outs as
 * process-wide state. The picture-loading thread reads this state while the user-interface thread
 * may set it. Addresses and CAs sit behind one mutex, so setService replaces both together and
 * readers copy them out under the lock. The time-outs are separate atomics. Setters check all
 * input before changing anything, and reset returns to the build's values.
 */
#include "apis/service_config.h"

#include <QMutex>
#include <QUrl>

#include <atomic>
#include <stdexcept>

#ifndef EKYC_SERVICE_URL_TEST
#error "EKYC_SERVICE_URL_TEST comes from the build (src/apis/sources.cmake)"
#endif

namespace ekyc {

namespace {

// What the service is and how long it may take are read by the thread that loads the views'
// pictures as well, while the user-interface thread may set them.
struct State {
    ServiceAddresses addresses = ServiceConfig::builtInAddresses();
    QList<QSslCertificate> extraCas;
};

QMutex g_stateMutex;

State& state() {
    // Built on the first call, which is when its default addresses come from builtInAddresses;
    // reset assigns a fresh State, which calls builtInAddresses again.
    static State current;
    return current;
}

// Relaxed loads and stores read each time-out on its own, so a reader running during setTimeouts
// may see the new JSON value together with the old upload value.
std::atomic<int> g_jsonTimeoutMs{ServiceConfig::kDefaultJsonTimeoutMs};
std::atomic<int> g_uploadTimeoutMs{ServiceConfig::kDefaultUploadTimeoutMs};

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
    const ServiceAddresses addresses = ServiceConfig::addresses();
    // The comparison is exact, so "Dev" or "DEV" fall through to production.
    if (env == QLatin1String("dev"))
        return addresses.test;
    if (env == QLatin1String("pilot"))
        return addresses.pilot;
    return addresses.production;
}

ServiceAddresses ServiceConfig::addresses() {
    QMutexLocker lock(&g_stateMutex);
    return state().addresses;
}

void ServiceConfig::setService(const ServiceAddresses& addresses,
                               const QList<QSslCertificate>& extraCaCertificates) {
    requireServiceAddress(addresses.test, "test");
    requireServiceAddress(addresses.pilot, "pilot");
    requireServiceAddress(addresses.production, "production");
    // All checks run before the lock is taken, so any throw leaves the previous addresses and CAs
    // in place.
    for (const QSslCertificate& certificate : extraCaCertificates) {
        if (certificate.isNull())
            throw std::invalid_argument("an extra CA certificate is empty");
    }
    QMutexLocker lock(&g_stateMutex);
    state().addresses = addresses;
    state().extraCas = extraCaCertificates;
}

QList<QSslCertificate> ServiceConfig::extraCaCertificates() {
    QMutexLocker lock(&g_stateMutex);
    return state().extraCas;
}

QSslConfiguration ServiceConfig::sslConfiguration() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // Copied out under the mutex by extraCaCertificates, then added to the configuration without
    // holding the lock.
    const QList<QSslCertificate> extraCas = extraCaCertificates();
    if (!extraCas.isEmpty())
        configuration.addCaCertificates(extraCas);
    return configuration;
}

int ServiceConfig::jsonTimeoutMs() {
    return g_jsonTimeoutMs.load(std::memory_order_relaxed);
}
int ServiceConfig::uploadTimeoutMs() {
    return g_uploadTimeoutMs.load(std::memory_order_relaxed);
}

void ServiceConfig::setTimeouts(int jsonMs, int uploadMs) {
    // Both values are checked before either is stored, so a rejected call changes neither
    // time-out.
    if (jsonMs <= 0 || uploadMs <= 0)
        throw std::invalid_argument("service time-outs must be positive");
    g_jsonTimeoutMs.store(jsonMs, std::memory_order_relaxed);
    g_uploadTimeoutMs.store(uploadMs, std::memory_order_relaxed);
}

void ServiceConfig::reset() {
    {
        QMutexLocker lock(&g_stateMutex);
        state() = State{};
    }
    // Runs after the lock's scope has closed; the time-outs are atomics and need no mutex.
    setTimeouts(kDefaultJsonTimeoutMs, kDefaultUploadTimeoutMs);
}

} // namespace ekyc
