#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace ekyc {

// In-memory store of the module's run; the access token lives here under "JWT" and nowhere else.
class AppData {
public:
    static AppData& instance();

    void setValue(const QString& key, const QString& value) { m_values.insert(key, value); }
    std::optional<QString> getValue(const QString& key) const;
    // Start-up empties the store so a module started again never sends an earlier token.
    void clear() { m_values.clear(); }

private:
    AppData() = default;
    QHash<QString, QString> m_values;
};

} // namespace ekyc
