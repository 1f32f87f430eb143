// The shared components, the page frame, toasts and the loading overlay.
#include "page_shots.h"

#include "helpers/app_config.h"
#include "helpers/toast_helper.h"
#include "platform/loading_overlay.h"
#include "platform/platform_info.h"

namespace {

// Builds the resource URL of a gallery page from its bare file name. For example,
// gallery("ButtonsGallery") gives "qrc:/page_shots/gallery/ButtonsGallery.qml". The name is read
// as Latin-1, so only plain ASCII names come through unchanged.
QString gallery(const char* file) {
    return QStringLiteral("qrc:/page_shots/gallery/%1.qml").arg(QLatin1String(file));
}

// Sets only the second and seventh values of the app configuration and passes std::nullopt for the
// rest. The context is unused; taking it gives the function the setup signature, so it can be
// passed straight to shots.add. Shots registered without it, such as default-theme and no-logo,
// skip this call.
void hostSettings(ekyc::shots::ShotContext&) {
    ekyc::AppConfig::instance().setConfig(std::nullopt, QStringLiteral("#1b7f4b"), std::nullopt,
                                          std::nullopt, std::nullopt, std::nullopt, 3.0,
                                          std::nullopt);
}

} // namespace

EKYC_PAGE_SHOTS(components) {
    using ekyc::shots::ShotContext;
    // Each shot pairs a "Component/variant" name with the page to load, and the fourth argument
    // runs hostSettings as its setup. The next shot loads the same gallery without that setup.
    shots.add("EKycButtonAction/gallery", gallery("ButtonsGallery"), {}, hostSettings);
    shots.add("EKycButtonAction/default-theme", gallery("ButtonsGallery"));
    shots.add("EKycEditText/gallery", gallery("TextFieldsGallery"), {}, hostSettings);
    shots.add("EKycEditTextPhoneNumber/gallery", gallery("PhoneFieldGallery"), {}, hostSettings);
    shots.add("EKycDropDownButton/gallery", gallery("ChoicesGallery"), {}, hostSettings);
    shots.add("EKycDropDownButton/open", gallery("ChoicesGallery"), {}, hostSettings,
              [](ShotContext&, QQuickItem* root) {
                  // The last argument receives the loaded root item. Here it finds the item named
                  // "dropDown" under that root and taps it.
                  ShotContext::tap(ShotContext::find(root, "dropDown"));
              });
    shots.add("EKycEditTextPhoneNumber/typing", gallery("PhoneFieldGallery"), {}, hostSettings,
              [](ShotContext&, QQuickItem* root) {
                  // The tap must come first: type is given the root rather than the field, so the
                  // keys reach whichever item the tap has focused.
                  ShotContext::tap(ShotContext::find(root, "input"));
                  ShotContext::type(root, "0912");
              });
    shots.add("EKycMediumText/gallery", gallery("TextsGallery"), {}, hostSettings);
    shots.add("EKycBanner/gallery", gallery("HeaderGallery"), {}, hostSettings);
    shots.add("EKycBanner/no-logo", gallery("HeaderGallery"));
    shots.add("EKycPage/ios-insets", gallery("TextFieldsGallery"), {}, [](ShotContext& context) {
        hostSettings(context);
        // hostSettings runs first. Then the shared PlatformInfo::current() object is switched to
        // iOS with top and bottom insets of 47 and 34.
        ekyc::PlatformInfo::current().setIOS(true);
        ekyc::PlatformInfo::current().setTopInset(47);
        ekyc::PlatformInfo::current().setBottomInset(34);
    });
    shots.add("EKycToast/normal", gallery("ButtonsGallery"), {}, [](ShotContext& context) {
        hostSettings(context);
        // Toast shots load an unrelated gallery and raise the toast from the setup, over that
        // page.
        ekyc::ToastHelper::show(QStringLiteral("Đã gửi lại mã OTP"));
    });
    shots.add("EKycToast/error", gallery("ButtonsGallery"), {}, [](ShotContext& context) {
        hostSettings(context);
        ekyc::ToastHelper::showError(QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau"));
    });
    shots.add("EKycToast/long", gallery("ButtonsGallery"), {}, [](ShotContext& context) {
        hostSettings(context);
        ekyc::ToastHelper::showError(
            QStringLiteral("Số điện thoại đã được đăng ký tài khoản. Vui lòng liên hệ tổng đài "
                           "để được hỗ trợ hoặc dùng số điện thoại khác"));
    });
    // A message that looks like markup shows its characters.
    shots.add("EKycToast/markup", gallery("ButtonsGallery"), {}, [](ShotContext& context) {
        hostSettings(context);
        ekyc::ToastHelper::showError(
            QStringLiteral(R"(<img src="logo.png" width=200 height=80><br><b>Gọi 1900 0000</b>)"));
    });
    // A service's message of any length shows its start, inside the box on every phone.
    for (const QSize screen : {QSize(320, 640), QSize(390, 844), QSize(430, 932)}) {
        // The Shot is built field by field because its screen size has to be set, and the short
        // add form does not take one. The name ends in the width, e.g.
        // "EKycToast/service-text-320". The repeated sentence is 51 characters, so 20000 copies
        // make a message of 1,020,000 characters.
        ekyc::shots::Shot shot{
            QStringLiteral("EKycToast/service-text-%1").arg(screen.width()),
            gallery("ButtonsGallery"),
            {},
            [](ShotContext& context) {
                hostSettings(context);
                ekyc::ToastHelper::showError(
                    QStringLiteral("Số điện thoại không hợp lệ, vui lòng kiểm tra lại. ")
                        .repeated(20000));
            },
            {},
            ekyc::NavigatorEntry::Page};
        shot.screen = screen;
        shots.add(std::move(shot));
        // A refusal of many short segments, each on a line of its own.
        ekyc::shots::Shot lines{
            QStringLiteral("EKycToast/service-lines-%1").arg(screen.width()),
            gallery("ButtonsGallery"),
            {},
            [](ShotContext& context) {
                hostSettings(context);
                QStringList segments;
                for (int i = 0; i < 40; ++i)
                    segments.append(QStringLiteral("Lỗi %1").arg(i));
                // Each of "Lỗi 0" to "Lỗi 9" takes 6 characters with its separator, and each later
                // segment takes 7. So left(151) keeps 60 + 13 × 7 characters: the first 23
                // segments, up to "Lỗi 22", ending on a line separator.
                ekyc::ToastHelper::showError(segments.join(QChar::LineSeparator).left(151));
            },
            {},
            ekyc::NavigatorEntry::Page};
        lines.screen = screen;
        shots.add(std::move(lines));
    }
    // Every component by its own name too.
    const std::pair<const char*, const char*> galleries[] = {
        {"EKycButtonActionNoBg", "ButtonsGallery"},
        {"EKycRadio", "ChoicesGallery"},
        {"EKycLabelInfo", "TextsGallery"},
        {"EKycLabelInfoCMND", "TextsGallery"},
        {"EKycDashedSeperator", "TextsGallery"},
        {"EKycStepIndicator", "HeaderGallery"},
        {"Shimmer", "HeaderGallery"},
        {"ShimmerLoading", "HeaderGallery"},
        {"ShimmerImage", "HeaderGallery"}};
    // Each name becomes "<component>/gallery", e.g. "EKycRadio/gallery" on ChoicesGallery. Several
    // names share one file, so the same page is captured under each of them.
    for (const auto& [component, file] : galleries) {
        shots.add(QLatin1String(component) + QStringLiteral("/gallery"), gallery(file), {},
                  hostSettings);
    }
    // The URL is left empty and the setup pushes the Choices gallery itself, giving it a
    // choiceError property that holds the message.
    shots.add("EKycErrorLine/under-a-choice", QString(), {}, [](ShotContext& context) {
        hostSettings(context);
        context.push(
            gallery("ChoicesGallery"),
            {{QStringLiteral("choiceError"), QStringLiteral("Vui lòng chọn mục đích sử dụng")}});
    });
    shots.add("EKycLoadingOverlay/shown", gallery("ButtonsGallery"), {}, [](ShotContext& context) {
        hostSettings(context);
        // The shared overlay is shown after hostSettings, on top of the Buttons gallery.
        ekyc::LoadingOverlay::current().show();
    });
}
