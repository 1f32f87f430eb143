/*
 * Holds the device description for the whole process: current() returns a function-local static
 * that is built on first use. Each setter stores a value only when it differs from the old one and
 * then emits the shared changed() signal. Bindings on any of these properties therefore
 * re-evaluate once for each real change.
 */
#include "platform/platform_info.h"

namespace ekyc {

PlatformInfo& PlatformInfo::current() {
    static PlatformInfo info;
    return info;
}

void PlatformInfo::setIOS(bool ios) {
    if (m_ios != ios) {
        m_ios = ios;
        emit changed();
    }
}

void PlatformInfo::setBottomInset(double inset) {
    if (m_bottomInset != inset) {
        m_bottomInset = inset;
        emit changed();
    }
}

void PlatformInfo::setTopInset(double inset) {
    if (m_topInset != inset) {
        m_topInset = inset;
        emit changed();
    }
}

void PlatformInfo::setLeftInset(double inset) {
    if (m_leftInset != inset) {
        m_leftInset = inset;
        emit changed();
    }
}

void PlatformInfo::setRightInset(double inset) {
    if (m_rightInset != inset) {
        m_rightInset = inset;
        emit changed();
    }
}

void PlatformInfo::setScreenSize(QSizeF size) {
    if (m_screenSize != size) {
        m_screenSize = size;
        emit changed();
    }
}

} // namespace ekyc
