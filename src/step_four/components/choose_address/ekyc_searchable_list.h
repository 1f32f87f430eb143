#pragma once

#include "step_four/components/choose_address/ekyc_searchable_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantList>

#include <optional>

namespace ekyc {

class Navigator;
class NavigatorEntry;

// The state of the searchable list page that every picker box opens: the items offered, the
// search text and the items it lets through. The page closes with the tapped item, or with
// nothing when the customer goes back.
class EKycSearchableList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the pickers")
    Q_PROPERTY(QString query READ query NOTIFY filteredItemsChanged)
    Q_PROPERTY(QVariantList filteredItems READ filteredItemsForView NOTIFY filteredItemsChanged)

public:
    static QString componentUrl();

    explicit EKycSearchableList(QList<EKycSearchableListModel> items, QObject* parent = nullptr);

    // Opens the page as a full-screen dialog on top of the stack and waits for it to close.
    static QCoro::Task<std::optional<EKycSearchableListModel>>
    pick(Navigator& navigator, QList<EKycSearchableListModel> items);

    const QList<EKycSearchableListModel>& items() const { return m_items; }
    const QList<EKycSearchableListModel>& filteredItems() const { return m_filteredItems; }
    QVariantList filteredItemsForView() const;
    QString query() const { return m_query; }

    Q_INVOKABLE void search(const QString& query);
    // Closes the page with the filtered item at `index`.
    Q_INVOKABLE void choose(int index);
    // Closes the page without an item.
    Q_INVOKABLE void goBack();

signals:
    void filteredItemsChanged();

private:
    QList<EKycSearchableListModel> m_items;
    QList<EKycSearchableListModel> m_filteredItems;
    QString m_query;
    QPointer<Navigator> m_navigator;
    QPointer<NavigatorEntry> m_entry;
};

} // namespace ekyc
