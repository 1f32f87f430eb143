#include "helpers/toast_helper.h"

#include "helpers/app_config.h"
#include "helpers/app_func.h"
#include "helpers/service_text.h"
#include "platform/navigator.h"

#include <QPointer>

namespace ekyc {

namespace {
bool g_isShowing = false;
} // namespace

bool ToastHelper::isShowing() {
    return g_isShowing;
}

void ToastHelper::show(const QString& message, bool error) {
    Navigator* navigator = AppConfig::instance().getBuildContext().navigator;
    g_isShowing = true;
    if (!navigator)
        return;

    NavigatorEntry* sheet = navigator->push(
        NavigatorEntry::Toast, Navigator::qmlUrl(QStringLiteral("components/EKycToast")),
        {{QStringLiteral("message"), shownServiceText(message, kMaxCharacters, kMaxLines)},
         {QStringLiteral("error"), error}});
    QObject::connect(sheet, &NavigatorEntry::routeEnded, [] { g_isShowing = false; });

    // The timer closes this toast's own sheet only: whatever was opened above it in the
    // meantime (a page, a dialog, another toast) stays.
    QPointer<Navigator> stack = navigator;
    QPointer<NavigatorEntry> own = sheet;
    AppFunc::setTimeout(
        [stack, own] {
            if (stack && own && stack->contains(own))
                stack->remove(own);
        },
        kDurationMs);
}

} // namespace ekyc
