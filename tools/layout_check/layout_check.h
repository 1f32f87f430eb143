#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QStringList>

class QQuickItem;

namespace ekyc::layout {

// Walks every visible item under `root` as drawn on a phone screen (`screen`, in scene
// coordinates) and returns one line per fault, naming the item:
// - a text wider than its box that neither wraps nor elides;
// - something drawn partly outside the screen, or outside the painted box (card, dialog,
//   field, popup) that holds it; a scrolling list may crop what it holds along the axis it
//   scrolls, and a box that declares `property bool cropsContent: true` (a camera preview's
//   frame) may crop everything it holds;
// - a shape that lies partly outside the item clipping it (shapes are not clipped by the
//   software renderer, so they are drawn over what surrounds that item);
// - a popup that the screen's edge cuts shorter than its content;
// - a loader that holds nothing but keeps the height of what it held;
// - a tap area whose centre something outside its own control is drawn over;
// - two texts of one page whose letters are drawn over each other;
// - a camera preview drawn with other proportions than its frame's, or showing on the screen
//   outside the veil that the page declares (items with `property bool previewVeil: true`);
// - something drawn over the oval that an item keeps clear (`property rect clearOval`, in the
//   item's coordinates: a face frame's opening) by a later item of the same page;
// - with `picture` (the screen as drawn, in the screen's logical size or a multiple of it): a
//   text on the topmost page or dialog whose whole box is drawn in a single colour.
QStringList check(QQuickItem* root, const QRectF& screen, const QImage& picture = {});
// The same over several trees drawn in that order (a phone screen, then the window's popups).
QStringList check(const QList<QQuickItem*>& roots, const QRectF& screen,
                  const QImage& picture = {});

} // namespace ekyc::layout
