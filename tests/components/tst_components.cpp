// The shared components drawn offscreen and driven by real taps and key presses.
#include "components/ekyc_drop_down_button_model.h"
#include "components/ekyc_fonts.h"
#include "fingers.h"
#include "helpers/app_config.h"
#include "helpers/service_text.h"
#include "helpers/toast_helper.h"
#include "main/ekyc_module.h"
#include "offline_network.h"
#include "platform/loading_overlay.h"
#include "platform/platform_info.h"
#include "test_module.h"
#include "waits.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImageReader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRawFont>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <memory>

using namespace ekyc;

namespace {

// The first item of that name; with `shownOnly`, the first one shown, as a search of the
// screen meets it.
QQuickItem* findItem(QQuickItem* item, const QString& name, bool shownOnly = false) {
    if (shownOnly && !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, name, shownOnly))
            return found;
    }
    return nullptr;
}

QColor colorOf(QObject* item, const char* property = "color") {
    return QQmlProperty::read(item, QString::fromLatin1(property)).value<QColor>();
}

QByteArray pngOf(const QSize& size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One offscreen window with an engine that reports every QML warning and has no network
// except the addresses it serves.
class Scene {
public:
    explicit Scene(QHash<QString, shots::OfflineNetwork::Resource> served = {})
        : m_network(std::move(served)) {
        m_engine.setNetworkAccessManagerFactory(&m_network);
        QObject::connect(&m_engine, &QQmlEngine::warnings,
                         [this](const QList<QQmlError>& list) { m_warnings += list; });
        m_window.resize(390, 844);
        m_window.show();
        m_window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&m_window));
    }

    ~Scene() { m_items.clear(); }

    // Creates the QML (the body of a file importing QtQuick and EKyc) in the window.
    QQuickItem* create(const QByteArray& body) {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport QtQuick.Layouts\nimport EKyc\n" + body,
                          QUrl(QStringLiteral("qrc:/tests/Sample.qml")));
        auto* item = qobject_cast<QQuickItem*>(component.create());
        if (!item) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        item->setParentItem(m_window.contentItem());
        m_items.emplace_back(item);
        QCoreApplication::processEvents();
        return item;
    }

    // The module's root view, drawing its page stack in the window.
    std::unique_ptr<QQuickItem> createRoot() {
        QQmlComponent component(&m_engine, EKycModule::rootUrl());
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
        if (!root) {
            qWarning().noquote() << component.errorString();
            return root;
        }
        root->setParentItem(m_window.contentItem());
        root->setSize({390, 844});
        return root;
    }

    QQuickWindow& window() { return m_window; }
    QQmlEngine& engine() { return m_engine; }
    QString warnings() const {
        QStringList texts;
        for (const QQmlError& error : m_warnings)
            texts += error.toString();
        return texts.join('\n');
    }

    void tap(QQuickItem* item, QPointF at = {-1, -1}) {
        if (at.x() < 0)
            at = QPointF(item->width() / 2, item->height() / 2);
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, item->mapToScene(at).toPoint());
        QCoreApplication::processEvents();
    }
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(&m_window, c.toLatin1());
        QCoreApplication::processEvents();
    }

private:
    shots::OfflineNetworkFactory m_network;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    QList<QQmlError> m_warnings;
    std::vector<std::unique_ptr<QQuickItem>> m_items;
};

// A control's QML from a template that names it NAME.
QByteArray named(QByteArray control, const char* name) {
    return control.replace("NAME", name);
}

#define VERIFY_NO_WARNINGS(scene)                                                                  \
    QVERIFY2((scene).warnings().isEmpty(), qPrintable((scene).warnings()))

void setTheme(const QString& color, std::optional<QString> logo = std::nullopt,
              std::optional<double> ratio = std::nullopt) {
    AppConfig::instance().setConfig(std::move(logo), color, std::nullopt, std::nullopt,
                                    std::nullopt, std::nullopt, ratio, std::nullopt);
}

// A page with a back control and a bar above its scroll view, and in the view a tap
// handler, a Controls button, the primary button, and a link that only shows something.
constexpr const char* kSendingPage =
    "import QtQuick.Controls.Basic\n"
    "EKycPage { id: page; width: 390; height: 844\n"
    "  backControl: back; scroller: flick; viewControls: [link]\n"
    "  property var hits: []\n"
    "  function hit(name) { hits = hits.concat([name]) }\n"
    "  Item { width: parent.width; height: 56\n"
    "    MouseArea { id: back; objectName: 'back'; x: 8; y: 8; width: 40; height: 40\n"
    "      onClicked: page.hit('back') }\n"
    "    Rectangle { objectName: 'barTile'; x: 100; width: 100; height: 56\n"
    "      TapHandler { objectName: 'barTileTap'; onTapped: page.hit('barTile') } } }\n"
    "  Flickable { id: flick; objectName: 'flick'; y: 56; width: parent.width\n"
    "    height: parent.height - 56; contentHeight: 2000\n"
    "    Rectangle { objectName: 'tile'; x: 16; y: 100; width: 358; height: 120\n"
    "      TapHandler { objectName: 'tileTap'; onTapped: page.hit('tile') } }\n"
    // A button that takes no focus: a focused one lets go of a mouse press by itself when
    // the sending page drops the focus, and would not show what the barrier does.
    "    Button { objectName: 'button'; x: 16; y: 260; text: 'Dài 7'; focusPolicy: Qt.NoFocus\n"
    "      onClicked: page.hit('button') }\n"
    "    EKycButtonAction { objectName: 'action'; x: 16; y: 340; width: 358\n"
    "      onPressed: page.hit('action') }\n"
    "    Text { id: link; objectName: 'link'; x: 16; y: 420; text: 'Chi tiết biểu phí'\n"
    "      MouseArea { objectName: 'linkArea'; anchors.fill: parent\n"
    "        onClicked: page.hit('link') } } } }";

} // namespace

class TestComponents : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The families are registered by the first QML use; without any, directly.
        QVERIFY(registerFonts().size() == 3);
    }

    void everyComponentDraws_data() {
        QTest::addColumn<QByteArray>("qml");
        QTest::newRow("EKycPage") << QByteArray("EKycPage { width: 390; height: 844 }");
        QTest::newRow("EKycButtonAction") << QByteArray("EKycButtonAction { text: 'Tiếp tục' }");
        QTest::newRow("EKycButtonActionNoBg")
            << QByteArray("EKycButtonActionNoBg { text: 'Quay lại' }");
        QTest::newRow("EKycEditText") << QByteArray(
            "EKycEditText { width: 358; title: 'Số CMND/CCCD'; hintText: 'Nhập'; subTitle: 'S' }");
        QTest::newRow("EKycEditTextPhoneNumber")
            << QByteArray("EKycEditTextPhoneNumber { width: 358 }");
        QTest::newRow("EKycDropDownButton")
            << QByteArray("RowLayout { width: 358; EKycDropDownButton { items: [{id: 1, label: "
                          "'A', value: 'a'}] } }");
        QTest::newRow("EKycRadio") << QByteArray("EKycRadio { label: 'Chọn'; selected: true }");
        QTest::newRow("EKycLabelInfo") << QByteArray("EKycLabelInfo { label: 'Họ'; value: 'Tên' }");
        QTest::newRow("EKycLabelInfoCMND")
            << QByteArray("EKycLabelInfoCMND { label: 'Nơi cấp'; value: 'Hà Nội' }");
        QTest::newRow("EKycDashedSeperator")
            << QByteArray("EKycDashedSeperator { width: 358; height: 1; color: '#dfe2e3' }");
        QTest::newRow("EKycMediumText")
            << QByteArray("EKycMediumText { text: 'Đăng ký'; fontSize: 18; fontWeight: Font.Bold;"
                          " fontStyle: EKycMediumText.Italic; textAlign: Text.AlignHCenter }");
        QTest::newRow("EKycBanner") << QByteArray("EKycBanner { width: 390 }");
        QTest::newRow("Shimmer") << QByteArray(
            "Shimmer { width: 390; height: 130; ShimmerLoading { width: 390; height: 130;"
            " ShimmerImage {} } }");
        QTest::newRow("EKycStepIndicator") << QByteArray("EKycStepIndicator { width: 390 }");
        QTest::newRow("EKycSpinner") << QByteArray("EKycSpinner {}");
        QTest::newRow("EKycToast") << QByteArray(
            "EKycToast { width: 390; height: 844; message: 'Xin chào'; error: true }");
    }
    void everyComponentDraws() {
        QFETCH(QByteArray, qml);
        test::TestModule module;
        Scene scene;
        QQuickItem* item = scene.create(qml);
        QVERIFY(item);
        QVERIFY(item->width() > 0 || item->height() >= 0);
        QVERIFY(!scene.window().grabWindow().isNull());
        VERIFY_NO_WARNINGS(scene);
    }

    void buttonActsOnlyWhenEnabledAndNotLoading_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QColor>("background");
        QTest::newRow("enabled") << true << false << 1 << QColor("#ff1b7f4b");
        QTest::newRow("disabled") << false << false << 0 << QColor("#4cc4c4c4");
        QTest::newRow("loading") << true << true << 0 << QColor("#ff1b7f4b");
        QTest::newRow("disabled and loading") << false << true << 0 << QColor("#4cc4c4c4");
    }
    void buttonActsOnlyWhenEnabledAndNotLoading() {
        QFETCH(bool, enabled);
        QFETCH(bool, loading);
        QFETCH(int, presses);
        QFETCH(QColor, background);
        test::TestModule module;
        setTheme("1b7f4b");
        Scene scene;
        // Whatever lies beneath the button, a mouse area or a tap handler, must never see a
        // tap on it.
        QQuickItem* beneath = scene.create(
            QByteArray("MouseArea { width: 390; height: 300; property int taps: 0;"
                       " onClicked: taps++; TapHandler { onTapped: parent.taps++ }\n"
                       " EKycButtonAction { objectName: 'button'; width: 200; text: 'Tiếp tục';"
                       " enabled: ") +
            (enabled ? "true" : "false") + "; isLoading: " + (loading ? "true" : "false") +
            " }\n EKycButtonActionNoBg { objectName: 'other'; y: 200; width: 200;"
            " text: 'Quay lại' } }");
        QVERIFY(beneath);
        QQuickItem* button = findItem(beneath, "button");
        QSignalSpy pressed(button, SIGNAL(pressed()));
        scene.tap(button);
        scene.tap(button, {10, 10});
        QCOMPARE(pressed.count(), presses * 2);
        QCOMPARE(beneath->property("taps").toInt(), 0);
        // The press effect shows on every button, greyed out or loading alike.
        QQuickItem* effect = findItem(button, "buttonPressEffect");
        QVERIFY(effect);
        QVERIFY(!effect->isVisible());
        QTest::mousePress(&scene.window(), Qt::LeftButton, {},
                          button->mapToScene({20, 10}).toPoint());
        QVERIFY(effect->isVisible());
        QTest::mouseRelease(&scene.window(), Qt::LeftButton, {},
                            button->mapToScene({20, 10}).toPoint());
        QVERIFY(!effect->isVisible());
        QCOMPARE(pressed.count(), presses * 3);
        // A finger's tap, alone and beside a finger resting on another button, the same.
        const QPointF centre = button->mapToScene(button->boundingRect().center());
        test::fingerTap(&scene.window(), centre);
        QQuickItem* other = findItem(beneath, "other");
        test::HeldFingers fingers(&scene.window());
        fingers.press(0, other->mapToScene(other->boundingRect().center()));
        fingers.press(1, centre);
        QVERIFY(effect->isVisible());
        fingers.release(1);
        QVERIFY(!effect->isVisible());
        fingers.release(0);
        QCoreApplication::processEvents();
        QCOMPARE(pressed.count(), presses * 5);
        QCOMPARE(beneath->property("taps").toInt(), 0);
        QCOMPARE(colorOf(button), background);
        QCOMPARE(findItem(button, "buttonSpinner")->isVisible(), loading);
        QCOMPARE(findItem(button, "buttonLabel")->isVisible(), !loading);
        QCOMPARE(colorOf(findItem(button, "buttonLabel")), QColor(Qt::white));
        VERIFY_NO_WARNINGS(scene);
    }

    void secondaryButtonActsOnEveryTap() {
        test::TestModule module;
        Scene scene;
        QQuickItem* button = scene.create("EKycButtonActionNoBg { width: 200; text: 'Hủy' }");
        QSignalSpy pressed(button, SIGNAL(pressed()));
        scene.tap(button);
        scene.tap(button);
        QCOMPARE(pressed.count(), 2);
        QCOMPARE(colorOf(button), QColor("#ccffffff"));
        QCOMPARE(colorOf(findItem(button, "buttonLabel")), QColor("#ffc4c4c4"));
        VERIFY_NO_WARNINGS(scene);
    }

    // Phones are held with a thumb on the glass and several fingers at work: a finger resting
    // on one control leaves every other finger's tap to the control it lands on. A press that
    // slides off its control clicks nothing, and a finger that starts on a control and drags
    // scrolls the view that holds it, clicking nothing either.
    void controlTakesEveryFingersTap_data() {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("acts");
        // Each control in the template calls root.hit(objectName) when it acts; NAME is its
        // objectName.
        const QList<std::pair<const char*, QByteArray>> controls{
            {"primary button",
             "EKycButtonAction { objectName: 'NAME'; width: 300; text: 'Tiếp tục';"
             " onPressed: root.hit(objectName) }"},
            {"secondary button",
             "EKycButtonActionNoBg { objectName: 'NAME'; width: 300; text: 'Quay lại';"
             " onPressed: root.hit(objectName) }"},
            {"radio",
             "EKycRadio { objectName: 'NAME'; width: 300; label: 'Chọn đuôi số';"
             " onTap: root.hit(objectName) }"},
            {"drop-down box",
             "EKycDropDownButton { objectName: 'NAME'; width: 300;"
             " items: [{id: 1, label: 'Nhận lương', value: 'L'}] }"},
            {"picker box",
             "EKycPickerBox { objectName: 'NAME'; width: 300; text: 'Hà Nội';"
             " onTap: root.hit(objectName) }"},
            {"checked button",
             "EKycCheckedButton { objectName: 'NAME'; isLast: true;"
             " model: ({index: 0, name: 'Có', tag: 'Y'}); onTap: root.hit(objectName) }"},
            {"detail button", "EKycDetailButton { objectName: 'NAME'; onPressed: root.hit(objectName) }"},
            {"step indicator's back arrow",
             "EKycStepIndicator { objectName: 'NAME'; width: 300; currentStep: 1;"
             " onBack: root.hit(objectName) }"},
            {"tap area of a link",
             "Text { objectName: 'NAME'; text: 'Gửi lại mã OTP'; width: 300; height: 40\n"
             "  EKycTapArea { anchors.fill: parent; onClicked: root.hit(parent.objectName) } }"},
        };
        for (const auto& [name, control] : controls) {
            QTest::addRow("%s, beside a finger resting on another", name)
                << control << "beside a resting finger" << true;
            QTest::addRow("%s, a finger slid off it", name) << control << "finger slid off" << false;
            QTest::addRow("%s, the mouse slid off it", name) << control << "mouse slid off" << false;
            QTest::addRow("%s, a finger dragging the view", name)
                << control << "finger drags the view" << false;
        }
    }
    void controlTakesEveryFingersTap() {
        QFETCH(QByteArray, control);
        QFETCH(QString, gesture);
        QFETCH(bool, acts);
        test::TestModule module;
        Scene scene;
        QQuickItem* root = scene.create(
            "Flickable { id: root; objectName: 'flick'; width: 390; height: 844;"
            " contentHeight: 3000\n"
            "  property var hits: []\n"
            "  function hit(name) { hits = hits.concat([name]) }\n"
            "  Column { x: 16; y: 100; width: 300; spacing: 60\n" +
            named(control, "first") + "\n" + named(control, "second") + "\n} }");
        QVERIFY(root);
        QQuickItem* target = findItem(root, "second");
        QVERIFY(target);
        // The back arrow is the step indicator's control; elsewhere the control is the item.
        if (QQuickItem* arrow = findItem(target, "backButton"))
            target = arrow;
        const QPointF centre = target->mapToScene(target->boundingRect().center());
        // What the control does: the drop-down box opens its list, the others call hit().
        const auto acted = [&](QQuickItem* item) {
            if (QObject* list = item->findChild<QObject*>("dropDownList"))
                return list->property("opened").toBool() || list->property("visible").toBool();
            return root->property("hits").toStringList().contains(item->objectName());
        };
        const auto slidTo = [&](int step) {
            return QPointF(centre.x() + (386 - centre.x()) * step / 6, centre.y());
        };
        test::HeldFingers fingers(&scene.window());
        if (gesture == "beside a resting finger") {
            QQuickItem* held = findItem(root, "first");
            if (QQuickItem* arrow = findItem(held, "backButton"))
                held = arrow;
            fingers.press(0, held->mapToScene(held->boundingRect().center()));
            fingers.press(1, centre);
            QTest::qWait(30);
            fingers.release(1);
            QTRY_COMPARE(acted(findItem(root, "second")), acts);
            QVERIFY(!acted(findItem(root, "first")));
            fingers.release(0);
        } else if (gesture == "finger slid off") {
            // Sideways to the window's right edge, beyond every control: the view stays.
            fingers.press(0, centre);
            for (int i = 1; i <= 6; ++i) {
                QTest::qWait(8);
                fingers.move(0, slidTo(i));
            }
            fingers.release(0);
        } else if (gesture == "mouse slid off") {
            QTest::mousePress(&scene.window(), Qt::LeftButton, {}, centre.toPoint());
            for (int i = 1; i <= 6; ++i)
                QTest::mouseMove(&scene.window(), slidTo(i).toPoint());
            QTest::mouseRelease(&scene.window(), Qt::LeftButton, {}, slidTo(6).toPoint());
        } else {
            fingers.drag(0, centre, centre - QPointF(0, 300));
            QTRY_VERIFY(!root->property("moving").toBool());
            QVERIFY2(root->property("contentY").toReal() > 100,
                     qPrintable(root->property("contentY").toString()));
        }
        QCoreApplication::processEvents();
        QCOMPARE(acted(findItem(root, "second")), acts);
        VERIFY_NO_WARNINGS(scene);
    }

    // A finger's tap on a field focuses it and puts the cursor where it landed, also while
    // another finger rests on a field: the digits typed next go to the field tapped.
    void fieldTakesAFingersTapBesideAFingerRestingOnAnother_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("typed");
        QTest::newRow("text field")
            << QByteArray("EKycEditText { objectName: 'NAME'; width: 300; initialText: 'INITIAL';"
                          " currentTextInputType: Theme.keyboardNumber }")
            << "5678" << "125678";
        QTest::newRow("phone field")
            << QByteArray("EKycEditTextPhoneNumber { objectName: 'NAME'; width: 300;"
                          " initialText: 'INITIAL' }")
            << "0912" << "120912";
        QTest::newRow("input line")
            << QByteArray("EKycInputField { objectName: 'NAME'; width: 300; text: 'INITIAL' }")
            << "34" << "1234";
        QTest::newRow("OTP box")
            << QByteArray("EKycOTPEditText { objectName: 'NAME'; text: 'INITIAL' }") << ""
            << "1";
    }
    void fieldTakesAFingersTapBesideAFingerRestingOnAnother() {
        QFETCH(QByteArray, field);
        QFETCH(QString, initial);
        QFETCH(QString, typed);
        test::TestModule module;
        Scene scene;
        QQuickItem* root = scene.create(
            "Column { x: 16; y: 100; width: 300; spacing: 40\n" +
            named(field, "first").replace("INITIAL", "") + "\n" +
            named(field, "second").replace("INITIAL", initial.toUtf8()) + "\n}");
        QVERIFY(root);
        const auto input = [&](const char* name) {
            QQuickItem* item = findItem(root, name);
            QQuickItem* line = findItem(item, "input");
            return line ? line : item;
        };
        QQuickItem* held = input("first");
        QQuickItem* tapped = input("second");
        test::HeldFingers fingers(&scene.window());
        // The first field is tapped, then a finger rests on it.
        scene.tap(held);
        QVERIFY(held->hasActiveFocus());
        fingers.press(0, held->mapToScene(held->boundingRect().center()));
        // Just inside the text's start: the cursor goes before the first character.
        fingers.press(1, tapped->mapToScene({tapped->property("leftPadding").toReal() + 1,
                                             tapped->height() / 2}));
        QTest::qWait(30);
        fingers.release(1);
        QTRY_VERIFY(tapped->hasActiveFocus());
        scene.type("12");
        QCOMPARE(tapped->property("text").toString(), typed);
        QCOMPARE(held->property("text").toString(), QString());
        fingers.release(0);
        VERIFY_NO_WARNINGS(scene);
    }

    void editTextDropsItsErrorOnTheFirstKeystrokeBeforeTheCallback() {
        test::TestModule module;
        Scene scene;
        QQuickItem* page = scene.create(
            "EKycPage { width: 390; height: 844\n"
            "  property var seen: []\n"
            "  EKycEditText { objectName: 'field'; y: 100; x: 16; width: 358\n"
            "    title: 'Số CMND/CCCD'; subTitle: 'Nhập 9 hoặc 12 số'; errorText: 'Sai số'\n"
            "    onCallback: text => parent.parent.seen.push([text, findError().visible,"
            " inputItem.showError])\n"
            "    function findError() { return children[0].children[4] } } }");
        QVERIFY(page);
        QQuickItem* field = findItem(page, "field");
        QQuickItem* input = findItem(field, "input");
        QQuickItem* errorLine = findItem(field, "errorLine");
        QQuickItem* subTitle = findItem(field, "subTitleLine");
        QQuickItem* outline = findItem(field, "outline");
        QCOMPARE(errorLine->property("text").toString(), "Sai số");
        QVERIFY(errorLine->isVisible());
        QVERIFY(!subTitle->isVisible());
        QCOMPARE(colorOf(outline, "border.color"), QColor("#ffe10700"));

        scene.tap(input);
        QVERIFY(input->hasActiveFocus());
        // While focused the outline is white, error or not.
        QCOMPARE(colorOf(outline, "border.color"), QColor(Qt::white));
        QVERIFY(errorLine->isVisible());

        scene.type("1");
        const QVariantList seen = page->property("seen").toList();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].toList()[0].toString(), "1");
        QCOMPARE(seen[0].toList()[1].toBool(), false); // error line gone before the callback
        QCOMPARE(seen[0].toList()[2].toBool(), false); // red outline gone before the callback
        QVERIFY(subTitle->isVisible());

        QSignalSpy lostFocus(field, SIGNAL(editTextLostFocus()));
        scene.tap(page, {200, 600});
        QVERIFY(!input->hasActiveFocus());
        QCOMPARE(lostFocus.count(), 1);
        QCOMPARE(colorOf(outline, "border.color"), QColor(Qt::white));
        VERIFY_NO_WARNINGS(scene);
    }

    // The body keeps clear of the system's insets on all four sides (a notch in landscape,
    // rounded corners), and follows them when they change.
    void pageBodyStaysInsideTheSafeArea() {
        test::TestModule module;
        module.platform().setTopInset(47);
        module.platform().setBottomInset(34);
        module.platform().setLeftInset(44);
        module.platform().setRightInset(21);
        Scene scene;
        QQuickItem* page = scene.create("EKycPage { width: 844; height: 390 }");
        QVERIFY(page);
        QQuickItem* body = findItem(page, "pageBody");
        QCOMPARE(body->mapRectToItem(page, body->boundingRect()), QRectF(44, 47, 779, 309));
        module.platform().setLeftInset(0);
        QCOMPARE(body->mapRectToItem(page, body->boundingRect()), QRectF(0, 47, 823, 309));
        VERIFY_NO_WARNINGS(scene);
    }

    // Only a tap that no field or button takes removes the focus: a button tapped while a
    // field is focused acts and the keyboard stays open.
    void pageTapOutsideAFieldInsideAScrollViewDropsTheFocus_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("keepsFocus");
        QTest::newRow("inside the focused field") << "field" << true;
        QTest::newRow("primary button") << "button" << true;
        QTest::newRow("greyed-out primary button") << "disabledButton" << true;
        QTest::newRow("choice button") << "choice0" << true;
        QTest::newRow("tile with a tap handler") << "tile" << true;
        QTest::newRow("plain text") << "text" << false;
        QTest::newRow("empty space") << "" << false;
    }
    void pageTapOutsideAFieldInsideAScrollViewDropsTheFocus() {
        QFETCH(QString, target);
        QFETCH(bool, keepsFocus);
        test::TestModule module;
        Scene scene;
        QQuickItem* page = scene.create(
            "EKycPage { width: 390; height: 844\n"
            "  property int taps: 0\n"
            "  Flickable { anchors.fill: parent; contentHeight: 2000\n"
            "    EKycEditText { objectName: 'field'; y: 100; x: 16; width: 358 }\n"
            "    EKycButtonAction { objectName: 'button'; y: 300; x: 16; width: 358\n"
            "      onPressed: page.taps++ }\n"
            "    EKycButtonAction { objectName: 'disabledButton'; y: 360; x: 16; width: 358\n"
            "      enabled: false }\n"
            "    EKycCheckedButtons { objectName: 'choices'; y: 420; x: 16; width: 358\n"
            "      items: [{index: 0, name: 'Có', tag: 'true'}] }\n"
            "    Rectangle { objectName: 'tile'; y: 480; x: 16; width: 358; height: 60\n"
            "      TapHandler {} }\n"
            "    EKycMediumText { objectName: 'text'; y: 560; x: 16; text: 'Tôi muốn nhận thẻ' } "
            "}\n"
            "  id: page }");
        QVERIFY(page);
        QQuickItem* input = findItem(findItem(page, "field"), "input");
        scene.tap(input);
        QVERIFY(input->hasActiveFocus());
        if (target == "field")
            scene.tap(input, {20, 10});
        else if (target.isEmpty())
            scene.tap(page, {200, 700});
        else if (target.startsWith("choice"))
            scene.tap(findItem(findItem(page, "choices"), "checkedButton0"));
        else
            scene.tap(findItem(page, target));
        QCOMPARE(input->hasActiveFocus(), keepsFocus);
        if (target == "button")
            QCOMPARE(page->property("taps").toInt(), 1);
        VERIFY_NO_WARNINGS(scene);
    }

    // A sending page takes no press, of the mouse or of a finger, a lone one or one that taps
    // while a thumb rests on the screen, on anything but its back control and its view
    // controls, whatever handles the press beneath: a tap handler, a Controls button, a mouse
    // area; in its scroll view or above it. A finger that drags still scrolls the view.
    //
    // A press that began before the page sends is cancelled as it starts: the control holding
    // it shows itself no longer pressed and takes no tap when the finger or the mouse lifts;
    // the back control and the view controls keep theirs. Once the call is over, the control
    // takes a tap again, also beside the thumb that rested all along.
    void sendingPageTakesNoPress_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("acts");
        const QStringList ways{"mouse", "stylus", "finger", "finger, thumb on the scroll view",
                               "finger, thumb on the bar"};
        for (const bool before : {false, true}) {
            const char* when = before ? ", pressed before" : "";
            for (const QString& how : ways) {
                for (const char* target : {"tile", "button", "action", "barTile"})
                    QTest::addRow("%s, %s%s", target, qPrintable(how), when)
                        << target << how << before << false;
                for (const char* target : {"back", "link"})
                    QTest::addRow("%s, %s%s", target, qPrintable(how), when)
                        << target << how << before << true;
            }
        }
        // A tap handler goes on watching a press across the window's deactivation.
        for (const char* target : {"tile", "barTile"})
            QTest::addRow("%s, finger held across a deactivation", target)
                << target << "finger across a deactivation" << true << false;
    }
    void sendingPageTakesNoPress() {
        QFETCH(QString, target);
        QFETCH(QString, how);
        QFETCH(bool, before);
        QFETCH(bool, acts);
        test::TestModule module;
        Scene scene;
        QQuickItem* page = scene.create(kSendingPage);
        QQuickItem* item = page ? findItem(page, target) : nullptr;
        QVERIFY(item);
        QObject* holder = pressHolder(item);
        QVERIFY(holder);
        QSignalSpy canceled(holder, signalNamed(holder, "canceled"));
        const QPointF point = item->mapToScene(item->boundingRect().center());
        std::optional<QPointF> thumb;
        if (how.endsWith("scroll view"))
            thumb = QPointF(2, 700);
        else if (how.endsWith("bar"))
            thumb = QPointF(380, 28);
        test::HeldFingers fingers(&scene.window());
        if (thumb)
            fingers.press(1, *thumb);
        // A tap of the mouse, a stylus or a finger, beside the resting thumb.
        const auto press = [&](int finger) {
            if (how == "mouse")
                QTest::mousePress(&scene.window(), Qt::LeftButton, {}, point.toPoint());
            else if (how == "stylus")
                stylus(&scene.window(), QEvent::TabletPress, point);
            else
                fingers.press(finger, point);
        };
        const auto lift = [&](int finger) {
            if (how == "mouse")
                QTest::mouseRelease(&scene.window(), Qt::LeftButton, {}, point.toPoint());
            else if (how == "stylus")
                stylus(&scene.window(), QEvent::TabletRelease, point);
            else
                fingers.release(finger);
            QVERIFY(test::frameDrawn(&scene.window()));
        };

        if (before) {
            press(0);
            QVERIFY(holder->property("pressed").toBool());
            if (how.endsWith("deactivation")) {
                QEvent deactivate(QEvent::WindowDeactivate);
                QCoreApplication::sendEvent(&scene.window(), &deactivate);
                QEvent activate(QEvent::WindowActivate);
                QCoreApplication::sendEvent(&scene.window(), &activate);
                QVERIFY(holder->property("pressed").toBool());
            }
            page->setProperty("sending", true);
            QCoreApplication::processEvents();
            // The window tells an item that it lost a press only for the mouse's and a
            // finger's: an item held by the mouse made of a stylus shows itself pressed until
            // the stylus lifts, though the lift acts on nothing and its next tap works. A
            // pointer handler is told.
            const bool toldOfTheCancel =
                how != "stylus" || qobject_cast<QQuickItem*>(holder) == nullptr;
            if (toldOfTheCancel) {
                QCOMPARE(holder->property("pressed").toBool(), acts);
                QCOMPARE(canceled.isEmpty(), acts);
            }
        } else {
            page->setProperty("sending", true);
            press(0);
        }
        lift(0);
        QCOMPARE(page->property("hits").toStringList(), acts ? QStringList{target} : QStringList{});

        // Once the call is over, the same tap reaches the item (not taken for a double tap),
        // beside the thumb that rested all along.
        page->setProperty("sending", false);
        page->setProperty("hits", QStringList{});
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        press(2);
        lift(2);
        QCOMPARE(page->property("hits").toStringList(), QStringList{target});
        if (thumb)
            fingers.release(1);

        // While sending, a finger that drags from the item scrolls the view and acts on nothing.
        QQuickItem* flick = findItem(page, "flick");
        if (item->parentItem() == flick->property("contentItem").value<QQuickItem*>()) {
            page->setProperty("sending", true);
            fingers.drag(3, point, point - QPointF(0, 200));
            QTRY_VERIFY(!flick->property("moving").toBool());
            QVERIFY2(flick->property("contentY").toReal() > 100,
                     qPrintable(flick->property("contentY").toString()));
            QCOMPARE(page->property("hits").toStringList(), QStringList{target});
        }
        VERIFY_NO_WARNINGS(scene);
    }

    // A finger that rests on the scroll view's content as the page starts to send, or already
    // drags it, scrolls it on: the page follows a finger while it sends, and the control the
    // finger lay on takes nothing.
    void sendingPageScrollsOnUnderAFingerFromBefore_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("dragging");
        for (const bool dragging : {false, true}) {
            for (const char* target : {"tile", "button", "action"})
                QTest::addRow("%s, %s", target, dragging ? "dragging" : "resting")
                    << target << dragging;
        }
    }
    void sendingPageScrollsOnUnderAFingerFromBefore() {
        QFETCH(QString, target);
        QFETCH(bool, dragging);
        test::TestModule module;
        Scene scene;
        QQuickItem* page = scene.create(kSendingPage);
        QQuickItem* item = page ? findItem(page, target) : nullptr;
        QVERIFY(item);
        QQuickItem* flick = findItem(page, "flick");
        const QPointF from = item->mapToScene(item->boundingRect().center());
        test::HeldFingers fingers(&scene.window());
        // Slides the finger up by that much, in small steps as a person does.
        QPointF at = from;
        const auto slide = [&](qreal by) {
            const QPointF start = at;
            for (int i = 1; i <= 10; ++i) {
                QTest::qWait(8);
                at = start - QPointF(0, by * i / 10);
                fingers.move(0, at);
            }
        };
        fingers.press(0, from);
        if (dragging) {
            slide(100);
            QVERIFY(flick->property("dragging").toBool());
        }
        page->setProperty("sending", true);
        QCoreApplication::processEvents();
        slide(dragging ? 200 : 300);
        QTest::qWait(120);
        fingers.release(0);
        QTRY_VERIFY(!flick->property("moving").toBool());
        // Short of the whole way by what the finger moves before the view follows it; a view
        // that stopped with the call would stand at 0, or 100 once dragged.
        QVERIFY2(flick->property("contentY").toReal() > 150,
                 qPrintable(flick->property("contentY").toString()));
        QCOMPARE(page->property("hits").toStringList(), QStringList{});
        VERIFY_NO_WARNINGS(scene);
    }

    // A stylus's press, move or lift on the window as the platform delivers it: the tablet
    // event, and when nothing took it, the mouse event the platform makes of it.
    static void stylus(QWindow* window, QEvent::Type type, QPointF at) {
        static QPointingDevice* const pen = new QPointingDevice(
            QStringLiteral("stylus"), 4242, QInputDevice::DeviceType::Stylus,
            QPointingDevice::PointerType::Pen,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
        const Qt::MouseButtons buttons =
            type == QEvent::TabletRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        const QPointF global = window->mapToGlobal(at);
        QTabletEvent tablet(type, pen, at, global, buttons ? 0.5 : 0.0, 0, 0, 0, 0, 0,
                            Qt::NoModifier, Qt::LeftButton, buttons);
        tablet.setAccepted(false);
        QCoreApplication::sendEvent(window, &tablet);
        if (tablet.isAccepted())
            return;
        const QEvent::Type mouseType = type == QEvent::TabletPress     ? QEvent::MouseButtonPress
                                       : type == QEvent::TabletRelease ? QEvent::MouseButtonRelease
                                                                       : QEvent::MouseMove;
        QMouseEvent mouse(mouseType, at, at, global, Qt::LeftButton, buttons, Qt::NoModifier,
                          Qt::MouseEventSynthesizedByQt, pen);
        QCoreApplication::sendEvent(window, &mouse);
    }

    // What holds a press on the item: its tap handler or mouse area, or the item itself.
    static QObject* pressHolder(QQuickItem* item) {
        for (const QString& name : {item->objectName() + "Tap", item->objectName() + "Area",
                                    QStringLiteral("buttonTapArea")}) {
            if (QObject* found = item->findChild<QObject*>(name))
                return found;
        }
        return item;
    }
    static QMetaMethod signalNamed(QObject* object, const char* name) {
        const QMetaObject* meta = object->metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal && method.name() == name)
                return method;
        }
        return {};
    }

    // Choices that do not fit one line of a narrow phone go on the next with a gap between the
    // lines; on one line they stand 20 apart, and a wrapped choice still takes its taps.
    void checkedButtonsWrapWithAGapBetweenLines_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("390-wide page") << 358 << false;
        QTest::newRow("320-wide page") << 200 << true;
    }
    void checkedButtonsWrapWithAGapBetweenLines() {
        QFETCH(int, width);
        QFETCH(bool, wraps);
        test::TestModule module;
        Scene scene;
        QQuickItem* row = scene.create(
            QStringLiteral("EKycCheckedButtons { x: 16; y: 20; width: %1\n"
                           "  items: [{index: 0, name: 'Tại địa chỉ hiện tại', tag: 'home'},\n"
                           "          {index: 1, name: 'Tại chi nhánh', tag: 'branch'}] }")
                .arg(width)
                .toUtf8());
        QVERIFY(row);
        QSignalSpy changed(row, SIGNAL(changed(QVariant)));
        const QRectF first = boxRect(findItem(row, "checkedButton0"));
        QQuickItem* second = findItem(row, "checkedButton1");
        const QRectF next = boxRect(second);
        if (wraps) {
            QVERIFY2(next.top() >= first.bottom() + 8,
                     qPrintable(QStringLiteral("%1 below %2").arg(next.top()).arg(first.bottom())));
            QCOMPARE(next.left(), first.left());
        } else {
            QCOMPARE(next.top(), first.top());
            QCOMPARE(next.left(), first.right() + 20);
        }
        QCOMPARE(row->height(), next.bottom() - first.top());
        scene.tap(findItem(second, "checkedBox"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(row->property("shownIndex").toInt(), 1);
        VERIFY_NO_WARNINGS(scene);
    }

    static QRectF boxRect(QQuickItem* button) {
        QQuickItem* box = findItem(button, "checkedBox");
        return box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
    }

    void loadingOverlayBlocksTapsAndTheBackAction() {
        test::TestModule module;
        setTheme("1b7f4b");
        Navigator& navigator = *EKycModule::instance().navigator();
        NavigatorEntry* first =
            navigator.push(NavigatorEntry::Page, Navigator::qmlUrl("main/EKycPlaceholderPage"));
        NavigatorEntry* second =
            navigator.push(NavigatorEntry::Page, Navigator::qmlUrl("main/EKycPlaceholderPage"));
        Scene scene;
        std::unique_ptr<QQuickItem> root = scene.createRoot();
        QVERIFY(root);
        root->forceActiveFocus();
        QQuickItem* overlay = findItem(root.get(), "loadingOverlay");
        QVERIFY(!overlay->isVisible());
        LoadingOverlay::current().show();
        QVERIFY(overlay->isVisible());
        QVERIFY(findItem(overlay, "loadingIndicator")->isVisible());
        QCOMPARE(colorOf(findItem(overlay, "loadingIndicator"), "arcColor"), QColor("#ff1b7f4b"));
        QVERIFY(!navigator.back());
        QTest::keyClick(&scene.window(), Qt::Key_Escape);
        QVERIFY(navigator.contains(second));
        LoadingOverlay::current().hide();
        QVERIFY(!overlay->isVisible());
        QVERIFY(navigator.back());
        QVERIFY(!navigator.contains(second));
        root.reset();
        navigator.remove(first);
        VERIFY_NO_WARNINGS(scene);
    }

    // While the loading overlay is up, no press reaches the page under it, of the mouse or of a
    // finger, a lone one or one that taps while a thumb rests on the screen, whatever handles
    // it beneath (a tap handler, a Controls button); a page that waits for its own data can
    // still be left through its back control, with a thumb resting too. A press that began
    // before the overlay showed is cancelled as it shows, but on that back control.
    void loadingOverlayTakesEveryPress_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("leavable");
        QTest::addColumn<bool>("acts");
        for (const bool before : {false, true}) {
            const char* when = before ? ", pressed before" : "";
            for (const char* how : {"mouse", "finger", "finger, thumb resting"}) {
                for (const bool leavable : {false, true}) {
                    const char* kind = leavable ? "leavable" : "not leavable";
                    for (const char* target : {"tile", "button"})
                        QTest::addRow("%s, %s, %s%s", target, how, kind, when)
                            << target << how << before << leavable << false;
                    QTest::addRow("back, %s, %s%s", how, kind, when)
                        << "back" << how << before << leavable << leavable;
                }
            }
        }
    }
    void loadingOverlayTakesEveryPress() {
        QFETCH(QString, target);
        QFETCH(QString, how);
        QFETCH(bool, before);
        QFETCH(bool, leavable);
        QFETCH(bool, acts);
        test::TestModule module;
        Scene scene;
        QTemporaryDir folder;
        QFile file(folder.filePath("WaitingPage.qml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick\nimport QtQuick.Controls.Basic\nimport EKyc\n"
                   "EKycPage { id: page; objectName: 'waitingPage'; backControl: back\n"
                   "  property var hits: []\n"
                   "  function hit(name) { hits = hits.concat([name]) }\n"
                   "  MouseArea { id: back; objectName: 'back'; x: 8; y: 8; width: 40; height: 40\n"
                   "    onClicked: page.hit('back') }\n"
                   "  Rectangle { objectName: 'tile'; x: 16; y: 100; width: 358; height: 120\n"
                   "    TapHandler { objectName: 'tileTap'; onTapped: page.hit('tile') } }\n"
                   "  Button { objectName: 'button'; x: 16; y: 260; text: 'Dài 7'\n"
                   "    onClicked: page.hit('button') } }\n");
        file.close();
        Navigator& navigator = *EKycModule::instance().navigator();
        NavigatorEntry* entry = navigator.push(NavigatorEntry::Page,
                                               QUrl::fromLocalFile(file.fileName()).toString());
        QObject owner;
        std::unique_ptr<QQuickItem> root;
        const auto cleanUp = qScopeGuard([&] {
            LoadingOverlay::current().hide();
            root.reset();
            navigator.remove(entry);
        });
        const auto show = [&] {
            if (leavable)
                LoadingOverlay::current().showLeavable(&owner);
            else
                LoadingOverlay::current().show();
        };
        // Shown as the page opens, before it is drawn, or once the press is down.
        if (!before)
            show();
        root = scene.createRoot();
        QVERIFY(root);
        QTRY_VERIFY(root->property("settled").toBool());
        QQuickItem* page = findItem(root.get(), "waitingPage");
        QVERIFY(page);
        QQuickItem* item = findItem(page, target);
        QObject* holder = pressHolder(item);
        QSignalSpy canceled(holder, signalNamed(holder, "canceled"));
        const QPointF point = item->mapToScene(item->boundingRect().center());
        test::HeldFingers fingers(&scene.window());
        if (how.endsWith("resting"))
            fingers.press(1, QPointF(380, 700));
        if (how == "mouse")
            QTest::mousePress(&scene.window(), Qt::LeftButton, {}, point.toPoint());
        else
            fingers.press(0, point);
        if (before) {
            QVERIFY(holder->property("pressed").toBool());
            show();
            QCoreApplication::processEvents();
            QCOMPARE(holder->property("pressed").toBool(), acts);
            QCOMPARE(canceled.isEmpty(), acts);
        }
        if (how == "mouse")
            QTest::mouseRelease(&scene.window(), Qt::LeftButton, {}, point.toPoint());
        else
            fingers.release(0);
        if (how.endsWith("resting"))
            fingers.release(1);
        QVERIFY(test::frameDrawn(&scene.window()));
        QCOMPARE(page->property("hits").toStringList(), acts ? QStringList{target} : QStringList{});
        VERIFY_NO_WARNINGS(scene);
    }

    // The entries the root draws, bottom first: the loaders of the page stack.
    static QList<QQuickItem*> drawnEntries(QQuickItem* root) {
        QList<QQuickItem*> drawn;
        for (QQuickItem* child : root->childItems()) {
            if (child->isVisible() && child->property("entry").value<QObject*>())
                drawn.append(child);
        }
        return drawn;
    }

    // Pushes and pops change the stack at once; the drawing follows with the platform's
    // transition. The page below an opening page and a closed page are drawn meanwhile, but
    // only as pictures: nothing of them can be found or tapped.
    void pagesComeAndGoWithThePlatformTransition_data() {
        QTest::addColumn<bool>("ios");
        QTest::newRow("iOS slide") << true;
        QTest::newRow("Android zoom") << false;
    }
    void pagesComeAndGoWithThePlatformTransition() {
        QFETCH(bool, ios);
        test::TestModule module;
        module.platform().setIOS(ios);
        Navigator& navigator = *EKycModule::instance().navigator();
        const QString placeholder = Navigator::qmlUrl("main/EKycPlaceholderPage");
        NavigatorEntry* first =
            navigator.push(NavigatorEntry::Page, placeholder, {{"title", "first"}});
        Scene scene;
        std::unique_ptr<QQuickItem> root = scene.createRoot();
        QVERIFY(root);
        QVERIFY(root->property("settled").toBool());
        const auto shownTitle = [&root] {
            QQuickItem* title = findItem(root.get(), "placeholderTitle", true);
            return title ? title->property("text").toString() : QString();
        };
        QCOMPARE(shownTitle(), "first");

        QPointer<QObject> state = new QObject;
        NavigatorEntry* second =
            navigator.push(NavigatorEntry::Page, placeholder, {{"title", "second"}}, state);
        QCOMPARE(navigator.top(), second);
        QVERIFY(!root->property("settled").toBool());
        QList<QQuickItem*> drawn = drawnEntries(root.get());
        QCOMPARE(drawn.size(), 2);
        QVERIFY(drawn[0]->property("pictured").toBool());
        QCOMPARE(shownTitle(), "second");
        QQuickItem* opening = drawn[1];
        if (ios)
            QCOMPARE(opening->x(), 390.0); // starts at the right edge
        else
            QVERIFY(opening->opacity() < 0.01 && opening->scale() < 1);
        QTRY_VERIFY(root->property("settled").toBool());
        QCOMPARE(drawnEntries(root.get()), QList<QQuickItem*>{opening});
        QCOMPARE(opening->position(), QPointF(0, 0));
        QCOMPARE(opening->opacity(), 1.0);
        QCOMPARE(opening->scale(), 1.0);

        navigator.pop(second);
        QCOMPARE(navigator.top(), first);
        drawn = drawnEntries(root.get());
        QCOMPARE(drawn.size(), 2);
        QCOMPARE(drawn[1], opening);
        QVERIFY(opening->property("pictured").toBool());
        QCOMPARE(shownTitle(), "first");
        QTRY_VERIFY(root->property("settled").toBool());
        QCOMPARE(drawnEntries(root.get()).size(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(state.isNull());
        root.reset();
        navigator.remove(first);
        VERIFY_NO_WARNINGS(scene);
    }

    void editTextKeepsAtMostMaxLengthCharacters() {
        test::TestModule module;
        Scene scene;
        QQuickItem* field = scene.create("EKycEditText { width: 358 }");
        QSignalSpy changes(field, SIGNAL(callback(QString)));
        scene.tap(findItem(field, "input"));
        scene.type(QString(201, QLatin1Char('a')));
        QCOMPARE(field->property("text").toString(), QString(200, QLatin1Char('a')));
        QCOMPARE(changes.count(), 200);
        VERIFY_NO_WARNINGS(scene);
    }

    void editTextWithoutTitleOrErrorShowsOnlyTheInput() {
        test::TestModule module;
        Scene scene;
        QQuickItem* field = scene.create("EKycEditText { width: 358; initialText: 'abc' }");
        QVERIFY(!findItem(field, "titleLine")->isVisible());
        QVERIFY(!findItem(field, "errorLine")->isVisible());
        QVERIFY(!findItem(field, "subTitleLine")->isVisible());
        QCOMPARE(findItem(field, "input")->property("text").toString(), "abc");
        QCOMPARE(colorOf(findItem(field, "outline"), "border.color"), QColor(Qt::white));
        VERIFY_NO_WARNINGS(scene);
    }

    void editTextTakesANewErrorFromItsCaller() {
        test::TestModule module;
        Scene scene;
        QQuickItem* field = scene.create("EKycEditText { width: 358 }");
        field->setProperty("errorText", "Email không đúng định dạng");
        QVERIFY(findItem(field, "errorLine")->isVisible());
        // A new key sets an unfocused field up again: text from initialText, error from
        // errorText.
        scene.tap(findItem(field, "input"));
        scene.type("x");
        QVERIFY(!findItem(field, "errorLine")->isVisible());
        // While the customer types, a new key changes nothing the customer sees: the field
        // keeps its text and focus, and hands its text to the caller again.
        QSignalSpy changes(field, SIGNAL(callback(QString)));
        field->setProperty("initialText", "abc@x.vn");
        field->setProperty("key", 2);
        QCOMPARE(field->property("text").toString(), "x");
        QVERIFY(findItem(field, "input")->hasActiveFocus());
        QVERIFY(!findItem(field, "errorLine")->isVisible());
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toString(), "x");
        findItem(field, "input")->setFocus(false);
        field->setProperty("key", 3);
        QVERIFY(findItem(field, "errorLine")->isVisible());
        QCOMPARE(field->property("text").toString(), "abc@x.vn");
        QVERIFY(!findItem(field, "input")->hasActiveFocus());
        VERIFY_NO_WARNINGS(scene);
    }

    // A caller that gives a field a new key and text (a load that arrived) gets the field's text
    // back only when the customer edited it since: a focused field the customer did not type
    // in shows the caller's new text, and hands nothing back.
    void editTextNewKeyWhileFocused_data() {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("handedBack");
        QTest::newRow("focused, not typed in") << true << ""
                                               << "lead@talvik.vn" << QStringList{};
        QTest::newRow("focused, typed in") << true << "an"
                                           << "an" << QStringList{"an"};
        QTest::newRow("unfocused, typed in") << false << "an"
                                             << "lead@talvik.vn" << QStringList{};
    }
    void editTextNewKeyWhileFocused() {
        QFETCH(bool, focused);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QStringList, handedBack);
        test::TestModule module;
        Scene scene;
        QQuickItem* field = scene.create("EKycEditText { width: 358; key: 1 }");
        QQuickItem* input = findItem(field, "input");
        scene.tap(input);
        scene.type(typed);
        if (!focused)
            input->setFocus(false);
        QSignalSpy changes(field, SIGNAL(callback(QString)));
        field->setProperty("initialText", "lead@talvik.vn");
        field->setProperty("key", 2);
        QCOMPARE(field->property("text").toString(), shown);
        QCOMPARE(input->hasActiveFocus(), focused);
        QStringList texts;
        for (const QList<QVariant>& change : changes)
            texts.append(change.at(0).toString());
        QCOMPARE(texts, handedBack);
        // What the customer types next goes on from what the field shows.
        scene.tap(input);
        scene.type("x");
        QCOMPARE(field->property("text").toString(), shown + "x");
        VERIFY_NO_WARNINGS(scene);
    }

    void phoneCounterCountsDown() {
        test::TestModule module;
        Scene scene;
        QQuickItem* field = scene.create(
            "EKycEditTextPhoneNumber { width: 358; errorText: 'Số điện thoại không hợp lệ' }");
        QQuickItem* counter = findItem(field, "counterLine");
        QQuickItem* errorLine = findItem(field, "errorLine");
        QCOMPARE(counter->property("text").toString(), "Còn lại 10/10 số");
        QSignalSpy changes(field, SIGNAL(callback(QString)));

        scene.tap(findItem(field, "input"));
        scene.type("0912");
        QCOMPARE(counter->property("text").toString(), "Còn lại 6/10 số");
        QCOMPARE(changes.last().first().toString(), "0912");
        // The caller's error stays while typing, above the counter.
        QVERIFY(errorLine->isVisible());
        QVERIFY(errorLine->y() < counter->y());

        scene.type("3456789");
        QCOMPARE(counter->property("text").toString(), "Còn lại 0/10 số");
        QCOMPARE(field->property("text").toString(), "0912345678");
        QCOMPARE(changes.count(), 10);
        QVERIFY(errorLine->isVisible());
        VERIFY_NO_WARNINGS(scene);
    }

    void phoneCounterStartsFromTheInitialText() {
        test::TestModule module;
        Scene scene;
        QQuickItem* field =
            scene.create("EKycEditTextPhoneNumber { width: 358; initialText: '0912345' }");
        QCOMPARE(findItem(field, "counterLine")->property("text").toString(), "Còn lại 3/10 số");
        QVERIFY(!findItem(field, "errorLine")->isVisible());
        QCOMPARE(findItem(field, "titleLine")->property("text").toString(), "Nhập số điện thoại");
        VERIFY_NO_WARNINGS(scene);
    }

    void bannerHeightFollowsTheLogoRatio() {
        test::TestModule module;
        PlatformInfo::current().setScreenSize({375, 812});
        const QString logo = QStringLiteral("https://logo.test/logo.png");
        Scene scene({{logo, {pngOf({300, 100}), "image/png"}}});
        QQuickItem* banner = scene.create("EKycBanner {}");
        QCOMPARE(banner->height(), 0.0);
        QCOMPARE(findItem(banner, "bannerLogo")->property("source").toUrl(), QUrl());

        setTheme("4caf50", logo, 3.0);
        QCOMPARE(banner->height(), 133.0);
        QTRY_COMPARE(findItem(banner, "bannerLogo")->property("status").toInt(), 1); // Ready
        QVERIFY(findItem(banner, "bannerLogo")->isVisible());
        QVERIFY(!findItem(banner, "bannerShimmer")->isVisible());
        VERIFY_NO_WARNINGS(scene);
    }

    void shimmerSweepsAtASlant() {
        test::TestModule module;
        Scene scene;
        QQuickItem* shimmer = scene.create(
            "Shimmer { width: 390; height: 400; ShimmerLoading { width: 390; height: 400;"
            " Rectangle { width: 390; height: 400; color: Theme.placeholderGrey } } }");
        QVERIFY(shimmer);
        // While the light band crosses the box, a column of it changes colour from top to
        // bottom: the band leans, it does not stand upright.
        QTRY_VERIFY(shimmer->property("slideFraction").toReal() > 0.0 &&
                    shimmer->property("slideFraction").toReal() < 0.3);
        const QImage image = scene.window().grabWindow();
        const qreal scale = image.width() / 390.0;
        int largest = 0;
        for (int x = 0; x < 390; x += 2) {
            const QColor top = image.pixelColor(int(x * scale), int(50 * scale));
            const QColor bottom = image.pixelColor(int(x * scale), int(350 * scale));
            largest = std::max({largest, std::abs(top.red() - bottom.red()),
                                std::abs(top.blue() - bottom.blue())});
        }
        QVERIFY2(largest >= 3, qPrintable(QString::number(largest)));
        VERIFY_NO_WARNINGS(scene);
    }

    void stepIndicatorShowsProgressAndTitle_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("title");
        QTest::newRow("1") << 1 << "Bước 1: Thông tin cơ bản";
        QTest::newRow("2") << 2 << "Bước 2: Chọn số tài khoản mong muốn";
        QTest::newRow("3") << 3 << "Bước 3: Chụp CMND/ CCCD và quay video";
        QTest::newRow("4") << 4 << "Bước 4: Thông tin bổ sung và dịch vụ";
        QTest::newRow("5") << 5 << "Thành công";
        QTest::newRow("other") << 7 << "";
    }
    void stepIndicatorShowsProgressAndTitle() {
        QFETCH(int, step);
        QFETCH(QString, title);
        test::TestModule module;
        setTheme("1b7f4b");
        Scene scene;
        QQuickItem* indicator = scene.create(
            "EKycStepIndicator { width: 390; currentStep: " + QByteArray::number(step) + " }");
        const QColor theme("#ff1b7f4b");
        for (int i = 1; i <= 5; ++i) {
            QQuickItem* circle = findItem(indicator, QStringLiteral("stepCircle%1").arg(i));
            QVERIFY(circle);
            QCOMPARE(colorOf(circle), i <= step ? theme : QColor("#ffd0d0d0"));
            QQuickItem* line = findItem(indicator, QStringLiteral("stepLine%1").arg(i));
            QCOMPARE(line->isVisible(), i > 1);
            if (i > 1)
                QCOMPARE(colorOf(line), i <= step ? theme : QColor("#ffa7adb2"));
        }
        QQuickItem* titleItem = findItem(indicator, "stepTitle");
        QCOMPARE(titleItem->property("text").toString(), title);
        QCOMPARE(colorOf(titleItem), theme);

        QSignalSpy back(indicator, SIGNAL(back()));
        scene.tap(findItem(indicator, "backButton"));
        QCOMPARE(back.count(), 1);

        // The title stays centred and clear of the back arrow's tap area on both sides,
        // wrapping on a narrow screen rather than running into the arrow.
        for (const int width : {390, 300}) {
            indicator->setWidth(width);
            indicator->polish();
            QCoreApplication::processEvents();
            QQuickItem* arrow = findItem(indicator, "backButton");
            const qreal clear = arrow->x() + arrow->width();
            const qreal painted = titleItem->property("contentWidth").toReal();
            const qreal left = titleItem->x() + (titleItem->width() - painted) / 2;
            const qreal right = left + painted;
            QVERIFY2(left >= clear && right <= width - clear,
                     qPrintable(QStringLiteral("%1: %2..%3").arg(width).arg(left).arg(right)));
            QVERIFY(qAbs((left + right) / 2 - width / 2.0) <= 1);
        }
        VERIFY_NO_WARNINGS(scene);
    }

    void dropDownReportsThePickedIdAndKeepsTheShownItem() {
        test::TestModule module;
        Scene scene;
        QQuickItem* row = scene.create(
            "RowLayout { width: 358; property var picked: []\n"
            "  EKycDropDownButton { objectName: 'list'; selectedIndex: 1\n"
            "    items: [{id: 10, label: '7-9 ký tự', value: 'a'}, {id: 11, label: '10- 12 ký tự',"
            " value: 'b'}, {id: 12, label: 'Khác', value: 'c'}]\n"
            "    onChanged: id => parent.picked.push(id) } }");
        QQuickItem* list = findItem(row, "list");
        QQuickItem* value = findItem(list, "dropDownValue");
        QCOMPARE(value->property("text").toString(), "10- 12 ký tự");
        scene.tap(findItem(list, "dropDown"));
        QObject* popup = list->findChild<QObject*>("dropDownList");
        QTRY_VERIFY(popup->property("opened").toBool());
        QQuickItem* third = nullptr;
        QTRY_VERIFY((third = findItem(scene.window().contentItem(), "dropDownEntry2")));
        scene.tap(third);
        QTRY_COMPARE(row->property("picked").toList(), QVariantList{12});
        QCOMPARE(value->property("text").toString(), "10- 12 ký tự");
        list->setProperty("selectedIndex", 2);
        QCOMPARE(value->property("text").toString(), "Khác");
        VERIFY_NO_WARNINGS(scene);
    }

    void dropDownShowsTheModelsOfAStateObject() {
        test::TestModule module;
        Scene scene;
        QQuickItem* row = scene.create("RowLayout { width: 358; property var picked: []\n"
                                       "  EKycDropDownButton { objectName: 'list'\n"
                                       "    onChanged: id => parent.picked.push(id) } }");
        QQuickItem* list = findItem(row, "list");
        QVariantList items;
        items << QVariant::fromValue(EKycDropDownButtonModel{0, "Họ và tên mẹ chủ thẻ", "SQM"})
              << QVariant::fromValue(
                     EKycDropDownButtonModel{1, "Tên trường tiểu học của chủ thẻ", "SQS"});
        list->setProperty("items", items);
        list->setProperty("selectedIndex", 1);
        QCOMPARE(findItem(list, "dropDownValue")->property("text").toString(),
                 "Tên trường tiểu học của chủ thẻ");
        scene.tap(findItem(list, "dropDown"));
        QQuickItem* first = nullptr;
        QTRY_VERIFY((first = findItem(scene.window().contentItem(), "dropDownEntry0")));
        scene.tap(first);
        QTRY_COMPARE(row->property("picked").toList(), QVariantList{0});
        VERIFY_NO_WARNINGS(scene);
    }

    // The list is drawn above every page, outside its box's page: it closes as soon as the box
    // is no longer live on the screen (the page root hides and disables a page that another
    // covers, or draws it as a picture on its way out), and a box that is not enabled does not
    // open it. No pick reaches a page the customer cannot see.
    void dropDownListClosesWhenItsBoxIsNoLongerLive_data() {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("property");
        QTest::newRow("page hidden") << QByteArray("page") << QByteArray("visible");
        QTest::newRow("page disabled") << QByteArray("page") << QByteArray("enabled");
        QTest::newRow("box disabled") << QByteArray("list") << QByteArray("enabled");
    }
    void dropDownListClosesWhenItsBoxIsNoLongerLive() {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, property);
        test::TestModule module;
        Scene scene;
        QQuickItem* page = scene.create(
            "Item { objectName: 'page'; width: 390; height: 600; property var picked: []\n"
            "  EKycDropDownButton { objectName: 'list'; y: 100; width: 358\n"
            "    items: [{id: 10, label: '3 đến 6 số'}, {id: 11, label: '7 đến 9 số'}]\n"
            "    onChanged: id => parent.picked.push(id) } }");
        QQuickItem* list = findItem(page, "list");
        QObject* popup = list->findChild<QObject*>("dropDownList");
        scene.tap(findItem(list, "dropDown"));
        QTRY_VERIFY(popup->property("opened").toBool());
        QQuickItem* second = nullptr;
        QTRY_VERIFY((second = findItem(scene.window().contentItem(), "dropDownEntry1")));

        QObject* changed = target == "page" ? static_cast<QObject*>(page) : list;
        changed->setProperty(property.constData(), false);
        QTRY_VERIFY(!popup->property("visible").toBool());
        QVERIFY(page->property("picked").toList().isEmpty());

        // Not live, the box does not open its list again.
        changed->setProperty(property.constData(), true);
        if (target == "list") {
            list->setProperty("enabled", false);
            scene.tap(findItem(list, "dropDown"));
            QVERIFY(test::frameDrawn(&scene.window()));
            QVERIFY(!popup->property("visible").toBool());
            list->setProperty("enabled", true);
        }
        // Live again, it opens and takes a pick as before.
        scene.tap(findItem(list, "dropDown"));
        QTRY_VERIFY(popup->property("opened").toBool());
        QTRY_VERIFY((second = findItem(scene.window().contentItem(), "dropDownEntry1")));
        scene.tap(second);
        QTRY_COMPARE(page->property("picked").toList(), QVariantList{11});
        VERIFY_NO_WARNINGS(scene);
    }

    // The chosen value reads whole: on a narrow phone the purposes that differ only at their
    // end ("trong nước", "quốc tế") wrap inside the box, which grows to hold them, rather than
    // both ending in "…" alike.
    void dropDownShowsTheWholeChosenValue_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("label");
        for (const int width : {288, 328, 358, 398}) {
            for (const char* label : {"Thanh toán, chuyển tiền, kinh doanh trong nước",
                                      "Thanh toán, chuyển tiền, kinh doanh\tquốc tế",
                                      "Nhận lương"})
                QTest::addRow("%d, %s", width, label) << width << QString::fromUtf8(label);
        }
    }
    void dropDownShowsTheWholeChosenValue() {
        QFETCH(int, width);
        QFETCH(QString, label);
        test::TestModule module;
        Scene scene;
        QQuickItem* column = scene.create("Column { x: 16; width: " + QByteArray::number(width) +
                                          "\n  EKycDropDownButton { objectName: 'list'; "
                                          "width: parent.width } }");
        QQuickItem* list = findItem(column, "list");
        list->setProperty("items", QVariantList{QVariantMap{{"id", 1}, {"label", label}}});
        QCoreApplication::processEvents();
        QQuickItem* value = findItem(list, "dropDownValue");
        QCOMPARE(value->property("text").toString(), label);
        QVERIFY(!value->property("truncated").toBool());
        const QRectF box = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        const QRectF text = value->mapRectToScene(
            QRectF(0, 0, value->property("contentWidth").toReal(),
                   value->property("contentHeight").toReal()));
        QVERIFY2(box.contains(text), qPrintable(QStringLiteral("text %1,%2 %3x%4 in box %5x%6")
                                                     .arg(text.x()).arg(text.y())
                                                     .arg(text.width()).arg(text.height())
                                                     .arg(box.width()).arg(box.height())));
        QVERIFY(list->height() >= 48);
        VERIFY_NO_WARNINGS(scene);
    }

    // Whatever opens over the box's page closes its list, a toast too: the list is drawn above
    // every entry of the stack and would hide a toast's message, or take a pick while the toast
    // holds the page. Once the page is on top again, the box opens its list as before. So does
    // its page starting to send (kind -1): the list lies outside the page, which the page's
    // barrier does not cover, and a finger resting on an entry picks nothing when it lifts.
    void dropDownListClosesWhenAnythingOpensOverItsPage_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("page sending") << -1;
        QTest::newRow("toast") << int(NavigatorEntry::Toast);
        QTest::newRow("dialog") << int(NavigatorEntry::Dialog);
        QTest::newRow("bottom sheet") << int(NavigatorEntry::BottomSheet);
        QTest::newRow("page") << int(NavigatorEntry::Page);
    }
    void dropDownListClosesWhenAnythingOpensOverItsPage() {
        QFETCH(int, kind);
        test::TestModule module;
        Navigator& navigator = *EKycModule::instance().navigator();
        NavigatorEntry* pageEntry = navigator.push(NavigatorEntry::Page, "qrc:/tests/Page.qml");
        Scene scene;
        QQuickItem* page = scene.create(
            "EKycPage { width: 390; height: 600; property var picked: []\n"
            "  EKycDropDownButton { objectName: 'list'; y: 100; width: 358\n"
            "    items: [{id: 10, label: '3 đến 6 số'}, {id: 11, label: '7 đến 9 số'}]\n"
            "    onChanged: id => parent.parent.picked.push(id) } }");
        page->setProperty("entry", QVariant::fromValue(pageEntry));
        QQuickItem* list = findItem(page, "list");
        QObject* popup = list->findChild<QObject*>("dropDownList");
        scene.tap(findItem(list, "dropDown"));
        QTRY_VERIFY(popup->property("opened").toBool());

        test::HeldFingers fingers(&scene.window());
        NavigatorEntry* over = nullptr;
        if (kind < 0) {
            QQuickItem* entry = nullptr;
            QTRY_VERIFY((entry = findItem(scene.window().contentItem(), "dropDownEntry1")));
            fingers.press(0, entry->mapToScene(entry->boundingRect().center()));
            page->setProperty("sending", true);
        } else {
            over = navigator.push(NavigatorEntry::Kind(kind), "qrc:/tests/Over.qml");
        }
        QTRY_VERIFY(!popup->property("visible").toBool());
        if (kind < 0)
            fingers.release(0);
        QVERIFY(page->property("picked").toList().isEmpty());

        if (over)
            navigator.remove(over);
        else
            page->setProperty("sending", false);
        QCoreApplication::processEvents();
        QVERIFY(!popup->property("visible").toBool());
        scene.tap(findItem(list, "dropDown"));
        QTRY_VERIFY(popup->property("opened").toBool());
        QQuickItem* second = nullptr;
        QTRY_VERIFY((second = findItem(scene.window().contentItem(), "dropDownEntry1")));
        scene.tap(second);
        QTRY_COMPARE(page->property("picked").toList(), QVariantList{11});
        navigator.remove(pageEntry);
        VERIFY_NO_WARNINGS(scene);
    }

    // The open list is raised above the page: it casts a shadow below its edge, so that the
    // page under it does not look cut; an entry too long for one line wraps instead of losing
    // its end (the fourth purpose of an account differs from the third only there).
    void dropDownListIsRaisedAndShowsWholeEntries() {
        test::TestModule module;
        Scene scene;
        QQuickItem* row = scene.create(
            "RowLayout { x: 16; y: 100; width: 358\n"
            "  EKycDropDownButton { objectName: 'list'\n"
            "    items: [{id: 2, label: 'Thanh toán, chuyển tiền, kinh doanh trong nước'},\n"
            "            {id: 3, label: 'Thanh toán, chuyển tiền, kinh doanh\\tquốc tế'}] } }");
        QQuickItem* list = findItem(row, "list");
        scene.tap(findItem(list, "dropDown"));
        QQuickItem* last = nullptr;
        QTRY_VERIFY((last = findItem(scene.window().contentItem(), "dropDownEntry1")));
        QObject* popup = list->findChild<QObject*>("dropDownList");
        QTRY_VERIFY(popup->property("opened").toBool());
        const QImage picture = scene.window().grabWindow();
        const qreal scale = picture.width() / 390.0;
        const auto pixel = [&](QPointF at) {
            return picture.pixelColor(int(at.x() * scale), int(at.y() * scale));
        };
        // The window is white; a little below the list's edge lies its shadow.
        const QPointF bottom = last->mapToScene(QPointF(last->width() / 2, last->height()));
        QCOMPARE(pixel(bottom + QPointF(0, 200)), QColor(Qt::white));
        QVERIFY2(pixel(bottom + QPointF(0, 3)).lightness() < 250,
                 qPrintable(pixel(bottom + QPointF(0, 3)).name()));
        QQuickItem* text = findItem(last, "dropDownEntryText");
        QVERIFY(text);
        QVERIFY(!text->property("truncated").toBool());
        QCOMPARE(text->property("lineCount").toInt(), 2);
        QVERIFY(text->height() <= last->height());

        VERIFY_NO_WARNINGS(scene);
    }

    // A card's picture is 158 wide with corners rounded 10; one that cannot load leaves its
    // box empty rather than drawing a dark block where the picture should be.
    void cardPictureHasRoundedCornersAndStaysEmptyWhenItFails() {
        test::TestModule module;
        const QString served = QStringLiteral("http://cards.test/classic.png");
        Scene scene({{served, {pngOf({320, 200}), "image/png"}}});
        QQuickItem* column = scene.create(
            "Column { x: 20; y: 20; spacing: 20\n"
            "  EKycCardPicture { objectName: 'loaded'; source: 'http://cards.test/classic.png' }\n"
            "  EKycCardPicture { objectName: 'failed'; source: 'http://cards.test/none.png' } }");
        QQuickItem* loaded = findItem(column, "loaded");
        QQuickItem* failed = findItem(column, "failed");
        QTRY_COMPARE(findItem(loaded, "cardPicture")->property("status").toInt(), 1);
        QTRY_COMPARE(findItem(failed, "cardPicture")->property("status").toInt(), 3);
        QCOMPARE(loaded->width(), 158.0);
        QCOMPARE(loaded->height(), 158.0 * 200 / 320);
        QVERIFY(test::frameDrawn(&scene.window()));

        const QImage picture = scene.window().grabWindow();
        const qreal scale = picture.width() / 390.0;
        const auto pixel = [&](QQuickItem* item, qreal x, qreal y) {
            const QPointF at = item->mapToScene(QPointF(x, y));
            return picture.pixelColor(int(at.x() * scale), int(at.y() * scale));
        };
        const QColor green(Qt::darkGreen);
        const qreal w = loaded->width();
        const qreal h = loaded->height();
        QCOMPARE(pixel(loaded, w / 2, h / 2), green);
        QCOMPARE(pixel(loaded, 10, 1), green);
        QCOMPARE(pixel(loaded, 1, 10), green);
        // The corners themselves lie outside the rounding.
        for (const QPointF corner : {QPointF(0.5, 0.5), QPointF(w - 0.5, 0.5),
                                     QPointF(0.5, h - 0.5), QPointF(w - 0.5, h - 0.5)})
            QCOMPARE(pixel(loaded, corner.x(), corner.y()), QColor(Qt::white));
        for (int y = 0; y < int(failed->height()); y += 4) {
            for (int x = 0; x < int(failed->width()); x += 4)
                QCOMPARE(pixel(failed, x, y), QColor(Qt::white));
        }
        // The image view reports the failed load; nothing else is amiss.
        for (const QString& warning : scene.warnings().split('\n', Qt::SkipEmptyParts))
            QVERIFY2(warning.contains("QQuickImage"), qPrintable(warning));
    }

    // A value given on two lines starts its second line under its first, as the label does.
    void titleContentRowStartsEveryLineAtItsLeft() {
        test::TestModule module;
        Scene scene;
        // The value arrives after the row was drawn, as the lead's data does.
        QQuickItem* row = scene.create(
            "EKycStepFourTitleContentWithDot { x: 16; y: 20; width: 358\n"
            "  title: 'Số tài khoản:' }");
        row->setProperty("content", "Số tài khoản sẽ gửi về số\nđiện thoại bạn đăng ký");
        QQuickItem* content = findItem(row, "rowContent");
        QCOMPARE(content->property("lineCount").toInt(), 2);
        const QImage picture = scene.window().grabWindow();
        const qreal scale = picture.width() / 390.0;
        // The left edge of what is drawn in each half of the value's box.
        const auto leftEdge = [&](qreal top, qreal bottom) {
            const QRectF box = content->mapRectToScene(
                QRectF(0, top, content->width(), bottom - top));
            int left = picture.width();
            for (int y = int(box.top() * scale); y < int(box.bottom() * scale); ++y) {
                for (int x = int(box.left() * scale); x < int(box.right() * scale); ++x) {
                    if (picture.pixelColor(x, y).lightness() < 200) {
                        left = std::min(left, x);
                        break;
                    }
                }
            }
            return left / scale;
        };
        const qreal half = content->height() / 2;
        const qreal first = leftEdge(0, half);
        const qreal second = leftEdge(half, content->height());
        QVERIFY2(qAbs(first - second) <= 2, qPrintable(QStringLiteral("%1 and %2").arg(first).arg(second)));
        VERIFY_NO_WARNINGS(scene);
    }

    void radioReportsTapsAndLeavesSelectionToItsCaller() {
        test::TestModule module;
        Scene scene;
        QQuickItem* radio = scene.create("EKycRadio { width: 300; label: 'Chọn đuôi số' }");
        QQuickItem* image = findItem(radio, "radioImage");
        QVERIFY(image->property("source").toString().endsWith("/assets/images/ic_radio.png"));
        QSignalSpy taps(radio, SIGNAL(tap()));
        scene.tap(radio, {250, radio->height() / 2});
        QCOMPARE(taps.count(), 1);
        QVERIFY(image->property("source").toString().endsWith("/assets/images/ic_radio.png"));
        radio->setProperty("selected", true);
        QVERIFY(
            image->property("source").toString().endsWith("/assets/images/ic_radio_active.png"));
        QCOMPARE(image->property("status").toInt(), 1);
        VERIFY_NO_WARNINGS(scene);
    }

    void labelInfoIsAsWideAsItsWiderLine() {
        test::TestModule module;
        Scene scene;
        QQuickItem* info = scene.create(
            "EKycLabelInfo { label: 'Họ'; value: 'NGUYỄN THỊ HƯƠNG GIANG'; valueColor: 'red' }");
        QQuickItem* label = findItem(info, "labelText");
        QQuickItem* value = findItem(info, "valueText");
        QCOMPARE(info->width(), value->property("implicitWidth").toReal());
        QCOMPARE(label->width(), info->width());
        QCOMPARE(colorOf(label), QColor("#ffa7adb2"));
        QCOMPARE(colorOf(value), QColor(Qt::red));
        QQuickItem* cmnd = scene.create("EKycLabelInfoCMND { label: 'Nơi cấp'; value: 'Hà Nội' }");
        QCOMPARE(cmnd->width(), 390.0 - 96);
        // Never wider than what holds it: a long value wraps there.
        QQuickItem* narrow = findItem(
            scene.create("Item { width: 120; EKycLabelInfo { objectName: 'info'; label: 'Họ'\n"
                         "  value: 'CÔNG TÔN NỮ HOÀNG THỊ PHƯƠNG THẢO NGUYÊN' } }"),
            "info");
        QCOMPARE(narrow->width(), 120.0);
        QVERIFY(findItem(narrow, "valueText")->property("lineCount").toInt() > 1);
        VERIFY_NO_WARNINGS(scene);
    }

    void dashedSeparatorSpreadsItsDashes_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("dashes");
        QTest::newRow("339") << 339 << 33;
        QTest::newRow("340") << 340 << 34;
        QTest::newRow("9") << 9 << 0;
    }
    void dashedSeparatorSpreadsItsDashes() {
        QFETCH(int, width);
        QFETCH(int, dashes);
        test::TestModule module;
        Scene scene;
        QQuickItem* line =
            scene.create("EKycDashedSeperator { height: 1; color: '#dfe2e3'; width: " +
                         QByteArray::number(width) + " }");
        QList<QQuickItem*> drawn;
        for (QQuickItem* child : line->childItems()) {
            if (child->width() == 5)
                drawn.append(child);
        }
        QCOMPARE(drawn.size(), dashes);
        if (dashes > 1) {
            QCOMPARE(drawn.first()->x(), 0.0);
            QCOMPARE(drawn.last()->x() + 5, double(width));
        }
        VERIFY_NO_WARNINGS(scene);
    }

    void toastBoxLook_data() {
        QTest::addColumn<bool>("error");
        QTest::addColumn<QColor>("color");
        QTest::newRow("normal") << false << QColor("#b2000000");
        QTest::newRow("error") << true << QColor("#b2e10700");
    }
    void toastBoxLook() {
        QFETCH(bool, error);
        QFETCH(QColor, color);
        test::TestModule module;
        Scene scene;
        QQuickItem* toast = scene.create(QByteArray("EKycToast { width: 390; height: 844; message: "
                                                    "'Đã gửi lại mã OTP'; error: ") +
                                         (error ? "true" : "false") + " }");
        QQuickItem* box = findItem(toast, "toastBox");
        QQuickItem* sheet = findItem(toast, "toastSheet");
        QCOMPARE(colorOf(box), color);
        QCOMPARE(box->property("radius").toReal(), 10.0);
        QCOMPARE(sheet->height(), 150.0);
        // Centred in the 100-high box above the 50 of bottom padding.
        QTRY_COMPARE(sheet->y(), 844.0 - 150);
        const QPointF centre = box->mapToItem(sheet, QPointF(box->width() / 2, box->height() / 2));
        QVERIFY(qAbs(centre.y() - 50.0) <= 0.5);
        QCOMPARE(colorOf(findItem(toast, "toastText")), QColor(Qt::white));
        QCOMPARE(findItem(toast, "toastText")->property("font").value<QFont>().pixelSize(), 15);
        VERIFY_NO_WARNINGS(scene);
    }

    // However the service's message is laid out (its own line breaks, long words, no blank
    // at all), the toast draws at most its four lines, from the message's start, inside its
    // box and on the screen; its box holds four lines of its font, never more, so a refusal
    // written in a few sentences reads whole on the smallest phone.
    void toastBoxKeepsToItsLines_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("whole");
        QStringList segments;
        for (int i = 0; i < 40; ++i)
            segments.append(QStringLiteral("Lỗi %1").arg(i));
        const QString separated = segments.join(QChar::LineSeparator).left(151);
        const QString words = QStringLiteral("Giao dịch không thành công, vui lòng thử lại sau. ")
                                  .repeated(6);
        const QString unbroken = QString(200, u'W');
        // Four lines at 320 and 360.
        const QString refusal =
            QStringLiteral("Số điện thoại đã được đăng ký tài khoản. Vui lòng liên hệ tổng đài "
                           "để được hỗ trợ hoặc dùng số điện thoại khác");
        // More than four lines on every phone.
        const QString longer =
            refusal + QStringLiteral(". Tổng đài phục vụ từ 8 giờ đến 17 giờ các ngày làm việc "
                                     "trong tuần, trừ ngày lễ và Tết, cùng các chi nhánh trên toàn "
                                     "quốc");
        for (const int width : {320, 360, 390, 430}) {
            QTest::addRow("line separators, %d", width) << separated << width << false;
            QTest::addRow("newlines, %d", width)
                << QString(separated).replace(QChar::LineSeparator, u'\n') << width << false;
            QTest::addRow("long words, %d", width) << words << width << false;
            QTest::addRow("unbroken, %d", width) << unbroken << width << false;
            QTest::addRow("refusal, %d", width) << refusal << width << true;
            QTest::addRow("longer, %d", width) << longer << width << false;
        }
    }
    void toastBoxKeepsToItsLines() {
        QFETCH(QString, message);
        QFETCH(int, width);
        QFETCH(bool, whole);
        test::TestModule module;
        Scene scene;
        QQuickItem* toast = scene.create(QByteArray("EKycToast { height: 844; error: true }"));
        toast->setWidth(width);
        // A line of the toast's font as text is laid out: its ascent and descent in whole pixels,
        // a little more than the font's own metrics say.
        QQuickItem* text = findItem(toast, "toastText");
        QTextLayout layout(QStringLiteral("A"), text->property("font").value<QFont>());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const qreal fourLines = qMax(100.0, 4 * line.height() + 28);
        // As the toast is shown, and as it comes (a caller past the cut).
        const QString cut =
            shownServiceText(message, ToastHelper::kMaxCharacters, ToastHelper::kMaxLines);
        QCOMPARE(cut == message, whole);
        for (const QString& shown : {cut, message}) {
            toast->setProperty("message", shown);
            QCoreApplication::processEvents();
            const int lines = text->property("lineCount").toInt();
            const bool truncated = text->property("truncated").toBool();
            // A longer text ends in "…" on its last line: cut before the toast, or by the toast
            // on its fourth line.
            QVERIFY2(whole ? !truncated
                           : (truncated ? lines == ToastHelper::kMaxLines : shown.endsWith(u'…')),
                     qPrintable(QStringLiteral("%1 lines%2 of \"%3\"")
                                    .arg(lines)
                                    .arg(truncated ? QStringLiteral(", cut,") : QString())
                                    .arg(shown)));
            QVERIFY(lines <= ToastHelper::kMaxLines);
            // The sheet's box: 100 high or as high as four lines need, with the 50 of bottom
            // padding below it, on the screen.
            QQuickItem* sheet = findItem(toast, "toastSheet");
            const qreal boxHeight = sheet->height() - 50;
            QVERIFY2(boxHeight >= 100 && boxHeight <= fourLines,
                     qPrintable(QStringLiteral("box %1 high, four lines %2")
                                    .arg(boxHeight)
                                    .arg(fourLines)));
            QVERIFY(sheet->y() >= 0 && sheet->y() + sheet->height() <= toast->height());
            // The message box inside it, centred in its height; the text inside the message box.
            QQuickItem* box = findItem(toast, "toastBox");
            const QRectF inSheet = box->mapRectToItem(sheet, QRectF(0, 0, box->width(), box->height()));
            QVERIFY2(inSheet.top() >= 0 && inSheet.bottom() <= boxHeight && inSheet.left() >= 30 &&
                         inSheet.right() <= width - 30,
                     qPrintable(QStringLiteral("message box %1,%2 %3x%4 in a box %5 high")
                                    .arg(inSheet.x())
                                    .arg(inSheet.y())
                                    .arg(inSheet.width())
                                    .arg(inSheet.height())
                                    .arg(boxHeight)));
            QVERIFY(qAbs(inSheet.center().y() - boxHeight / 2) <= 0.5);
            const QRectF drawn = text->mapRectToItem(
                box, QRectF(0, 0, text->property("contentWidth").toReal(),
                            text->property("contentHeight").toReal()));
            QVERIFY2(QRectF(0, 0, box->width(), box->height()).contains(drawn),
                     qPrintable(QStringLiteral("text %1x%2").arg(drawn.width()).arg(drawn.height())));
        }
        VERIFY_NO_WARNINGS(scene);
    }

    // A chosen place or branch reads whole: in a column of a two-box row on every phone (and
    // full width for the longest name) its name wraps to a second line, never cut, inside the
    // box and clear of the arrow; the box keeps its 48 for two lines and grows beyond.
    void pickerBoxShowsTheWholeChoice_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("width");
        const QStringList names{"Chi nhánh Hoàn Kiếm", "Quận Hoàn Kiếm", "Phường Hàng Bạc",
                                "Phường Đa Kao", "Thành phố Hồ Chí Minh"};
        for (const int screen : {320, 360, 390, 430}) {
            for (const QString& name : names)
                QTest::addRow("%s, %d", qPrintable(name), screen) << name << (screen - 48) / 2.0;
            QTest::addRow("long branch name, %d", screen)
                << QStringLiteral("Chi nhánh Hoàn Kiếm - Phòng giao dịch Lý Thường Kiệt ").repeated(3)
                << double(screen - 32);
        }
    }
    void pickerBoxShowsTheWholeChoice() {
        QFETCH(QString, name);
        QFETCH(double, width);
        test::TestModule module;
        Scene scene;
        QQuickItem* box = scene.create("EKycPickerBox { width: " + QByteArray::number(width) + " }");
        QVERIFY(box);
        box->setProperty("text", name);
        QCoreApplication::processEvents();
        QQuickItem* text = findItem(box, "boxText");
        QVERIFY(!text->property("truncated").toBool());
        const QRectF drawn = text->mapRectToItem(
            box, QRectF(0, 0, text->property("contentWidth").toReal(),
                        text->property("contentHeight").toReal()));
        QVERIFY2(drawn.left() >= 16 && drawn.right() <= box->width() - 16 - 14 && drawn.top() >= 0 &&
                     drawn.bottom() <= box->height(),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                .arg(drawn.x())
                                .arg(drawn.y())
                                .arg(drawn.width())
                                .arg(drawn.height())
                                .arg(box->width())
                                .arg(box->height())));
        if (text->property("lineCount").toInt() <= 2)
            QCOMPARE(box->height(), 48.0);
        VERIFY_NO_WARNINGS(scene);
    }

    void fontsCarryTheVietnameseLetters_data() {
        QTest::addColumn<QString>("family");
        QTest::newRow("medium") << "svn_gilroy_medium";
        QTest::newRow("semibold") << "svn_gilroy_semibold";
        QTest::newRow("bold") << "svn_gilroy_bold";
    }
    void fontsCarryTheVietnameseLetters() {
        QFETCH(QString, family);
        QVERIFY(QFontDatabase::families().contains(family));
        QFont font(family);
        font.setPixelSize(14);
        QCOMPARE(QFontInfo(font).family(), family);
        const QRawFont raw = QRawFont::fromFont(font);
        for (const QChar c :
             QStringLiteral("ăâđêôơưạảấầẩẫậắằẳẵặẹẻẽếềểễệỉịọỏốồổỗộớờởỡợụủứừửữựỳỵỷỹĐ"))
            QVERIFY2(raw.supportsCharacter(c), qPrintable(QString(c)));
    }

    // Pictures shown at their natural size come at 2x and 3x too, the forms an image view
    // loads on a dense screen, so they stay sharp there.
    void naturalSizePicturesComeAtEveryDensity_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("fee picture") << "img_bieuphi.png" << QSize(354, 150);
        QTest::newRow("face-video example") << "liveness_instruction.gif" << QSize(300, 300);
    }
    void naturalSizePicturesComeAtEveryDensity() {
        QFETCH(QString, name);
        QFETCH(QSize, shown);
        test::TestModule module;
        const QString base = QStringLiteral(":/EKyc/assets/images/");
        const qsizetype dot = name.lastIndexOf(u'.');
        QCOMPARE(QImageReader(base + name).size(), shown);
        for (const int density : {2, 3}) {
            const QString file =
                base + name.left(dot) + QStringLiteral("@%1x").arg(density) + name.mid(dot);
            QImageReader reader(file);
            QVERIFY2(reader.canRead(), qPrintable(file));
            QCOMPARE(reader.size(), shown * density);
            QCOMPARE(reader.imageCount(), QImageReader(base + name).imageCount());
        }
    }

    void everyImageNameLoads_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"./assets/images/bg_liveness_msg.png",
                                 "./assets/images/ic_back.png",
                                 "./assets/images/ic_capture.png",
                                 "./assets/images/ic_capture_disabled.png",
                                 "./assets/images/ic_close.png",
                                 "./assets/images/ic_liveness_avatar_1.png",
                                 "./assets/images/ic_radio.png",
                                 "./assets/images/ic_radio_active.png",
                                 "./assets/images/ic_switch_camera.png",
                                 "./assets/images/ic_switch_camera_light.png",
                                 "./assets/images/ic_x.png",
                                 "./assets/images/img_bieuphi.png",
                                 "./assets/images/liveness_face_bg.png",
                                 "assets/images/camera_temp.png",
                                 "assets/images/ic_account.png",
                                 "assets/images/ic_arrow_down.png",
                                 "assets/images/ic_arrow_right.png",
                                 "assets/images/ic_check_success.png",
                                 "assets/images/ic_checkbox_checked.png",
                                 "assets/images/ic_checkbox_unchecked.png",
                                 "assets/images/ic_checked.png",
                                 "assets/images/ic_credit_card.png",
                                 "assets/images/ic_home.png",
                                 "assets/images/ic_person.png",
                                 "assets/images/ic_point.png",
                                 "assets/images/ic_radio.png",
                                 "assets/images/ic_radio_active.png",
                                 "assets/images/ic_step_three_cccd.png",
                                 "assets/images/ic_success.png",
                                 "assets/images/liveness_instruction.gif",
                                 "assets/images/zud_icon.png"}) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }
    void everyImageNameLoads() {
        QFETCH(QString, name);
        test::TestModule module;
        Scene scene;
        QQuickItem* item =
            scene.create("AnimatedImage { source: Theme.image('" + name.toUtf8() + "') }");
        QTRY_COMPARE(item->property("status").toInt(), 1);
        QVERIFY(item->property("implicitWidth").toReal() > 0);
        if (name.endsWith(".gif"))
            QVERIFY(item->property("frameCount").toInt() > 1);
        VERIFY_NO_WARNINGS(scene);
    }
};

QTEST_MAIN(TestComponents)
#include "tst_components.moc"
