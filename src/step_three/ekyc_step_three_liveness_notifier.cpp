/*
 * Setters of the app-wide face-liveness state: each stores its value and emits changed, so every
 * view bound to either property redraws.
 */
#include "step_three/ekyc_step_three_liveness_notifier.h"

namespace ekyc {

void EKycStepThreeLivenessNotifier::setSaptureButtonState(int state) {
    m_captureButtonState = state;
    emit changed();
}

void EKycStepThreeLivenessNotifier::setLivenessMessage(const QString& message) {
    m_livenessMessage = message;
    emit changed();
}

// Resets the button to inactive and empties the prompt, with one changed signal for both.
void EKycStepThreeLivenessNotifier::clearData() {
    m_captureButtonState = Inactive;
    m_livenessMessage.clear();
    emit changed();
}

} // namespace ekyc
