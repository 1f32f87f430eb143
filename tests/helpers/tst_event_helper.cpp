/*
 * Checks how EventHelper turns key–value pairs into the text argument of one host call on the
 * "event" channel and into console lines, read back through TestModule's recorded host calls and
 * lines. The data rows fix the exact JSON text: each pair becomes its own one-entry object inside
 * dataArray, non-ASCII text is kept as it is, and quotes and backslashes are escaped. Other tests
 * check that a lone pair with an empty key or value sends an empty array, and that a failing,
 * silent or absent host still leaves the console lines.
 */
#include "helpers/event_helper.h"
#include "test_module.h"

#include <QJsonDocument>
#include <QTest>

using namespace ekyc;

class TestEventHelper : public QObject {
    Q_OBJECT

private slots:
    void argumentTexts_data() {
        QTest::addColumn<QList<EventKeyValue>>("pairs");
        QTest::addColumn<QString>("text");
        // An empty list still gives an object holding an empty array; the field is never left out.
        QTest::newRow("empty list") << QList<EventKeyValue>{} << "{\"dataArray\": []}";
        QTest::newRow("one pair") << QList<EventKeyValue>{{"account_type", "lucky_account"}}
                                  << "{\"dataArray\": [{\"account_type\": \"lucky_account\"}]}";
        // Entries are joined by a bare comma, while each key is followed by ": ".
        QTest::newRow("two pairs")
            << QList<EventKeyValue>{{"account_type", "lucky_account"}, {"account_length", "10"}}
            << "{\"dataArray\": [{\"account_type\": \"lucky_account\"},{\"account_length\": "
               "\"10\"}]}";
        // Unlike registerEvent, the list form keeps a pair even when both its key and value are
        // empty.
        QTest::newRow("empty key and value kept in a list")
            << QList<EventKeyValue>{{"", ""}} << "{\"dataArray\": [{\"\": \"\"}]}";
        QTest::newRow("Vietnamese as it is")
            << QList<EventKeyValue>{{"ly_do", "Không xác định"}}
            << "{\"dataArray\": [{\"ly_do\": \"Không xác định\"}]}";
        // The key k"ey becomes "k\"ey" and the value a\b"c becomes "a\\b\"c".
        QTest::newRow("quote and backslash escaped")
            << QList<EventKeyValue>{{"k\"ey", "a\\b\"c"}}
            << "{\"dataArray\": [{\"k\\\"ey\": \"a\\\\b\\\"c\"}]}";
    }
    void argumentTexts() {
        QFETCH(QList<EventKeyValue>, pairs);
        QFETCH(QString, text);
        test::TestModule module;
        EventHelper::registerEvents("EVENT", pairs);
        // One registerEvents call makes exactly one host call, whatever the number of pairs.
        QCOMPARE(module.host().calls().size(), 1);
        const auto call = module.host().calls().first();
        QCOMPARE(call.channel, "event");
        QCOMPARE(call.method, "EVENT");
        QCOMPARE(call.argument.toString(), text);
        // The console gets two lines: the tag, then the same text that was sent to the host.
        QCOMPARE(module.lines(), (QStringList{"LOG_EVENT", text}));
        // Parsing the text as JSON proves the escapes in every row are valid.
        QVERIFY(QJsonDocument::fromJson(text.toUtf8()).isObject());
    }

    void singlePairFallsBackToNoData_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("pair") << "account_type"
                              << "normal"
                              << "{\"dataArray\": [{\"account_type\": \"normal\"}]}";
        // A single pair with an empty key or an empty value is sent as the empty array instead.
        QTest::newRow("empty key") << ""
                                   << "normal"
                                   << "{\"dataArray\": []}";
        QTest::newRow("empty value") << "account_type"
                                     << ""
                                     << "{\"dataArray\": []}";
    }
    void singlePairFallsBackToNoData() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, text);
        test::TestModule module;
        EventHelper::registerEvent("REGISTER_eKYC_ACCOUNT_INPUT", key, value);
        // value(0) gives a default call when none was recorded, so a missing call fails the
        // compare instead of crashing.
        QCOMPARE(module.host().calls().value(0).argument.toString(), text);
        QCOMPARE(module.lines(), (QStringList{"LOG_EVENT", text}));
    }

    void hostThatFailsOrNeverAnswersChangesNothing() {
        test::TestModule module;
        // A is answered with a failure and B is left pending, while C gets the normal answer.
        module.host().fail("event", "A", "not handled");
        module.host().neverAnswer("event", "B");
        EventHelper::registerEventOnly("A");
        EventHelper::registerEventOnly("B");
        EventHelper::registerEventOnly("C");
        QCOMPARE(module.host().calls().size(), 3);
        // Two lines per event, 3 × 2 = 6, whether the host failed, never answered or answered.
        QCOMPARE(module.lines().size(), 6);
        // Lets the call held for B finish before the module goes away.
        module.host().releasePending(true);
    }

    void noHostAtAllIsSwallowed() {
        test::TestModule module;
        // With no current host bridge the event is still logged, with the empty array.
        HostBridge::setCurrent(nullptr);
        EventHelper::registerEventOnly("A");
        QCOMPARE(module.lines(), (QStringList{"LOG_EVENT", "{\"dataArray\": []}"}));
    }
};

QTEST_GUILESS_MAIN(TestEventHelper)
#include "tst_event_helper.moc"
