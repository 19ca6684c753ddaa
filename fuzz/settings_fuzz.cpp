// The settings-file reader on any text.
//
// Input: four bytes choose the values in memory before the read (all in range), the rest is
// the file's text. Whatever the file holds, every value afterwards is in its range; and a
// well-formed file followed by any text reads as the well-formed file alone, since each key
// is looked up at its first occurrence.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.hpp"
#include "settings/settings_file.hpp"

namespace {

void check_ranges(const quotivo::stored_settings& s, std::string_view text, const char* start) {
    FUZZ_CHECK(s.bgcolor >= 0 && s.bgcolor <= 6 && s.language >= 0 && s.language <= 18 &&
                   s.dp_max >= 0 && s.dp_max <= 8 && s.fractions_num >= 2 && s.fractions_num <= 6,
               "from %s, file %s read as theme %d, language %d, places %d, operands %d", start,
               fuzz::quoted(text).c_str(), s.bgcolor, s.language, s.dp_max, s.fractions_num);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    quotivo::stored_settings before;
    before.bgcolor = data[0] % 7;
    before.language = data[1] % 19;
    before.dp_max = data[2] % 9;
    before.fractions_num = 2 + data[3] % 5;
    const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

    quotivo::stored_settings s = before;
    quotivo::read_settings_text(text, s);
    check_ranges(s, text, "chosen values");

    quotivo::stored_settings d;
    quotivo::read_settings_text(text, d);
    check_ranges(d, text, "defaults");

    const std::string file = quotivo::settings_text(before) + std::string(text);
    quotivo::stored_settings r;
    quotivo::read_settings_text(file, r);
    FUZZ_CHECK(r.bgcolor == before.bgcolor && r.language == before.language &&
                   r.dp_max == before.dp_max && r.fractions_num == before.fractions_num,
               "file %s read as theme %d, language %d, places %d, operands %d",
               fuzz::quoted(file).c_str(), r.bgcolor, r.language, r.dp_max, r.fractions_num);
    return 0;
}
