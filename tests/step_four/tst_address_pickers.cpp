/*
 * Tests the address and branch pickers and the searchable list page they push for each choice.
 * Helpers build a small tree of two provinces whose districts and province both carry branches,
 * and pickNamed chooses an item by name in the list page on top of the TestModule's navigator.
 * Each slot resets AppScope first, then drives a picker through tapProvince, tapDistrict, tapWard
 * or tapBranch, answers the pushed list with choose() or goBack(), and checks the selected names
 * and codes, the signals emitted and the log lines printed.
 */
#include "main/app_scope.h"
#include "step_four/components/choose_address/ekyc_choose_address_state.h"
#include "step_four/components/choose_address/ekyc_choose_branch_state.h"
#include "step_four/components/choose_address/ekyc_searchable_list.h"
#include "step_four_test_util.h"
#include "test_module.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ekyc;
using ekyc::test::topState;

namespace {

WardsInfos ward(const QString& name, const QString& code) {
    WardsInfos w;
    w.wardName = name;
    w.wardCode = code;
    return w;
}

BranchInfos branch(const QString& name, const QString& code, const QString& address) {
    BranchInfos b;
    b.branchName = name;
    b.branchCode = code;
    b.branchAddress = address;
    return b;
}

// Branches default to none, for districts and provinces that offer no branch.
DistrictsInfos district(const QString& name, const QString& code, QList<WardsInfos> wards,
                        QList<BranchInfos> branches = {}) {
    DistrictsInfos d;
    d.districtName = name;
    d.districtCode = code;
    d.wardsInfos = std::move(wards);
    d.branchInfos = std::move(branches);
    return d;
}

ProvinceInfos province(const QString& name, const QString& code, QList<DistrictsInfos> districts,
                       QList<BranchInfos> branches = {}) {
    ProvinceInfos p;
    p.provinceName = name;
    p.provinceCode = code;
    p.districtsInfos = std::move(districts);
    p.branchInfos = std::move(branches);
    return p;
}

// Two provinces with a district and a ward code in common, and branches at both levels.
QList<ProvinceInfos> tree() {
    // Branches appear at both the district and the province level: Đà Nẵng's province lists both
    // branches, and each of its districts lists one.
    const BranchInfos haiChau = branch("Chi nhánh Hải Châu", "VN048001", "1 Bạch Đằng, Đà Nẵng");
    const BranchInfos sonTra = branch("Chi nhánh Sơn Trà", "VN048002", "9 Ngô Quyền, Đà Nẵng");
    const BranchInfos hoanKiem = branch("Chi nhánh Hoàn Kiếm", "VN001002", "25 Lý Thường Kiệt");
    return {province("Thành phố Hà Nội", "01",
                     {district("Quận Hoàn Kiếm", "002",
                               {ward("Phường Hàng Bạc", "00037"), ward("Phường Hàng Bồ", "00040")},
                               {hoanKiem})},
                     {hoanKiem}),
            province(
                "Thành phố Đà Nẵng", "48",
                {district("Quận Hải Châu", "490", {ward("Phường Thạch Thang", "20200")}, {haiChau}),
                 district("Quận Sơn Trà", "491", {ward("Phường An Hải Bắc", "20230")}, {sonTra})},
                {haiChau, sonTra})};
}

// Keeps the items' order, so comparisons also check ordering.
QStringList names(const QList<EKycSearchableListModel>& items) {
    QStringList list;
    for (const auto& item : items)
        list << item.name;
    return list;
}

} // namespace

class TestAddressPickers : public QObject {
    Q_OBJECT

    // Picks the item named `name` in the list page on top of the stack.
    static void pickNamed(Navigator& navigator, const QString& name) {
        auto* list = topState<EKycSearchableList>(navigator);
        QVERIFY(list);
        // choose() takes an index into filteredItems(), the list after any search, so the name is
        // looked up there.
        const qsizetype index = names(list->filteredItems()).indexOf(name);
        QVERIFY2(index >= 0, qPrintable(name));
        list->choose(int(index));
    }

private slots:
    // AppScope is a shared instance, so it is reset before every slot so that no state carries
    // over from the previous one.
    void init() { AppScope::instance().reset(); }

    void unaccentedNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("đ and tones") << "Thành phố Đà Nẵng"
                                     << "Thanh pho Da Nang";
        QTest::newRow("stacked marks") << "Phường Thạch Thang"
                                       << "Phuong Thach Thang";
        QTest::newRow("upper case") << "ĐỒNG THÁP"
                                    << "DONG THAP";
        QTest::newRow("plain") << "Quan 1"
                               << "Quan 1";
    }
    // "Đ"/"đ" become "D"/"d" and tone and vowel marks are dropped, case kept; make() stores the
    // same form as unsignedName.
    void unaccentedNames() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(removeVietnameseDiacritics(name), expected);
        QCOMPARE(EKycSearchableListModel::make("x", name).unsignedName, expected);
    }

    void search_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        const QStringList all{"Thành phố Hà Nội", "Thành phố Đà Nẵng", "Tỉnh Đồng Tháp"};
        QTest::newRow("without accents") << "da nang" << QStringList{"Thành phố Đà Nẵng"};
        QTest::newRow("with accents") << "Đà Nẵng" << QStringList{"Thành phố Đà Nẵng"};
        QTest::newRow("any case") << "DA NANG" << QStringList{"Thành phố Đà Nẵng"};
        QTest::newRow("code fragment") << "4" << QStringList{"Thành phố Đà Nẵng"};
        QTest::newRow("shared word, in order") << "thanh pho" << all.mid(0, 2);
        QTest::newRow("empty shows all in order") << "" << all;
        QTest::newRow("not trimmed") << " da nang " << QStringList{};
    }
    // Search matches the unaccented name in any case, or a fragment of the code: "4" finds only
    // code 48, since no name contains a digit. Matches keep their original order, an empty query
    // restores all three, and a query with surrounding spaces matches nothing.
    void search() {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        EKycSearchableList list({EKycSearchableListModel::make("01", "Thành phố Hà Nội"),
                                 EKycSearchableListModel::make("48", "Thành phố Đà Nẵng"),
                                 EKycSearchableListModel::make("87", "Tỉnh Đồng Tháp")});
        QCOMPARE(list.filteredItems().size(), 3);
        list.search(query);
        QCOMPARE(names(list.filteredItems()), found);
        QCOMPARE(list.filteredItemsForView().size(), found.size());
    }

    // The outer optional is set once pick() completes; the inner one holds the chosen item, or
    // stays empty when the list is left with goBack().
    void listClosesWithTheTappedItemOrNothing() {
        test::TestModule module;
        std::optional<std::optional<EKycSearchableListModel>> outcome;
        auto pick = [&]() -> QCoro::Task<> {
            QList<EKycSearchableListModel> items{EKycSearchableListModel::make("01", "Hà Nội"),
                                                 EKycSearchableListModel::make("48", "Đà Nẵng")};
            outcome = co_await EKycSearchableList::pick(module.navigator(), items);
        };
        pick();
        QCOMPARE(module.navigator().top()->kind(), NavigatorEntry::FullScreenDialog);
        QCOMPARE(module.navigator().top()->component(), EKycSearchableList::componentUrl());
        auto* list = topState<EKycSearchableList>(module.navigator());
        list->search("da");
        // "da" lets only Đà Nẵng through, since "Ha Noi" contains no "da", so index 0 there is
        // code 48.
        list->choose(0); // the first of what the search lets through
        QVERIFY(outcome.has_value() && outcome->has_value());
        QCOMPARE((*outcome)->code, QStringLiteral("48"));

        outcome.reset();
        pick();
        topState<EKycSearchableList>(module.navigator())->goBack();
        QVERIFY(outcome.has_value() && !outcome->has_value());
        // goBack pops the list page and nothing else was pushed, so the stack is empty.
        QCOMPARE(module.navigator().count(), 0);
    }

    // setPreselection takes province, district and ward codes; loadCity resolves them to names and
    // fills the province list in tree order.
    void preselectionShowsNamesAndListsTheirLevels() {
        test::TestModule module;
        EKycChooseAddressState picker;
        picker.setProvinces(tree());
        picker.setPreselection("48", "491", "20230");
        picker.loadCity();
        QCOMPARE(picker.selectedProvinceName(), QStringLiteral("Thành phố Đà Nẵng"));
        QCOMPARE(picker.selectedDistrictName(), QStringLiteral("Quận Sơn Trà"));
        QCOMPARE(picker.selectedWardName(), QStringLiteral("Phường An Hải Bắc"));
        QCOMPARE(names(picker.provinceItems()),
                 (QStringList{"Thành phố Hà Nội", "Thành phố Đà Nẵng"}));
        QVERIFY(module.printed("------"));
        QVERIFY(module.printed("48"));

        picker.tapDistrict();
        // The district list holds only the districts of the selected province.
        QCOMPARE(names(topState<EKycSearchableList>(module.navigator())->items()),
                 (QStringList{"Quận Hải Châu", "Quận Sơn Trà"}));
        topState<EKycSearchableList>(module.navigator())->goBack();
        picker.tapWard();
        QCOMPARE(names(topState<EKycSearchableList>(module.navigator())->items()),
                 QStringList{"Phường An Hải Bắc"});
        topState<EKycSearchableList>(module.navigator())->goBack();
        QCOMPARE(picker.selectedWardCode(), QStringLiteral("20230"));
    }

    // An unknown province code leaves every level showing the "Chọn ..." prompt.
    void unknownPreselectionKeepsThePrompt() {
        test::TestModule module;
        EKycChooseAddressState picker;
        picker.setProvinces(tree());
        picker.setPreselection("99", "", "");
        picker.loadCity();
        QCOMPARE(picker.selectedProvinceName(), QStringLiteral("Chọn ..."));
        QCOMPARE(picker.selectedDistrictName(), QStringLiteral("Chọn ..."));
        picker.tapDistrict(); // no province: an empty list to go back from
        QVERIFY(topState<EKycSearchableList>(module.navigator())->items().isEmpty());
    }

    // Picking a new province emits provincePicked with the item and clears the district and ward
    // names and codes. Until a district is chosen, tapWard offers an empty list rather than the
    // old province's wards.
    void provinceThenDistrictThenWardCascade() {
        test::TestModule module;
        EKycChooseAddressState picker;
        picker.setProvinces(tree());
        picker.setPreselection("01", "002", "00037");
        picker.loadCity();
        QSignalSpy provinces(&picker, &EKycChooseAddressState::provincePicked);
        QSignalSpy districts(&picker, &EKycChooseAddressState::districtPicked);
        QSignalSpy wards(&picker, &EKycChooseAddressState::wardPicked);

        picker.tapProvince();
        pickNamed(module.navigator(), "Thành phố Đà Nẵng");
        QCOMPARE(provinces.count(), 1);
        QCOMPARE(provinces.first().first().value<EKycSearchableListModel>().code, "48");
        QCOMPARE(picker.selectedProvinceName(), QStringLiteral("Thành phố Đà Nẵng"));
        // The levels below are cleared, codes included.
        QCOMPARE(picker.selectedDistrictName(), QStringLiteral("Chọn ..."));
        QCOMPARE(picker.selectedWardName(), QStringLiteral("Chọn ..."));
        QVERIFY(picker.selectedDistrictCode().isEmpty());
        QVERIFY(picker.selectedWardCode().isEmpty());
        // No ward of the old province is offered before a district is picked.
        picker.tapWard();
        QVERIFY(topState<EKycSearchableList>(module.navigator())->items().isEmpty());
        topState<EKycSearchableList>(module.navigator())->goBack();

        picker.tapDistrict();
        pickNamed(module.navigator(), "Quận Hải Châu");
        QCOMPARE(districts.count(), 1);
        QCOMPARE(picker.selectedWardName(), QStringLiteral("Chọn ..."));
        picker.tapWard();
        pickNamed(module.navigator(), "Phường Thạch Thang");
        QCOMPARE(wards.count(), 1);
        QCOMPARE(picker.selectedWardCode(), QStringLiteral("20200"));
        QCOMPARE(picker.selectedWardName(), QStringLiteral("Phường Thạch Thang"));

        // Going back from the list changes nothing and reports nothing.
        picker.tapProvince();
        // Leaving the list with goBack emits nothing and keeps the ward chosen earlier.
        topState<EKycSearchableList>(module.navigator())->goBack();
        QCOMPARE(provinces.count(), 1);
        QCOMPARE(picker.selectedWardCode(), QStringLiteral("20200"));
    }

    // A branch code can be preselected and resolves to its name and address. Picking a province
    // clears the branch and lists the province's branches; picking a district narrows them to that
    // district's. Choosing another district clears the branch again.
    void branchPickerNarrowsByDistrictAndShowsTheAddress() {
        test::TestModule module;
        EKycChooseBranchState picker;
        picker.setProvinces(tree());
        picker.setPreselection("01", "002", "VN001002");
        picker.loadCity();
        QCOMPARE(picker.selectedBranchName(), QStringLiteral("Chi nhánh Hoàn Kiếm"));
        QCOMPARE(picker.selectedBranchAddress(), QStringLiteral("25 Lý Thường Kiệt"));
        QSignalSpy branches(&picker, &EKycChooseBranchState::branchPicked);

        picker.tapProvince();
        pickNamed(module.navigator(), "Thành phố Đà Nẵng");
        QVERIFY(picker.selectedBranchAddress().isEmpty());
        QVERIFY(picker.selectedBranchCode().isEmpty());
        QCOMPARE(names(picker.branchItems()),
                 (QStringList{"Chi nhánh Hải Châu", "Chi nhánh Sơn Trà"}));
        QVERIFY(module.printed("provinceInfos: Thành phố Đà Nẵng"));
        QVERIFY(module.printed("District: Quận Sơn Trà"));
        QVERIFY(module.printed("Branches in provinces"));

        picker.tapDistrict();
        pickNamed(module.navigator(), "Quận Sơn Trà");
        QCOMPARE(names(picker.branchItems()), QStringList{"Chi nhánh Sơn Trà"});
        picker.tapBranch();
        pickNamed(module.navigator(), "Chi nhánh Sơn Trà");
        QCOMPARE(branches.count(), 1);
        // branchPicked carries the address as argument 1 and the name as argument 2.
        QCOMPARE(branches.first().at(1).toString(), QStringLiteral("9 Ngô Quyền, Đà Nẵng"));
        QCOMPARE(branches.first().at(2).toString(), QStringLiteral("Chi nhánh Sơn Trà"));
        QCOMPARE(picker.selectedBranchAddress(), QStringLiteral("9 Ngô Quyền, Đà Nẵng"));

        picker.tapDistrict();
        pickNamed(module.navigator(), "Quận Hải Châu");
        QVERIFY(picker.selectedBranchAddress().isEmpty());
        QCOMPARE(picker.selectedBranchName(), QStringLiteral("Chọn ..."));
    }

    // The picker is deleted while its province list is still open; the pick must still close that
    // list, leaving the stack empty, and must not reach the deleted picker.
    void pickerGoneBeforeThePickIgnoresIt() {
        test::TestModule module;
        auto* picker = new EKycChooseAddressState;
        picker->setProvinces(tree());
        picker->loadCity();
        picker->tapProvince();
        delete picker;
        pickNamed(module.navigator(), "Thành phố Hà Nội");
        QCOMPARE(module.navigator().count(), 0);
    }
};

QTEST_MAIN(TestAddressPickers)
#include "tst_address_pickers.moc"
