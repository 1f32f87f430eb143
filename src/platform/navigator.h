#pragma once

#include <QAbstractListModel>
#include <QCoroTask>
#include <QPointer>
#include <QVariant>

#include <coroutine>
#include <memory>
#include <vector>

namespace ekyc {

// One entry of the page stack: a page, a dialog, a bottom sheet, a toast sheet, a full-screen
// dialog page or a see-through page. Entries are identified by address, so "close this page"
// never closes a toast that happens to be above it.
class NavigatorEntry : public QObject {
    Q_OBJECT
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(QString component READ component CONSTANT)
    Q_PROPERTY(QVariantMap properties READ properties CONSTANT)
    Q_PROPERTY(QObject* state READ state CONSTANT)
    Q_PROPERTY(bool open READ isOpen NOTIFY routeEnded)

public:
    enum Kind { Page, Dialog, BottomSheet, Toast, FullScreenDialog, SeeThrough };
    Q_ENUM(Kind)

    Kind kind() const { return m_kind; }
    // The QML file that draws the entry, as a URL ("qrc:/EKyc/step_one/EKycStepOne.qml").
    QString component() const { return m_component; }
    QVariantMap properties() const { return m_properties; }
    // The page's C++ state, owned by the entry and destroyed with it.
    QObject* state() const { return m_state; }
    bool isOpen() const { return !m_result->done; }
    // Entries that a tap outside or a drag down closes (toasts).
    bool isModal() const { return m_kind != Toast; }

    // Completes with the value given to Navigator::pop for this entry, or with an invalid
    // QVariant when the entry leaves the stack otherwise (removed, replaced, popped to first).
    QCoro::Task<QVariant> result();

signals:
    // The entry left the stack; replaced is true when pushReplacement took its place.
    void routeEnded(bool replaced);

private:
    friend class Navigator;
    friend class PageStage;
    struct ResultState {
        bool done = false;
        QVariant value;
        std::vector<std::coroutine_handle<>> waiters;
    };
    struct ResultAwaiter {
        std::shared_ptr<ResultState> state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
        QVariant await_resume() const { return state->value; }
    };

    NavigatorEntry(Kind kind, QString component, QVariantMap properties, QObject* state);
    void finish(const QVariant& value, bool replaced);

    Kind m_kind;
    QString m_component;
    QVariantMap m_properties;
    QPointer<QObject> m_state;
    std::shared_ptr<ResultState> m_result = std::make_shared<ResultState>();
    // Views still drawing the entry's closing transition; it is deleted once none is left.
    int m_drawHolds = 0;
};

class PageStage;

// The one page stack of the module. The QML shell draws it; tests drive it without drawing.
class Navigator : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY stackChanged)
    Q_PROPERTY(int firstVisibleIndex READ firstVisibleIndex NOTIFY stackChanged)
    Q_PROPERTY(NavigatorEntry* top READ top NOTIFY stackChanged)
    // The PageStage (declared as a QObject here: its header includes this one).
    Q_PROPERTY(QObject* stage READ stageObject CONSTANT)

public:
    enum Roles { EntryRole = Qt::UserRole + 1, KindRole, ComponentRole, PropertiesRole };

    explicit Navigator(QObject* parent = nullptr);
    ~Navigator() override;

    // Adds an entry on top. The state object, if any, becomes the entry's child.
    NavigatorEntry* push(NavigatorEntry::Kind kind, const QString& component,
                         const QVariantMap& properties = {}, QObject* state = nullptr);
    // Puts a new entry in the place of `old` (by identity); the old entry's route ends as
    // replaced. When `old` is no longer on the stack the new entry goes on top.
    NavigatorEntry* pushReplacement(NavigatorEntry* old, NavigatorEntry::Kind kind,
                                    const QString& component, const QVariantMap& properties = {},
                                    QObject* state = nullptr);
    // Closes the given entry with a result. Does nothing for an entry that is not on the stack.
    Q_INVOKABLE void pop(NavigatorEntry* entry, const QVariant& result = {});
    // Closes the given entry without a result.
    Q_INVOKABLE void remove(NavigatorEntry* entry) { pop(entry, {}); }
    // Closes every entry above the first page.
    Q_INVOKABLE void popUntilFirst();
    // The system back action: closes the top entry unless it is the first page or a modal
    // entry blocks it, or the loading overlay is shown over a page that may not be left.
    // Returns whether it closed something.
    Q_INVOKABLE bool back();

    NavigatorEntry* top() const { return m_entries.isEmpty() ? nullptr : m_entries.last(); }
    // The topmost entry of kind Page, FullScreenDialog or SeeThrough.
    NavigatorEntry* topPage() const;
    const QList<NavigatorEntry*>& entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }
    int indexOf(const NavigatorEntry* entry) const;
    bool contains(const NavigatorEntry* entry) const { return indexOf(entry) >= 0; }
    // Entries below this index are hidden by an opaque page above them.
    int firstVisibleIndex() const;

    // The stack as a view draws it, with the transitions of the entries that come and go.
    PageStage* stage() const { return m_stage; }
    QObject* stageObject() const;

    // Builds the URL of a QML file of the module ("step_one/EKycStepOne").
    static QString qmlUrl(const QString& relativePath);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void stackChanged();
    void entryPushed(NavigatorEntry* entry);
    // The entry has just left the stack (its rows are gone); `replaced` as for routeEnded.
    void entryLeft(NavigatorEntry* entry, bool replaced);

private:
    void removeAt(int index, const QVariant& result, bool replaced);

    QList<NavigatorEntry*> m_entries;
    PageStage* m_stage = nullptr;
};

} // namespace ekyc
