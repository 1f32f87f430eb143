/*
 * Data-driven QtTest checks for three helpers: how an amount is shown with its currency, how tall
 * the banner is, and how many dashes a dashed separator gets. Each `_data` slot adds named rows of
 * inputs and expected results. QtTest then runs the slot of the same name once per row, and that
 * slot QFETCHes the columns and compares with QCOMPARE.
 */
#include "components/amount_format.h"
#include "components/component_rules.h"

#include <QTest>

using namespace ekyc;

class TestAmountFormat : public QObject {
    Q_OBJECT

private slots:
    // Amounts are grouped by threes with no-break spaces (U+00A0) and followed by a plain space
    // and the currency. An exact "0" reads "Miễn phí", but "0.0" shows as "0 VND". Text that is
    // not a number, including an empty string, passes through unchanged before the currency.
    void fee_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("shown");
        QTest::newRow("free") << "0"
                              << "VND"
                              << "Miễn phí";
        QTest::newRow("millions") << "1500000"
                                  << "VND"
                                  << "1\u00a0500\u00a0000 VND";
        QTest::newRow("seven digits") << "1234567"
                                      << "VND"
                                      << "1\u00a0234\u00a0567 VND";
        QTest::newRow("hundreds") << "500"
                                  << "VND"
                                  << "500 VND";
        QTest::newRow("thousand") << "1000"
                                  << "USD"
                                  << "1\u00a0000 USD";
        QTest::newRow("zero written as real") << "0.0"
                                              << "VND"
                                              << "0 VND";
        // 150000.6 becomes 150 001, so the fraction is rounded to the nearest unit rather than
        // dropped.
        QTest::newRow("decimals are rounded") << "150000.6"
                                              << "VND"
                                              << "150\u00a0001 VND";
        QTest::newRow("negative") << "-2500"
                                  << "VND"
                                  << "-2\u00a0500 VND";
        QTest::newRow("not a number") << "abc"
                                      << "VND"
                                      << "abc VND";
        QTest::newRow("empty") << ""
                               << "VND"
                               << " VND";
    }
    void fee() {
        QFETCH(QString, amount);
        QFETCH(QString, currency);
        QFETCH(QString, shown);
        QCOMPARE(formatAmount(amount, currency), shown);
    }

    // Unlike formatAmount, a zero list price is grouped and shown as "0 VND" instead of the free
    // label.
    void listPriceIsAlwaysGrouped() {
        QCOMPARE(formatListPrice("0", "VND"), "0 VND");
        QCOMPARE(formatListPrice("50000", "VND"), "50\u00a0000 VND");
    }

    // At width 375, a ratio of 0, a negative ratio and no ratio all give the same 133 as a ratio
    // of 3. An empty logo gives height 0 whatever the ratio.
    void bannerHeight_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<bool>("hasRatio");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("height");
        QTest::newRow("ratio 3 at 375") << 375.0 << "https://x/logo.png" << true << 3.0 << 133.0;
        QTest::newRow("ratio 2.5 at 400") << 400.0 << "https://x/logo.png" << true << 2.5 << 168.0;
        QTest::newRow("ratio 0") << 375.0 << "https://x/logo.png" << true << 0.0 << 133.0;
        QTest::newRow("negative ratio") << 375.0 << "https://x/logo.png" << true << -2.0 << 133.0;
        QTest::newRow("no ratio") << 375.0 << "https://x/logo.png" << false << 0.0 << 133.0;
        QTest::newRow("no logo") << 375.0 << "" << true << 3.0 << 0.0;
    }
    void bannerHeight() {
        QFETCH(double, width);
        QFETCH(QString, logo);
        QFETCH(bool, hasRatio);
        QFETCH(double, ratio);
        QFETCH(double, height);
        QCOMPARE(ComponentRules().bannerHeight(width, logo, hasRatio, ratio), height);
    }

    // 339 gives 33 and 340 gives 34, so the count tracks the width in steps of ten. Widths of 9
    // and 0 give no dashes.
    void dashCount_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("count");
        QTest::newRow("339") << 339.0 << 33;
        QTest::newRow("340") << 340.0 << 34;
        QTest::newRow("9") << 9.0 << 0;
        QTest::newRow("0") << 0.0 << 0;
    }
    void dashCount() {
        QFETCH(double, width);
        QFETCH(int, count);
        QCOMPARE(component_rules::dashCount(width), count);
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application, since none of these checks needs a
// window.
QTEST_GUILESS_MAIN(TestAmountFormat)
#include "tst_amount_format.moc"
