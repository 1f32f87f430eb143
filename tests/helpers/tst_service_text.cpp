#include "helpers/service_text.h"

#include <QtTest>

using namespace ekyc;

// A service's text as toasts and dialogs show it: its start, never cut inside a character.
class TestServiceText : public QObject {
    Q_OBJECT

private slots:
    void showsTheStart_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString word = QStringLiteral("Số điện thoại ");
        QTest::newRow("short, as it is") << "Sai thông tin" << "Sai thông tin";
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("at the limit, as it is") << QString(20, u'a') << QString(20, u'a');
        QTest::newRow("cut at the end of a word")
            << word.repeated(3) << QStringLiteral("Số điện thoại Số…");
        QTest::newRow("one long word") << QString(40, u'x') << QString(20, u'x') + u'…';
        QTest::newRow("too many lines")
            << QStringLiteral("a\nb\nc\nd") << QStringLiteral("a\nb\nc…");
        // "ệ" as "e" and two combining marks; a character outside the basic plane.
        QTest::newRow("combining marks kept whole")
            << QString(19, u'e') + QStringLiteral("e\u0323\u0302e")
            << QString(19, u'e') + u'…';
        QTest::newRow("surrogate pair kept whole")
            << QString(19, u'a') + QStringLiteral("\U0001F600b") << QString(19, u'a') + u'…';
    }
    void showsTheStart() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(shownServiceText(text, 20, 3), shown);
    }

    void aMegabyteIsCutAtOnce() {
        const QString text = QStringLiteral("Lỗi ").repeated(250'000);
        const QString shown = shownServiceText(text);
        QVERIFY(shown.size() <= kMaxShownCharacters + 1);
        QVERIFY(shown.endsWith(u'…'));
    }
};

QTEST_GUILESS_MAIN(TestServiceText)
#include "tst_service_text.moc"
