/*
 * Keeps one process-wide key-to-text map, created on first use.
 */
#include "helpers/app_data.h"

namespace ekyc {

AppData& AppData::instance() {
    static AppData data;
    return data;
}

std::optional<QString> AppData::getValue(const QString& key) const {
    const auto it = m_values.constFind(key);
    // A missing key gives none, which is different from a stored empty text.
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace ekyc
