// The onboarding-service simulator as a program, for the demo host and for trying the module
// by hand. Prints "listening on <base address>" and the CA file the module has to trust.

#include "onboarding_simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

// Returns 2 when --certificates-only lacks --cert-dir, 1 when certificates, the scenario or
// listening fail, and 0 after --certificates-only; otherwise it returns what the event loop
// returns.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("onboarding_simulator"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Onboarding-service simulator over HTTPS"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port on 127.0.0.1 (0: any free port)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption certOption(
        QStringLiteral("cert-dir"),
        QStringLiteral("Directory of ca.pem, server.pem and server.key; made with openssl when "
                       "they are missing (default: a temporary directory)."),
        QStringLiteral("dir"));
    const QCommandLineOption scenarioOption(QStringLiteral("scenario"),
                                            QStringLiteral("JSON scenario file to load."),
                                            QStringLiteral("file"));
    const QCommandLineOption certificatesOnlyOption(
        QStringLiteral("certificates-only"),
        QStringLiteral("Make the certificates in --cert-dir (unless valid ones are there) and "
                       "exit; the build makes the demo host's this way."));
    parser.addOptions({portOption, certOption, scenarioOption, certificatesOnlyOption});
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString dir = parser.value(certOption);
    if (parser.isSet(certificatesOnlyOption) && dir.isEmpty()) {
        err << "onboarding_simulator: --certificates-only needs --cert-dir" << Qt::endl;
        return 2;
    }
    ekyc::sim::TestCertificates certs;
    try {
        // With a directory, valid certificates already there are reused; otherwise generate writes
        // new ones into it, or into a temporary directory when none was given. certs keeps that
        // temporary directory alive until main returns, so the printed CA path stays readable.
        auto existing = dir.isEmpty() ? std::nullopt : ekyc::sim::TestCertificates::load(dir);
        certs = existing ? *existing : ekyc::sim::TestCertificates::generate(dir);
    } catch (const std::exception& error) {
        err << "onboarding_simulator: " << error.what() << Qt::endl;
        return 1;
    }
    if (parser.isSet(certificatesOnlyOption))
        return 0;

    ekyc::sim::OnboardingSimulator simulator;
    if (parser.isSet(scenarioOption)) {
        try {
            simulator.loadScenarioFile(parser.value(scenarioOption));
        } catch (const std::exception& error) {
            err << "onboarding_simulator: bad scenario: " << error.what() << Qt::endl;
            return 1;
        }
    }
    bool portOk = false;
    // toUInt fails on text that is not a number. Values above 65535 are refused before the cast to
    // quint16 could wrap them, and listen answers 0 when it cannot bind. Port 0 lets the system
    // choose, and baseUrl then shows the chosen port.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535 ||
        simulator.listen(certs.serverCertificate, certs.serverKey, quint16(port)) == 0) {
        err << "onboarding_simulator: cannot listen on port " << parser.value(portOption)
            << Qt::endl;
        return 1;
    }
    // Qt::endl flushes each line, so a process reading stdout sees the address and the CA path
    // before the event loop starts.
    out << "listening on " << simulator.baseUrl() << Qt::endl;
    out << "ca certificate " << certs.caCertificatePath << Qt::endl;
    out << "test otp " << ekyc::sim::OnboardingSimulator::testOtp << Qt::endl;
    return app.exec();
}
