list(APPEND EKYC_APP_SOURCES
    main/app_scope.h main/app_scope.cpp
    main/ekyc_module.h main/ekyc_module.cpp
    main/ekyc_shell.h main/ekyc_shell.cpp
    main/flow_pages.h main/flow_pages.cpp
    main/qt_url_launcher.h main/qt_url_launcher.cpp
    main/service_network_factory.h main/service_network_factory.cpp
    main/state_objects.h main/state_objects.cpp
)
list(APPEND EKYC_APP_QML
    main/EKycRoot.qml
    main/EKycHome.qml
    main/EKycPlaceholderPage.qml
)
