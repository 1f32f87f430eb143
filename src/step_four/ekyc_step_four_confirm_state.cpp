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

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>
#include <QWebEngineCertificateError>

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
    m_contractUrl = api.getUrl() + QStringLiteral("contract?token=") + api.getJWT();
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
