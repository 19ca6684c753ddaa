#pragma once
#include <QFont>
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

// Family names of the embedded fonts, registered once at start.
namespace fonts {
QString sans();      // Helvetica's role
QString tahoma();    // Tahoma's role
QString symbols();   // glyph buttons
void register_embedded();
}  // namespace fonts

}  // namespace quotivo::platform
