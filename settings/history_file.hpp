#pragma once
// The text of the history file "quotivo_history.txt": the solved expressions of the
// history, oldest first, and the position in them. A line per entry; every number decimal.
//
//   quotivo history 1
//   position 1
//   entry 3 3 -1,4,5 ,3,4 ,1,2 0 1 -11/20
//
// An entry is the decimal places it was solved with, the operand count, each operand's
// three field texts joined by commas, each gap's operator index and the reduced result.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quotivo {

inline constexpr std::string_view history_file_name = "quotivo_history.txt";
// A full file is below 8 KB; anything much larger is no history of ours.
inline constexpr std::size_t history_file_limit = 64 * 1024;

struct stored_entry {
    int places = 3;  // mg_DP_max when it was solved: the line's decimal value
    int rows = 2;
    std::array<std::array<std::string, 3>, 6> fields{};
    std::array<int, 5> operators{};
    double numerator = 0, denominator = 1;  // the reduced result
};

struct stored_history {
    std::vector<stored_entry> entries;  // oldest first
    int position = -1;                  // mg_h_postion
};

std::string history_text(const stored_history& h);

struct history_read {
    std::optional<stored_history> history;
    std::string error;  // why not, when there is no history
};
// Takes the whole text or nothing: a line out of shape, a field that the keypad could not
// have typed, more than `capacity` entries or a position outside them reject it all.
history_read read_history_text(std::string_view text, int capacity);

}  // namespace quotivo
