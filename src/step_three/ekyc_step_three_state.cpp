/*
 * Backs the identity-capture introduction page. open() pushes the page with a new instance of this
 * class as its state. The page reads the constant terms address, openUrl hands addresses to the
 * platform launcher, and start() moves on to the front-side camera page.
 */
#include "step_three/ekyc_step_three_state.h"

#include "helpers/app_config.h"
#include "platform/navigator.h"
#include "platform/platform_info.h"
#include "platform/url_launcher.h"
#include "step_three/ekyc_step_three_camera_state.h"

namespace ekyc {

QString EKycStepThreeState::termsUrl() {
    return QStringLiteral("https://www.talvik.com.vn/documents/"
                          "dieu-kien-giao-dich-chung-tai-khoan-thanh-toan.pdf");
}

QString EKycStepThreeState::documentViewerPrefix() {
    return QStringLiteral("https://docs.google.com/gview?embedded=true&url=");
}

void EKycStepThreeState::open() {
    if (Navigator* navigator = AppConfig::instance().getBuildContext().navigator)
        navigator->push(NavigatorEntry::Page, Navigator::qmlUrl("step_three/EKycStepThree"), {},
                        new EKycStepThreeState);
}

void EKycStepThreeState::openUrl(const QString& url) {
    UrlLauncher& launcher = UrlLauncher::current();
    // The check runs on the address as given, before any viewer prefix is added. An address the
    // launcher refuses is dropped without notice.
    if (!launcher.canLaunch(QUrl(url)))
        return;
    QString address = url;
    if (url.endsWith(QLatin1String(".pdf")) && PlatformInfo::current().isAndroid())
        address = documentViewerPrefix() + url;
    launcher.launch(QUrl(address));
}

void EKycStepThreeState::start() {
    EKycStepThreeCameraState::open(CardSide::Front);
}

} // namespace ekyc
