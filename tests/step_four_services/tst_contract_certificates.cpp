/*
 * Generates real certificates with the openssl command line in a temporary directory and uses them
 * to test the contract page's trust check and the address it builds. A single Certificates object
 * is made in initTestCase and shared by every row. Each row of the trust test registers the
 * genuine CA through ServiceConfig::setService and asks EKycContractState::trustsChain about a
 * chain and a host. It then resets ServiceConfig and asks again, so trust is shown to come only
 * from the registered CA. The token test stores a token under "JWT", then parses contractUrl()
 * strictly and checks the line logBuild() writes.
 */
#include "apis/service_config.h"
#include "helpers/app_data.h"
#include "step_four/ekyc_step_four_confirm_state.h"
#include "test_module.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

using namespace ekyc;

namespace {

// The name every leaf is requested for: it is the common name of the shared request and the
// alternative name of most variants.
const QString kHost = QStringLiteral("contract.test");

// Certificates made by the openssl command line: a genuine CA the host adds for the service, a
// forged CA with the same name, and server certificates for the contract host.
class Certificates {
public:
    // Steps run in a fixed order because later commands read the files earlier ones wrote:
    // extension files, the ca database files, two CAs, one key and request, then the leaves. Every
    // leaf is made from the same request, so leaves differ only in their issuer, extensions and
    // dates.
    Certificates() {
        // Server authentication plus the host as a DNS alternative name. The genuine, forged and
        // expired leaves all use this file.
        write("leaf.ext", leafExtensions("serverAuth", "DNS:" + kHost.toUtf8()));
        // Leaves the genuine CA issued for other uses or naming the host otherwise.
        const QList<QPair<QString, QByteArray>> variants{
            {"client-leaf", leafExtensions("clientAuth", "DNS:" + kHost.toUtf8())},
            {"mail-leaf", leafExtensions("emailProtection,codeSigning", "DNS:" + kHost.toUtf8())},
            {"both-leaf", leafExtensions("clientAuth,serverAuth", "DNS:" + kHost.toUtf8())},
            {"no-purpose-leaf", leafExtensions({}, "DNS:" + kHost.toUtf8())},
            {"cn-only-leaf", leafExtensions("serverAuth", {})},
            {"other-name-leaf", leafExtensions("serverAuth", "DNS:other.test")},
            {"wildcard-leaf", leafExtensions("serverAuth", "DNS:*." + kHost.toUtf8())},
            {"ip-leaf", leafExtensions("serverAuth", "IP:127.0.0.1")}};
        // The `ca` command is used only for the expired leaf, because it takes an explicit start
        // and end date. It needs a database, a serial file and a policy. This policy asks only for
        // a common name, and unique_subject = no allows the same subject to be issued more than
        // once.
        write("ca.cnf", "[ca]\ndefault_ca = test\n"
                        "[test]\ndatabase = index.txt\nnew_certs_dir = .\nserial = serial\n"
                        "default_md = sha256\npolicy = any\nunique_subject = no\n"
                        "[any]\ncommonName = supplied\n");
        // The `ca` database starts empty; `ca` appends one line for the leaf it issues.
        write("index.txt", "");
        // First serial the `ca` command reads and advances.
        write("serial", "1000\n");
        // Both CAs get the same subject, so the genuine and forged CAs differ only in their keys.
        // -nodes leaves the keys unencrypted so no passphrase prompt stops the run. CA:TRUE and
        // keyCertSign let each CA sign leaves.
        for (const char* ca : {"genuine", "forged"}) {
            openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30", "-subj",
                     "/CN=Service test CA", "-keyout", QString(ca) + "-ca.key", "-out",
                     QString(ca) + "-ca.pem", "-addext", "basicConstraints=critical,CA:TRUE",
                     "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
        }
        // One key and request shared by every leaf. Its common name is the host, which the "host
        // in the common name only" row depends on.
        openssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=" + kHost, "-keyout",
                 "leaf.key", "-out", "leaf.csr"});
        // The same request is signed once by each CA, giving genuine-leaf.pem and forged-leaf.pem.
        // -CAcreateserial writes a serial file next to the CA so repeated signing works.
        for (const char* ca : {"genuine", "forged"}) {
            openssl({"x509", "-req", "-in", "leaf.csr", "-CA", QString(ca) + "-ca.pem", "-CAkey",
                     QString(ca) + "-ca.key", "-CAcreateserial", "-days", "30", "-extfile",
                     "leaf.ext", "-out", QString(ca) + "-leaf.pem"});
        }
        // Each variant gets its own extension file and is signed by the genuine CA. It therefore
        // differs from genuine-leaf only in its purposes or names.
        for (const auto& [name, extensions] : variants) {
            write(name + ".ext", extensions);
            openssl({"x509", "-req", "-in", "leaf.csr", "-CA", "genuine-ca.pem", "-CAkey",
                     "genuine-ca.key", "-CAcreateserial", "-days", "30", "-extfile", name + ".ext",
                     "-out", name + ".pem"});
        }
        // A leaf from the genuine CA whose validity window lies wholly in the past. -batch
        // suppresses the confirmation prompts, and -notext writes only the PEM block.
        openssl({"ca", "-batch", "-config", "ca.cnf", "-cert", "genuine-ca.pem", "-keyfile",
                 "genuine-ca.key", "-in", "leaf.csr", "-extfile", "leaf.ext", "-notext",
                 "-startdate", "20200101000000Z", "-enddate", "20210101000000Z", "-out",
                 "expired-leaf.pem"});
    }

    // Reads "<name>.pem" from the temporary directory. For a name with no file, the read gives no
    // bytes and the result is a null certificate.
    QSslCertificate operator[](const QString& name) const {
        QFile file(m_dir.filePath(name + ".pem"));
        file.open(QIODevice::ReadOnly);
        return QSslCertificate(file.readAll(), QSsl::Pem);
    }

private:
    // Builds an extension file for a leaf that is never a CA. An empty purposes argument omits
    // extendedKeyUsage, as in no-purpose-leaf, and empty names omit subjectAltName, as in
    // cn-only-leaf. For example, ("serverAuth", "DNS:contract.test") gives four lines.
    static QByteArray leafExtensions(const QByteArray& purposes, const QByteArray& names) {
        QByteArray extensions = "basicConstraints=CA:FALSE\n"
                                "keyUsage=digitalSignature,keyEncipherment\n";
        if (!purposes.isEmpty())
            extensions += "extendedKeyUsage=" + purposes + "\n";
        if (!names.isEmpty())
            extensions += "subjectAltName=" + names + "\n";
        return extensions;
    }

    void write(const QString& name, const QByteArray& bytes) {
        QFile file(m_dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    // Runs in the temporary directory so relative file names resolve there. Error output is merged
    // so that a failure message includes openssl's own diagnostics. A non-zero exit, or no finish
    // within 60 s, aborts the whole run, because every row needs every file.
    void openssl(const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("openssl"), arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            qFatal("openssl %s failed: %s", qPrintable(arguments.first()),
                   process.readAll().constData());
    }

    // Deleted with all generated files when the Certificates object is destroyed.
    QTemporaryDir m_dir;
};

} // namespace

class TestContractCertificates : public QObject {
    Q_OBJECT

    std::unique_ptr<Certificates> m_certs;

private slots:
    // Built once for all rows, since generating the certificates runs openssl about a dozen times.
    void initTestCase() { m_certs = std::make_unique<Certificates>(); }
    // Clears the registered CA so it does not outlast this test object.
    void cleanupTestCase() { ServiceConfig::reset(); }

    // Only a chain that verifies to the CA the host added, for the contract host and within its
    // dates, is trusted by the contract page.
    void onlyAVerifiedChainIsTrusted_data() {
        QTest::addColumn<QStringList>("chain");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("trusted");
        // The leaf alone is enough, because the genuine CA is already registered as a trust
        // anchor.
        QTest::newRow("genuine") << QStringList{"genuine-leaf"} << kHost << true;
        QTest::newRow("genuine with its CA")
            << QStringList{"genuine-leaf", "genuine-ca"} << kHost << true;
        // Same CA name, different key: the leaf's signature does not verify against the registered
        // CA even though the names match.
        QTest::newRow("forged CA of the same name")
            << QStringList{"forged-leaf", "forged-ca"} << kHost << false;
        // Appending the genuine CA does not help, because it did not sign this leaf.
        QTest::newRow("forged leaf, genuine CA appended")
            << QStringList{"forged-leaf", "genuine-ca"} << kHost << false;
        // The CA certificate offered as the server's own has no alternative name for the host.
        QTest::newRow("the CA itself") << QStringList{"genuine-ca"} << kHost << false;
        QTest::newRow("expired") << QStringList{"expired-leaf", "genuine-ca"} << kHost << false;
        QTest::newRow("wrong host")
            << QStringList{"genuine-leaf", "genuine-ca"} << QStringLiteral("other.test") << false;
        // An empty chain must be refused, not accepted because there is nothing to check.
        QTest::newRow("empty") << QStringList{} << kHost << false;
        // As browsers judge a server: a leaf that states its purposes must name server
        // authentication, and the host must be among its subject alternative names (its common
        // name alone does not count).
        QTest::newRow("client authentication only")
            << QStringList{"client-leaf", "genuine-ca"} << kHost << false;
        QTest::newRow("mail and code signing")
            << QStringList{"mail-leaf", "genuine-ca"} << kHost << false;
        QTest::newRow("client and server authentication")
            << QStringList{"both-leaf", "genuine-ca"} << kHost << true;
        QTest::newRow("no purposes stated")
            << QStringList{"no-purpose-leaf", "genuine-ca"} << kHost << true;
        QTest::newRow("host in the common name only")
            << QStringList{"cn-only-leaf", "genuine-ca"} << kHost << false;
        QTest::newRow("other alternative name")
            << QStringList{"other-name-leaf", "genuine-ca"} << kHost << false;
        QTest::newRow("wildcard name")
            << QStringList{"wildcard-leaf"} << QStringLiteral("www.contract.test") << true;
        QTest::newRow("wildcard name, one label only")
            << QStringList{"wildcard-leaf"} << QStringLiteral("a.www.contract.test") << false;
        // An IP alternative name is matched against a host given as an address.
        QTest::newRow("address") << QStringList{"ip-leaf"} << QStringLiteral("127.0.0.1") << true;
    }
    void onlyAVerifiedChainIsTrusted() {
        QFETCH(QStringList, chain);
        QFETCH(QString, host);
        QFETCH(bool, trusted);
        // Clears the CA registered by the previous row before this row registers it again.
        ServiceConfig::reset();
        // The genuine CA is registered together with the built-in addresses; it is the only CA any
        // row can verify against.
        ServiceConfig::setService(ServiceConfig::builtInAddresses(), {(*m_certs)["genuine-ca"]});
        QList<QSslCertificate> certificates;
        for (const QString& name : chain)
            certificates.append((*m_certs)[name]);
        // Snapshot taken before the check, to prove that trustsChain does not install the CA into
        // the application-wide SSL configuration.
        const QList<QSslCertificate> defaultCas =
            QSslConfiguration::defaultConfiguration().caCertificates();

        QCOMPARE(EKycContractState::trustsChain(certificates, host), trusted);
        // The application's own trust is left as it was.
        QCOMPARE(QSslConfiguration::defaultConfiguration().caCertificates(), defaultCas);

        // Without the host's CA nothing of it is trusted.
        ServiceConfig::reset();
        // After the reset, even the rows expected to be trusted must fail, so their trust came
        // from the registered CA and not from the system store.
        QVERIFY(!EKycContractState::trustsChain(certificates, host));
    }

    // The token is one query value whatever it holds: percent-encoded in the address (a real
    // token's characters stay as they are) and hidden whole on the console.
    void tokenIsOneQueryValue_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("unchanged");
        // Letters, digits, '-', '.', '_' and '~' are all unreserved in a URL, so this token is
        // expected to appear unencoded.
        QTest::newRow("real token") << "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIwOTEifQ.s1g-n_at~ure"
                                    << true;
        QTest::newRow("blank") << "abc123 def456" << false;
        QTest::newRow("hash") << "abc123#def456" << false;
        QTest::newRow("ampersand") << "abc123&jwt=def456" << false;
        QTest::newRow("quote") << "abc123\"def456" << false;
        QTest::newRow("percent and plus") << "abc123%20+def456" << false;
        QTest::newRow("not ASCII") << "abc123ệdef456" << false;
    }
    // Each row checks four things: the address keeps the production prefix, a plain token is
    // copied exactly, a strict parse succeeds, and the query holds one item that decodes back to
    // the token. For example, "abc123&jwt=def456" must not become two query items.
    void tokenIsOneQueryValue() {
        QFETCH(QString, token);
        QFETCH(bool, unchanged);
        test::TestModule module;
        ServiceConfig::reset();
        // The contract state reads the token from this AppData key.
        AppData::instance().setValue("JWT", token);
        EKycContractState contract;
        const QString prefix = ServiceConfig::addresses().production + "contract?token=";
        QVERIFY(contract.contractUrl().startsWith(prefix));
        // A token with any character outside the unreserved set must differ from the raw
        // concatenation, because that character is percent-encoded.
        QCOMPARE(contract.contractUrl() == prefix + token, unchanged);
        const QUrl address(contract.contractUrl(), QUrl::StrictMode);
        QVERIFY(address.isValid());
        const QUrlQuery query(address);
        QCOMPARE(query.queryItems().size(), 1);
        QCOMPARE(query.queryItemValue("token", QUrl::FullyDecoded), token);

        // TestModule captures the console lines. The single line must end with the mask, and
        // neither half of any token may appear, even when the token contains separators.
        contract.logBuild();
        QCOMPARE(module.lines().size(), 1);
        QVERIFY2(module.lines().first().endsWith("contract?token=***"),
                 qPrintable(module.lines().first()));
        for (const char* piece : {"abc123", "def456"})
            QVERIFY(!module.lines().first().contains(piece));
    }
};

// A GUI-less main is enough, because only network and certificate classes are used.
QTEST_GUILESS_MAIN(TestContractCertificates)
#include "tst_contract_certificates.moc"
