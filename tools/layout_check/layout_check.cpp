/*
 * Walks the item trees of a drawn screen in the order they are painted and collects layout faults
 * as readable lines. Walker::walk descends every shown item, carrying a stack of clipping crops,
 * the nearest painted box and the page entry the item belongs to. It checks each painted item on
 * the spot and records what was drawn, where text letters lie, the tap areas, the veil region and
 * the clear ovals. finish then runs the checks that need the whole screen at once, and the
 * blank-text check only when a picture is given. check walks every non-null root with one Walker
 * and returns its faults with duplicates removed.
 */
#include "layout_check.h"

#include <QColor>
#include <QQuickItem>
#include <QRegion>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace ekyc::layout {

namespace {

// Sub-pixel slack of anchoring and text metrics.
constexpr qreal kSlack = 1.0;

// The QML type of an item ("EKycMediumText" rather than "EKycMediumText_QMLTYPE_12").
QString typeName(const QObject* object) {
    // A type defined in QML reports a class name such as "EKycMediumText_QMLTYPE_12", which is cut
    // at "_QML". The test is cut > 0, so a name that starts with "_QML" stays whole; a built-in
    // such as "QQuickText" loses its six-letter prefix and becomes "Text".
    QString name = QString::fromLatin1(object->metaObject()->className());
    const int cut = name.indexOf(QLatin1String("_QML"));
    if (cut > 0)
        name.truncate(cut);
    if (name.startsWith(QLatin1String("QQuick")))
        name.remove(0, 6);
    return name;
}

bool declares(const QObject* object, const char* property) {
    // indexOfProperty finds only properties declared on the meta-object, so a dynamic property set
    // at run time does not count.
    return object->metaObject()->indexOfProperty(property) >= 0;
}

bool flag(const QObject* object, const char* property) {
    // A type that does not declare the property reads as false rather than being asked for it.
    return declares(object, property) && object->property(property).toBool();
}

// How a text item shows itself in a fault line.
QString describe(const QQuickItem* item) {
    // Collects the names of the item and its ancestors, outermost first, skipping unnamed ones, so
    // a line reads like "Text in purposeDropDown/dropDownValue".
    QStringList names;
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (!at->objectName().isEmpty())
            names.prepend(at->objectName());
    }
    QString line = typeName(item);
    if (!names.isEmpty())
        line += QLatin1String(" in ") + names.join(QLatin1Char('/'));
    if (item->inherits("QQuickText") || item->inherits("QQuickTextInput")) {
        QString text = item->property("text").toString().simplified();
        // Whitespace is collapsed first; a text longer than 40 characters becomes its first 37
        // plus "...", which is 40 again.
        if (text.size() > 40)
            text = text.left(37) + QLatin1String("...");
        line += QStringLiteral(" \"%1\"").arg(text);
    }
    return line;
}

QString rectText(const QRectF& r) {
    // Every number is rounded to whole units, so fault lines stay stable across sub-pixel
    // differences.
    return QStringLiteral("(%1, %2, %3 x %4)")
        .arg(r.x(), 0, 'f', 0)
        .arg(r.y(), 0, 'f', 0)
        .arg(r.width(), 0, 'f', 0)
        .arg(r.height(), 0, 'f', 0);
}

QRectF sceneRect(const QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

bool contains(const QRectF& outer, const QRectF& inner) {
    // Each edge may overrun by up to kSlack: an inner right edge at 300.8 still fits an outer
    // right edge at 300.
    return inner.left() >= outer.left() - kSlack && inner.right() <= outer.right() + kSlack &&
           inner.top() >= outer.top() - kSlack && inner.bottom() <= outer.bottom() + kSlack;
}

bool isShown(const QQuickItem* item) {
    // Opacity at or below 0.01 counts as hidden; walk returns early for such an item, so its whole
    // subtree is skipped.
    return item->isVisible() && item->opacity() > 0.01;
}

bool paints(const QQuickItem* item) {
    // Only items that draw something themselves and have a positive size count; pure containers do
    // not.
    return (item->flags() & QQuickItem::ItemHasContents) && item->width() > 0 &&
           item->height() > 0;
}

// A box the customer sees as one: a filled or outlined rectangle, or a popup.
bool isPaintedBox(const QQuickItem* item) {
    // A popup counts as a box whatever it paints; a rectangle counts when its fill is not fully
    // transparent, or when its border is at least 1 wide with a visible colour.
    if (item->inherits("QQuickPopupItem"))
        return true;
    if (!item->inherits("QQuickRectangle") || item->width() <= 0 || item->height() <= 0)
        return false;
    if (item->property("color").value<QColor>().alpha() > 0)
        return true;
    const QObject* border = item->property("border").value<QObject*>();
    return border && border->property("width").toReal() >= 1 &&
           border->property("color").value<QColor>().alpha() > 0;
}

// The axes along which a clipping item may hide what it holds.
struct Crop {
    // The clipping item's rectangle in scene coordinates; x and y say on which axes its clipping
    // counts as an expected hiding of content.
    QRectF rect;
    bool x = false;
    bool y = false;
    const QQuickItem* item = nullptr;
};

std::optional<Crop> cropOf(const QQuickItem* item) {
    // Only items that clip give a crop. A clipping item matching none of the cases below crops on
    // neither axis, so content poking out of it is still measured whole.
    if (!item->clip())
        return std::nullopt;
    Crop crop{sceneRect(item), false, false, item};
    if (flag(item, "cropsContent")) {
        crop.x = crop.y = true;
    } else if (item->inherits("QQuickFlickable")) {
        // A horizontal list hides content sideways; any other flickable hides it vertically, and
        // sideways too when contentWidth exceeds width by more than kSlack. For example, width 360
        // with contentWidth 360.5 is not wide, while 400 is.
        const bool horizontalList = declares(item, "orientation") &&
                                    item->property("orientation").toInt() == Qt::Horizontal;
        const bool wide = item->property("contentWidth").toReal() > item->width() + kSlack;
        crop.x = horizontalList || wide;
        crop.y = !horizontalList;
    } else if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) {
        // A one-line field scrolls its text sideways.
        crop.x = true;
    }
    return crop;
}

QRectF cropped(QRectF rect, const std::vector<Crop>& crops, size_t from) {
    // Intersects rect with the crops from index `from` on, each only along its own axes. A rect
    // lying wholly outside one comes back with negative size, which callers reject through
    // isValid.
    for (size_t i = from; i < crops.size(); ++i) {
        const Crop& c = crops[i];
        if (c.x) {
            rect.setLeft(std::max(rect.left(), c.rect.left()));
            rect.setRight(std::min(rect.right(), c.rect.right()));
        }
        if (c.y) {
            rect.setTop(std::max(rect.top(), c.rect.top()));
            rect.setBottom(std::min(rect.bottom(), c.rect.bottom()));
        }
    }
    return rect;
}

// Children in the order they are drawn.
QList<QQuickItem*> paintOrder(const QQuickItem* item) {
    QList<QQuickItem*> children = item->childItems();
    // The sort is stable, so siblings with equal z keep the order of childItems.
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    return children;
}

// Where a text's letters lie, as its alignment places them in its box (a word longer than a
// wrapping text's width runs past it).
QRectF inkOf(const QQuickItem* text) {
    // Shifts the content box by the alignment inside the item. For example, width 200,
    // contentWidth 120 and AlignHCenter give x = 40. A contentWidth larger than width gives a
    // negative offset, so the ink runs past the box.
    const qreal w = text->property("contentWidth").toReal();
    const qreal h = text->property("contentHeight").toReal();
    const int align = text->property("horizontalAlignment").toInt() |
                      text->property("verticalAlignment").toInt();
    qreal x = 0;
    if (align & Qt::AlignRight)
        x = text->width() - w;
    else if (align & Qt::AlignHCenter)
        x = (text->width() - w) / 2;
    qreal y = 0;
    if (align & Qt::AlignBottom)
        y = text->height() - h;
    else if (align & Qt::AlignVCenter)
        y = (text->height() - h) / 2;
    return text->mapRectToScene(QRectF(x, y, w, h));
}

struct Drawn {
    QQuickItem* item;
    // page is the nearest enclosing item whose "entry" is set, or null outside any page.
    QRectF rect; // what shows of it, in scene coordinates
    const QQuickItem* page;
};

class Walker {
public:
    explicit Walker(const QRectF& screen)
        : m_screen(screen) {}

    void walk(QQuickItem* item, std::vector<Crop>& crops, const QQuickItem* box, size_t boxCrops,
              const QQuickItem* page) {
        if (!isShown(item))
            return;
        // The item holding a set "entry" marks the page, and everything beneath it is judged as
        // part of that page.
        if (declares(item, "entry") && item->property("entry").value<QObject*>())
            page = item;
        // rect is the whole unclipped box in scene coordinates; the checks below crop it where
        // they need what actually shows.
        const QRectF rect = sceneRect(item);
        // A popup squeezed by the screen's edge shows only part of its content.
        if (item->inherits("QQuickPopupItem") && item->implicitHeight() > item->height() + kSlack &&
            (rect.bottom() >= m_screen.bottom() - kSlack || rect.top() <= m_screen.top() + kSlack))
            faults << QStringLiteral("%1 at %2 is cut to %3 of its %4 of height by the screen")
                          .arg(describe(item), rectText(rect))
                          .arg(item->height(), 0, 'f', 0)
                          .arg(item->implicitHeight(), 0, 'f', 0);
        // A loader that holds nothing leaves a blank band where its content was.
        if (item->inherits("QQuickLoader") && !item->property("item").value<QObject*>() &&
            item->height() > kSlack && !cropped(rect, crops, 0).intersected(m_screen).isEmpty())
            faults << QStringLiteral("%1 at %2 holds nothing but keeps %3 of height")
                          .arg(describe(item), rectText(rect))
                          .arg(item->height(), 0, 'f', 0);
        // An item whose crops hide it completely is not recorded, so it can never count as
        // covering anything in the later checks.
        if (paints(item) && rect.isValid()) {
            const QRectF shown = cropped(rect, crops, 0);
            if (shown.isValid()) {
                inspect(item, rect, shown, crops, box, boxCrops);
                m_drawn.push_back({item, shown, page});
            }
        }
        // Letters are drawn where the text lays them out, also past a box too small for them.
        if (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty()) {
            // Ink is recorded apart from the item's box, so letters overflowing a small box still
            // take part in the overlap check. Whitespace-only texts and ink thinner than kSlack
            // are ignored.
            const QRectF ink = cropped(inkOf(item), crops, 0);
            if (ink.width() > kSlack && ink.height() > kSlack)
                m_texts.push_back({item, ink, page});
        }
        // Mouse areas paint nothing, so they are recorded here rather than through paints();
        // disabled ones are left out.
        if (item->inherits("QQuickMouseArea") && item->isEnabled() && rect.isValid())
            m_taps.push_back({item, cropped(rect, crops, 0), page});
        // Veil rectangles are rounded outward to whole pixels and merged into one region.
        if (flag(item, "previewVeil"))
            m_veil += rect.toAlignedRect();
        if (declares(item, "clearOval")) {
            // The oval is given in the item's own coordinates. drawnBefore takes m_drawn.size()
            // now, which already includes the item itself if it was recorded above.
            const QRectF oval = item->property("clearOval").toRectF();
            if (oval.isValid())
                m_clearOvals.push_back({item, item->mapRectToScene(oval), page, m_drawn.size()});
        }

        // The item's own clip is pushed only after it was inspected, so it crops its children and
        // never the item.
        const std::optional<Crop> crop = cropOf(item);
        if (crop)
            crops.push_back(*crop);
        // The box is set after the item's own inspection, so the item is judged against the
        // enclosing box and its children against it. boxCrops counts the box's own clip, which
        // therefore cannot hide a child's overflow from the box check.
        if (isPaintedBox(item)) {
            box = item;
            boxCrops = crops.size();
        }
        for (QQuickItem* child : paintOrder(item))
            walk(child, crops, box, boxCrops, page);
        if (crop)
            crops.pop_back();
    }

    void finish(const QImage& picture) {
        // These checks need every item of the screen recorded; the blank-text check runs only when
        // a non-null picture was supplied.
        checkTaps();
        checkOverlappingTexts();
        checkPreviews();
        checkClearOvals();
        if (!picture.isNull())
            checkBlankTexts(picture);
    }

    QStringList faults;

private:
    void inspect(QQuickItem* item, const QRectF& rect, const QRectF& shown,
                 const std::vector<Crop>& crops, const QQuickItem* box, size_t boxCrops) {
        // wrapMode 0 is no wrapping; a text with no elision and no wrapping whose natural width
        // exceeds its box by more than kSlack is a fault.
        if (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty() &&
            item->property("elide").toInt() == Qt::ElideNone &&
            item->property("wrapMode").toInt() == 0 &&
            item->implicitWidth() > item->width() + kSlack) {
            faults << QStringLiteral("%1 is %2 wide in a box %3 wide and neither wraps nor elides")
                          .arg(describe(item))
                          .arg(item->implicitWidth(), 0, 'f', 0)
                          .arg(item->width(), 0, 'f', 0);
        }
        // A camera preview fills the screen as a viewfinder does: the screen's edges crop it.
        if (item->inherits("ekyc::EKycCameraPreview"))
            return;
        // The box check runs only for items that fit the screen, so each item gives at most one of
        // these two faults.
        if (!contains(m_screen, shown)) {
            faults << QStringLiteral("%1 at %2 lies partly outside the screen %3")
                          .arg(describe(item), rectText(shown), rectText(m_screen));
        } else if (box) {
            // Only crops pushed inside the box hide content here, so a child sticking out of the
            // box itself is still reported.
            const QRectF inBox = cropped(rect, crops, boxCrops);
            const QRectF boxRect = sceneRect(box);
            if (!contains(boxRect, inBox))
                faults << QStringLiteral("%1 at %2 lies partly outside %3 at %4")
                              .arg(describe(item), rectText(inBox), describe(box),
                                   rectText(boxRect));
        }
        // A shape is checked against every enclosing clip, whatever its axes, using its uncropped
        // rect.
        if (item->inherits("QQuickShape")) {
            for (const Crop& c : crops) {
                if (!contains(c.rect, rect))
                    faults << QStringLiteral("%1 at %2 is drawn past %3 at %4, which clips it")
                                  .arg(describe(item), rectText(rect), describe(c.item),
                                       rectText(c.rect));
            }
        }
    }

    static bool within(const QQuickItem* item, const QQuickItem* ancestor) {
        // An item counts as within itself.
        for (const QQuickItem* at = item; at; at = at->parentItem()) {
            if (at == ancestor)
                return true;
        }
        return false;
    }

    // A tap area whose centre is drawn over, on its own page, by something outside the item
    // that holds it.
    void checkTaps() {
        for (const Drawn& tap : m_taps) {
            // A barrier or a tap-anywhere area under the whole screen is meant to be drawn over.
            if (!tap.rect.isValid() || !contains(m_screen, tap.rect) ||
                tap.rect.width() * tap.rect.height() >= 0.9 * m_screen.width() * m_screen.height())
                continue;
            // The tap area's parent stands for the control; self is the first drawn item inside
            // it, marking where the control's drawing starts.
            const QQuickItem* control = tap.item->parentItem();
            const QPointF centre = tap.rect.center();
            const auto self = std::find_if(m_drawn.begin(), m_drawn.end(), [&](const Drawn& d) {
                return within(d.item, control);
            });
            // Walking backwards visits what was drawn last first, so the first hit at the centre
            // is what shows on top there, and each path ends the loop after that one hit.
            for (auto it = m_drawn.rbegin(); it != m_drawn.rend(); ++it) {
                if (it->page != tap.page || !it->rect.contains(centre))
                    continue;
                // A hit inside the control, or on an ancestor of the tap area, is the control's
                // own drawing.
                if (within(it->item, control) || within(tap.item, it->item))
                    break;
                // Drawn before the control itself: under it, not over it.
                if (self == m_drawn.end() || it.base() - 1 < self)
                    break;
                faults << QStringLiteral("%1 at %2 is covered at its centre by %3")
                              .arg(describe(control), rectText(tap.rect), describe(it->item));
                break;
            }
        }
    }

    // Two texts of one page whose letters are drawn over each other.
    void checkOverlappingTexts() {
        // Every pair of recorded inks is compared once, and only pairs on the same page count.
        for (size_t i = 0; i < m_texts.size(); ++i) {
            for (size_t j = i + 1; j < m_texts.size(); ++j) {
                const Drawn& a = m_texts[i];
                const Drawn& b = m_texts[j];
                if (a.page != b.page)
                    continue;
                // Lines set close together may touch by their ascents and descents.
                const QRectF both = a.rect.intersected(b.rect);
                // A sliver up to 2 wide, or no taller than a quarter of the shorter ink, is
                // tolerated. For two 20-high lines, an overlap 5 high passes and one 6 high fails.
                if (both.width() <= 2 * kSlack ||
                    both.height() <= 0.25 * std::min(a.rect.height(), b.rect.height()))
                    continue;
                faults << QStringLiteral("%1 at %2 and %3 at %4 are drawn over each other")
                              .arg(describe(a.item), rectText(a.rect), describe(b.item),
                                   rectText(b.rect));
            }
        }
    }

    void checkPreviews() {
        for (const Drawn& d : m_drawn) {
            if (!d.item->inherits("ekyc::EKycCameraPreview"))
                continue;
            // An empty frameSize is skipped, so no proportion check runs before the camera reports
            // a frame.
            const QSizeF frame = d.item->property("frameSize").toSizeF();
            if (frame.isEmpty())
                continue;
            const qreal drawn = d.item->width() / d.item->height();
            const qreal wanted = frame.width() / frame.height();
            // The drawn and frame proportions may differ by 1 %. A 1080 x 1920 frame wants 0.5625;
            // a preview 360 x 640 matches, while 360 x 600 is 0.6, about 6.7 % off, and fails.
            if (std::abs(drawn / wanted - 1) > 0.01)
                faults << QStringLiteral("%1 is drawn with the proportions %2 of a %3 x %4 frame")
                              .arg(describe(d.item))
                              .arg(drawn, 0, 'f', 3)
                              .arg(frame.width())
                              .arg(frame.height());
            if (!m_veil.isEmpty()) {
                // Whatever part of the preview shown on screen is not under the veil region is
                // reported by its bounding rect.
                const QRegion bare = QRegion(d.rect.intersected(m_screen).toAlignedRect()) - m_veil;
                if (!bare.isEmpty())
                    faults << QStringLiteral("%1 shows outside the page's veil at %2")
                                  .arg(describe(d.item), rectText(bare.boundingRect()));
            }
        }
    }

    // Whether a rectangle reaches into an axis-aligned ellipse: scaled so that the ellipse is
    // the unit circle, the rectangle's point nearest the centre lies inside it.
    static bool reachesInto(const QRectF& rect, const QRectF& ellipse) {
        const QPointF c = ellipse.center();
        const qreal a = ellipse.width() / 2;
        const qreal b = ellipse.height() / 2;
        // The centre is clamped into the rect to find its nearest point. For an ellipse (0, 0, 200
        // x 100), the centre is (100, 50); a rect (150, 40, 100 x 20) has its nearest point at
        // (150, 50), giving dx = 0.5 and dy = 0, so 0.25 < 1 and it reaches in.
        const qreal dx = (std::clamp(c.x(), rect.left(), rect.right()) - c.x()) / a;
        const qreal dy = (std::clamp(c.y(), rect.top(), rect.bottom()) - c.y()) / b;
        return dx * dx + dy * dy < 1;
    }

    // Nothing drawn later on the same page covers an oval that its item keeps clear (a face
    // frame's opening with its outline).
    void checkClearOvals() {
        for (const ClearOval& oval : m_clearOvals) {
            // Starting at drawnBefore skips everything drawn before the oval's item and the item
            // itself; its own descendants are excluded too.
            for (size_t i = oval.drawnBefore; i < m_drawn.size(); ++i) {
                const Drawn& d = m_drawn[i];
                if (d.page != oval.page || within(d.item, oval.item) ||
                    !reachesInto(d.rect, oval.rect))
                    continue;
                faults << QStringLiteral("%1 at %2 is drawn over the opening of %3 at %4")
                              .arg(describe(d.item), rectText(d.rect), describe(oval.item),
                                   rectText(oval.rect));
            }
        }
    }

    // On the topmost page or dialog, a text box drawn in one colour shows nothing.
    void checkBlankTexts(const QImage& picture) {
        const QQuickItem* top = nullptr;
        std::vector<QRectF> popups;
        // The page of the last drawn item that has one is taken as the top page, and every popup's
        // rect is collected so texts under or beside a popup are left alone.
        for (const Drawn& d : m_drawn) {
            if (d.page)
                top = d.page;
            if (d.item->inherits("QQuickPopupItem"))
                popups.push_back(d.rect);
        }
        if (!top)
            return;
        // This maps scene units to picture pixels, with the picture taken to span the screen rect:
        // a picture 1080 wide of a screen 360 wide gives 3.
        const qreal scale = picture.width() / m_screen.width();
        for (const Drawn& d : m_drawn) {
            if (d.page != top || !d.item->inherits("QQuickText") ||
                d.item->property("text").toString().trimmed().isEmpty())
                continue;
            const QRectF shown = d.rect.intersected(m_screen);
            // A text partly scrolled away (or off the screen) may show only its blank margin.
            const QRectF whole =
                d.item->mapRectToScene(QRectF(0, 0, d.item->width(), d.item->height()));
            // Only texts shown at their full height are sampled, within half a unit.
            if (shown.height() < whole.height() - 0.5)
                continue;
            // Texts smaller than 4 x 6, or touching any popup, are skipped.
            if (shown.height() < 6 || shown.width() < 4 ||
                std::any_of(popups.begin(), popups.end(),
                            [&](const QRectF& p) { return p.intersects(shown); }))
                continue;
            const QRect pixels = QRectF((shown.topLeft() - m_screen.topLeft()) * scale,
                                        shown.size() * scale)
                                     .toAlignedRect()
                                     .intersected(picture.rect());
            if (pixels.isEmpty())
                continue;
            const QRgb first = picture.pixel(pixels.topLeft());
            bool uniform = true;
            // Every pixel of the box is compared with its top-left one, and a single different
            // pixel clears the text.
            for (int y = pixels.top(); uniform && y <= pixels.bottom(); ++y) {
                for (int x = pixels.left(); x <= pixels.right(); ++x) {
                    if (picture.pixel(x, y) != first) {
                        uniform = false;
                        break;
                    }
                }
            }
            if (uniform)
                faults << QStringLiteral("%1 at %2 is not drawn: its box is blank")
                              .arg(describe(d.item), rectText(shown));
        }
    }

    struct ClearOval {
        const QQuickItem* item;
        QRectF rect; // in scene coordinates
        const QQuickItem* page;
        // Used in checkClearOvals as the index of the first drawn item that may cover the oval.
        size_t drawnBefore; // items drawn before it, itself included
    };

    QRectF m_screen;
    std::vector<Drawn> m_drawn;
    std::vector<ClearOval> m_clearOvals;
    std::vector<Drawn> m_taps;
    std::vector<Drawn> m_texts; // where their letters show
    // The union of the rects of every item with previewVeil set, in whole pixels; empty means no
    // veil check.
    QRegion m_veil;
};

} // namespace

QStringList check(QQuickItem* root, const QRectF& screen, const QImage& picture) {
    // A single root is checked the same way as a list holding only that root.
    return check(QList<QQuickItem*>{root}, screen, picture);
}

QStringList check(const QList<QQuickItem*>& roots, const QRectF& screen, const QImage& picture) {
    // One Walker over all roots means an item of a later root counts as drawn over the earlier
    // roots. The crop stack is empty again after each root, since every push is popped.
    Walker walker(screen);
    std::vector<Crop> crops;
    for (QQuickItem* root : roots) {
        if (root)
            walker.walk(root, crops, nullptr, 0, nullptr);
    }
    walker.finish(picture);
    // Identical fault lines collapse to one, the first kept.
    walker.faults.removeDuplicates();
    return walker.faults;
}

} // namespace ekyc::layout
