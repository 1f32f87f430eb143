#include "components/component_rules.h"

#include "components/amount_format.h"
#include "components/ekyc_fonts.h"

#include <cmath>

namespace ekyc {

namespace component_rules {

double logoRatio(std::optional<double> hostRatio) {
    return hostRatio && *hostRatio > 0 ? *hostRatio : kDefaultLogoRatio;
}

double bannerHeight(double screenWidth, const QString& logo, std::optional<double> hostRatio) {
    if (logo.isEmpty())
        return 0;
    return screenWidth / logoRatio(hostRatio) + 8;
}

QString stepTitle(int step) {
    switch (step) {
    case 1:
        return QStringLiteral("Bước 1: Thông tin cơ bản");
    case 2:
        return QStringLiteral("Bước 2: Chọn số tài khoản mong muốn");
    case 3:
        return QStringLiteral("Bước 3: Chụp CMND/ CCCD và quay video");
    case 4:
        return QStringLiteral("Bước 4: Thông tin bổ sung và dịch vụ");
    case 5:
        return QStringLiteral("Thành công");
    default:
        return {};
    }
}

QString phoneCounter(int length) {
    return QStringLiteral("Còn lại %1/10 số").arg(kPhoneLength - length);
}

int dashCount(double width) {
    if (!(width > 0))
        return 0;
    return int(std::floor(width / 10.0));
}

} // namespace component_rules

ComponentRules::ComponentRules(QObject* parent)
    : QObject(parent) {
    // Every text of the module names one of the families, and every text reaches them
    // through this object: registering here puts them in place before the first text.
    registerFonts();
}

double ComponentRules::bannerHeight(double screenWidth, const QString& logo, bool hasRatio,
                                    double ratio) const {
    return component_rules::bannerHeight(screenWidth, logo,
                                         hasRatio ? std::optional(ratio) : std::nullopt);
}

double ComponentRules::logoRatio(bool hasRatio, double ratio) const {
    return component_rules::logoRatio(hasRatio ? std::optional(ratio) : std::nullopt);
}

QString ComponentRules::formatAmount(const QString& amount, const QString& currency) const {
    return ekyc::formatAmount(amount, currency);
}

QString ComponentRules::formatListPrice(const QString& amount, const QString& currency) const {
    return ekyc::formatListPrice(amount, currency);
}

} // namespace ekyc
