list(APPEND EKYC_APP_SOURCES
    components/amount_format.h components/amount_format.cpp
    components/component_rules.h components/component_rules.cpp
    components/ekyc_drop_down_button_model.h
    components/ekyc_fonts.h components/ekyc_fonts.cpp
    components/sending_barrier.h components/sending_barrier.cpp
)
list(APPEND EKYC_APP_QML
    components/Theme.qml
    components/EKycPage.qml
    components/EKycToast.qml
    components/EKycSpinner.qml
    components/EKycMediumText.qml
    components/EKycTapArea.qml
    components/EKycFieldTap.qml
    components/EKycButtonAction.qml
    components/EKycButtonActionNoBg.qml
    components/EKycInputField.qml
    components/EKycErrorLine.qml
    components/EKycEditText.qml
    components/EKycEditTextPhoneNumber.qml
    components/EKycDropDownButton.qml
    components/EKycRadio.qml
    components/EKycLabelInfo.qml
    components/EKycLabelInfoCMND.qml
    components/EKycDashedSeperator.qml
    components/EKycBanner.qml
    components/Shimmer.qml
    components/ShimmerLoading.qml
    components/ShimmerImage.qml
    components/EKycStepIndicator.qml
)
set_source_files_properties(components/Theme.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)

# The application's images and fonts, at qrc:/EKyc/assets/... under the names the views use
# (Theme.image() maps "assets/images/x.png" and "./assets/images/x.png" there).
get_filename_component(EKYC_ASSETS_DIR ${CMAKE_CURRENT_LIST_DIR}/../../assets ABSOLUTE)
file(GLOB EKYC_ASSET_FILES CONFIGURE_DEPENDS
    ${EKYC_ASSETS_DIR}/images/*.png ${EKYC_ASSETS_DIR}/images/*.gif ${EKYC_ASSETS_DIR}/fonts/*.ttf)
foreach(asset IN LISTS EKYC_ASSET_FILES)
    file(RELATIVE_PATH alias ${EKYC_ASSETS_DIR}/.. ${asset})
    set_source_files_properties(${asset} PROPERTIES QT_RESOURCE_ALIAS ${alias})
    list(APPEND EKYC_APP_RESOURCES ${asset})
endforeach()

# Files of the module import it by name ("import EKyc") from any engine: Qt 6.4 looks for
# modules under ":/qt-project.org/imports" by default, so the module's generated qmldir is
# also served there; its "prefer :/EKyc/" line keeps the files loading from the module.
cmake_language(DEFER CALL qt_add_resources ekyc_app ekyc_import_qmldir
    PREFIX /qt-project.org/imports/EKyc
    BASE ${CMAKE_CURRENT_BINARY_DIR}/EKyc
    FILES ${CMAKE_CURRENT_BINARY_DIR}/EKyc/qmldir)
