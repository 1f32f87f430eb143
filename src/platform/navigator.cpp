#include "platform/navigator.h"

#include "platform/loading_overlay.h"
#include "platform/page_stage.h"

namespace ekyc {

NavigatorEntry::NavigatorEntry(Kind kind, QString component, QVariantMap properties, QObject* state)
    : m_kind(kind)
    , m_component(std::move(component))
    , m_properties(std::move(properties))
    , m_state(state) {
    if (state)
        state->setParent(this);
}

QCoro::Task<QVariant> NavigatorEntry::result() {
    // The awaiter keeps the shared state alive, so awaiting is safe even after the entry is gone.
    // It is a named object: GCC 12 destroys a temporary awaiter of "co_return co_await" twice.
    ResultAwaiter awaiter{m_result};
    QVariant value = co_await awaiter;
    co_return value;
}

void NavigatorEntry::finish(const QVariant& value, bool replaced) {
    if (m_result->done)
        return;
    m_result->done = true;
    m_result->value = value;
    emit routeEnded(replaced);
    auto state = m_result; // resumed coroutines may delete this entry
    auto waiters = std::move(state->waiters);
    for (auto handle : waiters)
        handle.resume();
}

Navigator::Navigator(QObject* parent)
    : QAbstractListModel(parent)
    , m_stage(new PageStage(this)) {}

Navigator::~Navigator() {
    // No view draws what is left: the stage lets go of every entry it holds.
    delete m_stage;
    m_stage = nullptr;
    // Entries are children of the navigator; end their routes so awaiting callers resume.
    while (!m_entries.isEmpty())
        removeAt(int(m_entries.size()) - 1, {}, false);
}

NavigatorEntry* Navigator::push(NavigatorEntry::Kind kind, const QString& component,
                                const QVariantMap& properties, QObject* state) {
    auto* entry = new NavigatorEntry(kind, component, properties, state);
    entry->setParent(this);
    const int row = int(m_entries.size());
    beginInsertRows({}, row, row);
    m_entries.append(entry);
    endInsertRows();
    emit stackChanged();
    emit entryPushed(entry);
    return entry;
}

NavigatorEntry* Navigator::pushReplacement(NavigatorEntry* old, NavigatorEntry::Kind kind,
                                           const QString& component, const QVariantMap& properties,
                                           QObject* state) {
    const int index = indexOf(old);
    if (index < 0)
        return push(kind, component, properties, state);
    auto* entry = new NavigatorEntry(kind, component, properties, state);
    entry->setParent(this);
    beginInsertRows({}, index + 1, index + 1);
    m_entries.insert(index + 1, entry);
    endInsertRows();
    removeAt(index, {}, true);
    emit entryPushed(entry);
    return entry;
}

void Navigator::pop(NavigatorEntry* entry, const QVariant& result) {
    const int index = indexOf(entry);
    if (index >= 0)
        removeAt(index, result, false);
}

void Navigator::popUntilFirst() {
    while (m_entries.size() > 1)
        removeAt(int(m_entries.size()) - 1, {}, false);
}

bool Navigator::back() {
    const LoadingOverlay& overlay = LoadingOverlay::current();
    if ((overlay.isVisible() && !overlay.isLeavable()) || m_entries.size() <= 1)
        return false;
    auto* entry = top();
    if (entry->kind() == NavigatorEntry::Dialog)
        return false;
    pop(entry);
    return true;
}

QObject* Navigator::stageObject() const {
    return m_stage;
}

NavigatorEntry* Navigator::topPage() const {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        const auto kind = (*it)->kind();
        if (kind == NavigatorEntry::Page || kind == NavigatorEntry::FullScreenDialog ||
            kind == NavigatorEntry::SeeThrough)
            return *it;
    }
    return nullptr;
}

int Navigator::indexOf(const NavigatorEntry* entry) const {
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i] == entry)
            return i;
    }
    return -1;
}

int Navigator::firstVisibleIndex() const {
    for (int i = int(m_entries.size()) - 1; i >= 0; --i) {
        const auto kind = m_entries[i]->kind();
        if (kind == NavigatorEntry::Page || kind == NavigatorEntry::FullScreenDialog)
            return i;
    }
    return 0;
}

QString Navigator::qmlUrl(const QString& relativePath) {
    return QStringLiteral("qrc:/EKyc/%1.qml").arg(relativePath);
}

void Navigator::removeAt(int index, const QVariant& result, bool replaced) {
    NavigatorEntry* entry = m_entries[index];
    beginRemoveRows({}, index, index);
    m_entries.removeAt(index);
    endRemoveRows();
    // The overlay the page raised goes with it, not once a view has drawn it away: its state
    // may live on for the closing transition, or longer in a view that is itself going.
    LoadingOverlay::current().release(entry->state());
    emit entryLeft(entry, replaced);
    emit stackChanged();
    // The QML item drawing the entry may still read it during this event, and a view may hold
    // it for its closing transition; delete it later.
    if (entry->m_drawHolds == 0)
        entry->deleteLater();
    entry->finish(result, replaced);
}

int Navigator::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant Navigator::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    NavigatorEntry* entry = m_entries[index.row()];
    switch (role) {
    case EntryRole:
        return QVariant::fromValue(entry);
    case KindRole:
        return int(entry->kind());
    case ComponentRole:
        return entry->component();
    case PropertiesRole:
        return entry->properties();
    default:
        return {};
    }
}

QHash<int, QByteArray> Navigator::roleNames() const {
    return {{EntryRole, "entry"},
            {KindRole, "kind"},
            {ComponentRole, "component"},
            {PropertiesRole, "entryProperties"}};
}

} // namespace ekyc
