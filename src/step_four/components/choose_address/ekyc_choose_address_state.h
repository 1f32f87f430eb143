#pragma once

#include "step_four/components/choose_address/ekyc_province_picker.h"

namespace ekyc {

// The selection of an address picker (province, district, ward). It preselects the given codes
// once (loadCity), opens the searchable list for each box and reports every pick; a pick clears
// the levels below it, so a new province never keeps the district or ward of the old one.
class EKycChooseAddressState : public EKycProvincePicker {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString provinceCode MEMBER m_provinceCode NOTIFY preselectionChanged)
    Q_PROPERTY(QString districtCode MEMBER m_districtCode NOTIFY preselectionChanged)
    Q_PROPERTY(QString wardCode MEMBER m_wardCode NOTIFY preselectionChanged)
    Q_PROPERTY(QString selectedWardName READ selectedWardName NOTIFY selectionChanged)

public:
    explicit EKycChooseAddressState(QObject* parent = nullptr);

    void setPreselection(const QString& provinceCode, const QString& districtCode,
                         const QString& wardCode);

    QString selectedWardName() const { return m_selectedWardName; }
    QString selectedWardCode() const { return m_selectedWardCode; }
    const QList<EKycSearchableListModel>& wardItems() const { return m_wardItems; }

    // Applies the preselected codes and builds the province items; runs once.
    Q_INVOKABLE void loadCity();

    QCoro::Task<> openCityDialog();
    QCoro::Task<> openDistrictDialog();
    QCoro::Task<> openWardDialog();
    // The box taps from QML: open the list without waiting for it.
    Q_INVOKABLE void tapProvince() { openCityDialog(); }
    Q_INVOKABLE void tapDistrict() { openDistrictDialog(); }
    Q_INVOKABLE void tapWard() { openWardDialog(); }

signals:
    void preselectionChanged();
    void provincePicked(const ekyc::EKycSearchableListModel& item);
    void districtPicked(const ekyc::EKycSearchableListModel& item);
    void wardPicked(const ekyc::EKycSearchableListModel& item);

private:
    QList<EKycSearchableListModel> wardsOf(const QString& districtCode) const;

    QString m_provinceCode;
    QString m_districtCode;
    QString m_wardCode;
    QString m_selectedWardName;
    QString m_selectedWardCode;
    QList<EKycSearchableListModel> m_wardItems;
};

} // namespace ekyc
