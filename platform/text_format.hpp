#pragma once
#include <QByteArrayView>
#include <QFont>
#include <QPainter>
#include <QSize>
#include <QString>
#include <Qt>

namespace quotivo::platform {

// From this pixel size on text counts as large (3:1 contrast suffices; 4.5:1 below).
inline constexpr int large_text_px = 24;
inline constexpr int large_bold_text_px = 19;

// A caption's type: family, pixel size, colour ("0x..." text), weight and alignment.
struct text_format {
    QString family = QStringLiteral("Liberation Sans");
    int size = 12;  // pixels
    QString color = QStringLiteral("0x000000");
    bool bold = false;
    Qt::Alignment align = Qt::AlignCenter;

    QFont font() const;
};

// The font with its face condensed (down to min_stretch per cent) so that the text, one
// line, fits room pixels; unchanged when it fits already. Type is condensed rather than
// made smaller, so it stays readable.
QFont condensed(QFont font, const QString& text, int room, int min_stretch = 40);

// The narrowest a face is condensed to in fitting: below it digits blur.
inline constexpr int min_fit_stretch = 70;

// One rule for a one-line text in a box: the largest size from the font's own down to
// the floor at which its width and its ink's height fit the room; at the floor it is
// condensed, down to min_fit_stretch; only a box too narrow for that at the floor has its
// text condensed further (the floor holds).
QFont fitted(QFont font, const QString& text, QSize room, int floor);
// Whether a one-line text in that font fits the room (advance, and ink height).
bool fits(const QFont& font, const QString& text, QSize room);

// The top margin that centres a one-line text's ink (capitals, digits, ideographs; not
// Latin descenders) in a box of that height, placed by the ascent of the faces that really
// draw it (a CJK face taking over from a Latin one is taller).
int centred_ink_margin(const QFont& font, const QString& text, int box_height);

// The baseline origin at which a one-line text (no blanks at its ends) is drawn with its
// ink centred in the box both ways, by the same reckoning.
QPointF ink_centred_origin(const QFont& font, const QString& text, const QRectF& box);

// The widest word of a text that may wrap: what must fit a line on its own.
QString widest_word(const QFont& font, const QString& text);

// "0xRRGGBB" to a colour, with an opacity.
QColor to_color(const QString& hex, double opacity = 1.0);

// A box filled (empty fill: none) and framed inside its bounds (empty border or width 0:
// none), so the drawn control is exactly its geometry.
void paint_box(QPainter& p, const QRectF& box, const QString& fill, double fill_opacity,
               const QString& border, int border_width, double border_opacity = 1.0);

// Family names of the embedded fonts, registered once at start.
namespace fonts {
QString sans();     // Helvetica's role
QString tahoma();   // Tahoma's role
QString symbols();  // glyph buttons
void register_embedded();
// Whether the file at path holds exactly these bytes.
bool same_bytes(const QString& path, QByteArrayView bytes);
}  // namespace fonts

}  // namespace quotivo::platform
