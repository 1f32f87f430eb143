list(APPEND EKYC_CORE_SOURCES
    platform/build_context.h
    platform/camera_service.h platform/camera_service.cpp
    platform/host_bridge.h platform/host_bridge.cpp
    platform/loading_overlay.h platform/loading_overlay.cpp
    platform/navigator.h platform/navigator.cpp
    platform/platform_info.h platform/platform_info.cpp
    platform/timers.h platform/timers.cpp
    platform/url_launcher.h platform/url_launcher.cpp
)
