#pragma once

#include "platform/navigator.h"

#include <QAbstractListModel>
#include <QPointer>

namespace ekyc {

// The page stack as a view draws it: the navigator's entries in stack order, plus the entries
// that have left the stack but still play their closing transition. The navigator's own model
// changes at once, so the flow's logic never waits for a drawing; only the pictures move.
//
// While a view is attached, an entry pushed on a non-empty stage opens with its transition
// and is "entering" until the view reports entered(); an entry that leaves stays on the stage,
// "leaving", until the view reports left(), and a page replaced by pushReplacement stays
// below its replacement, unchanged, until that one has entered. Without a view (tests that
// drive the navigator alone) entries come and go at once, as before.
class PageStage : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int firstVisibleIndex READ firstVisibleIndex NOTIFY changed)
    Q_PROPERTY(int firstLiveIndex READ firstLiveIndex NOTIFY changed)
    Q_PROPERTY(bool settled READ settled NOTIFY changed)

public:
    enum Roles {
        EntryRole = Qt::UserRole + 1,
        TransitionRole, // the Transition's name in lower camel case, empty for None
        DurationRole,   // milliseconds
        EnteringRole,
        LeavingRole,
        StackedRole, // still on the navigator's stack
    };
    // How an entry comes and goes.
    enum class Transition {
        None,    // draws its own (toasts, bottom sheets)
        Slide,   // iOS page: in from the right edge, out to it
        SlideUp, // iOS full-screen dialog page: in from the bottom edge, out to it
        Zoom,    // Android page: grows from slightly smaller while it fades in, and back
        Fade,    // dialog
        Hold,    // see-through page: shown unchanged for the transition's time
    };

    explicit PageStage(Navigator* navigator);
    ~PageStage() override;

    // A view starts or stops drawing the stage. Detaching the last view ends every transition.
    Q_INVOKABLE void attach();
    Q_INVOKABLE void detach();
    // The view finished the opening or closing transition of this entry.
    Q_INVOKABLE void entered(ekyc::NavigatorEntry* entry);
    Q_INVOKABLE void left(ekyc::NavigatorEntry* entry);

    // Rows below this index are hidden by an opaque page above them that stands still.
    int firstVisibleIndex() const;
    // Rows from this index up that are still on the navigator's stack are what the stack
    // shows; the others drawn (a page under an opening one, a page on its way out) are only
    // pictures, out of reach of taps, the keyboard and searches for what is shown.
    int firstLiveIndex() const;
    // No entry is coming or going.
    bool settled() const;
    int count() const { return int(m_rows.size()); }
    // The transition of an entry of this kind, on the current platform.
    static Transition transitionOf(NavigatorEntry::Kind kind);
    // Its length in milliseconds, 0 for None.
    static int durationOf(Transition transition);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void changed();

private:
    enum class Phase { Shown, Entering, Leaving, Replaced };
    struct Row {
        QPointer<NavigatorEntry> entry;
        Transition transition = Transition::None;
        Phase phase = Phase::Shown;
    };

    void onInserted(int first, int last);
    void onLeft(NavigatorEntry* entry, bool replaced);
    int rowOf(const NavigatorEntry* entry) const;
    // The topmost opaque row in one of these phases, or 0.
    int topOpaqueRow(std::initializer_list<Phase> phases) const;
    void setPhase(int row, Phase phase);
    // Removes the row and lets go of its entry.
    void dropRow(int row);
    // Rows replaced by the entry at `row` go once it stands.
    void dropReplacedBelow(int row);

    Navigator* m_navigator;
    QList<Row> m_rows;
    int m_views = 0;
};

} // namespace ekyc
