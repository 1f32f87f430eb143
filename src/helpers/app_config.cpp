/*
 * Holds the host's settings in one process-wide AppConfig. setConfig stores them, swaps a logo
 * that is not a web address for the built-in one, prints them through the console, and then calls
 * each listener in the order added. The theme colour stays as text until getColor parses it. The
 * camera preset comes from the build context's platform, or from the current one. reset restores
 * the defaults but keeps the listeners.
 */
#include "helpers/app_config.h"

#include "helpers/console.h"
#include "platform/platform_info.h"

#include <charconv>
#include <cmath>

namespace ekyc {

namespace {

// An unset value prints as the literal text null, just like an unset logo ratio below.
QString orNull(const std::optional<QString>& value) {
    return value ? *value : QStringLiteral("null");
}

bool isHexDigits(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Only ASCII hex digits count, and an empty text is rejected as well.
        const bool hex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!hex)
            return false;
    }
    return !text.isEmpty();
}

// Thrown by the hexadecimal read so that getColor can print the reason, as a parse would.
struct ColorFormatError {
    QString message;
};

quint32 parseColor(const QString& text) {
    QString digits = text;
    // Every '#' is removed, not only a leading one. Six digits get an opaque FF alpha, so
    // "#123456" becomes 0xFF123456. Any length other than six or eight falls back to the default
    // without a message.
    digits.remove(QLatin1Char('#'));
    if (digits.size() == 6)
        digits.prepend(QStringLiteral("FF"));
    if (digits.size() != 8)
        return AppConfig::kDefaultColor;
    if (!isHexDigits(digits))
        throw ColorFormatError{QStringLiteral("FormatException: Invalid radix-16 number: ") +
                               digits};
    // Eight checked hex digits fit in 32 bits, so toUInt cannot overflow here.
    return quint32(digits.toUInt(nullptr, 16));
}

} // namespace

QString realToText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buffer[64];
    // With no format argument, to_chars picks the shorter of fixed and scientific text, which is
    // why an 'e' also counts as already showing a real number.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

AppConfig& AppConfig::instance() {
    static AppConfig config;
    return config;
}

QString AppConfig::defaultLogo() {
    return QStringLiteral(EKYC_DEFAULT_LOGO_URL);
}

void AppConfig::setConfig(std::optional<QString> logo, std::optional<QString> color,
                          std::optional<QString> deviceType, std::optional<QString> partnerCode,
                          std::optional<QString> referralCode, std::optional<QString> campaignId,
                          std::optional<double> logoRatio, std::optional<QString> env) {
    // The test is case-sensitive: "https" passes, but "HTTP" or a relative path gets the built-in
    // logo. The colour is stored unchecked and is parsed only when read.
    if (!logo || !logo->startsWith(QStringLiteral("http")))
        logo = defaultLogo();
    m_logo = std::move(logo);
    m_color = std::move(color);
    m_deviceType = std::move(deviceType);
    m_partnerCode = std::move(partnerCode);
    m_referralCode = std::move(referralCode);
    m_campaignId = std::move(campaignId);
    m_logoRatio = logoRatio;
    m_env = std::move(env);

    // The host's values are texts of its own: each stays on its line.
    const QString indent = QStringLiteral("    ");
    Console::printLines({QStringLiteral("SET-CONFIG"), indent + "_logo = " + orNull(m_logo) + ";",
                         indent + "_color = " + orNull(m_color) + ";",
                         indent + "_deviceType = " + orNull(m_deviceType) + ";",
                         indent + "_partnerCode = " + orNull(m_partnerCode) + ";",
                         indent + "_referralCode = " + orNull(m_referralCode) + ";",
                         indent + "_campaignId = " + orNull(m_campaignId) + ";",
                         indent + "_logoRatio = " +
                             (m_logoRatio ? realToText(*m_logoRatio) : QStringLiteral("null")) +
                             ";",
                         indent + "_env = " + orNull(m_env) + ";", indent});
    // Listeners run after the fields are set and printed, so each one sees the new values.
    for (const auto& listener : m_listeners)
        listener();
}

quint32 AppConfig::colorFromHex(const QString& text) {
    try {
        return parseColor(text);
    } catch (const ColorFormatError&) {
        return kDefaultColor;
    }
}

quint32 AppConfig::getColor() const {
    if (!m_color)
        return kDefaultColor;
    try {
        return parseColor(*m_color);
    } catch (const ColorFormatError& error) {
        // The parse message is printed and then the default is returned.
        Console::print(error.message);
        return kDefaultColor;
    }
}

ResolutionPreset AppConfig::cameraPreset() const {
    const PlatformInfo* platform =
        m_buildContext.platform ? m_buildContext.platform : &PlatformInfo::current();
    if (!platform->isIOS())
        return ResolutionPreset::High;
    // On iOS, a positive bottom inset gets High and none gets Medium; every other platform gets
    // High.
    return platform->bottomInset() > 0 ? ResolutionPreset::High : ResolutionPreset::Medium;
}

std::unique_ptr<CameraController>
AppConfig::getCameraController(const CameraDescription& description) const {
    return CameraService::current().createController(description, cameraPreset(), false);
}

void AppConfig::reset() {
    // Listeners are moved out before the whole object is replaced by a default one and then put
    // back, so the build context is cleared but the listeners survive.
    auto listeners = std::move(m_listeners);
    *this = AppConfig();
    m_listeners = std::move(listeners);
}

} // namespace ekyc
