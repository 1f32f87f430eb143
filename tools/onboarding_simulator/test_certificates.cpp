/*
 * Loads or creates a CA certificate plus a server certificate and key for a local TLS test server.
 * generate writes an extensions file and runs openssl three times in the target folder: a
 * self-signed CA, then a server key with a signing request, then the server certificate signed by
 * the CA. It then reads the result back through load, so a generated set passes the same checks as
 * a stored one. load accepts a folder only when all three PEM files parse and both certificates
 * are inside their validity window right now.
 */
#include "onboarding_simulator.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

namespace ekyc::sim {

namespace {

// Output and error are merged so the exception text carries openssl's own messages. Not finishing
// within 60 s, a crash, or a nonzero exit all throw, and arguments.value(0) names the subcommand,
// such as "req" or "x509".
void runOpenssl(const QString& directory, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(directory);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        throw std::runtime_error(QStringLiteral("openssl %1 failed: %2 %3")
                                     .arg(arguments.value(0), process.errorString(),
                                          QString::fromLocal8Bit(process.readAll()))
                                     .toStdString());
    }
}

// A missing or unreadable file yields an empty array, which parses to a null certificate or key,
// so load returns nullopt instead of throwing.
QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

std::optional<TestCertificates> TestCertificates::load(const QString& directory) {
    const QDir dir(directory);
    TestCertificates certs;
    certs.caCertificatePath = dir.filePath(QStringLiteral("ca.pem"));
    certs.serverCertificatePath = dir.filePath(QStringLiteral("server.pem"));
    certs.serverKeyPath = dir.filePath(QStringLiteral("server.key"));
    certs.caCertificate = QSslCertificate(readFile(certs.caCertificatePath), QSsl::Pem);
    certs.serverCertificate = QSslCertificate(readFile(certs.serverCertificatePath), QSsl::Pem);
    certs.serverKey = QSslKey(readFile(certs.serverKeyPath), QSsl::Rsa, QSsl::Pem);
    if (certs.caCertificate.isNull() || certs.serverCertificate.isNull() ||
        certs.serverKey.isNull())
        return std::nullopt;
    // effectiveDate counts as valid and expiryDate as expired, so a set written 365 days ago or
    // earlier makes load return nullopt.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QSslCertificate* certificate : {&certs.caCertificate, &certs.serverCertificate}) {
        if (now < certificate->effectiveDate() || now >= certificate->expiryDate())
            return std::nullopt;
    }
    return certs;
}

TestCertificates TestCertificates::generate(const QString& directory) {
    std::shared_ptr<QTemporaryDir> temporary;
    QString path = directory;
    // An empty directory means a QTemporaryDir, whose owner travels with the result; a given
    // directory is created with its parents and the files stay there.
    if (path.isEmpty()) {
        temporary = std::make_shared<QTemporaryDir>();
        if (!temporary->isValid())
            throw std::runtime_error("cannot create a temporary directory for certificates");
        path = temporary->path();
    } else if (!QDir().mkpath(path)) {
        throw std::runtime_error("cannot create " + path.toStdString());
    }

    QFile extensions(QDir(path).filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the certificate extensions");
    extensions.write("basicConstraints=CA:FALSE\n"
                     "keyUsage=digitalSignature,keyEncipherment\n"
                     "extendedKeyUsage=serverAuth\n"
                     "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    extensions.close();

    // The CA key is written without a passphrase (-nodes), and the critical CA:TRUE and
    // keyCertSign extensions let it sign the server certificate next.
    runOpenssl(path, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "365", "-subj",
                      "/CN=Onboarding simulator test CA", "-keyout", "ca.key", "-out", "ca.pem",
                      "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                      "keyUsage=critical,keyCertSign,cRLSign"});
    runOpenssl(path, {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
                      "server.key", "-out", "server.csr"});
    // The server.ext written above is applied here; -CAcreateserial leaves a serial file beside
    // ca.pem.
    runOpenssl(path,
               {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                "-CAcreateserial", "-days", "365", "-extfile", "server.ext", "-out", "server.pem"});

    auto certs = load(path);
    if (!certs)
        throw std::runtime_error("openssl wrote certificates that cannot be read");
    // The shared pointer keeps the temporary directory, and so the files, on disk while any copy
    // of the returned TestCertificates lives.
    certs->m_temporary = std::move(temporary);
    return *certs;
}

} // namespace ekyc::sim
