#include "apis/service_config.h"
#include "step_four/ekyc_step_four_confirm_state.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace ekyc;

namespace {

const QString kHost = QStringLiteral("contract.test");

// Certificates made by the openssl command line: a genuine CA the host adds for the service, a
// forged CA with the same name, and server certificates for the contract host.
class Certificates {
public:
    Certificates() {
        write("leaf.ext", "basicConstraints=CA:FALSE\n"
                          "keyUsage=digitalSignature,keyEncipherment\n"
                          "extendedKeyUsage=serverAuth\n"
                          "subjectAltName=DNS:" +
                              kHost.toUtf8() + "\n");
        write("ca.cnf", "[ca]\ndefault_ca = test\n"
                        "[test]\ndatabase = index.txt\nnew_certs_dir = .\nserial = serial\n"
                        "default_md = sha256\npolicy = any\nunique_subject = no\n"
                        "[any]\ncommonName = supplied\n");
        write("index.txt", "");
        write("serial", "1000\n");
        for (const char* ca : {"genuine", "forged"}) {
            openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30", "-subj",
                     "/CN=Service test CA", "-keyout", QString(ca) + "-ca.key", "-out",
                     QString(ca) + "-ca.pem", "-addext", "basicConstraints=critical,CA:TRUE",
                     "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
        }
        openssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=" + kHost, "-keyout",
                 "leaf.key", "-out", "leaf.csr"});
        for (const char* ca : {"genuine", "forged"}) {
            openssl({"x509", "-req", "-in", "leaf.csr", "-CA", QString(ca) + "-ca.pem", "-CAkey",
                     QString(ca) + "-ca.key", "-CAcreateserial", "-days", "30", "-extfile",
                     "leaf.ext", "-out", QString(ca) + "-leaf.pem"});
        }
        openssl({"ca", "-batch", "-config", "ca.cnf", "-cert", "genuine-ca.pem", "-keyfile",
                 "genuine-ca.key", "-in", "leaf.csr", "-extfile", "leaf.ext", "-notext",
                 "-startdate", "20200101000000Z", "-enddate", "20210101000000Z", "-out",
                 "expired-leaf.pem"});
    }

    QSslCertificate operator[](const QString& name) const {
        QFile file(m_dir.filePath(name + ".pem"));
        file.open(QIODevice::ReadOnly);
        return QSslCertificate(file.readAll(), QSsl::Pem);
    }

private:
    void write(const QString& name, const QByteArray& bytes) {
        QFile file(m_dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    void openssl(const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("openssl"), arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            qFatal("openssl %s failed: %s", qPrintable(arguments.first()),
                   process.readAll().constData());
    }

    QTemporaryDir m_dir;
};

} // namespace

class TestContractCertificates : public QObject {
    Q_OBJECT

    std::unique_ptr<Certificates> m_certs;

private slots:
    void initTestCase() { m_certs = std::make_unique<Certificates>(); }
    void cleanupTestCase() { ServiceConfig::reset(); }

    // Only a chain that verifies to the CA the host added, for the contract host and within its
    // dates, is trusted by the contract page.
    void onlyAVerifiedChainIsTrusted_data() {
        QTest::addColumn<QStringList>("chain");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("genuine") << QStringList{"genuine-leaf"} << kHost << true;
        QTest::newRow("genuine with its CA")
            << QStringList{"genuine-leaf", "genuine-ca"} << kHost << true;
        QTest::newRow("forged CA of the same name")
            << QStringList{"forged-leaf", "forged-ca"} << kHost << false;
        QTest::newRow("forged leaf, genuine CA appended")
            << QStringList{"forged-leaf", "genuine-ca"} << kHost << false;
        QTest::newRow("the CA itself") << QStringList{"genuine-ca"} << kHost << false;
        QTest::newRow("expired") << QStringList{"expired-leaf", "genuine-ca"} << kHost << false;
        QTest::newRow("wrong host")
            << QStringList{"genuine-leaf", "genuine-ca"} << QStringLiteral("other.test") << false;
        QTest::newRow("empty") << QStringList{} << kHost << false;
    }
    void onlyAVerifiedChainIsTrusted() {
        QFETCH(QStringList, chain);
        QFETCH(QString, host);
        QFETCH(bool, trusted);
        ServiceConfig::reset();
        ServiceConfig::setService(ServiceConfig::builtInAddresses(), {(*m_certs)["genuine-ca"]});
        QList<QSslCertificate> certificates;
        for (const QString& name : chain)
            certificates.append((*m_certs)[name]);
        const QList<QSslCertificate> defaultCas =
            QSslConfiguration::defaultConfiguration().caCertificates();

        QCOMPARE(EKycContractState::trustsChain(certificates, host), trusted);
        // The application's own trust is left as it was.
        QCOMPARE(QSslConfiguration::defaultConfiguration().caCertificates(), defaultCas);

        // Without the host's CA nothing of it is trusted.
        ServiceConfig::reset();
        QVERIFY(!EKycContractState::trustsChain(certificates, host));
    }
};

QTEST_GUILESS_MAIN(TestContractCertificates)
#include "tst_contract_certificates.moc"
