#pragma once

#include <QObject>

#include <functional>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace ekyc {

// The app-wide scope of the flow's state objects: each is created the first time it is looked
// up and lives as long as the module. QML reaches the same instances (EKYC_SCOPED_SINGLETON).
class AppScope {
public:
    static AppScope& instance();

    // Declares a state object; start-up declares them outermost first.
    template <class T> void declare() {
        // A public default constructor lets QML build an instance of its own beside this one.
        static_assert(!std::is_default_constructible_v<T>,
                      "a scoped state object keeps its constructor private and befriends AppScope");
        if (!find(typeid(T)))
            m_entries.push_back({typeid(T), [] { return new T; }, nullptr});
    }

    template <class T> T* get() {
        declare<T>();
        Entry* entry = find(typeid(T));
        if (!entry->instance)
            entry->instance = entry->factory();
        return static_cast<T*>(entry->instance);
    }

    template <class T> bool exists() const {
        const Entry* entry = find(typeid(T));
        return entry && entry->instance;
    }

    int declaredCount() const { return int(m_entries.size()); }

    // Deletes every state object (tests start each case from a fresh scope).
    void reset();

private:
    struct Entry {
        std::type_index type;
        std::function<QObject*()> factory;
        QObject* instance;
    };
    Entry* find(std::type_index type);
    const Entry* find(std::type_index type) const;

    std::vector<Entry> m_entries;
};

} // namespace ekyc

// Makes a state object a QML singleton that is the scope's instance. Qt 6.4 prefers a public
// default constructor to create(), so the class keeps its constructor private and befriends
// AppScope; otherwise QML would silently build an instance of its own.
#define EKYC_SCOPED_SINGLETON(Type)                                                                \
    QML_SINGLETON                                                                                  \
public:                                                                                            \
    static Type* create(QQmlEngine*, QJSEngine*) {                                                 \
        Type* object = ::ekyc::AppScope::instance().get<Type>();                                   \
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);                            \
        return object;                                                                             \
    }                                                                                              \
                                                                                                   \
private:
