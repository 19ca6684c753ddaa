#include "text_format.hpp"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QResource>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstring>
#if QUOTIVO_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

// Resources of a static library are not pulled in by the linker on their own.
static void init_font_resources() { Q_INIT_RESOURCE(fonts); }

namespace quotivo::platform {

namespace {
// Small type is hinted to whole pixels: its thin strokes are then drawn solid in their
// colour instead of a paler blend, which is what its contrast is reckoned from.
void hint_for_size(QFont& f) {
    f.setHintingPreference(f.pixelSize() < large_text_px ? QFont::PreferFullHinting
                                                         : QFont::PreferDefaultHinting);
}
}  // namespace

QFont text_format::font() const {
    QFont f(family);
    f.setPixelSize(size > 0 ? size : 1);
    f.setBold(bold);
    hint_for_size(f);
    return f;
}

QFont condensed(QFont font, const QString& text, int room, int min_stretch) {
    const int needed = QFontMetrics(font).horizontalAdvance(text);
    if (needed <= room || needed <= 0 || room <= 0) return font;
    int stretch = std::max(min_stretch, 100 * room / needed);
    font.setStretch(stretch);
    // Glyph advances round per glyph: step down until the text really fits.
    while (stretch > min_stretch && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setStretch(--stretch);
    return font;
}

bool fits(const QFont& font, const QString& text, QSize room) {
    if (text.isEmpty()) return true;
    const QFontMetrics m(font);
    return m.horizontalAdvance(text) <= room.width() &&
           m.tightBoundingRect(text).height() <= room.height();
}

QFont fitted(QFont font, const QString& text, QSize room, int floor) {
    if (text.isEmpty() || room.width() <= 0 || room.height() <= 0) return font;
    font.setStretch(QFont::Unstretched);
    int size = font.pixelSize();
    auto at = [&font](int px, int stretch) {
        QFont f = font;
        f.setPixelSize(px);
        hint_for_size(f);
        if (stretch != 100) f.setStretch(stretch);
        return f;
    };
    // Shrink first, down to the floor.
    for (; size > floor; --size)
        if (fits(at(size, 100), text, room)) return at(size, 100);
    size = std::max(1, std::min(size, font.pixelSize()));
    // Then condense, down to the limit.
    for (int stretch = 100; stretch >= min_fit_stretch; stretch -= 2)
        if (fits(at(size, stretch), text, room)) return at(size, stretch);
    // A box too narrow for readable type even so: the floor holds, and the face is
    // condensed further, as little as fits.
    return condensed(at(size, 100), text, room.width());
}

namespace {
// How far a one-line text's ink reaches above and below its baseline. Ideographs, kana and
// symbols such as a triangle sit on their em box, a little below the baseline: that is part
// of their ink, where the descender of a letter (g, p, ρ) or a bracket is not.
std::pair<int, int> ink_extent(const QFontMetrics& m, const QString& text) {
    const int above = std::max(0, -m.tightBoundingRect(text).top());
    QString boxed;
    for (const QChar c : text) {
        const QChar::Script s = c.script();
        if (c.isSymbol() || s == QChar::Script_Han || s == QChar::Script_Hiragana ||
            s == QChar::Script_Katakana || s == QChar::Script_Hangul)
            boxed.append(c);
    }
    const int below =
        boxed.trimmed().isEmpty() ? 0 : std::max(0, m.tightBoundingRect(boxed).bottom() + 1);
    return {above, below};
}
}  // namespace

int centred_ink_margin(const QFont& font, const QString& text, int box_height) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return 0;
    }
    line.setLineWidth(1e6);
    layout.endLayout();
    const double ascent = line.ascent();  // of the tallest face on the line
    const auto [above, below] = ink_extent(QFontMetrics(font), text);
    // The ink's middle on the box's middle.
    return int(std::lround(box_height / 2.0 + (above - below) / 2.0 - ascent));
}

QPointF ink_centred_origin(const QFont& font, const QString& text, const QRectF& box) {
    const QFontMetrics m(font);
    const QRect ink = m.tightBoundingRect(text);
    const auto [above, below] = ink_extent(m, text);
    return {box.left() + (box.width() - ink.width()) / 2.0 - ink.left(),
            box.top() + box.height() / 2.0 + (above - below) / 2.0};
}

QString widest_word(const QFont& font, const QString& text) {
    const QFontMetrics m(font);
    QString widest;
    int width = -1;
    // Compiled once: captions ask at each of their many paints.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& w : text.split(blanks, Qt::SkipEmptyParts)) {
        const int a = m.horizontalAdvance(w);
        if (a > width) {
            width = a;
            widest = w;
        }
    }
    return widest;
}

void paint_box(QPainter& p, const QRectF& box, const QString& fill, double fill_opacity,
               const QString& border, int border_width, double border_opacity) {
    if (!fill.isEmpty()) p.fillRect(box, to_color(fill, fill_opacity));
    if (border.isEmpty() || border_width <= 0) return;
    const double half = border_width / 2.0;
    QPen pen(to_color(border, border_opacity), border_width);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(half, half, -half, -half));
}

QColor to_color(const QString& hex, double opacity) {
    QString digits = hex.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) digits = digits.mid(2);
    else if (digits.startsWith(QLatin1Char('#'))) digits = digits.mid(1);
    bool ok = false;
    const uint rgb = digits.toUInt(&ok, 16);
    QColor c = ok && !digits.isEmpty() ? QColor::fromRgb(QRgb(rgb & 0xffffffu)) : QColor(Qt::black);
    c.setAlphaF(float(qBound(0.0, opacity, 1.0)));
    return c;
}

namespace fonts {

QString sans() { return QStringLiteral("Liberation Sans"); }
QString tahoma() { return QStringLiteral("DejaVu Sans"); }
QString symbols() { return QStringLiteral("DejaVu Sans"); }

bool same_bytes(const QString& path, QByteArrayView bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != bytes.size()) return false;
    if (bytes.isEmpty()) return true;
    const uchar* mapped = file.map(0, bytes.size());
    if (!mapped) return false;
    const bool same = std::memcmp(mapped, bytes.data(), std::size_t(bytes.size())) == 0;
    file.unmap(const_cast<uchar*>(mapped));
    return same;
}

namespace {
// The files fontconfig lists for these families: an installed face is already known to it,
// where each face registered from the program is copied out of it and queried glyph by
// glyph again at every start.
QStringList installed_files(const QStringList& families) {
    QStringList files;
#if QUOTIVO_FONTCONFIG
    FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, nullptr);
    for (const QString& family : families) {
        const QByteArray name = family.toUtf8();
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
        if (FcFontSet* set = FcFontList(nullptr, pattern, wanted)) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                    files << QFile::decodeName(reinterpret_cast<const char*>(file));
            }
            FcFontSetDestroy(set);
        }
        FcPatternDestroy(pattern);
    }
    FcObjectSetDestroy(wanted);
#else
    Q_UNUSED(families);
#endif
    return files;
}
}  // namespace

void register_embedded() {
    static bool done = false;
    if (done) return;
    done = true;
    init_font_resources();
    const QStringList embedded = {
        QStringLiteral(":/fonts/LiberationSans-Regular.ttf"),
        QStringLiteral(":/fonts/LiberationSans-Bold.ttf"),
        QStringLiteral(":/fonts/DejaVuSans.ttf"),
        QStringLiteral(":/fonts/DejaVuSans-Bold.ttf"),
    };
    // A face installed with exactly the embedded bytes draws the same: only the others
    // are registered.
    QList<QFileInfo> installed;
    for (const QString& path : installed_files({sans(), symbols()})) installed << QFileInfo(path);
    for (const QString& f : embedded) {
        const QResource r(f);
        const bool raw = r.isValid() && r.compressionAlgorithm() == QResource::NoCompression;
        const QByteArrayView bytes = raw ? QByteArrayView(r.data(), r.size()) : QByteArrayView();
        const auto same = [&](const QFileInfo& i) {
            return i.size() == bytes.size() && same_bytes(i.filePath(), bytes);
        };
        if (raw && std::any_of(installed.begin(), installed.end(), same)) continue;
        QFontDatabase::addApplicationFont(f);
    }
}

}  // namespace fonts
}  // namespace quotivo::platform
