/*
 * Starts from a default solve_settings and overwrites five fields: two texts looked up by
 * language, three numbers passed through unchanged.
 */
#include "settings/engine_settings.hpp"

#include "settings/messages.hpp"

namespace quotivo {

solve_settings solve_settings_for(int language, int places, int rounding, int style) {
    solve_settings s;
    s.error_text = message(language, msg::error);
    s.lcm_text = message(language, msg::lcm);
    s.dp_max = places;
    s.rf_round = rounding;
    s.res_format = style;
    return s;
}

}  // namespace quotivo
