/*
 * Mirrors the navigator's entries as a list model for a view, and keeps rows for entries that have
 * left the stack until their closing transition ends. The navigator's rowsInserted and entryLeft
 * signals drive onInserted and onLeft, which add rows or mark them Entering, Leaving or Replaced.
 * The view's entered() and left() calls settle those phases, and the last detach() settles all of
 * them at once. A row kept for an entry that has left raises that entry's m_drawHolds. Whichever
 * path drops the row lowers it again, and the entry is deleted when the count reaches zero.
 */
#include "platform/page_stage.h"

#include "platform/platform_info.h"

#include <algorithm>

namespace ekyc {

namespace {

// Supplies the name that TransitionRole reads; None falls through to an empty string.
QString nameOf(PageStage::Transition transition) {
    switch (transition) {
    case PageStage::Transition::Slide:
        return QStringLiteral("slide");
    case PageStage::Transition::SlideUp:
        return QStringLiteral("slideUp");
    case PageStage::Transition::Zoom:
        return QStringLiteral("zoom");
    case PageStage::Transition::Fade:
        return QStringLiteral("fade");
    case PageStage::Transition::Hold:
        return QStringLiteral("hold");
    case PageStage::Transition::None:
        break;
    }
    return {};
}

} // namespace

// Connects first and then copies the entries already pushed; with no view attached yet, each of
// them becomes Shown.
PageStage::PageStage(Navigator* navigator)
    : QAbstractListModel(navigator)
    , m_navigator(navigator) {
    connect(navigator, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { onInserted(first, last); });
    connect(navigator, &Navigator::entryLeft, this, &PageStage::onLeft);
    // With an empty navigator this is onInserted(0, -1): the loop does nothing and only changed()
    // is emitted.
    onInserted(0, m_navigator->count() - 1);
}

// Each Leaving or Replaced row still holds one draw hold on its entry, and releasing it here lets
// the last holder delete the entry.
PageStage::~PageStage() {
    for (const Row& row : std::as_const(m_rows)) {
        if (row.entry && (row.phase == Phase::Leaving || row.phase == Phase::Replaced) &&
            --row.entry->m_drawHolds == 0)
            row.entry->deleteLater();
    }
}

// Reads the platform on every call, so a later change of the iOS flag affects only rows inserted
// afterwards. Bottom sheets and toasts get None, so they never enter with a transition and leave
// at once.
PageStage::Transition PageStage::transitionOf(NavigatorEntry::Kind kind) {
    const bool ios = PlatformInfo::current().isIOS();
    switch (kind) {
    case NavigatorEntry::Page:
        return ios ? Transition::Slide : Transition::Zoom;
    case NavigatorEntry::FullScreenDialog:
        return ios ? Transition::SlideUp : Transition::Zoom;
    case NavigatorEntry::Dialog:
        return Transition::Fade;
    case NavigatorEntry::SeeThrough:
        return Transition::Hold;
    case NavigatorEntry::BottomSheet:
    case NavigatorEntry::Toast:
        break;
    }
    return Transition::None;
}

// Example: a Dialog row gets Fade, so its DurationRole reads 150.
int PageStage::durationOf(Transition transition) {
    switch (transition) {
    case Transition::Slide:
    case Transition::SlideUp:
    case Transition::Zoom:
    case Transition::Hold:
        return 300;
    case Transition::Fade:
        return 150;
    case Transition::None:
        break;
    }
    return 0;
}

// Rows only wait for entered() or left() when they change phase while this count is above zero.
void PageStage::attach() {
    ++m_views;
}

// A detach at zero is ignored. When the count reaches zero, nothing will report the end of a
// transition, so lingering rows are dropped and entering rows are shown at once. Walking from the
// top keeps the lower indices valid while rows are removed.
void PageStage::detach() {
    if (m_views == 0 || --m_views > 0)
        return;
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        if (m_rows[row].phase == Phase::Leaving || m_rows[row].phase == Phase::Replaced)
            dropRow(row);
        else if (m_rows[row].phase == Phase::Entering)
            setPhase(row, Phase::Shown);
    }
}

// Only an Entering row reacts, so a late or repeated report does nothing. Once the row stands, the
// Replaced rows beneath it are dropped.
void PageStage::entered(NavigatorEntry* entry) {
    const int row = rowOf(entry);
    if (row < 0 || m_rows[row].phase != Phase::Entering)
        return;
    setPhase(row, Phase::Shown);
    dropReplacedBelow(row);
}

// After the removal, the rows from row - 1 down are the ones that lay beneath the dropped row, and
// these are exactly what dropReplacedBelow(row) scans.
void PageStage::left(NavigatorEntry* entry) {
    const int row = rowOf(entry);
    if (row < 0 || m_rows[row].phase != Phase::Leaving)
        return;
    dropRow(row);
    // A replacement that left before it stood no longer covers what it replaced.
    dropReplacedBelow(row);
}

// Only Shown rows count, so an opaque page that is still entering does not yet hide what lies
// beneath it.
int PageStage::firstVisibleIndex() const {
    return topOpaqueRow({Phase::Shown});
}

// Entering rows count here as well: once an opaque page starts to enter, the rows beneath it are
// no longer live.
int PageStage::firstLiveIndex() const {
    return topOpaqueRow({Phase::Shown, Phase::Entering});
}

// Scans down from the top and skips rows whose entry is gone; only Page and FullScreenDialog rows
// hide what lies below. Example: rows [Page Shown, Page Entering, Dialog Shown] give 0 for {Shown}
// and 1 for {Shown, Entering}.
int PageStage::topOpaqueRow(std::initializer_list<Phase> phases) const {
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        const Row& r = m_rows[row];
        if (!r.entry || std::find(phases.begin(), phases.end(), r.phase) == phases.end())
            continue;
        const auto kind = r.entry->kind();
        if (kind == NavigatorEntry::Page || kind == NavigatorEntry::FullScreenDialog)
            return row;
    }
    return 0;
}

// Also true for an empty stage.
bool PageStage::settled() const {
    return std::all_of(m_rows.cbegin(), m_rows.cend(),
                       [](const Row& row) { return row.phase == Phase::Shown; });
}

// Entries are handled in rising index order, so inside a batch the entry above has no row yet. In
// that case rowOf gives -1 and the new row goes to the top. Example: pushing two entries onto one
// appends both, in order.
void PageStage::onInserted(int first, int last) {
    for (int index = first; index <= last; ++index) {
        NavigatorEntry* entry = m_navigator->entries().at(index);
        // Above the rows of the entries below it, leaving ones included.
        int row = int(m_rows.size());
        if (index + 1 < m_navigator->count()) {
            const int next = rowOf(m_navigator->entries().at(index + 1));
            if (next >= 0)
                row = next;
        }
        Row added{entry, transitionOf(entry->kind()), Phase::Shown};
        // The first page appears as the view starts, without a transition.
        if (m_views > 0 && !m_rows.isEmpty() && added.transition != Transition::None)
            added.phase = Phase::Entering;
        beginInsertRows({}, row, row);
        m_rows.insert(row, added);
        endInsertRows();
    }
    // One changed() is emitted for the whole batch.
    emit changed();
}

// Example: with rows [A Shown, B Entering], replacing A finds B Entering above it, so A stays
// Replaced until entered(B). If the nearest stacked row above is Shown, or there is none, A is
// dropped. A kept row takes one draw hold, which dropRow releases.
void PageStage::onLeft(NavigatorEntry* entry, bool replaced) {
    const int row = rowOf(entry);
    if (row < 0)
        return;
    if (m_views == 0 || m_rows[row].transition == Transition::None) {
        dropRow(row);
        return;
    }
    if (replaced) {
        // The replaced page stays, unchanged, below its replacement while that one enters.
        bool covered = false;
        for (int above = row + 1; above < m_rows.size(); ++above) {
            const Phase phase = m_rows[above].phase;
            if (phase == Phase::Shown || phase == Phase::Entering) {
                covered = phase == Phase::Entering;
                break;
            }
        }
        if (!covered) {
            dropRow(row);
            return;
        }
    }
    ++entry->m_drawHolds;
    setPhase(row, replaced ? Phase::Replaced : Phase::Leaving);
}

// Returns -1 for a null or unknown entry, and every caller treats that as nothing to do.
int PageStage::rowOf(const NavigatorEntry* entry) const {
    if (!entry)
        return -1;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].entry == entry)
            return row;
    }
    return -1;
}

// Only the three roles that derive from phase are notified, because a row's entry and transition
// never change.
void PageStage::setPhase(int row, Phase phase) {
    m_rows[row].phase = phase;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {EnteringRole, LeavingRole, StackedRole});
    emit changed();
}

// Copies the row first, because a reference to it would dangle after removeAt. Only Leaving and
// Replaced rows took a hold, and an entry that is no longer open is deleted through the event loop
// when its last hold goes.
void PageStage::dropRow(int row) {
    const Row dropped = m_rows[row];
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    const bool held = dropped.phase == Phase::Leaving || dropped.phase == Phase::Replaced;
    if (held && dropped.entry && --dropped.entry->m_drawHolds == 0 && !dropped.entry->isOpen())
        dropped.entry->deleteLater();
    emit changed();
}

// Example: with rows [P Shown, Q Replaced, R Leaving, S] and row 3, the walk passes R, drops Q and
// stops at P. Removing a row moves only the rows above it, so `below` stays valid.
void PageStage::dropReplacedBelow(int row) {
    for (int below = row - 1; below >= 0; --below) {
        const Phase phase = m_rows[below].phase;
        if (phase == Phase::Replaced)
            dropRow(below);
        else if (phase != Phase::Leaving)
            break;
    }
}

int PageStage::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PageStage::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows[index.row()];
    switch (role) {
    case EntryRole:
        // QPointer gives null here once the entry has been destroyed.
        return QVariant::fromValue(row.entry.data());
    case TransitionRole:
        return nameOf(row.transition);
    case DurationRole:
        return durationOf(row.transition);
    case EnteringRole:
        return row.phase == Phase::Entering;
    case LeavingRole:
        return row.phase == Phase::Leaving;
    case StackedRole:
        // Leaving and Replaced rows are no longer on the stack; they are only pictures.
        return row.phase == Phase::Shown || row.phase == Phase::Entering;
    default:
        return {};
    }
}

QHash<int, QByteArray> PageStage::roleNames() const {
    return {{EntryRole, "entry"},     {TransitionRole, "transition"}, {DurationRole, "duration"},
            {EnteringRole, "entering"}, {LeavingRole, "leaving"},       {StackedRole, "stacked"}};
}

} // namespace ekyc
