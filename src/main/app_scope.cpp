/*
 * Holds one process-wide scope that looks entries up by type with a linear scan, and deletes its
 * instances newest-declared first on reset.
 */
#include "main/app_scope.h"

namespace ekyc {

AppScope& AppScope::instance() {
    static AppScope scope;
    return scope;
}

AppScope::Entry* AppScope::find(std::type_index type) {
    for (auto& entry : m_entries) {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}

const AppScope::Entry* AppScope::find(std::type_index type) const {
    for (const auto& entry : m_entries) {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}

void AppScope::reset() {
    // Reverse order deletes inner state objects before the outer ones declared ahead of them.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        delete it->instance;
    m_entries.clear();
}

} // namespace ekyc
