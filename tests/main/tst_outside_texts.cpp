/*
 * Checks that text coming from outside the module, whether service answers or customer input, is
 * shown as its literal characters on every screen that displays it. Each data row is a Setup that
 * places one markup-laden value into one screen. The test function then builds a TestModule, runs
 * that setup, lets the clock run, draws the top navigator entry and walks every text item under
 * it. The value's image tag points at a local TCP server, so any connection to it means markup was
 * followed. AppScope is reset before and after each row, so no notifier state carries between
 * rows.
 */
#include "apis/models/response/search_special_account_response_model.h"
#include "apis/service_config.h"
#include "drawn_entry.h"
#include "ekyc_otp/ekyc_otp_page_state.h"
#include "helpers/toast_helper.h"
#include "main/app_scope.h"
#include "platform/navigator.h"
#include "step_four/components/choose_address/ekyc_searchable_list.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "step_four/ekyc_step_four_point_one_store.h"
#include "step_four/ekyc_step_four_point_two_store.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_one/notice_dialog.h"
#include "step_three/ekyc_step_three_camera_state.h"
#include "step_three/ekyc_step_three_notifier.h"
#include "step_three/ekyc_step_three_review_state.h"
#include "step_three/liveness_pages.h"
#include "step_two/ekyc_step_two_notifier.h"
#include "success/ekyc_success_state.h"
#include "test_module.h"

#include <QQuickItem>
#include <QTcpServer>
#include <QtTest>

#include <functional>

using namespace ekyc;

namespace {

using Setup = std::function<void(test::TestModule&, const QString& value)>;

constexpr int kPlainText = 0; // Text.PlainText

// Depth-first walk from the page root. Matching uses inherits(), so subclasses of QQuickText are
// collected too.
void collectTexts(QQuickItem* item, QList<QQuickItem*>& texts) {
    if (item->inherits("QQuickText"))
        texts.append(item);
    for (QQuickItem* child : item->childItems())
        collectTexts(child, texts);
}

// The value as a styled text of the module holds it: its markup characters written out.
QString escaped(const QString& text) {
    // replace() works in place, so a copy is made first. '&' must go first: with "<b>", escaping
    // '<' first and then '&' would give "&amp;lt;b&amp;gt;" instead of "&lt;b&gt;".
    QString result = text;
    return result.replace(u'&', QLatin1String("&amp;"))
        .replace(u'<', QLatin1String("&lt;"))
        .replace(u'>', QLatin1String("&gt;"));
}

// Any valid non-null picture serves as the captured card for the review rows; its size and colour
// play no part in the check.
QImage card() {
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

// One province holding one district, one ward and one branch, with every name set to the value.
// The fixed codes (01, 002, 00037, VN0010002) are the same ones the step 4.1 and 4.2 rows put in
// their leads, so those leads find these entries.
QList<ProvinceInfos> placesNamed(const QString& value) {
    BranchInfos branch;
    branch.branchName = value;
    branch.branchCode = QStringLiteral("VN0010002");
    branch.branchAddress = value;
    WardsInfos ward;
    ward.wardName = value;
    ward.wardCode = QStringLiteral("00037");
    DistrictsInfos district;
    district.districtName = value;
    district.districtCode = QStringLiteral("002");
    district.wardsInfos = {ward};
    district.branchInfos = {branch};
    ProvinceInfos province;
    province.provinceName = value;
    province.provinceCode = QStringLiteral("01");
    province.districtsInfos = {district};
    province.branchInfos = {branch};
    return {province};
}

EKycStepFourNotifier* stepFour() {
    return AppScope::instance().get<EKycStepFourNotifier>();
}

} // namespace

// Needed so addColumn<Setup> and QFETCH can carry a std::function through QTest's data table.
Q_DECLARE_METATYPE(Setup)

// What the service or the customer wrote is shown as the characters it holds, wherever the
// module shows it: markup in it is neither drawn nor followed, so a picture it names is never
// fetched. The module's own styled texts escape what they take from outside.
class TestOutsideTexts : public QObject {
    Q_OBJECT

    // Where the markup's picture points: a fetched picture shows up as a connection here.
    QTcpServer m_probe;

private slots:
    // Port 0 lets the system pick a free port, which the test function reads back through
    // serverPort(). If listening failed, no fetch could be detected, so the whole case stops here.
    void initTestCase() { QVERIFY(m_probe.listen(QHostAddress::LocalHost, 0)); }
    void init() { AppScope::instance().reset(); }
    void cleanup() {
        AppScope::instance().reset();
        // The step 4.2 row points every service URL at an unused port, so the config is restored
        // as well as the scope.
        ServiceConfig::reset();
    }

    // Each row only prepares one screen; the drawing and checking are the same for all rows.
    void markupShowsAsItsCharacters_data() {
        QTest::addColumn<Setup>("setup");
        QTest::newRow("toast") << Setup(
            [](test::TestModule&, const QString& value) { ToastHelper::showError(value); });
        QTest::newRow("dialog") << Setup([](test::TestModule& module, const QString& value) {
            NoticeDialog::open(module.navigator(), QStringLiteral("alert_dialog_lead_05"), {value},
                               {QStringLiteral("Đồng ý")});
        });
        QTest::newRow("face video dialog")
            << Setup([](test::TestModule& module, const QString& value) {
                   openLivenessErrorDialog(module.navigator(), value);
               });
        QTest::newRow("card camera page")
            << Setup([](test::TestModule& module, const QString& value) {
                   // A single back camera is given to both the simulated camera source and the
                   // step one notifier, so the camera page has a lens to open.
                   const CameraDescription back{"0", LensDirection::Back, 90};
                   module.cameras().setCameras({back});
                   AppScope::instance().get<EKycStepOneNotifier>()->setCameras({back});
                   EKycStepThreeCameraState::open(CardSide::Front);
                   auto* notifier = AppScope::instance().get<EKycStepThreeNotifier>();
                   // The error flag is raised before the message is set; the message carries the
                   // value.
                   notifier->setIsCaptureFrontCameraError(true);
                   notifier->setCaptureFrontCameraErrorMessage(value);
               });
        QTest::newRow("front review") << Setup([](test::TestModule&, const QString& value) {
            EKycStepThreeReviewState::openFront(card(), value, value, value);
        });
        QTest::newRow("back review") << Setup([](test::TestModule&, const QString& value) {
            EKycStepThreeReviewState::openBack(card(), value, value, value, "new_back");
        });
        QTest::newRow("OTP page") << Setup([](test::TestModule& module, const QString& value) {
            StepOneResponseModel answer;
            answer.status = QStringLiteral("SUCCESS");
            answer.code = QStringLiteral("LEAD-09");
            answer.data.phoneT24 = value;
            AppScope::instance().get<EKycStepOneNotifier>()->setStepOneResponseModel(answer);
            module.navigator().push(
                NavigatorEntry::Page, Navigator::qmlUrl(QStringLiteral("ekyc_otp/EKycOtp")),
                {{QStringLiteral("otpType"), QStringLiteral("OTP_STEP_ONE")},
                 {QStringLiteral("leadCode"), QStringLiteral("LEAD-09")}},
                new EKycOtpPageState(QStringLiteral("OTP_STEP_ONE"), QStringLiteral("LEAD-09")));
        });
        QTest::newRow("account list") << Setup([](test::TestModule& module, const QString& value) {
            auto* state = AppScope::instance().get<EKycStepTwoNotifier>();
            state->initTailNumberTypeDropDownButtonList();
            // The tail-number type is selected before the answer is taken, and the value goes into
            // the account number and both fees of the one vip6 offer.
            state->setSpecialNumberType(QString::fromLatin1(EKycStepTwoNotifier::kTailNumberType));
            SearchSpecialAccountResponseModel answer;
            answer.status = QStringLiteral("SUCCESS");
            DataItem offer;
            offer.account = value;
            offer.onlineFeeAmount = value;
            offer.offlineFeeAmount = value;
            answer.data.vip6 = {offer};
            state->takeSearchAnswer(answer);
            module.navigator().push(NavigatorEntry::Page,
                                    Navigator::qmlUrl(QStringLiteral("step_two/EKycStepTwo")),
                                    {{QStringLiteral("lastStep"), QString()}});
        });
        QTest::newRow("step 4.1 lead") << Setup([](test::TestModule& module, const QString& value) {
            LeadInfoResponseModel41 lead;
            auto& d = lead.data;
            // A chained assignment gives province, district and ward the same name, the value.
            d.residentialProvince = d.residentialDistrict = d.residentialWard = value;
            d.residentialProvinceCode = QStringLiteral("01");
            d.residentialDistrictCode = QStringLiteral("002");
            d.residentialWardCode = QStringLiteral("00037");
            d.residentialAddress = value;
            d.isUseCurAddress = true;
            // Both place lists come from placesNamed, so the lead's residential codes match an
            // entry in each.
            stepFour()->presetFourPointOne(lead, placesNamed(value), placesNamed(value));
            module.navigator().push(
                NavigatorEntry::Page,
                Navigator::qmlUrl(QStringLiteral("step_four/EKycStepFourPointOne")), {},
                new EKycStepFourPointOneStore);
        });
        QTest::newRow("place list") << Setup([](test::TestModule& module, const QString& value) {
            QList<EKycSearchableListModel> items;
            for (const ProvinceInfos& province : placesNamed(value))
                items.append(EKycSearchableListModel::fromProvince(province));
            module.navigator().push(NavigatorEntry::FullScreenDialog,
                                    EKycSearchableList::componentUrl(), {},
                                    new EKycSearchableList(items));
        });
        QTest::newRow("step 4.2 branch and card") << Setup([](test::TestModule& module,
                                                              const QString& value) {
            LeadInfoResponseModel lead;
            auto& d = lead.data;
            d.phone = QStringLiteral("0912345678");
            d.nameInCard = value;
            d.isRegisterCard = true;
            d.isRegisterCardVirtual = false;
            d.isReceiveAtHome = false;
            d.receiveCardBranchProvinceCode = QStringLiteral("01");
            d.receiveCardBranchDistrictCode = QStringLiteral("002");
            d.receiveCardBranchCode = QStringLiteral("VN0010002");
            // The card's picture is asked of a port where nothing listens.
            const QString nowhere = QStringLiteral("https://127.0.0.1:1/");
            // All three service URLs point to the dead port, which cleanup() undoes through
            // ServiceConfig::reset.
            ServiceConfig::setService({nowhere, nowhere, nowhere});
            EKycCard card;
            card.cardType = QStringLiteral("DEBIT_CLASSIC");
            card.title = value;
            stepFour()->presetFourPointTwo(lead, placesNamed(value), placesNamed(value), {card});
            module.navigator().push(
                NavigatorEntry::Page,
                Navigator::qmlUrl(QStringLiteral("step_four/EKycStepFourPointTwo")), {},
                new EKycStepFourPointTwoStore);
        });
        QTest::newRow("success page") << Setup([](test::TestModule& module, const QString& value) {
            FinishResponseModel answer;
            answer.status = QStringLiteral("SUCCESS");
            auto& d = answer.data;
            // Every text field of the finish answer carries the value, so the success page can
            // show it in any of them.
            d.fullName = d.accountNumber = d.fee = d.vazUserName = d.cardName = value;
            d.addressReceiveCard = d.addressBranch = value;
            module.navigator().push(NavigatorEntry::Page,
                                    Navigator::qmlUrl(QStringLiteral("success/EKycSuccess")), {},
                                    new EKycSuccessState(answer));
        });
    }
    void markupShowsAsItsCharacters() {
        QFETCH(Setup, setup);
        test::TestModule module;
        const QString value =
            QStringLiteral(R"(<img src="http://127.0.0.1:%1/x" width=200 height=80>)"
                           R"(<br><b>Gọi 1900 0000</b>)")
                .arg(m_probe.serverPort());
        setup(module, value);
        // Advancing by zero runs work already due, so the pushed page or dialog is created before
        // it is looked up.
        module.advance(0);
        test::DrawnEntry view(module.navigator().top());
        QVERIFY(view.page());
        // A frame drawn: every text laid out, with whatever its format loads.
        view.window()->grabWindow();

        QList<QQuickItem*> texts;
        collectTexts(view.page(), texts);
        int shown = 0;
        for (QQuickItem* text : std::as_const(texts)) {
            const QString content = text->property("text").toString();
            const int format = text->property("textFormat").toInt();
            // A text passes in one of two ways. Either it is plain text holding the raw value, or
            // it is styled text holding the escaped value, such as "&lt;img ...". Styled text
            // holding the raw value fails and names the item. Texts holding neither form are
            // ignored.
            if (content.contains(value)) {
                QVERIFY2(format == kPlainText,
                         qPrintable(text->objectName() + " draws markup: " + content));
                ++shown;
            } else if (format != kPlainText && content.contains(escaped(value))) {
                ++shown;
            }
        }
        // At least one text must show the value in an accepted form, so a screen that dropped it
        // cannot pass.
        QVERIFY2(shown > 0, "the value is shown nowhere");
        // qWaitFor returns true once a connection is pending; negated, it requires the probe to
        // stay untouched for 300 ms after the frame.
        QVERIFY(!QTest::qWaitFor([&] { return m_probe.hasPendingConnections(); }, 300));
    }
};

// Creates the application object QtQuick needs and runs every private slot in order, data rows
// included.
QTEST_MAIN(TestOutsideTexts)
#include "tst_outside_texts.moc"
