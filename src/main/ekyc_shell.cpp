/*
 * Backs the QML shell singleton: each engine gets a shell of its own that reads theme and logo
 * straight from AppConfig, while a config listener re-emits configChanged for as long as that
 * shell lives.
 */
#include "main/ekyc_shell.h"

#include "helpers/app_config.h"

#include <QPointer>

namespace ekyc {

EKycShell::EKycShell(QObject* parent)
    : QObject(parent) {
    // The listener outlives the shell: each engine owns (and deletes) its own shell.
    AppConfig::instance().addListener([self = QPointer<EKycShell>(this)] {
        // The QPointer goes null once the engine has deleted this shell, so the listener then does
        // nothing.
        if (self)
            emit self->configChanged();
    });
}

EKycShell* EKycShell::create(QQmlEngine*, QJSEngine*) {
    return new EKycShell;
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

// Lets QML tell a missing ratio apart from the 0.0 that logoRatio() returns without one.
bool EKycShell::hasLogoRatio() const {
    return AppConfig::instance().logoRatio().has_value();
}

} // namespace ekyc
