/*
 * Turns the stored history into lines of text and back. Writing is one pass over the entries;
 * reading cuts the text into lines, then spaces, commas and a slash, and passes each piece through
 * a small checker that gives nullopt for a bad one. The first nullopt travels up through entry_of
 * to read_history_text, which drops the whole text and keeps only a reason. Both directions must
 * agree on the order of the pieces, so a change to one needs the same change in the other.
 */
#include "settings/history_file.hpp"

#include <cmath>

#include "core/characters.hpp"
#include "core/number_text.hpp"
#include "core/split.hpp"

namespace quotivo {

namespace {

constexpr std::string_view magic = "quotivo history 1";
// Counts the minus too: -123456 just fits.
constexpr std::size_t max_field = 7;
// Fifteen digits stay below 2^53, so a double holds each such integer exactly.
constexpr double max_exact = 1e15;  // results the solver gives hold at most 15 digits

// An empty text is refused, so the callers that go on to digit_run have at least one digit.
bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!is_digit(c)) return false;
    return true;
}

// A small whole number from low to high, digits only.
std::optional<int> small(std::string_view s, int low, int high) {
    // The minus is cut off and the rest checked against 0 to -low: with low = -1, "-1" becomes
    // small("1", 0, 1) and gives -1, while "-5" fails.
    if (s.size() > 1 && s.front() == '-' && low < 0) {
        const auto v = small(s.substr(1), 0, -low);
        return v ? std::optional<int>(-*v) : std::nullopt;
    }
    // Three digits at most, tested before the conversion so that the cast to int cannot overflow.
    if (!all_digits(s) || s.size() > 3) return std::nullopt;
    std::size_t at = 0;
    const int v = static_cast<int>(digit_run(s, at));
    if (v < low || v > high) return std::nullopt;
    return v;
}

// An integer of at most 15 digits, as number_text writes one.
std::optional<double> whole(std::string_view s, bool sign) {
    bool negative = false;
    if (sign && !s.empty() && s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    // One spelling per number: "0" passes, "07" does not.
    if (!all_digits(s) || s.size() > 15 || (s.size() > 1 && s.front() == '0')) return std::nullopt;
    std::size_t at = 0;
    const double v = digit_run(s, at);
    return negative ? -v : v;
}

// A field as the keypad types it: digits, a minus only in front of the whole part.
bool field_ok(std::string_view f, bool whole_part) {
    // Empty is fine: the operand ",3,4" has no whole part.
    if (f.size() > max_field) return false;
    for (std::size_t i = 0; i < f.size(); ++i)
        if (!(is_digit(f[i]) || (whole_part && i == 0 && f[i] == '-'))) return false;
    return true;
}

// Pieces run in a fixed order: the word, places, rows, operands, operators, result. The row count
// is read early because the positions of all later pieces depend on it.
std::optional<stored_entry> entry_of(std::string_view line) {
    const std::vector<std::string_view> t = split(line, ' ');
    if (t.size() < 4 || t[0] != "entry") return std::nullopt;
    stored_entry e;
    const auto places = small(t[1], 0, 8);
    const auto rows = small(t[2], 2, 6);
    if (!places || !rows) return std::nullopt;
    e.places = *places;
    e.rows = *rows;
    // For 3 rows: 3 leading pieces + 3 operands + 2 operators + 1 result = 9. The exact match
    // keeps the indexing below inside t.
    const std::size_t want = 3 + std::size_t(e.rows) + std::size_t(e.rows - 1) + 1;
    if (t.size() != want) return std::nullopt;
    for (int k = 0; k < e.rows; ++k) {
        const std::vector<std::string_view> f = split(t[3 + std::size_t(k)], ',');
        if (f.size() != 3) return std::nullopt;
        for (std::size_t j = 0; j < 3; ++j) {
            if (!field_ok(f[j], j == 0)) return std::nullopt;
            e.fields[std::size_t(k)][j] = std::string(f[j]);
        }
    }
    for (int k = 0; k + 1 < e.rows; ++k) {
        const auto op = small(t[3 + std::size_t(e.rows) + std::size_t(k)], 0, 3);
        if (!op) return std::nullopt;
        e.operators[std::size_t(k)] = *op;
    }
    const std::vector<std::string_view> r = split(t.back(), '/');
    if (r.size() != 2) return std::nullopt;
    const auto n = whole(r[0], true), d = whole(r[1], false);
    // A denominator of at least 1 rules out division by zero; the sign can stand only on the
    // numerator.
    if (!n || !d || *d < 1 || std::abs(*n) >= max_exact || *d >= max_exact) return std::nullopt;
    e.numerator = *n;
    e.denominator = *d;
    return e;
}

}  // namespace

// Each line ends in a newline, the last one too, since the reader takes a text without it as cut
// short.
std::string history_text(const stored_history& h) {
    std::string s(magic);
    s += "\nposition " + std::to_string(h.position) + "\n";
    for (const stored_entry& e : h.entries) {
        s += "entry " + std::to_string(e.places) + " " + std::to_string(e.rows);
        for (int k = 0; k < e.rows; ++k) {
            const auto& f = e.fields[std::size_t(k)];
            s += " " + f[0] + "," + f[1] + "," + f[2];
        }
        for (int k = 0; k + 1 < e.rows; ++k) s += " " + std::to_string(e.operators[std::size_t(k)]);
        s += " " + number_text(e.numerator) + "/" + number_text(e.denominator) + "\n";
    }
    return s;
}

history_read read_history_text(std::string_view text, int capacity) {
    history_read out;
    const auto fail = [&out](std::string why) {
        out.error = std::move(why);
        return out;
    };
    // The size is tested before any splitting, so an oversized text costs no further work.
    if (text.size() > history_file_limit) return fail("larger than a history can be");
    if (text.empty() || text.back() != '\n') return fail("not a whole history file");
    // Without this the final newline would leave an empty last line to be read as an entry.
    text.remove_suffix(1);
    const std::vector<std::string_view> lines = split(text, '\n');
    if (lines[0] != magic) return fail("not a history file");
    if (lines.size() < 2 || lines[1].substr(0, 9) != "position ")
        return fail("line 2: no position");
    const auto position = small(lines[1].substr(9), -1, capacity);
    if (!position) return fail("line 2: position out of range");
    stored_history h;
    h.position = *position;
    if (lines.size() - 2 > std::size_t(capacity))
        return fail("more entries than the history holds");
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const auto e = entry_of(lines[i]);
        if (!e) return fail("line " + std::to_string(i + 1) + ": not an entry");
        h.entries.push_back(*e);
    }
    // The first check knew only the capacity; now the real count is known. A position equal to the
    // count, one past the last entry, is accepted.
    if (h.position > int(h.entries.size())) return fail("line 2: position beyond the entries");
    out.history = std::move(h);
    return out;
}

}  // namespace quotivo
