#pragma once

#include "platform/build_context.h"
#include "platform/camera_service.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ekyc {

// The host's settings, the home page's context and what is derived from them.
class AppConfig {
public:
    // Colours are 0xAARRGGBB values.
    static constexpr quint32 kDefaultColor = 0xFF4CAF50;

    static AppConfig& instance();

    void setConfig(std::optional<QString> logo, std::optional<QString> color,
                   std::optional<QString> deviceType, std::optional<QString> partnerCode,
                   std::optional<QString> referralCode, std::optional<QString> campaignId,
                   std::optional<double> logoRatio, std::optional<QString> env);

    const std::optional<QString>& logo() const { return m_logo; }
    const std::optional<QString>& color() const { return m_color; }
    const std::optional<QString>& deviceType() const { return m_deviceType; }
    const std::optional<QString>& partnerCode() const { return m_partnerCode; }
    const std::optional<QString>& referralCode() const { return m_referralCode; }
    const std::optional<QString>& campaignId() const { return m_campaignId; }
    const std::optional<double>& logoRatio() const { return m_logoRatio; }
    const std::optional<QString>& env() const { return m_env; }

    // The theme colour as 0xAARRGGBB; the default green when unset or unreadable.
    quint32 getColor() const;
    static quint32 colorFromHex(const QString& text);

    // A new, not yet initialised controller for the camera, with the preset this device gets.
    std::unique_ptr<CameraController>
    getCameraController(const CameraDescription& description) const;
    ResolutionPreset cameraPreset() const;

    void setBuildContext(const BuildContext& context) { m_buildContext = context; }
    const BuildContext& getBuildContext() const { return m_buildContext; }

    // The built-in logo, used when the host gives none or no web address.
    static QString defaultLogo();

    // Called after every setConfig (the shell re-reads the theme, the banner the logo).
    void addListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }

    // Back to the state before the host's settings arrived (tests start from here).
    void reset();

private:
    AppConfig() = default;

    std::optional<QString> m_logo;
    std::optional<QString> m_color;
    std::optional<QString> m_deviceType;
    std::optional<QString> m_partnerCode;
    std::optional<QString> m_referralCode;
    std::optional<QString> m_campaignId;
    std::optional<double> m_logoRatio;
    std::optional<QString> m_env;
    BuildContext m_buildContext;
    std::vector<std::function<void()>> m_listeners;
};

// A real number as the console shows it: the shortest text that reads back the same value,
// always with a fractional part or an exponent ("3.0", "1.5", "1e+21").
QString realToText(double value);

} // namespace ekyc
