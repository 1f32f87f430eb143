/*
 * Checks the fee table modal from two sides: the notifier that AppScope hands out, whose
 * initLstFeeDetailModel fills a fixed four-row table and signals changed once per call, and the
 * QML modal pushed see-through onto the navigator, which reads that same notifier as a singleton.
 * The scene tests find items by objectName, compare row colours, tap the close button, and measure
 * every cell against a third of its row across phone sizes and safe-area insets. cleanup resets
 * AppScope after every test function and data row, so each test begins from a table not yet
 * filled.
 */
#include "main/app_scope.h"
#include "qml_scene.h"
#include "step_two/fee_modal/fee_detail_modal_notifier.h"
#include "test_module.h"

#include <QColor>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace ekyc;

class TestFeeDetailModal : public QObject {
    Q_OBJECT

private slots:
    // Without this reset, a table filled by one test would still be held when rowsAreTheFixedTable
    // expects it empty.
    void cleanup() { AppScope::instance().reset(); }

    void rowsAreTheFixedTable() {
        auto* notifier = AppScope::instance().get<FeeDetailModalNotifier>();
        // The table stays empty until initLstFeeDetailModel runs; the spy is attached before the
        // call so that call's single changed is counted.
        QVERIFY(notifier->lstFeeDetailModel().isEmpty());
        QSignalSpy changed(notifier, &FeeDetailModalNotifier::changed);
        notifier->initLstFeeDetailModel();
        QCOMPARE(changed.count(), 1);

        const QList<FeeDetailModel>& rows = notifier->lstFeeDetailModel();
        // Each row is checked against the same position in the lists below, so the table's order
        // is part of what is tested.
        QCOMPARE(rows.size(), 4);
        const QStringList descriptions{"7-9 ký tự", "10- 12 ký tự", "13-15 ký tự", "3- 6 ký tự"};
        const QStringList fees{"12-300 triệu", "0-180 triệu", "0-120 triệu", "50-300 tr"};
        const QList<int> exampleLines{4, 4, 3, 1};
        for (int i = 0; i < 4; ++i) {
            // index counts from 1, not 0, while packageName and feeOrigional stay empty in every
            // row.
            QCOMPARE(rows[i].index, i + 1);
            QCOMPARE(rows[i].packageNameDescription, descriptions[i]);
            QCOMPARE(rows[i].fee, fees[i]);
            QVERIFY(rows[i].packageName.isEmpty());
            QVERIFY(rows[i].feeOrigional.isEmpty());
            // The example's line count is its number of newline-separated parts, e.g. four for the
            // first row, whose example has three breaks.
            QCOMPARE(rows[i].example.split(u'\n').size(), exampleLines[i]);
        }
        QCOMPARE(rows[0].example, "Miễn phí số ngày sinh\n12121996\n2828282\n666555666");
        QVERIFY(rows[1].example.startsWith("Miễn phí số điện thoại\n"));
        // The second row's example has a phone-shaped second line: a 0, a non-zero digit and eight
        // more digits, ten in all, e.g. 0912345678.
        QVERIFY(QRegularExpression("^0[1-9][0-9]{8}$")
                    .match(rows[1].example.split(u'\n')[1])
                    .hasMatch());
        QCOMPARE(rows[2].example, "3333888333888\n66668888666888\n999999123456789");
        QCOMPARE(rows[3].example, "668, 7779, 88688");

        // A second opening rebuilds the same rows.
        notifier->initLstFeeDetailModel();
        QCOMPARE(notifier->lstFeeDetailModel(), rows);
        // Every call to initLstFeeDetailModel signals changed, even when the rows come out the
        // same, so the count reaches two.
        QCOMPARE(changed.count(), 2);
    }

    void tableOpensOverThePageAndCloses() {
        test::TestModule module;
        test::QmlScene scene;
        QVERIFY(scene.start());
        auto* notifier = AppScope::instance().get<FeeDetailModalNotifier>();
        // The QML singleton and AppScope's instance are one object, so the modal shows exactly
        // what the notifier holds.
        QCOMPARE(scene.singleton("FeeDetailModalNotifier"), notifier);
        // SeeThrough keeps the page below drawn; firstVisibleIndex staying 0 shows the root entry
        // is still among the visible ones.
        NavigatorEntry* entry = scene.navigator().push(
            NavigatorEntry::SeeThrough, Navigator::qmlUrl("step_two/fee_modal/FeeDetailModal"));
        // QTRY_VERIFY polls until the fourth row exists, that is, until the modal has loaded and
        // its model holds all four rows.
        QTRY_VERIFY(scene.find("feeRow4"));
        QCOMPARE(notifier->lstFeeDetailModel().size(), 4);
        // The page below stays drawn.
        QCOMPARE(scene.navigator().firstVisibleIndex(), 0);
        // Rows alternate starting with white at row 1, so odd rows are white and even rows light
        // grey.
        const QColor white(0xff, 0xff, 0xff);
        const QColor grey(0xf5, 0xf6, 0xf7);
        QCOMPARE(scene.find("feeRow1")->property("color").value<QColor>(), white);
        QCOMPARE(scene.find("feeRow2")->property("color").value<QColor>(), grey);
        QCOMPARE(scene.find("feeRow3")->property("color").value<QColor>(), white);
        QCOMPARE(scene.find("feeRow4")->property("color").value<QColor>(), grey);
        // Each header, a sample cell and the close label must appear exactly once among visible
        // items; a second copy would fail the size check.
        for (const QString text : {"Gói", "Phí đăng ký", "Ví dụ", "10- 12 ký tự", "50-300 tr",
                                   "668, 7779, 88688", "Đóng"})
            QVERIFY2(scene.texts(text).size() == 1, qPrintable(text));

        // A tap beside the table leaves it open; "Đóng" closes it.
        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, QPoint(195, 830));
        // The point 195, 830 is near the bottom middle of the default 390 x 844 window, beside the
        // table, and the entry must survive it.
        QVERIFY(scene.navigator().contains(entry));
        // tap clicks the close button's centre; removal of the entry is not immediate, hence
        // QTRY_VERIFY below.
        scene.tap(scene.find("feeModalClose"));
        QTRY_VERIFY(!scene.navigator().contains(entry));
        // Any QML warning raised while opening, drawing or closing fails the test.
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
    }

    // From the narrowest phone to the widest, every text stays in its column and row, and the
    // picture below the table fills its box with its own proportions (no frame around it, no
    // part of it cut).
    void tableFitsTheScreen_data() {
        QTest::addColumn<QSize>("screen");
        // topInset and bottomInset are given to the platform before start, and they shrink the
        // page rectangle every box must lie in.
        QTest::addColumn<double>("topInset");
        QTest::addColumn<double>("bottomInset");
        QTest::newRow("320") << QSize(320, 640) << 0.0 << 0.0;
        QTest::newRow("360") << QSize(360, 640) << 0.0 << 0.0;
        QTest::newRow("390") << QSize(390, 844) << 0.0 << 0.0;
        QTest::newRow("430") << QSize(430, 932) << 0.0 << 0.0;
        // Shorter than the table: it scrolls inside the safe area.
        QTest::newRow("320 x 568, insets") << QSize(320, 568) << 20.0 << 20.0;
    }

    void tableFitsTheScreen() {
        QFETCH(QSize, screen);
        QFETCH(double, topInset);
        QFETCH(double, bottomInset);
        test::TestModule module;
        module.platform().setScreenSize(screen);
        module.platform().setTopInset(topInset);
        module.platform().setBottomInset(bottomInset);
        test::QmlScene scene;
        QVERIFY(scene.start(screen));
        scene.navigator().push(NavigatorEntry::SeeThrough,
                               Navigator::qmlUrl("step_two/fee_modal/FeeDetailModal"));
        QTRY_VERIFY(scene.find("feeRow4"));
        // Each item's own rectangle in window coordinates, ignoring children that spill outside
        // it.
        const auto box = [](QQuickItem* item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        // The page is the safe area: for 320 x 568 with 20-point insets it runs from y 20 to y
        // 548, 528 points tall.
        const QRectF page(0, topInset, screen.width(), screen.height() - topInset - bottomInset);
        // Half a point of tolerance for fractional layout positions.
        const qreal slack = 0.5;
        QVERIFY2(page.contains(box(scene.find("feeModalClose"))),
                 qPrintable(test::describeRect(box(scene.find("feeModalClose")))));
        // What lies below the screen's edge is reached by scrolling.
        const auto scrollTo = [&](QQuickItem* item) {
            // Only when the item is not wholly on the page is feeScroll jumped to its very end,
            // contentHeight minus its height, so items are then checked at that scrolled position.
            QQuickItem* scroller = scene.find("feeScroll");
            if (!scroller || page.contains(box(item)))
                return;
            scroller->setProperty("contentY", scroller->property("contentHeight").toReal() -
                                                  scroller->height());
        };

        for (int index = 1; index <= 4; ++index) {
            QQuickItem* row = scene.find(QStringLiteral("feeRow%1").arg(index));
            scrollTo(row);
            const QRectF rowBox = box(row);
            QVERIFY2(page.contains(rowBox), qPrintable(test::describeRect(rowBox)));
            const QStringList cells{"packageCell", "feeCell", "exampleCell"};
            for (int column = 0; column < 3; ++column) {
                QQuickItem* cell = scene.find(cells[column], row);
                QVERIFY(cell);
                // The column's share of the row: for a row 300 wide at x 10, column 1 spans x 110
                // to 210.
                const QRectF third(rowBox.x() + column * rowBox.width() / 3, rowBox.y(),
                                   rowBox.width() / 3, rowBox.height());
                QRectF drawn = box(cell);
                if (cell->inherits("QQuickText")) {
                    // What the text draws, aligned in its box.
                    const qreal w = cell->property("contentWidth").toReal();
                    const qreal h = cell->property("contentHeight").toReal();
                    // The rectangle is centred on the box's centre, so it matches the glyphs only
                    // for text centred both ways.
                    drawn = QRectF(drawn.center().x() - w / 2, drawn.center().y() - h / 2, w, h);
                }
                // The third is widened by slack on every side before containment is checked.
                QVERIFY2(third.adjusted(-slack, -slack, slack, slack).contains(drawn),
                         qPrintable(QStringLiteral("row %1, %2: %3 outside %4")
                                        .arg(index)
                                        .arg(cells[column], test::describeRect(drawn),
                                             test::describeRect(third))));
            }
        }

        QQuickItem* frame = scene.find("feePictureBox");
        QQuickItem* picture = scene.find("feePicture");
        QVERIFY(frame && picture);
        // Status 1 is Image.Ready in QML's Image status enumeration; the painted sizes read below
        // mean nothing before the image has loaded.
        QTRY_COMPARE(picture->property("status").toInt(), 1);
        scrollTo(frame);
        const QRectF frameBox = box(frame);
        const QRectF pictureBox = box(picture);
        QVERIFY2(page.contains(frameBox), qPrintable(test::describeRect(frameBox)));
        // Width, height and left edge must match the frame within slack; the top is not compared.
        QVERIFY2(
            qAbs(pictureBox.width() - frameBox.width()) <= slack &&
                qAbs(pictureBox.height() - frameBox.height()) <= slack &&
                qAbs(pictureBox.x() - frameBox.x()) <= slack,
            qPrintable(test::describeRect(pictureBox) + " in " + test::describeRect(frameBox)));
        // paintedWidth scaled to a height of 150 must round to 354, so the drawn picture keeps
        // that ratio; painted 177 by 75 gives 177 * 150 / 75 = 354.
        QCOMPARE(qRound(picture->property("paintedWidth").toReal() * 150 /
                        picture->property("paintedHeight").toReal()),
                 354);
        // paintedWidth equal to the box width means the picture fills its box across, leaving no
        // side margins from fitting.
        QVERIFY2(qAbs(picture->property("paintedWidth").toReal() - pictureBox.width()) <= slack,
                 qPrintable(QString::number(picture->property("paintedWidth").toReal())));
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
    }

    void rowJsonKeepsKeyOrder() {
        auto* notifier = AppScope::instance().get<FeeDetailModalNotifier>();
        notifier->initLstFeeDetailModel();
        // The expected keys follow the field order rather than alphabetical order, so toJson must
        // keep the order in which keys were inserted.
        QCOMPARE(QString::fromStdString(notifier->lstFeeDetailModel()[3].toJson().dump()),
                 "{\"index\":4,\"packageName\":\"\",\"packageNameDescription\":\"3- 6 ký "
                 "tự\",\"fee\":\"50-300 tr\",\"feeOrigional\":\"\",\"example\":\"668, 7779, "
                 "88688\"}");
    }
};

// QTEST_MAIN creates the application object the QML scene tests need and runs every private slot
// in declaration order.
QTEST_MAIN(TestFeeDetailModal)
#include "tst_fee_detail_modal.moc"
