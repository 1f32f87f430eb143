#pragma once

#include "step_four/components/choose_address/ekyc_province_picker.h"

namespace ekyc {

// The selection of a branch picker (province, district, bank branch and the branch's address).
// A province pick offers every branch of the province; a district pick narrows the branches to
// that district's. A pick clears the levels below it.
class EKycChooseBranchState : public EKycProvincePicker {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString provinceCode MEMBER m_provinceCode NOTIFY preselectionChanged)
    Q_PROPERTY(QString districtCode MEMBER m_districtCode NOTIFY preselectionChanged)
    Q_PROPERTY(QString branchCode MEMBER m_branchCode NOTIFY preselectionChanged)
    Q_PROPERTY(QString selectedBranchName READ selectedBranchName NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedBranchAddress READ selectedBranchAddress NOTIFY selectionChanged)

public:
    explicit EKycChooseBranchState(QObject* parent = nullptr);

    void setPreselection(const QString& provinceCode, const QString& districtCode,
                         const QString& branchCode);

    QString selectedBranchName() const { return m_selectedBranchName; }
    QString selectedBranchAddress() const { return m_selectedBranchAddress; }
    QString selectedBranchCode() const { return m_selectedBranchCode; }
    const QList<EKycSearchableListModel>& branchItems() const { return m_branchItems; }

    // Applies the preselected codes and builds the province items; runs once.
    Q_INVOKABLE void loadCity();

    QCoro::Task<> openCityDialog();
    QCoro::Task<> openDistrictDialog();
    QCoro::Task<> openBranchDialog();
    Q_INVOKABLE void tapProvince() { openCityDialog(); }
    Q_INVOKABLE void tapDistrict() { openDistrictDialog(); }
    Q_INVOKABLE void tapBranch() { openBranchDialog(); }

signals:
    void preselectionChanged();
    void provincePicked(const ekyc::EKycSearchableListModel& item);
    void districtPicked(const ekyc::EKycSearchableListModel& item);
    // The picked branch with its address and name.
    void branchPicked(const ekyc::EKycSearchableListModel& item, const QString& address,
                      const QString& name);

private:
    QList<EKycSearchableListModel> branchesOf(const QString& districtCode) const;
    QString branchAddress(const QString& branchCode) const;
    void clearBranch();

    QString m_provinceCode;
    QString m_districtCode;
    QString m_branchCode;
    QString m_selectedBranchName;
    QString m_selectedBranchCode;
    QString m_selectedBranchAddress;
    QList<EKycSearchableListModel> m_branchItems;
};

} // namespace ekyc
