#pragma once

#include "main/flow_pages.h"

namespace ekyc::test {

// Whether the entry draws the page: its own file, or the placeholder titled with its name.
inline bool shows(const NavigatorEntry* entry, FlowPage page) {
    if (!entry || entry->component() != flowPageUrl(page))
        return false;
    return !entry->component().contains(QStringLiteral("Placeholder")) ||
           entry->properties().value(QStringLiteral("title")) == flowPageTitle(page);
}

} // namespace ekyc::test
