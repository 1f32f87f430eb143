// Draws the module's image assets (our own simple pictures) into assets/images/.
// Build and run once, then commit the pictures:
//     cmake -S assets/make_images -B /tmp/make_images -G Ninja && cmake --build /tmp/make_images
//     /tmp/make_images/make_images assets
// Icons are drawn at three times the size the pages show them, so they stay sharp on dense
// screens; pictures shown "at their natural size" are drawn at that size and again at two and
// three times it ("name@2x.png", "name@3x.png"), the forms a view loads on a dense screen.
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

// The shared colours for icons, pictures and the animation; writeInstructionGif starts its palette
// from several of these, so those colours come out exactly in the GIF instead of being rounded to
// a neighbour.
const QColor kDark(0x2b, 0x34, 0x3d);
const QColor kGrey(0x6d, 0x76, 0x7e);
const QColor kLightGrey(0xa7, 0xad, 0xb2);
const QColor kGreen(0x4c, 0xaf, 0x50);
const QColor kDeepGreen(0x1b, 0x7f, 0x4b);
const QColor kWhite(255, 255, 255);

// The assets directory from the command line; save, writeGif and drawHostLogo all build their
// output paths from it, so main must set it before any drawing runs.
QString g_dir;

// Premultiplied ARGB filled with transparent, so anything a drawing leaves untouched stays
// see-through in the saved PNG.
QImage canvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Writes to the "images" folder under g_dir. A failed write is reported on stderr and the run
// carries on, so one missing file does not stop the other pictures.
void save(const QImage& image, const QString& name) {
    const QString path = g_dir + "/images/" + name;
    if (!image.save(path, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Round caps and joins make stroke ends and the corner of a chevron or tick come out rounded
// rather than square or mitred.
QPen roundPen(const QColor& color, double width) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Runs a drawing on a scaled painter: the function draws in logical units.
QImage draw(int w, int h, double scale, const std::function<void(QPainter&)>& paint) {
    // The pixel size is the logical size times the scale, rounded: 24 x 24 at scale 3 gives a 72 x
    // 72 image, and 354 x 150 at scale 2 gives 708 x 300.
    QImage image = canvas(int(std::lround(w * scale)), int(std::lround(h * scale)));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Scaling the painter also scales pen widths, so a 1.6-wide stroke is 4.8 pixels at scale 3
    // and keeps its look at every density.
    p.scale(scale, scale);
    paint(p);
    return image;
}

// Strokes the open path a, b, c. The brush is never reset here, so callers rely on the fresh
// painter from draw having no brush; otherwise drawPath would also fill the triangle the path
// encloses.
void chevron(QPainter& p, QPointF a, QPointF b, QPointF c, const QColor& color, double width) {
    p.setPen(roundPen(color, width));
    QPainterPath path(a);
    path.lineTo(b);
    path.lineTo(c);
    p.drawPath(path);
}

// Builds an open tick inside r: it starts on the left edge 55% down, dips to the bottom 38%
// across, then rises to the top-right corner. For check(QRectF(7.5, 8.5, 11, 8.5)) the points are
// (7.5, 13.175), (11.68, 17) and (18.5, 8.5). Callers set no brush before drawing it.
QPainterPath check(QRectF r) {
    QPainterPath path(QPointF(r.left(), r.top() + r.height() * 0.55));
    path.lineTo(r.left() + r.width() * 0.38, r.bottom());
    path.lineTo(r.right(), r.top());
    return path;
}

void face(QPainter& p, QPointF centre, double radius, double turn) {
    // A simple head: skin disc, hair cap, eyes and mouth moved sideways by `turn` (-1..1).
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf5, 0xc9, 0xa6));
    // The skin is an ellipse 0.82 radius wide and one radius tall, so the head is narrower than it
    // is tall.
    p.drawEllipse(centre, radius * 0.82, radius);
    p.setBrush(QColor(0x4a, 0x36, 0x2a));
    QPainterPath hair;
    hair.moveTo(centre + QPointF(-radius * 0.84, -radius * 0.1));
    // The first curve arches over the top of the head from the left side to the right side. The
    // second curve returns through control points only 0.6 radius up, which leaves a
    // crescent-shaped cap.
    hair.cubicTo(centre + QPointF(-radius * 0.9, -radius * 1.25),
                 centre + QPointF(radius * 0.9, -radius * 1.25),
                 centre + QPointF(radius * 0.84, -radius * 0.1));
    hair.cubicTo(centre + QPointF(radius * 0.5, -radius * 0.6),
                 centre + QPointF(-radius * 0.5, -radius * 0.6),
                 centre + QPointF(-radius * 0.84, -radius * 0.1));
    p.drawPath(hair);
    // Eyes and mouth move together by a share of the radius. At radius 80 and turn -1, dx is -24,
    // so the eyes sit at -48 and 0 from the centre instead of -24 and +24.
    const double dx = turn * radius * 0.3;
    p.setBrush(kDark);
    p.drawEllipse(centre + QPointF(-radius * 0.3 + dx, 0), radius * 0.08, radius * 0.1);
    p.drawEllipse(centre + QPointF(radius * 0.3 + dx, 0), radius * 0.08, radius * 0.1);
    p.setPen(roundPen(QColor(0xb5, 0x5a, 0x4a), radius * 0.07));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock. Starting
    // at 200 and sweeping 140 covers 200 to 340 degrees, the lower part of the ellipse, which
    // draws a smile. The painter is left with this pen and no brush.
    p.drawArc(QRectF(centre.x() - radius * 0.25 + dx, centre.y() + radius * 0.25, radius * 0.5,
                     radius * 0.3),
              200 * 16, 140 * 16);
}

void idCard(QPainter& p, QRectF r) {
    p.setPen(QPen(kDeepGreen, 2));
    p.setBrush(QColor(0xe8, 0xf5, 0xe9));
    p.drawRoundedRect(r, 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc8, 0xe6, 0xc9));
    // The photo box takes the left quarter of the card, 25% to 80% down. For r = (8, 30, 190, 120)
    // it is (21.3, 60, 47.5, 66), and the face inside it gets a radius of about 21.8.
    const QRectF photo(r.left() + r.width() * 0.07, r.top() + r.height() * 0.25, r.width() * 0.25,
                       r.height() * 0.55);
    p.drawRoundedRect(photo, 4, 4);
    face(p, photo.center() + QPointF(0, photo.height() * 0.05), photo.height() * 0.33, 0);
    p.setBrush(kDeepGreen);
    // The header bar spans 86% of the width at 9% of the height. It is drawn after the photo, but
    // they do not overlap.
    p.drawRoundedRect(QRectF(r.left() + r.width() * 0.07, r.top() + r.height() * 0.09,
                             r.width() * 0.86, r.height() * 0.08),
                      3, 3);
    p.setBrush(QColor(0x81, 0xc7, 0x84));
    // Four text bars sit at 30%, 44%, 58% and 72% of the height; the last is shorter (30% of the
    // width against 50%), like the end of a paragraph.
    for (int i = 0; i < 4; ++i) {
        p.drawRoundedRect(QRectF(r.left() + r.width() * 0.4,
                                 r.top() + r.height() * (0.3 + i * 0.14),
                                 r.width() * (i == 3 ? 0.3 : 0.5), r.height() * 0.06),
                          2, 2);
    }
}

// --- a small GIF writer (global palette, LZW) for the one animated picture -----------------

void putWord(std::vector<unsigned char>& out, int value) {
    // GIF stores 16-bit numbers low byte first; anything above 65535 loses its upper bits.
    out.push_back(value & 0xff);
    out.push_back((value >> 8) & 0xff);
}

// Encodes palette indices with GIF's variable-width LZW. Codes below 'clear' are single indices,
// 'clear' resets the dictionary, 'end' finishes the stream, and new strings get codes from end + 1
// upward. With minCodeSize 8, clear is 256, end is 257 and the first new code is 258, written 9
// bits wide.
std::vector<unsigned char> lzw(const std::vector<unsigned char>& pixels, int minCodeSize) {
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    std::vector<unsigned char> bytes;
    unsigned bitBuffer = 0;
    int bitCount = 0;
    int codeSize = minCodeSize + 1;
    // Packs codes into bytes least significant bit first, as GIF requires, and flushes whole bytes
    // as soon as at least 8 bits are pending.
    auto putCode = [&](int code) {
        bitBuffer |= unsigned(code) << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8) {
            bytes.push_back(bitBuffer & 0xff);
            bitBuffer >>= 8;
            bitCount -= 8;
        }
    };
    // The dictionary maps (code of the known string, next index) to the code of the longer string,
    // so a match only needs one lookup per pixel.
    std::map<std::pair<int, int>, int> table;
    int next = end + 1;
    putCode(clear);
    // 'prefix' holds the code of the longest known string that ends at the current pixel.
    int prefix = pixels.empty() ? 0 : pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        const int k = pixels[i];
        const auto found = table.find({prefix, k});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        // No longer match exists, so the code for the string matched so far is emitted.
        putCode(prefix);
        // Codes are limited to 12 bits, 4096 in all. While there is room, the new string is added
        // and the width grows once 'next' exceeds the current width's range. When the table is
        // full, a clear is sent instead.
        if (next < 4096) {
            table[{prefix, k}] = next++;
            if (next > (1 << codeSize) && codeSize < 12)
                ++codeSize;
        } else {
            // The clear goes out at the current width before the width and table are reset,
            // because the decoder reads it at that width.
            putCode(clear);
            table.clear();
            next = end + 1;
            codeSize = minCodeSize + 1;
        }
        prefix = k;
    }
    // The string still pending is flushed before the end code; then any leftover bits are padded
    // out to one last byte.
    putCode(prefix);
    putCode(end);
    if (bitCount > 0)
        bytes.push_back(bitBuffer & 0xff);
    return bytes;
}

// Writes a looping GIF89a in which every frame is full size and uses one shared palette. Each
// frame's pixels are mapped to their nearest palette colour and LZW-compressed. frames must not be
// empty, since the size comes from the first frame.
void writeGif(const std::vector<QImage>& frames, const std::vector<QRgb>& palette, int delayCs,
              const QString& name) {
    const int w = frames.front().width();
    const int h = frames.front().height();
    std::vector<unsigned char> out{'G', 'I', 'F', '8', '9', 'a'};
    putWord(out, w);
    putWord(out, h);
    // The packed field marks a global colour table with 8-bit colour resolution and 2^(7+1) = 256
    // entries. The two zero bytes that follow are the background index and pixel aspect.
    out.push_back(0xf0 | 0x07); // global table of 256 entries
    out.push_back(0);
    out.push_back(0);
    for (int i = 0; i < 256; ++i) {
        // Slots past the given palette are written as black so the table still has its declared
        // 256 entries. The instruction GIF fills 81 of them.
        const QRgb c = i < int(palette.size()) ? palette[i] : 0;
        out.push_back(qRed(c));
        out.push_back(qGreen(c));
        out.push_back(qBlue(c));
    }
    // The NETSCAPE2.0 application extension with loop count 0 makes viewers repeat the animation
    // without end.
    const unsigned char loop[] = {0x21, 0xff, 0x0b, 'N', 'E',  'T',  'S',  'C',  'A', 'P',
                                  'E',  '2',  '.',  '0', 0x03, 0x01, 0x00, 0x00, 0x00};
    out.insert(out.end(), std::begin(loop), std::end(loop));
    for (const QImage& frame : frames) {
        // Graphic control block: size 4 and packed byte 0 (no transparency, no disposal), then the
        // delay in hundredths of a second, transparent index 0 and the block terminator.
        out.insert(out.end(), {0x21, 0xf9, 0x04, 0x00});
        putWord(out, delayCs);
        out.insert(out.end(), {0x00, 0x00});
        // Image descriptor: origin (0, 0), the full width and height, and packed byte 0, meaning
        // no local colour table and no interlacing.
        out.push_back(0x2c);
        putWord(out, 0);
        putWord(out, 0);
        putWord(out, w);
        putWord(out, h);
        out.push_back(0);
        std::vector<unsigned char> indices;
        indices.reserve(size_t(w) * h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const QRgb c = frame.pixel(x, y);
                int best = 0;
                int bestDistance = 1 << 30;
                // Nearest colour by squared RGB distance. Ties keep the earlier index, so a base
                // colour wins over a blend that matches it exactly.
                for (int i = 0; i < int(palette.size()); ++i) {
                    const int dr = qRed(c) - qRed(palette[i]);
                    const int dg = qGreen(c) - qGreen(palette[i]);
                    const int db = qBlue(c) - qBlue(palette[i]);
                    const int d = dr * dr + dg * dg + db * db;
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = i;
                    }
                }
                indices.push_back(best);
            }
        }
        // The LZW minimum code size of 8 matches the 256-entry table.
        out.push_back(8);
        const std::vector<unsigned char> data = lzw(indices, 8);
        // GIF image data is split into sub-blocks of at most 255 bytes, each preceded by its
        // length. For example, 600 bytes go out as 255, 255 and 90.
        for (size_t i = 0; i < data.size(); i += 255) {
            const size_t n = std::min<size_t>(255, data.size() - i);
            out.push_back(static_cast<unsigned char>(n));
            out.insert(out.end(), data.begin() + i, data.begin() + i + n);
        }
        // A zero-length sub-block ends this frame's data.
        out.push_back(0);
    }
    // The trailer byte ends the file after the last frame.
    out.push_back(0x3b);
    QFile file(g_dir + "/images/" + name);
    if (file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<const char*>(out.data()), qint64(out.size()));
}

// Pictures shown at their natural size come as the named file and its "@2x" and "@3x" forms.
constexpr int kDensities[] = {1, 2, 3};

QString densityName(const char* base, int density, const char* suffix) {
    return density == 1 ? QStringLiteral("%1.%2").arg(base, suffix)
                        : QStringLiteral("%1@%2x.%3").arg(base).arg(density).arg(suffix);
}

// Runs the same paint function once per density. A 354 x 150 picture comes out at 354 x 150, 708 x
// 300 and 1062 x 450.
void saveAtDensities(int w, int h, const std::function<void(QPainter&)>& paint, const char* base,
                     const char* suffix) {
    for (const int density : kDensities)
        save(draw(w, h, density, paint), densityName(base, density, suffix));
}

// Declared ahead because drawAll calls it, while its definition comes later.
void writeInstructionGif(int density);

// --- the pictures ----------------------------------------------------------------------------

void drawAll() {
    // Scale 3 for icons, as the header describes. Larger pictures below use 2.0.
    const double s3 = 3.0;

    save(draw(24, 24, s3,
              [](QPainter& p) {
                  chevron(p, {15, 5}, {8, 12}, {15, 19}, kDark, 2.2);
              }),
         "ic_back.png");
    save(draw(14, 14, s3,
              [](QPainter& p) {
                  chevron(p, {3, 5}, {7, 9.5}, {11, 5}, kGrey, 1.6);
              }),
         "ic_arrow_down.png");
    save(draw(14, 14, s3,
              [](QPainter& p) {
                  chevron(p, {5, 3}, {9.5, 7}, {5, 11}, QColor(0xc4, 0xc4, 0xc4), 1.6);
              }),
         "ic_arrow_right.png");
    save(draw(18, 18, s3,
              [](QPainter& p) {
                  p.setPen(QPen(kLightGrey, 1.5));
                  p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
              }),
         "ic_radio.png");
    save(draw(18, 18, s3,
              [](QPainter& p) {
                  p.setPen(QPen(kGreen, 1.5));
                  p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
                  p.setPen(Qt::NoPen);
                  p.setBrush(kGreen);
                  p.drawEllipse(QRectF(5, 5, 8, 8));
              }),
         "ic_radio_active.png");
    save(draw(16, 16, s3,
              [](QPainter& p) {
                  p.setPen(roundPen(kGrey, 1.6));
                  p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
                  p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
              }),
         "ic_close.png");
    // A translucent black disc (alpha 90 of 255) behind a white cross, so the close mark shows on
    // both light and dark backgrounds.
    save(draw(60, 60, s3,
              [](QPainter& p) {
                  p.setPen(Qt::NoPen);
                  p.setBrush(QColor(0, 0, 0, 90));
                  p.drawEllipse(QRectF(14, 14, 32, 32));
                  p.setPen(roundPen(kWhite, 2.4));
                  p.drawLine(QPointF(24, 24), QPointF(36, 36));
                  p.drawLine(QPointF(36, 24), QPointF(24, 36));
              }),
         "ic_x.png");
    // One drawing serves both capture buttons; only the ring and centre colours and the file name
    // depend on the flag.
    for (const bool enabled : {true, false}) {
        save(draw(80, 80, s3,
                  [enabled](QPainter& p) {
                      const QColor ring = enabled ? kGreen : QColor(0xc4, 0xc4, 0xc4);
                      p.setPen(QPen(ring, 4));
                      p.setBrush(kWhite);
                      p.drawEllipse(QRectF(6, 6, 68, 68));
                      p.setPen(Qt::NoPen);
                      p.setBrush(enabled ? kGreen : QColor(0xe0, 0xe0, 0xe0));
                      p.drawEllipse(QRectF(16, 16, 48, 48));
                  }),
             enabled ? "ic_capture.png" : "ic_capture_disabled.png");
    }
    // A camera whose lens is two arrows turning round each other: front and back swap.
    // The camera switch: dark on the card pages' white, light on the face page's dark band.
    for (const auto& [ink, name] : {std::pair{kDark, "ic_switch_camera.png"},
                                    std::pair{kWhite, "ic_switch_camera_light.png"}}) {
        // The init-capture copies the colour because structured bindings cannot be captured
        // directly by a lambda in C++17.
        save(draw(24, 24, s3,
                  [ink = ink](QPainter& p) {
                      p.setPen(roundPen(ink, 1.6));
                      p.setBrush(Qt::NoBrush);
                      p.drawRoundedRect(QRectF(2.5, 6.5, 19, 13), 2.5, 2.5);
                      p.drawLine(QPointF(8.5, 6.5), QPointF(10, 4.5));
                      p.drawLine(QPointF(10, 4.5), QPointF(14, 4.5));
                      p.drawLine(QPointF(14, 4.5), QPointF(15.5, 6.5));
                      const QRectF lens(8.2, 9.2, 7.6, 7.6);
                      p.setPen(roundPen(ink, 1.4));
                      // Two 140-degree arcs, from 20 to 160 degrees and from 200 to 340 degrees,
                      // leave gaps at the left and right where the arrow heads go.
                      p.drawArc(lens, 20 * 16, 140 * 16);
                      p.drawArc(lens, 200 * 16, 140 * 16);
                      // Arrow heads at the arcs' ends, pointing along the turn.
                      p.setPen(Qt::NoPen);
                      p.setBrush(ink);
                      const QPointF c = lens.center();
                      const double r = lens.width() / 2;
                      for (const double end : {160.0, 340.0}) {
                          // Each arrow head sits at the far end of its arc, 160 or 340 degrees.
                          const double a = end * M_PI / 180;
                          // Screen y grows downward, so the sine is subtracted to place the tip
                          // where Qt's counter-clockwise angle points.
                          const QPointF tip(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
                          // The tangent of a counter-clockwise turn, in screen coordinates.
                          const QPointF along(-std::sin(a), -std::cos(a));
                          const QPointF across(std::cos(a), -std::sin(a));
                          // The triangle's apex is 2.2 ahead along the turn; its base is 0.4
                          // behind the tip and 3.4 wide across the arc.
                          QPainterPath head(tip + along * 2.2);
                          head.lineTo(tip - along * 0.4 + across * 1.7);
                          head.lineTo(tip - along * 0.4 - across * 1.7);
                          head.closeSubpath();
                          p.drawPath(head);
                      }
                  }),
             name);
    }
    // The card window: see-through, with corner marks and a thin frame.
    save(draw(358, 228, 2.0,
              [](QPainter& p) {
                  // A faint white frame (alpha 140) sits 2.5 inside the green corner rectangle.
                  p.setPen(QPen(QColor(255, 255, 255, 140), 1));
                  p.drawRoundedRect(QRectF(8.5, 8.5, 341, 211), 12, 12);
                  p.setPen(roundPen(kGreen, 4));
                  const double l = 30;
                  // Each corner gets two 30-long strokes along its edges. With round caps of width
                  // 4 they meet as a rounded L.
                  const QRectF r(6, 6, 346, 216);
                  p.drawLine(r.topLeft(), r.topLeft() + QPointF(l, 0));
                  p.drawLine(r.topLeft(), r.topLeft() + QPointF(0, l));
                  p.drawLine(r.topRight(), r.topRight() + QPointF(-l, 0));
                  p.drawLine(r.topRight(), r.topRight() + QPointF(0, l));
                  p.drawLine(r.bottomLeft(), r.bottomLeft() + QPointF(l, 0));
                  p.drawLine(r.bottomLeft(), r.bottomLeft() + QPointF(0, -l));
                  p.drawLine(r.bottomRight(), r.bottomRight() + QPointF(-l, 0));
                  p.drawLine(r.bottomRight(), r.bottomRight() + QPointF(0, -l));
              }),
         "camera_temp.png");
    // The face frame: a dimmed screen with an oval opening for the face. The opening lies
    // below the message bubble (88 to 193 from the top of a 390 wide screen) and inside the
    // face check's capture frame, which starts 173 from the top.
    save(draw(390, 600, 2.0,
              [](QPainter& p) {
                  // The opening spans x 75 to 315, centred on the 390-wide screen, and y 200 to
                  // 500, below the bubble's 193 and the capture frame's 173.
                  const QRectF opening(75, 200, 240, 300);
                  QPainterPath shade;
                  shade.addRect(0, 0, 390, 600);
                  QPainterPath oval;
                  oval.addEllipse(opening);
                  p.setPen(Qt::NoPen);
                  p.setBrush(QColor(0, 0, 0, 150));
                  // Subtracting the oval from the full rectangle shades everything except the
                  // opening, which stays transparent so the camera shows through.
                  p.drawPath(shade.subtracted(oval));
                  p.setPen(QPen(kWhite, 3));
                  p.setBrush(Qt::NoBrush);
                  p.drawEllipse(opening);
              }),
         "liveness_face_bg.png");
    save(draw(296, 105, 2.0,
              [](QPainter& p) {
                  QPainterPath bubble;
                  // The bubble body ends at y 92, and the tail reaches down to 103 inside the
                  // 105-tall image.
                  bubble.addRoundedRect(QRectF(2, 2, 292, 90), 16, 16);
                  QPainterPath tail(QPointF(40, 90));
                  tail.lineTo(52, 103);
                  tail.lineTo(64, 90);
                  tail.closeSubpath();
                  p.setPen(QPen(QColor(0xdf, 0xe2, 0xe3), 1));
                  p.setBrush(kWhite);
                  // Uniting the tail with the body gives one outline, so the border does not run
                  // across the tail's base.
                  p.drawPath(bubble.united(tail));
              }),
         "bg_liveness_msg.png");
    save(draw(78, 78, s3,
              [](QPainter& p) {
                  p.setPen(Qt::NoPen);
                  p.setBrush(QColor(0xe8, 0xf5, 0xe9));
                  p.drawEllipse(QRectF(1, 1, 76, 76));
                  // The face centre is 3 below the disc centre, which leaves room for the hair cap
                  // above it.
                  face(p, {39, 42}, 24, 0);
              }),
         "ic_liveness_avatar_1.png");
    save(draw(272, 180, 2.0,
              [](QPainter& p) {
                  // The card spans x 8 to 198, and the face disc starting at 170 overlaps its
                  // right edge.
                  idCard(p, QRectF(8, 30, 190, 120));
                  p.setPen(Qt::NoPen);
                  p.setBrush(QColor(0xe8, 0xf5, 0xe9));
                  p.drawEllipse(QRectF(170, 40, 96, 96));
                  face(p, {218, 92}, 30, 0.2);
                  // The green ring is drawn last so it lies over both the face and the card.
                  p.setPen(roundPen(kGreen, 3));
                  p.setBrush(Qt::NoBrush);
                  p.drawEllipse(QRectF(170, 40, 96, 96));
              }),
         "ic_step_three_cccd.png");
    save(draw(14, 18, s3,
              [](QPainter& p) {
                  p.setPen(Qt::NoPen);
                  p.setBrush(kGreen);
                  p.drawEllipse(QRectF(3.5, 1, 7, 7));
                  QPainterPath body;
                  body.addRoundedRect(QRectF(1, 9.5, 12, 7.5), 3.5, 3.5);
                  p.drawPath(body);
              }),
         "ic_account.png");
    save(draw(26, 26, s3,
              [](QPainter& p) {
                  p.setPen(Qt::NoPen);
                  p.setBrush(kGreen);
                  p.drawEllipse(QRectF(1, 1, 24, 24));
                  p.setPen(roundPen(kWhite, 2.4));
                  p.setBrush(Qt::NoBrush);
                  p.drawPath(check(QRectF(7.5, 8.5, 11, 8.5)));
              }),
         "ic_check_success.png");
    save(draw(160, 160, 2.0,
              [](QPainter& p) {
                  p.setPen(Qt::NoPen);
                  p.setBrush(QColor(0xe8, 0xf5, 0xe9));
                  // Three concentric discs, 140, 100 and 70 across, all centred at (80, 80), with
                  // the white tick on the innermost.
                  p.drawEllipse(QRectF(10, 10, 140, 140));
                  p.setBrush(QColor(0xc8, 0xe6, 0xc9));
                  p.drawEllipse(QRectF(30, 30, 100, 100));
                  p.setBrush(kGreen);
                  p.drawEllipse(QRectF(45, 45, 70, 70));
                  p.setPen(roundPen(kWhite, 7));
                  p.setBrush(Qt::NoBrush);
                  p.drawPath(check(QRectF(62, 66, 36, 27)));
                  p.setPen(Qt::NoPen);
                  p.setBrush(QColor(0xff, 0xc1, 0x07));
                  // Four yellow dots scattered around the discs.
                  for (const QPointF c :
                       {QPointF(22, 40), QPointF(140, 34), QPointF(132, 128), QPointF(30, 124)}) {
                      p.drawEllipse(c, 4, 4);
                  }
              }),
         "ic_success.png");
    save(draw(12, 12, s3,
              [](QPainter& p) {
                  p.setPen(Qt::NoPen);
                  p.setBrush(kGreen);
                  p.drawRoundedRect(QRectF(0.5, 0.5, 11, 11), 2, 2);
                  p.setPen(roundPen(kWhite, 1.4));
                  p.setBrush(Qt::NoBrush);
                  // The tick is drawn with no brush, since check returns an open path that a brush
                  // would fill.
                  p.drawPath(check(QRectF(3, 3.5, 6, 5)));
              }),
         "ic_checkbox_checked.png");
    save(draw(12, 12, s3,
              [](QPainter& p) {
                  p.setPen(QPen(kLightGrey, 1));
                  p.setBrush(kWhite);
                  p.drawRoundedRect(QRectF(0.5, 0.5, 11, 11), 2, 2);
              }),
         "ic_checkbox_unchecked.png");
    save(draw(16, 12, s3,
              [](QPainter& p) {
                  p.setPen(roundPen(kGreen, 2));
                  p.setBrush(Qt::NoBrush);
                  p.drawPath(check(QRectF(1.5, 1.5, 13, 9)));
              }),
         "ic_checked.png");
    save(draw(16, 12, s3,
              [](QPainter& p) {
                  p.setPen(Qt::NoPen);
                  p.setBrush(kGreen);
                  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 11), 2, 2);
                  p.setBrush(kDeepGreen);
                  // A darker stripe across the upper card, and a short white bar near the bottom.
                  p.drawRect(QRectF(0.5, 3, 15, 2));
                  p.setBrush(kWhite);
                  p.drawRoundedRect(QRectF(2.5, 7.5, 5, 1.6), 0.8, 0.8);
              }),
         "ic_credit_card.png");
    save(draw(16, 16, s3,
              [](QPainter& p) {
                  p.setPen(roundPen(kGreen, 1.6));
                  p.setBrush(Qt::NoBrush);
                  // The roof is an open two-segment path; the walls and the door are separate
                  // rectangles.
                  QPainterPath roof(QPointF(1.5, 8));
                  roof.lineTo(8, 2);
                  roof.lineTo(14.5, 8);
                  p.drawPath(roof);
                  p.drawRect(QRectF(3.5, 7.5, 9, 7));
                  p.drawRect(QRectF(6.8, 10.5, 2.4, 4));
              }),
         "ic_home.png");
    save(draw(16, 16, s3,
              [](QPainter& p) {
                  p.setPen(roundPen(kGreen, 1.6));
                  p.setBrush(Qt::NoBrush);
                  p.drawEllipse(QRectF(5, 1.5, 6, 6));
                  // An arc from 0 to 180 degrees is the upper half of the ellipse, drawn as
                  // shoulders; the rest of the ellipse lies below the 16-high image.
                  p.drawArc(QRectF(2, 9, 12, 11), 0, 180 * 16);
              }),
         "ic_person.png");
    save(draw(14, 10, s3,
              [](QPainter& p) {
                  p.setPen(Qt::NoPen);
                  p.setBrush(kGreen);
                  QPainterPath arrow(QPointF(2, 1));
                  arrow.lineTo(12, 5);
                  arrow.lineTo(2, 9);
                  // The fourth point cuts a notch into the back of the arrow before the path
                  // closes.
                  arrow.lineTo(4.5, 5);
                  arrow.closeSubpath();
                  p.drawPath(arrow);
              }),
         "ic_point.png");
    save(draw(16, 16, s3,
              [](QPainter& p) {
                  p.setPen(Qt::NoPen);
                  p.setBrush(kDeepGreen);
                  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 4, 4);
                  p.setPen(roundPen(kWhite, 1.6));
                  // A Z-shaped stroke: across the top, diagonally down to the left, then across
                  // the bottom.
                  QPainterPath z(QPointF(4.5, 4.5));
                  z.lineTo(11.5, 4.5);
                  z.lineTo(4.5, 11.5);
                  z.lineTo(11.5, 11.5);
                  p.drawPath(z);
              }),
         "zud_icon.png");

    // The fee picture below the fee table, shown at its natural size: the file the page names
    // plus its 2x and 3x forms, which the views pick on dense screens.
    saveAtDensities(354, 150,
              [](QPainter& p) {
                  p.setPen(Qt::NoPen);
                  p.setBrush(QColor(0xf5, 0xf6, 0xf7));
                  p.drawRoundedRect(QRectF(0, 0, 354, 150), 16, 16);
                  p.setBrush(kGreen);
                  p.drawEllipse(QRectF(20, 45, 60, 60));
                  // These fonts are found by family name, so they only take effect because main
                  // registers the font files before drawAll runs.
                  QFont title(QStringLiteral("svn_gilroy_bold"));
                  title.setPixelSize(16);
                  QFont body(QStringLiteral("svn_gilroy_medium"));
                  body.setPixelSize(12);
                  p.setPen(kWhite);
                  p.setFont(title);
                  // The title font also sets the white label inside the green disc, centred in the
                  // disc's own rectangle.
                  p.drawText(QRectF(20, 45, 60, 60), Qt::AlignCenter, QStringLiteral("VND"));
                  p.setPen(kDark);
                  p.drawText(QRectF(96, 30, 240, 24), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("Số tài khoản đẹp"));
                  p.setFont(body);
                  p.setPen(kGrey);
                  // Word wrap inside the 240-wide box breaks the body text into lines.
                  p.drawText(QRectF(96, 58, 240, 70), Qt::AlignLeft | Qt::TextWordWrap,
                             QStringLiteral("Phí đăng ký thu một lần khi mở tài khoản, theo gói "
                                            "số bạn chọn."));
              },
         "img_bieuphi", "png");

    // The face-video instruction, shown 300 wide: a head that turns left, back, right and
    // back; at 1x, 2x and 3x like the fee picture.
    for (const int density : kDensities)
        writeInstructionGif(density);
}

// The host's logo that the service simulator serves to the demo host and the page shots serve
// for the built-in logo address: a plain word mark of our own, 600 x 200 (ratio 3).
void drawHostLogo() {
    // The logo is drawn once at 600 x 200 with no scaling and no density copies.
    QImage image = canvas(600, 200);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kDeepGreen);
    p.drawEllipse(QRectF(40, 40, 120, 120));
    QFont font(QStringLiteral("svn_gilroy_bold"));
    font.setPixelSize(96);
    p.setFont(font);
    p.setPen(kDeepGreen);
    p.drawText(QRectF(180, 20, 400, 160), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Talvik"));
    p.setPen(kWhite);
    // The white letter is drawn over the disc after the word, centred in the disc's rectangle.
    p.drawText(QRectF(40, 40, 120, 120), Qt::AlignCenter, QStringLiteral("T"));
    // Painting is ended before the save, so the image is not still held by an active painter when
    // it is written.
    p.end();
    // The logo goes into the "host" folder that main creates, not into "images" like the other
    // pictures.
    const QString path = g_dir + "/host/talvik_logo.png";
    if (!image.save(path, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

void writeInstructionGif(int density) {
    std::vector<QImage> frames;
    // The head turns through half-left, full left, half-left, centre, then out to the right and
    // back. The last frame leads into the first as the GIF loops. At 35 hundredths per frame, one
    // loop of 8 frames takes 2.8 seconds.
    const double turns[] = {0, -0.5, -1, -0.5, 0, 0.5, 1, 0.5};
    for (const double turn : turns) {
        // Frames are opaque and filled white, since the GIF writer has no transparent colour.
        QImage frame(300 * density, 300 * density, QImage::Format_RGB32);
        frame.fill(kWhite);
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        // The scale keeps the drawing in 300 x 300 logical units at every density, so the 3x GIF
        // is 900 x 900.
        p.scale(density, density);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe8, 0xf5, 0xe9));
        p.drawEllipse(QRectF(40, 40, 220, 220));
        face(p, {150, 160}, 80, turn);
        p.setPen(roundPen(kGreen, 6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(40, 40, 220, 220));
        frames.push_back(frame);
    }
    std::vector<QRgb> palette;
    for (const QColor c :
         {kWhite, kDark, kGrey, kGreen, kDeepGreen, QColor(0xe8, 0xf5, 0xe9),
          QColor(0xf5, 0xc9, 0xa6), QColor(0x4a, 0x36, 0x2a), QColor(0xb5, 0x5a, 0x4a)}) {
        // Nine base colours: white, the four shared inks, the disc tint, and the skin, hair and
        // mouth colours of face.
        palette.push_back(c.rgb());
    }
    // Blends for the anti-aliased edges between neighbouring colours.
    const std::vector<QRgb> base = palette;
    // Each pair of base colours gets two blends, at 33% and 66% of the first. That adds 36 pairs x
    // 2 = 72 colours, for 81 in all, well within the 256-entry table. The blends are truncated
    // toward zero.
    for (size_t i = 0; i < base.size(); ++i) {
        for (size_t j = i + 1; j < base.size(); ++j) {
            for (const double f : {0.33, 0.66}) {
                palette.push_back(qRgb(int(qRed(base[i]) * f + qRed(base[j]) * (1 - f)),
                                       int(qGreen(base[i]) * f + qGreen(base[j]) * (1 - f)),
                                       int(qBlue(base[i]) * f + qBlue(base[j]) * (1 - f))));
            }
        }
    }
    writeGif(frames, palette, 35, densityName("liveness_instruction", density, "gif"));
}

} // namespace

int main(int argc, char* argv[]) {
    // The offscreen platform is set before the application object exists, so Qt can paint and load
    // fonts without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Exits with code 2 and a usage line when no assets directory is given.
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_images ASSETS_DIR\n");
        return 2;
    }
    g_dir = QString::fromLocal8Bit(argv[1]);
    // Both output folders are created first, because save, writeGif and drawHostLogo write into
    // them without creating anything.
    QDir().mkpath(g_dir + "/images");
    QDir().mkpath(g_dir + "/host");
    // The font files are registered from the assets "fonts" folder before any text is drawn.
    for (const char* font : {"svn_gilroy_medium", "svn_gilroy_bold"})
        QFontDatabase::addApplicationFont(g_dir + "/fonts/" + font + ".ttf");
    // drawAll writes every image asset and the instruction GIFs; the logo follows in its own
    // folder.
    drawAll();
    drawHostLogo();
    return 0;
}
