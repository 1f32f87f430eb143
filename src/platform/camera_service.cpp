#include "platform/camera_service.h"

namespace ekyc {

namespace {
CameraService* g_current = nullptr;
} // namespace

CameraService& CameraService::current() {
    static SimulatedCameraService none;
    return g_current ? *g_current : none;
}

void CameraService::setCurrent(CameraService* service) {
    g_current = service;
}

QCoro::Task<QList<CameraDescription>> SimulatedCameraService::availableCameras() {
    if (!m_failureCode.isEmpty())
        throw CameraException(m_failureCode, m_failureDescription);
    co_return m_cameras;
}

std::unique_ptr<CameraController>
SimulatedCameraService::createController(const CameraDescription& description,
                                         ResolutionPreset preset, bool enableAudio) {
    return std::make_unique<CameraController>(description, preset, enableAudio);
}

} // namespace ekyc
