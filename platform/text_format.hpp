#pragma once
#include <QFont>
#include <QPainter>
#include <QString>
#include <Qt>

namespace quotivo::platform {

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
}  // namespace fonts

}  // namespace quotivo::platform
