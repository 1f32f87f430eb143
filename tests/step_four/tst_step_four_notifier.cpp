/*
 * Unit tests for the step-four notifier held by the app scope. They check its starting values and
 * that create() returns the scoped instance. They check how validateFourPointOne judges the gender
 * and the address codes, how the current-address checkbox keeps the notifier flag and the request
 * in step, and which setters emit changed. init resets the app scope before each case, and each
 * case then fetches the notifier from the scope again.
 */
#include "main/app_scope.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "test_module.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ekyc;

class TestStepFourNotifier : public QObject {
    Q_OBJECT

private slots:
    void init() { AppScope::instance().reset(); }

    void startsWithNothingChosen() {
        EKycStepFourNotifier& notifier = *AppScope::instance().get<EKycStepFourNotifier>();
        // Using the permanent address as the current one is on from the start; -1 for both card
        // choices and 0 for the uses index and card receipt are the values the test treats as
        // nothing chosen yet.
        QVERIFY(notifier.usePermantAddressAsCurrentAddress());
        QCOMPARE(notifier.selectedUsesIndex(), 0);
        QCOMPARE(notifier.openPrimeCard(), -1);
        QCOMPARE(notifier.openVirtualCard(), -1);
        QCOMPARE(notifier.receiveCardAt(), 0);
        QVERIFY(notifier.shouldEnableUserNameRegisterQel());
        QVERIFY(!notifier.isFourPointOneLoaded());
        QVERIFY(!notifier.isFourPointTwoLoaded());
    }

    void isTheScopeInstance() {
        // create with two null arguments must return the very pointer the scope holds, so the
        // scope and create() cannot hand out two different notifiers.
        QCOMPARE(AppScope::instance().get<EKycStepFourNotifier>(),
                 EKycStepFourNotifier::create(nullptr, nullptr));
    }

    void validateFourPointOne_data() {
        QTest::addColumn<QString>("gender");
        QTest::addColumn<bool>("useCurrent");
        QTest::addColumn<QString>("blank"); // the one code left empty
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("errorGender");

        // The blank column names one of four address code fields to empty after all six are
        // filled; an empty blank empties none.
        QTest::newRow("complete") << "0" << true << "" << true << false;
        // Only a missing gender sets the gender error flag; every row with a missing address code
        // fails validation with that flag still false.
        QTest::newRow("no gender") << "" << true << "" << false << true;
        QTest::newRow("no permanent ward")
            << "1" << true << "residentialWardCode" << false << false;
        QTest::newRow("no permanent province")
            << "1" << true << "residentialProvinceCode" << false << false;
        // With useCurrent true only the residential codes are judged, so an empty current ward
        // still validates; with it false the current codes are required, as the last two rows
        // show.
        QTest::newRow("current ward ignored while permanent is used")
            << "1" << true << "currentWardCode" << true << false;
        QTest::newRow("no current ward") << "1" << false << "currentWardCode" << false << false;
        QTest::newRow("no current district")
            << "1" << false << "currentDistrictCode" << false << false;
    }

    void validateFourPointOne() {
        QFETCH(QString, gender);
        QFETCH(bool, useCurrent);
        QFETCH(QString, blank);
        QFETCH(bool, valid);
        QFETCH(bool, errorGender);

        EKycStepFourNotifier& notifier = *AppScope::instance().get<EKycStepFourNotifier>();
        FourPointOneRequestModel& r = notifier.fourPointOneRequestModel();
        r.gender = gender;
        r.isUseCurAddress = useCurrent;
        r.residentialProvinceCode = QStringLiteral("01");
        r.residentialDistrictCode = QStringLiteral("002");
        r.residentialWardCode = QStringLiteral("00037");
        r.currentProvinceCode = QStringLiteral("79");
        r.currentDistrictCode = QStringLiteral("760");
        r.currentWardCode = QStringLiteral("26740");
        // Maps each name the data rows may put in blank to the request field it empties; the
        // residential district is filled but never blanked.
        const QHash<QString, QString*> codes{
            {QStringLiteral("residentialProvinceCode"), &r.residentialProvinceCode},
            {QStringLiteral("residentialWardCode"), &r.residentialWardCode},
            {QStringLiteral("currentDistrictCode"), &r.currentDistrictCode},
            {QStringLiteral("currentWardCode"), &r.currentWardCode}};
        if (!blank.isEmpty())
            codes.value(blank)->clear();

        // validateFourPointOne reads the request model that r refers to in place, so the fields
        // set above are exactly what it judges.
        QCOMPARE(notifier.validateFourPointOne(), valid);
        QCOMPARE(notifier.errorGender(), errorGender);
        // Address codes raise no error line.
        QVERIFY(!notifier.currentFourPointOneWardError());
        QVERIFY(!notifier.residentalFourPointOneAddressError());
    }

    void checkboxFlipsFlagAndRequestTogether() {
        EKycStepFourNotifier& notifier = *AppScope::instance().get<EKycStepFourNotifier>();
        // The request flag is set to match the notifier's starting flag, and a current ward is
        // stored to check that flipping leaves it alone.
        notifier.fourPointOneRequestModel().isUseCurAddress = true;
        notifier.fourPointOneRequestModel().currentWardCode = QStringLiteral("26740");
        QSignalSpy changed(&notifier, &EKycStepFourNotifier::changed);

        // Each call flips the notifier's flag and the request's isUseCurAddress together, so the
        // two never disagree after a call.
        notifier.checkUsePermantAddressAsCurrentAddress();
        QVERIFY(!notifier.usePermantAddressAsCurrentAddress());
        QVERIFY(!notifier.fourPointOneRequestModel().isUseCurAddress);
        notifier.checkUsePermantAddressAsCurrentAddress();
        QVERIFY(notifier.usePermantAddressAsCurrentAddress());
        QVERIFY(notifier.fourPointOneRequestModel().isUseCurAddress);
        // One changed signal per flip, and the current ward code stored before the flips is still
        // there after two of them.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(notifier.fourPointOneRequestModel().currentWardCode, QStringLiteral("26740"));
    }

    void daoNumberIsStoredQuietly() {
        EKycStepFourNotifier& notifier = *AppScope::instance().get<EKycStepFourNotifier>();
        QSignalSpy changed(&notifier, &EKycStepFourNotifier::changed);
        // setDaoNumber stores the value without emitting changed, while setOpenPrimeCard emits it
        // once; the spy counts tell the two kinds of setter apart.
        notifier.setDaoNumber(QStringLiteral("12345"));
        QCOMPARE(notifier.daoNumber(), QStringLiteral("12345"));
        QCOMPARE(changed.count(), 0);
        notifier.setOpenPrimeCard(0);
        QCOMPARE(changed.count(), 1);
    }
};

// QTEST_MAIN supplies main, and the moc include provides the meta-object code that Q_OBJECT needs
// for a class declared in a .cpp file.
QTEST_MAIN(TestStepFourNotifier)
#include "tst_step_four_notifier.moc"
