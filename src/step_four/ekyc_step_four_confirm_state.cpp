#include "step_four/ekyc_step_four_confirm_state.h"

#include "apis/api_helper.h"
#include "apis/service_config.h"
#include "helpers/app_config.h"
#include "helpers/console.h"
#include "helpers/event_helper.h"
#include "main/app_scope.h"
#include "platform/platform_info.h"
#include "platform/url_launcher.h"
#include "step_four/ekyc_step_four_notifier.h"

#include <QHostAddress>
#include <QSslCertificate>
#include <QSslCertificateExtension>
#include <QSslConfiguration>
#include <QUrl>
#include <QWebEngineCertificateError>

#include <algorithm>

namespace ekyc {

EKycStepFourConfirmState::EKycStepFourConfirmState(QObject* parent)
    : QObject(parent) {}

NavigatorEntry* EKycStepFourConfirmState::open(Navigator& navigator) {
    return navigator.push(NavigatorEntry::FullScreenDialog,
                          Navigator::qmlUrl(QStringLiteral("step_four/EKycStepFourConfirm")), {},
                          new EKycStepFourConfirmState);
}

QCoro::Task<> EKycStepFourConfirmState::openUrl(QString url) {
    if (url.endsWith(QLatin1String(".pdf")) && PlatformInfo::current().isAndroid())
        url = kViewerUrl + url;
    try {
        UrlLauncher& launcher = UrlLauncher::current();
        const QUrl address(url);
        if (launcher.canLaunch(address))
            launcher.launch(address);
    } catch (...) {
        // A launcher that fails leaves the page as it is.
    }
    co_return;
}

void EKycStepFourConfirmState::onTermsTapped() {
    // The terms are a web page, not a PDF: Android still shows them through the viewer.
    const QString url = PlatformInfo::current().isAndroid() ? kViewerUrl + kTermsUrl : kTermsUrl;
    openUrl(url);
}

void EKycStepFourConfirmState::onContractTapped() {
    if (Navigator* navigator = AppConfig::instance().getBuildContext().navigator)
        EKycContractState::open(*navigator);
}

void EKycStepFourConfirmState::onConfirm() {
    EKycStepFourNotifier* state = AppScope::instance().get<EKycStepFourNotifier>();
    if (state->isRegisteringOtp())
        return;
    EventHelper::registerEventOnly(QStringLiteral("REGISTER_eKYC_TNC_SUCCESS"));
    state->startRegisterOTPFinalStep();
}

void EKycStepFourConfirmState::onCancel(NavigatorEntry* entry) {
    EventHelper::registerEventOnly(QStringLiteral("REGISTER_eKYC_TNC_BACK"));
    Navigator* navigator = AppConfig::instance().getBuildContext().navigator;
    if (navigator && entry && navigator->contains(entry))
        navigator->remove(entry);
}

EKycContractState::EKycContractState(QObject* parent)
    : QObject(parent) {
    // Both values are at hand: the address is set in one step, while this page exists.
    const ApiHelper api;
    // The token is one query value: a blank, "#", "&" or quote in it must not end it (a real
    // token's characters are all left as they are).
    m_contractUrl = api.getUrl() + QStringLiteral("contract?token=") +
                    QString::fromLatin1(QUrl::toPercentEncoding(api.getJWT()));
    m_isLoaded = true;
}

NavigatorEntry* EKycContractState::open(Navigator& navigator) {
    return navigator.push(NavigatorEntry::Page,
                          Navigator::qmlUrl(QStringLiteral("step_four/EKycContract")), {},
                          new EKycContractState);
}

void EKycContractState::logBuild() const {
    Console::print(QStringLiteral("AAAA: ") + m_contractUrl);
}

namespace {

// A leaf that states its purposes must name server authentication (or every purpose).
bool allowsServerAuthentication(const QSslCertificate& leaf) {
    for (const QSslCertificateExtension& extension : leaf.extensions()) {
        if (extension.oid() != QLatin1String("2.5.29.37"))
            continue;
        // Qt reads the purposes into a list of names; anything else is a purpose it cannot tell.
        if (extension.value().typeId() != QMetaType::QVariantList)
            return false;
        const QVariantList purposes = extension.value().toList();
        return std::any_of(purposes.begin(), purposes.end(), [](const QVariant& purpose) {
            const QString name = purpose.toString();
            return name == QLatin1String("TLS Web Server Authentication") ||
                   name == QLatin1String("serverAuth") ||
                   name == QLatin1String("1.3.6.1.5.5.7.3.1");
        });
    }
    return true;
}

// One DNS name of a certificate against the host: letter case aside, equal, or a wildcard
// standing for exactly the leftmost label ("*.example.vn" covers "a.example.vn" only).
bool nameMatches(const QString& name, const QString& host) {
    if (name.compare(host, Qt::CaseInsensitive) == 0)
        return true;
    if (!name.startsWith(QLatin1String("*.")) || name.count(u'.') < 2)
        return false;
    const qsizetype dot = host.indexOf(u'.');
    return dot > 0 && host.mid(dot).compare(name.mid(1), Qt::CaseInsensitive) == 0;
}

} // namespace

// As browsers judge a server's leaf: the host must be among its subject alternative names (its
// common name does not count), and it must be meant for server authentication.
bool EKycContractState::servesHost(const QSslCertificate& leaf, const QString& host) {
    if (!allowsServerAuthentication(leaf))
        return false;
    const auto names = leaf.subjectAlternativeNames();
    const QHostAddress address(host);
    if (!address.isNull()) {
        const QStringList addresses = names.values(QSsl::IpAddressEntry);
        return std::any_of(addresses.begin(), addresses.end(),
                           [&](const QString& entry) { return QHostAddress(entry) == address; });
    }
    const QStringList dnsNames = names.values(QSsl::DnsEntry);
    return std::any_of(dnsNames.begin(), dnsNames.end(),
                       [&](const QString& name) { return nameMatches(name, host); });
}

bool EKycContractState::acceptsCertificate(const QVariant& value) const {
    if (value.metaType() != QMetaType::fromType<QWebEngineCertificateError>())
        return false;
    const auto& error = *static_cast<const QWebEngineCertificateError*>(value.constData());
    if (error.type() != QWebEngineCertificateError::CertificateAuthorityInvalid)
        return false;
    return trustsChain(error.certificateChain(), error.url().host());
}

bool EKycContractState::trustsChain(const QList<QSslCertificate>& chain, const QString& host) {
    const QList<QSslCertificate> hostCas = ServiceConfig::extraCaCertificates();
    if (chain.isEmpty() || hostCas.isEmpty() || host.isEmpty())
        return false;
    if (!servesHost(chain.first(), host))
        return false;
    // The server may send its CA along; verification looks the anchor up among the host's CAs
    // and must not take it from the chain.
    QList<QSslCertificate> presented;
    for (const QSslCertificate& certificate : chain) {
        if (!hostCas.contains(certificate))
            presented.append(certificate);
    }
    if (presented.isEmpty())
        return false;
    // QSslCertificate::verify anchors on the default configuration's CAs: for this one check
    // they are the host's CAs alone, and the application's own trust is put back at once.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration hostOnly = saved;
    hostOnly.setCaCertificates(hostCas);
    QSslConfiguration::setDefaultConfiguration(hostOnly);
    const QList<QSslError> errors = QSslCertificate::verify(presented, host);
    QSslConfiguration::setDefaultConfiguration(saved);
    return errors.isEmpty();
}

} // namespace ekyc
