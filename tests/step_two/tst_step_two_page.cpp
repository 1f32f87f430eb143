#include "../apis/service_fixture.h"
#include "apis/models/response/search_special_account_response_model.h"
#include "flow_page_check.h"
#include "helpers/app_data.h"
#include "main/app_scope.h"
#include "qml_scene.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_two/ekyc_step_two_notifier.h"
#include "step_two/fee_modal/fee_detail_modal_notifier.h"
#include "test_module.h"

#include <QFontMetricsF>
#include <QtTest>

using namespace ekyc;

class TestStepTwoPage : public QObject {
    Q_OBJECT

    test::ServiceFixture m_service;
    std::unique_ptr<test::TestModule> m_module;
    std::unique_ptr<test::QmlScene> m_scene;

    test::QmlScene& scene() { return *m_scene; }
    EKycStepTwoNotifier* notifier() { return AppScope::instance().get<EKycStepTwoNotifier>(); }

    // A visible item of the page; fails the test when there is none.
    QQuickItem* item(const QString& name) {
        QQuickItem* found = scene().find(name);
        if (!found)
            qWarning() << "no visible item" << name;
        return found;
    }
    void tap(QQuickItem* target) { scene().tap(target, QStringLiteral("stepTwoScroll")); }
    // A fresh scene on a phone of this size, the page not yet open.
    bool restartAt(QSize screen) {
        m_scene.reset();
        AppScope::instance().reset();
        m_scene = std::make_unique<test::QmlScene>();
        return scene().start(screen);
    }
    static DataItem offer(const QString& account, const QString& fee, const QString& price) {
        DataItem item;
        item.account = account;
        item.onlineFeeAmount = fee;
        item.offlineFeeAmount = price;
        return item;
    }
    // Opens the page in the tail mode as the search for this ending left it with this answer.
    void openWithAnswer(const QString& ending, const SearchSpecialAccountResponseModel& answer) {
        notifier()->initTailNumberTypeDropDownButtonList();
        notifier()->setSpecialNumberType(QString::fromLatin1(EKycStepTwoNotifier::kTailNumberType));
        notifier()->onTailNumberChanged(ending);
        notifier()->takeSearchAnswer(answer);
        openFlowPage(scene().navigator(), FlowPage::StepTwo, {{"lastStep", QString()}});
        QTRY_VERIFY(scene().find("accountListBox"));
        // Measured once the opening transition no longer scales the page.
        QTRY_VERIFY(item("ekycRoot")->property("settled").toBool());
    }
    static QRectF sceneRect(QQuickItem* item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    static QString describe(const QRectF& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    // Searches the numbers with this ending; the service offers several.
    void searchSeveral(const QString& ending) {
        tap(item("tailField"));
        QTRY_VERIFY(scene().find("rangeSection"));
        scene().type(ending);
        tap(item("mainButton"));
        QTRY_VERIFY(scene().find("accountListBox"));
        QVERIFY(notifier()->accountList().size() > 1);
    }

    // Step two drawn afresh on a phone of this size, for a lead whose phone the step-one page
    // holds.
    void openOn(QSize screen) {
        QVERIFY(restartAt(screen));
        sim::LeadPreset lead;
        lead.phone = QStringLiteral("0912345678");
        lead.pid = QStringLiteral("012345678901");
        AppData::instance().setValue("JWT", m_service.sim().createLead(lead));
        // The page and the step-two actions share the scope's state objects.
        QCOMPARE(scene().singleton("EKycStepTwoNotifier"), notifier());
        QCOMPARE(scene().singleton("FeeDetailModalNotifier"),
                 AppScope::instance().get<FeeDetailModalNotifier>());
        // As typed on the step-one page, which is drawn as the home; the step-two page reads
        // the phone through QML, its actions through the scope.
        AppScope::instance().get<EKycStepOneNotifier>()->setPhoneNumber("0912345678");
        qobject_cast<EKycStepOneNotifier*>(scene().singleton("EKycStepOneNotifier"))
            ->setPhoneNumber("0912345678");
        openFlowPage(scene().navigator(), FlowPage::StepTwo, {{"lastStep", QString()}});
        QTRY_VERIFY(scene().find("mainButton"));
    }

    // The page is left while a listed number's choice runs; the late answer then opens nothing.
    void verifyLeftWhileChoosing(NavigatorEntry* page) {
        QTRY_VERIFY(!scene().navigator().contains(page));
        m_service.sim().releaseHeld();
        QTRY_VERIFY(!notifier()->isChoosing());
        QVERIFY(scene().answersTaken());
        QVERIFY(!test::shows(scene().navigator().top(), FlowPage::StepThree));
        QVERIFY2(scene().firstWarning().isEmpty(), qPrintable(scene().firstWarning()));
    }

private slots:
    void initTestCase() { m_service.start(); }
    void cleanupTestCase() { m_service.stop(); }

    void init() {
        m_service.trust();
        m_module = std::make_unique<test::TestModule>();
        openOn({390, 844});
    }

    void cleanup() {
        m_scene.reset();
        AppScope::instance().reset();
        m_module.reset();
    }

    void searchPickAndGoOn() {
        QCOMPARE(item("phoneField")->property("text").toString(), "0912345678");
        QCOMPARE(item("mainButton")->property("text").toString(), "Tiếp tục");
        QVERIFY(!scene().find("rangeSection"));
        QVERIFY(!scene().find("accountListBox"));

        // Tapping into the ending field chooses the tail mode and shows the ranges.
        tap(item("tailField"));
        QTRY_VERIFY(scene().find("rangeSection"));
        QVERIFY(notifier()->isTailNumberMode());
        QCOMPARE(item("mainButton")->property("text").toString(), "Tìm kiếm");
        scene().type("6868686");
        QCOMPARE(notifier()->tailNumber(), "6868686");
        QCOMPARE(item("dropDownValue")->property("text").toString(), "7 đến 9 số");
        QTest::keyClick(scene().window(), Qt::Key_Backspace);
        QTest::keyClick(scene().window(), Qt::Key_Backspace);
        QCOMPARE(item("dropDownValue")->property("text").toString(), "3 đến 6 số");
        scene().type("86");

        tap(item("mainButton"));
        QTRY_VERIFY(scene().find("accountListBox"));
        QVERIFY(!notifier()->isLoading());
        QVERIFY(scene().find("tab_7"));
        QVERIFY(scene().find("tab_9"));
        const QString first = notifier()->accountList()[0].accountNumber;
        const QString eighth = notifier()->accountList()[2].accountNumber;
        QVERIFY(scene().find("accountRow_" + first));
        QVERIFY(!scene().find("accountRow_" + eighth));
        QCOMPARE(scene().texts("Miễn phí").size(), 1);
        QCOMPARE(scene().texts("700\u00a0000 VND").size(), 1);

        // Another tab shows its own numbers.
        tap(item("tab_8"));
        QTRY_VERIFY(scene().find("accountRow_" + eighth));
        QVERIFY(!scene().find("accountRow_" + first));

        // The fee table opens over the page and closes again.
        tap(item("feeDetailLink"));
        QTRY_VERIFY(scene().find("feeRow4"));
        QCOMPARE(scene().navigator().top()->kind(), NavigatorEntry::SeeThrough);
        QVERIFY(scene().find("mainButton")); // the page stays visible below
        tap(item("feeModalClose"));
        QTRY_VERIFY(!scene().find("feeRow4"));

        // Picking a number goes on to step three above the step-two page.
        tap(scene().find("accountButton", item("accountRow_" + eighth)));
        QTRY_VERIFY(test::shows(scene().navigator().top(), FlowPage::StepThree));
        QCOMPARE(m_service.sim().requests().last().body,
                 "{\"accountNumber\":\"" + eighth.toUtf8() + "\",\"isPhone\":false}");

        // Back on step two, the page shows the cleared step: the phone mode, no ending, no
        // ranges, no numbers; "Tiếp tục" takes the phone number.
        scene().navigator().remove(scene().navigator().top());
        QTRY_VERIFY(!scene().find("rangeSection"));
        QCOMPARE(item("mainButton")->property("text").toString(), "Tiếp tục");
        QCOMPARE(item("tailField")->property("text").toString(), "");
        QVERIFY(!scene().find("accountListBox"));
        QVERIFY(!scene().find("tab_7"));
        tap(item("mainButton"));
        QTRY_VERIFY(test::shows(scene().navigator().top(), FlowPage::StepThree));
        QCOMPARE(m_service.sim().requests().last().body,
                 "{\"accountNumber\":\"0912345678\",\"isPhone\":true}");
        QVERIFY2(scene().firstWarning().isEmpty(), qPrintable(scene().firstWarning()));
    }

    // While a choice runs, its row shows a spinner in place of "Chọn" and the other rows'
    // buttons are grey and do nothing; the answer goes on with the number chosen.
    void choiceRunningGreysTheOtherButtons() {
        searchSeveral("686868");
        // Two numbers of the tab shown.
        QStringList shown;
        for (const auto& account : notifier()->accountList())
            if (scene().find("accountRow_" + account.accountNumber))
                shown.append(account.accountNumber);
        QVERIFY(shown.size() > 1);
        const QString chosen = shown[0];
        QQuickItem* otherRow = item("accountRow_" + shown[1]);
        const auto background = [](QQuickItem* button) {
            auto* face = button->property("background").value<QQuickItem*>();
            return face ? face->property("color").value<QColor>() : QColor();
        };
        QVERIFY(background(scene().find("accountButton", otherRow)) !=
                QColor::fromRgba(0x4cc4c4c4));

        const QString path = "user-api/lead-auth/private/api/select/special-account";
        sim::ScriptedReply held;
        held.hold = true;
        m_service.sim().script(path, held);
        tap(scene().find("accountButton", item("accountRow_" + chosen)));
        QTRY_COMPARE(m_service.sim().heldCount(), 1);
        QQuickItem* chosenRow = item("accountRow_" + chosen);
        QTRY_VERIFY(scene().find("accountButtonSpinner", chosenRow));
        QVERIFY(!scene().find("accountButton", chosenRow));
        QQuickItem* otherButton = scene().find("accountButton", otherRow);
        QVERIFY(otherButton);
        QVERIFY(!scene().find("accountButtonSpinner", otherRow));
        QCOMPARE(background(otherButton), QColor::fromRgba(0x4cc4c4c4));
        tap(otherButton);
        QVERIFY(scene().drawn());
        QCOMPARE(ApiHelper::callsInFlight(), 1);
        int selects = 0;
        for (const auto& request : m_service.sim().requests())
            selects += request.path.endsWith(QLatin1String("select/special-account")) &&
                       !request.path.contains(QLatin1String("un-selected"));
        QCOMPARE(selects, 1);
        QCOMPARE(notifier()->selectingAccountNumber(), chosen);

        m_service.sim().releaseHeld();
        QTRY_VERIFY(test::shows(scene().navigator().top(), FlowPage::StepThree));
        QCOMPARE(m_service.sim().requests().last().body,
                 "{\"accountNumber\":\"" + chosen.toUtf8() + "\",\"isPhone\":false}");
        QVERIFY2(scene().firstWarning().isEmpty(), qPrintable(scene().firstWarning()));
    }

    // A page that opens on a fresh state already in the tail mode shows the length range the
    // state holds for the ending, as it does once the customer types.
    void rangeShowsTheStatesLengthWhenThePageOpensInTailMode() {
        QVERIFY(restartAt({390, 844}));
        QCOMPARE(scene().singleton("EKycStepTwoNotifier"), notifier());
        notifier()->setSpecialNumberType(QString::fromLatin1(EKycStepTwoNotifier::kTailNumberType));
        notifier()->onTailNumberChanged("6868686");
        openFlowPage(scene().navigator(), FlowPage::StepTwo, {{"lastStep", QString()}});
        QTRY_VERIFY(scene().find("rangeSection"));
        QCOMPARE(item("dropDownValue")->property("text").toString(), "7 đến 9 số");
        QVERIFY2(scene().firstWarning().isEmpty(), qPrintable(scene().firstWarning()));
    }

    // The last row of the list leaves the list's rounded grey outline whole at the bottom.
    void accountListKeepsItsRoundedOutline() {
        searchSeveral("686868");
        QQuickItem* box = item("accountListBox");
        QQuickItem* scroller = item("stepTwoScroll");
        const QPointF inView = box->mapToItem(scroller, QPointF(0, box->height()));
        scroller->setProperty("contentY", scroller->property("contentY").toReal() + inView.y() -
                                              scroller->height() + 40);
        // The page may still be opening (the Android transition fades it in).
        QTRY_VERIFY(item("ekycRoot")->property("settled").toBool());
        const QImage image = scene().window()->grabWindow();
        const qreal scale = image.width() / 390.0;
        // Both lower corners: the outline's curve runs through the point 45 degrees round it.
        for (const bool left : {true, false}) {
            const QPointF corner = box->mapToScene(QPointF(left ? 0 : box->width(), box->height()));
            const QPointF onCurve = corner + QPointF(left ? 5 : -5, -5);
            int darkest = 255;
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    darkest = std::min(darkest, image
                                                    .pixelColor(int((onCurve.x() + dx) * scale),
                                                                int((onCurve.y() + dy) * scale))
                                                    .red());
                }
            }
            QVERIFY2(darkest < 0xf0, qPrintable(QString::number(darkest, 16)));
        }
        QVERIFY2(scene().firstWarning().isEmpty(), qPrintable(scene().firstWarning()));
    }

    // The service's fees at their longest, on every phone: each text stays inside its row (no
    // fee drawn over the header or the next row), the number inside its cell, and an amount
    // reads whole on one line, its currency after it or on the next line.
    void longFeesStayInTheirCells_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("320") << QSize(320, 640);
        QTest::newRow("360") << QSize(360, 640);
        QTest::newRow("390") << QSize(390, 844);
        QTest::newRow("430") << QSize(430, 932);
    }
    void longFeesStayInTheirCells() {
        QFETCH(QSize, screen);
        QVERIFY(restartAt(screen));
        SearchSpecialAccountResponseModel answer;
        answer.status = "SUCCESS";
        answer.data.vip15 = {
            offer("999999123888888", "Theo biểu phí hiện hành của ngân hàng tại thời điểm đăng ký",
                  "150000000"),
            offer("666688888888888", "2500000000", "120000000"),
            offer("555588888888888", "120000000", "1500000000")};
        openWithAnswer("888888", answer);
        QTRY_VERIFY(scene().find("accountRow_555588888888888"));

        const auto drawn = [](QQuickItem* text) {
            const qreal width = text->property("contentWidth").toReal();
            const qreal left = text->width() > width ? (text->width() - width) / 2 : 0;
            return text->mapRectToScene(
                QRectF(left, 0, width, text->property("contentHeight").toReal()));
        };
        const QRectF box = sceneRect(item("accountListBox"));
        QVERIFY2(box.left() >= 0 && box.right() <= screen.width(), qPrintable(describe(box)));
        for (const auto& account : notifier()->accountList()) {
            QQuickItem* row = item("accountRow_" + account.accountNumber);
            QVERIFY(row);
            const QRectF rowBox = sceneRect(row);
            for (const QString name : {"feeText", "listPriceText", "accountNumberText"}) {
                QQuickItem* text = scene().find(name, row);
                QVERIFY2(text, qPrintable(name));
                const QRectF shown = drawn(text);
                QVERIFY2(rowBox.contains(shown), qPrintable(account.accountNumber + " " + name + " " +
                                                            describe(shown) + " outside " +
                                                            describe(rowBox)));
                const QString value = text->property("text").toString();
                if (name == QLatin1String("accountNumberText") || !value.front().isDigit())
                    continue;
                // The amount's digits, without the currency, on one line.
                const QString amount = value.endsWith(" VND") ? value.chopped(4) : value;
                const QFontMetricsF metrics(text->property("font").value<QFont>());
                QVERIFY2(text->width() + 0.5 >= metrics.horizontalAdvance(amount),
                         qPrintable(value + " in " + QString::number(text->width())));
            }
        }
        QVERIFY2(scene().firstWarning().isEmpty(), qPrintable(scene().firstWarning()));
    }

    // However many lengths a search offers, on every phone each length tab shows whole inside
    // the page's row, apart from the others, and a tap on it shows its numbers; the list
    // starts below the last tab.
    void everyLengthTabShowsWholeAndTakesATap_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QList<int>>("lengths");
        const QList<QList<int>> groups{{15},
                                       {10, 15},
                                       {10, 12, 15},
                                       {3, 4, 5, 6},
                                       {6, 10, 12, 13, 15},
                                       {3, 4, 5, 10, 12, 15}};
        for (const QSize screen : {QSize(320, 640), QSize(360, 640), QSize(390, 844)}) {
            for (const QList<int>& lengths : groups) {
                QStringList names;
                for (const int length : lengths)
                    names.append(QString::number(length));
                QTest::addRow("%d wide, lengths %s", screen.width(),
                              qPrintable(names.join(','))) << screen << lengths;
            }
        }
    }
    void everyLengthTabShowsWholeAndTakesATap() {
        QFETCH(QSize, screen);
        QFETCH(QList<int>, lengths);
        QVERIFY(restartAt(screen));
        // One number per length: its digits are the length's last digit.
        const auto number = [](int length) {
            return QString(length, QChar(u'0' + length % 10));
        };
        using Data = SearchSpecialAccountResponseModel::Data;
        const QMap<int, QList<DataItem> Data::*> groups{
            {3, &Data::vip3},   {4, &Data::vip4},   {5, &Data::vip5},   {6, &Data::vip6},
            {10, &Data::vip10}, {12, &Data::vip12}, {13, &Data::vip13}, {15, &Data::vip15}};
        SearchSpecialAccountResponseModel answer;
        answer.status = "SUCCESS";
        for (const int length : lengths)
            answer.data.*groups.value(length) = {offer(number(length), "0", "50000")};
        openWithAnswer("686", answer);
        QCOMPARE(notifier()->selectButtons().size(), lengths.size());

        const auto tabButton = [this](int length) -> QQuickItem* {
            QQuickItem* tab = scene().find("tab_" + QString::number(length));
            return tab ? tab->property("item").value<QQuickItem*>() : nullptr;
        };
        const QRectF row(16, 0, screen.width() - 32, 1e6);
        // The last tab first, so that every tap changes the choice.
        for (qsizetype chosen = lengths.size() - 1; chosen >= 0; --chosen) {
            const QString label = notifier()->selectButtons()[chosen].name;
            QQuickItem* target = tabButton(lengths[chosen]);
            QVERIFY2(target, qPrintable(label));
            tap(target);
            QTRY_COMPARE(notifier()->selectedEKycStepTwoSelectButtonIndex(), int(chosen));
            QTRY_VERIFY2(scene().find("accountRow_" + number(lengths[chosen])),
                         qPrintable(label));

            QList<QRectF> placed;
            qreal lastLine = 0;
            for (qsizetype index = 0; index < lengths.size(); ++index) {
                const QString name = notifier()->selectButtons()[index].name;
                QQuickItem* button = tabButton(lengths[index]);
                QVERIFY2(button, qPrintable(name));
                QCOMPARE(button->property("text").toString(), name);
                const QRectF shown = sceneRect(button);
                QVERIFY2(row.left() <= shown.left() && shown.right() <= row.right(),
                         qPrintable(name + " at " + describe(shown) + " outside the row"));
                QVERIFY2(button->width() >= button->implicitWidth(), qPrintable(name));
                for (const QRectF& other : placed)
                    QVERIFY2(!shown.intersects(other),
                             qPrintable(name + " over " + describe(other)));
                // Every line starts 37 into the row, 16 under the line before it; a tab goes on
                // to the next line only when it does not fit 16 after the one before it.
                const QRectF before = placed.isEmpty() ? QRectF() : placed.last();
                const bool sameLine =
                    !placed.isEmpty() && qFuzzyCompare(shown.top(), before.top());
                const qreal left = sameLine ? before.right() + 16 : row.left() + 37;
                QVERIFY2(qAbs(shown.left() - left) < 0.5,
                         qPrintable(name + " at " + describe(shown) + " after " + describe(before)));
                if (!placed.isEmpty() && !sameLine) {
                    QVERIFY2(qAbs(shown.top() - before.bottom() - 16) < 0.5,
                             qPrintable(name + " at " + describe(shown) + " under " +
                                        describe(before)));
                    QVERIFY2(before.right() + 16 + shown.width() > row.right(),
                             qPrintable(name + " would fit after " + describe(before)));
                }
                placed.append(shown);
                lastLine = std::max(lastLine, shown.bottom());
                const QString kind = button->metaObject()->className();
                QVERIFY2(kind.startsWith(QLatin1String("EKycStepTwoSelectButtonAction")),
                         qPrintable(kind));
                const bool marked =
                    !kind.startsWith(QLatin1String("EKycStepTwoSelectButtonActionNoBg"));
                QVERIFY2(marked == (index == chosen), qPrintable(name + " drawn as " + kind));
                QCOMPARE(bool(scene().find("accountRow_" + number(lengths[index]))),
                         index == chosen);
            }
            const QRectF header = sceneRect(item("accountListBox"));
            QVERIFY2(header.top() >= lastLine + 19,
                     qPrintable("list at " + describe(header) + ", tabs end at " +
                                QString::number(lastLine)));
        }
        QVERIFY2(scene().firstWarning().isEmpty(), qPrintable(scene().firstWarning()));
    }

    void phoneNumberContinuesAndDeclineShowsItsSpinner() {
        tap(item("tailRadio"));
        QTRY_VERIFY(scene().find("rangeSection"));
        tap(item("phoneRadio"));
        QTRY_VERIFY(!scene().find("rangeSection"));

        sim::ScriptedReply held;
        held.hold = true;
        m_service.sim().script("user-api/lead-auth/private/api/un-selected/special-account", held);
        tap(item("declineLink"));
        QTRY_VERIFY(scene().find("declineSpinner"));
        QVERIFY(!scene().find("declineLink"));
        QTRY_COMPARE(m_service.sim().heldCount(), 1);
        m_service.sim().releaseHeld();
        QTRY_VERIFY(test::shows(scene().navigator().top(), FlowPage::StepThree));
        QVERIFY(!notifier()->isLoadingUnselectedAccount());

        // Back on step two, "Tiếp tục" takes the phone number.
        scene().navigator().remove(scene().navigator().top());
        tap(item("mainButton"));
        QTRY_VERIFY(test::shows(scene().navigator().top(), FlowPage::StepThree));
        QCOMPARE(m_service.sim().requests().last().body,
                 "{\"accountNumber\":\"0912345678\",\"isPhone\":true}");
        QVERIFY2(scene().firstWarning().isEmpty(), qPrintable(scene().firstWarning()));
    }

    // The customer leaves step two (the platform's back action) while the choice is on its
    // way: the accepted choice opens no step three over the page they went back to, and the
    // button's spinner ends.
    void choiceAnsweredAfterThePageWasLeft_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("path");
        QTest::newRow("the phone number") << "mainButton"
                                          << "select/special-account";
        QTest::newRow("no special number") << "declineLink"
                                           << "un-selected/special-account";
    }
    void choiceAnsweredAfterThePageWasLeft() {
        QFETCH(QString, control);
        QFETCH(QString, path);
        sim::ScriptedReply held;
        held.hold = true;
        m_service.sim().script("user-api/lead-auth/private/api/" + path, held);
        tap(item(control));
        QTRY_COMPARE(m_service.sim().heldCount(), 1);
        NavigatorEntry* stepTwo = scene().navigator().top();
        QVERIFY(scene().navigator().back());
        QVERIFY(!scene().navigator().contains(stepTwo));
        const QList<NavigatorEntry*> left = scene().navigator().entries();

        m_service.sim().releaseHeld();
        QTRY_VERIFY(!notifier()->isLoading() && !notifier()->isLoadingUnselectedAccount());
        QCOMPARE(scene().navigator().entries(), left);
    }

    // While a call that moves the step on runs (a listed number's choice, the phone number's
    // "Tiếp tục", the decline), the page takes nothing: the call carries what was shown when it
    // was sent and step three opens with it, so a choice taken meanwhile would be dropped
    // unseen, or sent as a second call. The back arrow still leaves the page.
    void nothingTakenWhileChoosing_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("control");
        QTest::newRow("number, phone radio") << "number" << "phoneRadio";
        QTest::newRow("number, main button") << "number" << "mainButton";
        QTest::newRow("number, decline") << "number" << "declineLink";
        QTest::newRow("number, ending typed") << "number" << "tailField";
        QTest::newRow("number, another number") << "number" << "otherNumber";
        QTest::newRow("phone, tail radio") << "phone" << "tailRadio";
        QTest::newRow("phone, ending typed") << "phone" << "tailField";
        QTest::newRow("decline, tail radio") << "decline" << "tailRadio";
        QTest::newRow("decline, main button") << "decline" << "mainButton";
        QTest::newRow("number, back arrow") << "number" << "backButton";
    }
    void nothingTakenWhileChoosing() {
        QFETCH(QString, call);
        QFETCH(QString, control);
        if (call == "number")
            searchSeveral("686868");
        const QString path = call == "decline"
                                 ? "user-api/lead-auth/private/api/un-selected/special-account"
                                 : "user-api/lead-auth/private/api/select/special-account";
        m_service.sim().releaseHeld();
        sim::ScriptedReply held;
        held.hold = true;
        m_service.sim().script(path, held);
        tap(item(call == "number" ? "accountButton" : call == "phone" ? "mainButton"
                                                                        : "declineLink"));
        QTRY_COMPARE(m_service.sim().heldCount(), 1);

        NavigatorEntry* page = scene().navigator().top();
        const qsizetype requests = m_service.sim().requests().size();
        const auto state = [&] {
            QQuickItem* field = scene().find("tailField");
            return QStringList{notifier()->specialNumberType(),
                               notifier()->tailNumber(),
                               field ? field->property("text").toString() : "no field",
                               QString::number(notifier()->selectedTailNumberType()),
                               QString::number(notifier()->accountList().size()),
                               notifier()->selectingAccountNumber()};
        };
        const QStringList before = state();
        if (control == "backButton") {
            tap(scene().find("backButton", item("stepIndicator")));
            QTRY_VERIFY(!scene().navigator().contains(page));
            m_service.sim().releaseHeld();
            QTRY_VERIFY(!notifier()->isLoading() && !notifier()->isLoadingUnselectedAccount() &&
                        notifier()->selectingAccountNumber().isEmpty());
            QVERIFY(!test::shows(scene().navigator().top(), FlowPage::StepThree));
            return;
        }
        if (control == "otherNumber") {
            const QString chosen = notifier()->selectingAccountNumber();
            for (const auto& account : notifier()->accountList()) {
                QQuickItem* row = scene().find("accountRow_" + account.accountNumber);
                if (row && account.accountNumber != chosen) {
                    tap(scene().find("accountButton", row));
                    break;
                }
            }
        } else {
            tap(item(control));
            if (control == "tailField")
                scene().type("99");
        }
        QVERIFY(scene().drawn());
        QCOMPARE(ApiHelper::callsInFlight(), 1);
        QCOMPARE(state(), before);
        QCOMPARE(m_service.sim().requests().size(), requests);
        QCOMPARE(scene().navigator().top(), page);

        m_service.sim().releaseHeld();
        QTRY_VERIFY(test::shows(scene().navigator().top(), FlowPage::StepThree));
        QCOMPARE(m_service.sim().requests().size(), requests);
        QVERIFY2(scene().firstWarning().isEmpty(), qPrintable(scene().firstWarning()));
    }

    // A choice on its way leaves the page free to scroll by finger: after choosing a number far
    // down the list, the customer drags back up and leaves by the indicator's arrow; the
    // late answer then opens nothing.
    void scrollsByFingerAndLeavesWhileChoosing_data() { test::addPhoneScreens(); }
    void scrollsByFingerAndLeavesWhileChoosing() {
        QFETCH(QSize, screen);
        openOn(screen);
        searchSeveral("686868");
        NavigatorEntry* page = scene().navigator().top();
        m_service.sim().releaseHeld();
        sim::ScriptedReply held;
        held.hold = true;
        m_service.sim().script("user-api/lead-auth/private/api/select/special-account", held);
        QQuickItem* last = nullptr;
        for (const auto& account : notifier()->accountList()) {
            if (QQuickItem* row = scene().find("accountRow_" + account.accountNumber))
                last = row;
        }
        QVERIFY(last);
        tap(scene().find("accountButton", last));
        QTRY_COMPARE(m_service.sim().heldCount(), 1);
        QVERIFY(notifier()->isChoosing());

        QVERIFY(scene().dragToStart("stepTwoScroll"));
        scene().tap(scene().find("backButton", item("stepIndicator")));
        verifyLeftWhileChoosing(page);
    }

    // Two fingers lifted in one touch event, one on a number's "Chọn": the page's barrier comes
    // after the event, so the other finger's input reaches the state, which refuses it. One
    // call goes out, the page keeps what it sent and every "Chọn" shows as not available.
    void twoFingersLiftedTogether_data() {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QSize>("screen");
        // The narrowest phone does not show the tabs or the main button beside a number.
        for (const char* other : {"declineLink", "tab", "mainButton"})
            QTest::addRow("%s, 390x844", other) << other << QSize(390, 844);
        QTest::newRow("declineLink, 320x640") << "declineLink" << QSize(320, 640);
    }
    void twoFingersLiftedTogether() {
        QFETCH(QString, other);
        QFETCH(QSize, screen);
        openOn(screen);
        searchSeveral("6868686");
        QVERIFY(scene().find("tab_8"));
        const int tab = notifier()->selectedEKycStepTwoSelectButtonIndex();
        m_service.sim().releaseHeld();
        sim::ScriptedReply held;
        held.hold = true;
        m_service.sim().script("user-api/lead-auth/private/api/select/special-account", held);
        m_service.sim().script("user-api/lead-auth/private/api/un-selected/special-account", held);
        QTRY_VERIFY(item("ekycRoot")->property("settled").toBool());

        QQuickItem* target = other == "tab"
                                 ? scene().find("tab_8")->property("item").value<QQuickItem*>()
                                 : item(other);
        QVERIFY(target);
        const QPointF otherPoint = scene().reveal(target, "stepTwoScroll");
        // The number nearest the other control, both in view at once.
        QString chosen;
        QPointF choicePoint;
        QQuickItem* scroller = item("stepTwoScroll");
        const QRectF view =
            scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
        for (const auto& account : notifier()->accountList()) {
            QQuickItem* row = scene().find("accountRow_" + account.accountNumber);
            QQuickItem* button = row ? scene().find("accountButton", row) : nullptr;
            if (!button)
                continue;
            const QPointF point = button->mapToScene(button->boundingRect().center());
            if (view.contains(point) && (chosen.isEmpty() || other == "declineLink")) {
                chosen = account.accountNumber;
                choicePoint = point;
            }
        }
        QVERIFY2(!chosen.isEmpty() && view.contains(otherPoint), "both controls in view");
        const qsizetype requests = m_service.sim().requests().size();

        scene().fingersTogether({choicePoint, otherPoint});
        QTRY_COMPARE(m_service.sim().heldCount(), 1);
        QVERIFY(notifier()->isChoosing());
        QCOMPARE(m_service.sim().requests().size(), requests + 1);
        QCOMPARE(notifier()->selectedEKycStepTwoSelectButtonIndex(), tab);
        QCOMPARE(notifier()->specialNumberType(),
                 QString::fromLatin1(EKycStepTwoNotifier::kTailNumberType));
        // No "Chọn" is available while a call runs, the decline's included.
        for (const auto& account : notifier()->accountList()) {
            QQuickItem* row = scene().find("accountRow_" + account.accountNumber);
            if (row && account.accountNumber != notifier()->selectingAccountNumber())
                QVERIFY(!row->findChild<QQuickItem*>("accountButton")
                             ->parentItem()
                             ->property("enabled")
                             .toBool());
        }

        m_service.sim().releaseHeld();
        QTRY_VERIFY(test::shows(scene().navigator().top(), FlowPage::StepThree));
        QCOMPARE(m_service.sim().requests().size(), requests + 1);
        QVERIFY2(scene().firstWarning().isEmpty(), qPrintable(scene().firstWarning()));
    }

    // While a listed number's choice runs no finger reaches the page's choices: neither a lone
    // one nor one that taps while a thumb rests on the screen's edge. A length tab tapped then
    // leaves the tab and the numbers shown, and the choice goes on with the number chosen. The
    // indicator's arrow still leaves the page, beside a resting thumb too.
    void fingersWhileChoosing_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("thumb");
        QTest::newRow("length tab, one finger") << "tab" << false;
        QTest::newRow("length tab, thumb resting") << "tab" << true;
        QTest::newRow("back arrow, one finger") << "back" << false;
        QTest::newRow("back arrow, thumb resting") << "back" << true;
    }
    void fingersWhileChoosing() {
        QFETCH(QString, target);
        QFETCH(bool, thumb);
        openOn({320, 640});
        searchSeveral("6868686");
        QVERIFY(scene().find("tab_8"));
        const int tab = notifier()->selectedEKycStepTwoSelectButtonIndex();
        const QString chosen = notifier()->accountList()[0].accountNumber;
        const QString other = notifier()->accountList()[2].accountNumber;
        QVERIFY(!scene().find("accountRow_" + other));
        NavigatorEntry* page = scene().navigator().top();
        m_service.sim().releaseHeld();
        sim::ScriptedReply held;
        held.hold = true;
        m_service.sim().script("user-api/lead-auth/private/api/select/special-account", held);
        tap(scene().find("accountButton", item("accountRow_" + chosen)));
        QTRY_COMPARE(m_service.sim().heldCount(), 1);

        // Points are taken once the page no longer moves in.
        QTRY_VERIFY(item("ekycRoot")->property("settled").toBool());
        QQuickItem* scroller = item("stepTwoScroll");
        const QRectF view =
            scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
        std::optional<QPointF> resting;
        if (thumb)
            resting = QPointF(view.left() + 2, view.center().y());

        if (target == "back") {
            QQuickItem* back = scene().find("backButton", item("stepIndicator"));
            QVERIFY(back);
            scene().fingerTap(scene().reveal(back, "stepTwoScroll"), resting);
            verifyLeftWhileChoosing(page);
            return;
        }
        QQuickItem* tab8 = scene().find("tab_8")->property("item").value<QQuickItem*>();
        QVERIFY(tab8);
        const QPointF point = scene().reveal(tab8, "stepTwoScroll");
        QVERIFY(view.contains(point));
        scene().fingerTap(point, resting);
        QVERIFY(scene().drawn());
        QCOMPARE(notifier()->selectedEKycStepTwoSelectButtonIndex(), tab);
        QVERIFY(scene().find("accountRow_" + chosen));
        QVERIFY(!scene().find("accountRow_" + other));
        QCOMPARE(scene().navigator().top(), page);

        m_service.sim().releaseHeld();
        QTRY_VERIFY(test::shows(scene().navigator().top(), FlowPage::StepThree));
        QCOMPARE(m_service.sim().requests().last().body,
                 "{\"accountNumber\":\"" + chosen.toUtf8() + "\",\"isPhone\":false}");
        QVERIFY2(scene().firstWarning().isEmpty(), qPrintable(scene().firstWarning()));
    }
};

QTEST_MAIN(TestStepTwoPage)
#include "tst_step_two_page.moc"
