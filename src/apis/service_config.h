#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>

namespace ekyc {

// Where the onboarding service lives and how the module talks to it. The three base addresses
// are fixed by the build (CMake cache values EKYC_SERVICE_URL_TEST, _PILOT, _PRODUCTION); an
// embedding application (or the demo host, or a test) replaces them, together with extra CA
// certificates it trusts, through setService. TLS peer verification is never switched off.
struct ServiceAddresses {
    QString test;       // environment "dev"
    QString pilot;      // environment "pilot"
    QString production; // any other environment
};

class ServiceConfig {
public:
    static constexpr int kDefaultJsonTimeoutMs = 30000;
    static constexpr int kDefaultUploadTimeoutMs = 120000;

    // The base address for an environment setting, compared exactly: "dev" selects the test
    // service, "pilot" the pilot service, anything else (absent included) production.
    static QString baseUrl(const QString& env);

    static ServiceAddresses addresses();
    static ServiceAddresses builtInAddresses();

    // Replaces the three addresses and the extra trusted CAs in one go. Each address must be an
    // https address ending in "/"; otherwise std::invalid_argument is thrown and nothing changes.
    static void setService(const ServiceAddresses& addresses,
                           const QList<QSslCertificate>& extraCaCertificates = {});

    // The CA certificates the embedding application added for the service.
    static QList<QSslCertificate> extraCaCertificates();
    // The system's trust store plus the extra CAs; peers are always verified.
    static QSslConfiguration sslConfiguration();

    // The longest a request waits in all, from sending to the answer's last byte; a request
    // still unanswered then fails like a transport error.
    static int jsonTimeoutMs();
    static int uploadTimeoutMs();
    static void setTimeouts(int jsonMs, int uploadMs);

    // The built-in addresses, no extra CAs and the default time-outs (tests start from here).
    static void reset();
};

} // namespace ekyc
