#include "main/ekyc_shell.h"

#include "helpers/app_config.h"

namespace ekyc {

EKycShell::EKycShell(QObject* parent)
    : QObject(parent) {
    AppConfig::instance().addListener([this] { emit configChanged(); });
}

EKycShell* EKycShell::create(QQmlEngine*, QJSEngine*) {
    static auto* shell = new EKycShell;
    QJSEngine::setObjectOwnership(shell, QJSEngine::CppOwnership);
    return shell;
}

QColor EKycShell::themeColor() const {
    return QColor::fromRgba(AppConfig::instance().getColor());
}

QString EKycShell::logo() const {
    return AppConfig::instance().logo().value_or(QString());
}

double EKycShell::logoRatio() const {
    return AppConfig::instance().logoRatio().value_or(0.0);
}

bool EKycShell::hasLogoRatio() const {
    return AppConfig::instance().logoRatio().has_value();
}

} // namespace ekyc
