#pragma once

#include "main/app_scope.h"
#include "step_two/fee_modal/fee_detail_model.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

namespace ekyc {

// The rows of the fee table of special account numbers, filled each time the table opens.
class FeeDetailModalNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    EKYC_SCOPED_SINGLETON(FeeDetailModalNotifier)
    Q_PROPERTY(QVariantList lstFeeDetailModel READ lstFeeDetailModelForView NOTIFY changed)

public:
    const QList<FeeDetailModel>& lstFeeDetailModel() const { return m_lstFeeDetailModel; }
    QVariantList lstFeeDetailModelForView() const;

    // Replaces the rows with the fixed table of the module.
    Q_INVOKABLE void initLstFeeDetailModel();

signals:
    void changed();

private:
    // Only the app-wide scope creates it, so that QML takes the scope's instance: a QML
    // singleton that can be built without arguments would get an instance of its own.
    friend class AppScope;
    FeeDetailModalNotifier() = default;

    QList<FeeDetailModel> m_lstFeeDetailModel;
};

} // namespace ekyc
