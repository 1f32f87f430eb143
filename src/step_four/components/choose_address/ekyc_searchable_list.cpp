/*
 * State of the searchable list page. pick creates the state, pushes the page as a full-screen
 * dialog and awaits the entry's result. search refilters the full item list on each change. choose
 * pops the entry with a filtered item, and goBack removes it with no item.
 */
#include "step_four/components/choose_address/ekyc_searchable_list.h"

#include "platform/navigator.h"

namespace ekyc {

QString EKycSearchableList::componentUrl() {
    return Navigator::qmlUrl(
        QStringLiteral("step_four/components/choose_address/EKycSearchableList"));
}

EKycSearchableList::EKycSearchableList(QList<EKycSearchableListModel> items, QObject* parent)
    : QObject(parent)
    , m_items(std::move(items))
    , m_filteredItems(m_items) {}

QCoro::Task<std::optional<EKycSearchableListModel>>
EKycSearchableList::pick(Navigator& navigator, QList<EKycSearchableListModel> items) {
    // The state keeps the navigator and entry as QPointers, so choose and goBack do nothing once
    // either is gone.
    auto* state = new EKycSearchableList(std::move(items));
    state->m_navigator = &navigator;
    QPointer<NavigatorEntry> entry =
        navigator.push(NavigatorEntry::FullScreenDialog, componentUrl(), {}, state);
    state->m_entry = entry;
    const QVariant result = co_await entry->result();
    // Any result that is not an item, such as after goBack, becomes "nothing picked".
    if (!result.canConvert<EKycSearchableListModel>())
        co_return std::nullopt;
    co_return result.value<EKycSearchableListModel>();
}

QVariantList EKycSearchableList::filteredItemsForView() const {
    QVariantList list;
    list.reserve(m_filteredItems.size());
    for (const EKycSearchableListModel& item : m_filteredItems)
        list.append(item.toVariantMap());
    return list;
}

// Always filters the full list, so widening the text brings back items an earlier search hid.
void EKycSearchableList::search(const QString& query) {
    m_query = query;
    m_filteredItems = filterSearchable(m_items, query);
    emit filteredItemsChanged();
}

void EKycSearchableList::choose(int index) {
    // The index is into the filtered list: with items A, B, C and search "b" leaving [B],
    // choose(0) returns B.
    if (index < 0 || index >= m_filteredItems.size() || !m_navigator)
        return;
    m_navigator->pop(m_entry, QVariant::fromValue(m_filteredItems.at(index)));
}

void EKycSearchableList::goBack() {
    if (m_navigator)
        m_navigator->remove(m_entry);
}

} // namespace ekyc
