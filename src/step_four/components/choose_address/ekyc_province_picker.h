#pragma once

#include "apis/models/response/province_response_model.h"
#include "step_four/components/choose_address/ekyc_searchable_list_model.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>

#include <optional>

namespace ekyc {

// The province tree as the pages hand it to the pickers through QML.
QVariant provinceTreeToVariant(const QList<ProvinceInfos>& provinces);
QList<ProvinceInfos> provinceTreeFromVariant(const QVariant& value);

// What a picker box shows before a choice.
QString choosePrompt();

// The province and district levels that the address and the branch pickers share: the tree
// offered, the items of each level, what is chosen, and the searchable list each box opens.
class EKycProvincePicker : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(
        QVariant provinces READ provincesVariant WRITE setProvincesVariant NOTIFY provincesChanged)
    Q_PROPERTY(QString selectedProvinceName READ selectedProvinceName NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedDistrictName READ selectedDistrictName NOTIFY selectionChanged)

public:
    explicit EKycProvincePicker(QObject* parent = nullptr);

    void setProvinces(const QList<ProvinceInfos>& provinces);
    const QList<ProvinceInfos>& provinces() const { return m_provinces; }

    QString selectedProvinceName() const { return m_selectedProvinceName; }
    QString selectedDistrictName() const { return m_selectedDistrictName; }
    QString selectedProvinceCode() const { return m_selectedProvinceCode; }
    QString selectedDistrictCode() const { return m_selectedDistrictCode; }
    const QList<EKycSearchableListModel>& provinceItems() const { return m_provinceItems; }
    const QList<EKycSearchableListModel>& districtItems() const { return m_districtItems; }

signals:
    void provincesChanged();
    void selectionChanged();

protected:
    // Opens the searchable list on the module's page stack and waits for it; nothing when the
    // customer goes back or when this picker is gone by then.
    QCoro::Task<std::optional<EKycSearchableListModel>>
    openList(QList<EKycSearchableListModel> items);
    // The districts of the chosen province.
    QList<EKycSearchableListModel> districtsOfSelectedProvince() const;
    // The provinces whose code is the chosen one.
    QList<const ProvinceInfos*> selectedProvinces() const;
    // A province pick: the district level and everything below it start again.
    void chooseProvince(const EKycSearchableListModel& item);
    void chooseDistrict(const EKycSearchableListModel& item);
    // Chooses `province` and its district whose codes are the given ones (empty codes choose
    // nothing); called for every province, so when codes repeat the last one wins.
    void preselect(const ProvinceInfos& province, const QString& provinceCode,
                   const QString& districtCode);

    QList<ProvinceInfos> m_provinces;
    bool m_loaded = false;
    QString m_selectedProvinceName;
    QString m_selectedDistrictName;
    QString m_selectedProvinceCode;
    QString m_selectedDistrictCode;
    QList<EKycSearchableListModel> m_provinceItems;
    QList<EKycSearchableListModel> m_districtItems;

private:
    QVariant provincesVariant() const { return provinceTreeToVariant(m_provinces); }
    void setProvincesVariant(const QVariant& value) {
        setProvinces(provinceTreeFromVariant(value));
    }
};

} // namespace ekyc
