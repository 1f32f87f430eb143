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
        // A text is laid out on a new line after "\n" (also as the end of "\r\n") and after
        // U+2028; the other separators are drawn within the line and count as characters.
        QTest::newRow("line separators")
            << QStringLiteral("a\u2028b\u2028c\u2028d") << QStringLiteral("a\u2028b\u2028c…");
        QTest::newRow("line separators and newlines")
            << QStringLiteral("a\u2028b\nc\u2028d") << QStringLiteral("a\u2028b\nc…");
        // A line break ends a word: the last line's words are kept whole.
        QTest::newRow("words cut at a line break")
            << QStringLiteral("Lỗi 1\nLỗi 2\u2028Lỗi 3\nLỗi 4")
            << QStringLiteral("Lỗi 1\nLỗi 2\u2028Lỗi 3…");
        QTest::newRow("one long word after a line break")
            << QStringLiteral("Lỗi 1\n") + QString(30, u'x') << QStringLiteral("Lỗi 1…");
        QTest::newRow("one long word after windows line ends")
            << QStringLiteral("Lỗi 1\r\n") + QString(30, u'x') << QStringLiteral("Lỗi 1…");
        QTest::newRow("windows line ends")
            << QStringLiteral("a\r\nb\r\nc\r\nd") << QStringLiteral("a\r\nb\r\nc…");
        QTest::newRow("separators drawn within a line")
            << QStringLiteral("a\rb\u2029c\u000bd\u000ce\u0085f")
            << QStringLiteral("a\rb\u2029c\u000bd\u000ce\u0085f");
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

    // A refusal of many short segments, each on a line of its own, keeps the lines that fit.
    void manyShortLines() {
        QStringList segments;
        for (int i = 0; i < 40; ++i)
            segments.append(QStringLiteral("L%1").arg(i % 10));
        const QString text = segments.join(QChar(0x2028));
        const QString shown = shownServiceText(text, 120, 4);
        QCOMPARE(shown, QStringLiteral("L0\u2028L1\u2028L2\u2028L3…"));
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
