#pragma once
#include <QFont>
#include <QPainter>
#include <QString>
#include <Qt>

namespace quotivo::platform {

// A caption's type: family, pixel size, colour ("0x..." text), weight and alignment.
struct text_format {
    QString family = QStringLiteral("Liberation Sans");
    int size = 12;                       // pixels
    QString color = QStringLiteral("0x000000");
    bool bold = false;
    Qt::Alignment align = Qt::AlignCenter;

    QFont font() const;
};

// "0xRRGGBB" to a colour, with an opacity.
QColor to_color(const QString& hex, double opacity = 1.0);

// A box filled (empty fill: none) and framed inside its bounds (empty border or width 0:
// none), so the drawn control is exactly its geometry.
void paint_box(QPainter& p, const QRectF& box, const QString& fill, double fill_opacity,
               const QString& border, int border_width, double border_opacity = 1.0);

// Family names of the embedded fonts, registered once at start.
namespace fonts {
QString sans();      // Helvetica's role
QString tahoma();    // Tahoma's role
QString symbols();   // glyph buttons
void register_embedded();
}  // namespace fonts

}  // namespace quotivo::platform
