#include "app/scaling.hpp"

#include <cmath>

namespace quotivo {

// The quotient of two integral doubles is exact when it is whole, so truncating it
// never falls one short.
int scaled(int v, const fraction& f) {
    const fraction r = multiplication(fraction{double(v), 1}, f, true);
    if (r.invalid() || r.denominator == 0) return 0;
    return int(std::trunc(r.numerator / r.denominator));
}

fraction ratio(int a, int b) {
    fraction f{double(a), double(b)};
    return reduce(f);
}

scale_factors design_factors(int width, int height, int orientation) {
    const bool portrait = orientation == 0;
    return {ratio(width, portrait ? 768 : 1024), ratio(height, portrait ? 1024 : 768),
            division(summa(ratio(width, 1024), ratio(height, 768), true), fraction{2, 1}, true)};
}

int font_floor(int width, int height) {
    const int grown = scaled(readable_font_px, design_factors(width, height, 1).font);
    return grown > readable_font_px ? grown : readable_font_px;
}

}  // namespace quotivo
