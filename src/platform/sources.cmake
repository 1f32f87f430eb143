list(APPEND EKYC_CORE_SOURCES
    platform/build_context.h
    platform/camera_service.h platform/camera_service.cpp
    platform/host_bridge.h platform/host_bridge.cpp
    platform/loading_overlay.h platform/loading_overlay.cpp
    platform/mp4_writer.h platform/mp4_writer.cpp
    platform/navigator.h platform/navigator.cpp
    platform/page_stage.h platform/page_stage.cpp
    platform/platform_info.h platform/platform_info.cpp
    platform/qt_camera_service.h platform/qt_camera_service.cpp
    platform/simulated_camera.h platform/simulated_camera.cpp
    platform/timers.h platform/timers.cpp
    platform/url_launcher.h platform/url_launcher.cpp
)

# The camera service: frames in the on-device checks' frame type (ekyc_sdk), the device's
# cameras through Qt Multimedia, and the simulated cameras' pictures (QtGui) and MP4
# recordings (libavcodec/libavformat/libswscale). Found GLOBAL so that every target that links
# ekyc_core sees the imported targets.
find_package(Qt6 REQUIRED COMPONENTS Gui Multimedia GLOBAL)
find_package(PkgConfig REQUIRED)
pkg_check_modules(EKYC_LIBAV REQUIRED IMPORTED_TARGET GLOBAL
    libavcodec libavformat libavutil libswscale)
list(APPEND EKYC_CORE_LIBS ekyc_sdk Qt6::Gui Qt6::Multimedia PkgConfig::EKYC_LIBAV)
