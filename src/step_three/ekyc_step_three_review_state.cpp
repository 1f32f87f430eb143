/*
 * Runs the review page for one card side and its two taps. open pushes that side's QML page with
 * the fields the service read as page properties, then stores the returned entry in the new state
 * so retake can remove that same page. retake clears the side's shared picture in the notifier
 * before removing the page. proceed goes from the front review to the back camera page, and from
 * the back review to the liveness instruction.
 */
#include "step_three/ekyc_step_three_review_state.h"

#include "helpers/app_config.h"
#include "helpers/event_helper.h"
#include "main/app_scope.h"
#include "platform/navigator.h"
#include "step_three/ekyc_step_three_camera_state.h"
#include "step_three/liveness_pages.h"

#include <QFile>

namespace ekyc {

EKycStepThreeReviewState::EKycStepThreeReviewState(CardSide side, QObject* parent)
    : QObject(parent)
    , m_side(side) {}

// Returns null before any state is made when there is no navigator. If push returns null, m_entry
// stays null too.
NavigatorEntry* EKycStepThreeReviewState::open(CardSide side, const QVariantMap& properties) {
    Navigator* navigator = AppConfig::instance().getBuildContext().navigator;
    if (!navigator)
        return nullptr;
    auto* state = new EKycStepThreeReviewState(side);
    const QString page = side == CardSide::Front
                             ? QStringLiteral("step_three/EKycStepThreeFrontCameraReview")
                             : QStringLiteral("step_three/EKycStepThreeBackCameraReview");
    NavigatorEntry* entry =
        navigator->push(NavigatorEntry::Page, Navigator::qmlUrl(page), properties, state);
    state->m_entry = entry;
    return entry;
}

NavigatorEntry* EKycStepThreeReviewState::openFront(const QImage& image, const QString& name,
                                                    const QString& pid, const QString& dob) {
    return open(CardSide::Front, {{"image", image}, {"name", name}, {"pid", pid}, {"dob", dob}});
}

NavigatorEntry* EKycStepThreeReviewState::openBack(const QImage& image, const QString& issueDate,
                                                   const QString& doe, const QString& issueLoc,
                                                   const QString& type) {
    return open(CardSide::Back, {{"image", image},
                                 {"issueDate", issueDate},
                                 {"doe", doe},
                                 {"issueLoc", issueLoc},
                                 {"type", type}});
}

// Clearing first means the camera page below no longer shows the old picture once this page is
// removed. Without a navigator, the picture is still cleared but the page stays.
void EKycStepThreeReviewState::retake() {
    EventHelper::registerEventOnly(isFront() ? QStringLiteral("REGISTER_eKYC_OCR_CMND_F_RETRY")
                                             : QStringLiteral("REGISTER_eKYC_OCR_CMND_B_RETRY"));
    auto* notifier = AppScope::instance().get<EKycStepThreeNotifier>();
    if (isFront())
        notifier->clearCapturedFrontImage();
    else
        notifier->clearCapturedBackImage();
    if (Navigator* navigator = AppConfig::instance().getBuildContext().navigator)
        navigator->remove(m_entry);
}

// The front path needs no navigator here. The back path does nothing at all without one.
void EKycStepThreeReviewState::proceed() {
    EventHelper::registerEventOnly(isFront() ? QStringLiteral("REGISTER_eKYC_OCR_CMND_F")
                                             : QStringLiteral("REGISTER_eKYC_OCR_CMND_B"));
    if (isFront()) {
        EKycStepThreeCameraState::open(CardSide::Back);
        return;
    }
    Navigator* navigator = AppConfig::instance().getBuildContext().navigator;
    if (!navigator)
        return;
    openLivenessInstruction(*navigator);
}

} // namespace ekyc
