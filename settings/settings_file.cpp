#include "settings/settings_file.hpp"

#include <charconv>
#include <cmath>
#include <optional>

#include "core/characters.hpp"

namespace quotivo {

std::string settings_text(const stored_settings& s) {
    return "btncolor_" + std::to_string(s.bgcolor) + "_" + std::to_string(s.textcolor) + ";" +
           "mg_language_" + std::to_string(s.language) + ";" + "mg_DP_max_" +
           std::to_string(s.dp_max) + ";" + "mg_format_" + std::to_string(s.fractions_num) + ";";
}

namespace {

// A decimal number with optional sign, fraction and exponent, white space around it allowed,
// cut toward zero. Anything else, and the empty text, reads as 0. The result stays a double so
// that a huge value is still seen as out of range instead of wrapping.
double value_of(std::string_view t) {
    while (!t.empty() && is_blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && is_blank(t.back())) t.remove_suffix(1);
    if (t.empty()) return 0;
    bool negative = false;
    if (t.front() == '+' || t.front() == '-') {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // Check the shape first: from_chars would also take "inf", "nan" or stop early.
    std::size_t i = 0, digits = 0;
    while (i < t.size() && is_digit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && is_digit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    long long exponent = 0;  // saturated: only its sign matters once it is large
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t j = i + 1;
        bool exp_negative = false;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) exp_negative = t[j++] == '-';
        const std::size_t exp_start = j;
        while (j < t.size() && is_digit(t[j])) {
            if (exponent < 1000000000LL) exponent = exponent * 10 + (t[j] - '0');
            ++j;
        }
        if (j == exp_start) return 0;
        if (exp_negative) exponent = -exponent;
        i = j;
    }
    if (i != t.size()) return 0;
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Decimal magnitude of the first significant digit decides: tiny reads as 0, huge stays
        // out of every range.
        long long magnitude = exponent;
        std::size_t k = 0;
        while (k < t.size() && t[k] == '0') ++k;
        std::size_t int_digits = 0;
        while (k + int_digits < t.size() && is_digit(t[k + int_digits])) ++int_digits;
        if (int_digits > 0) {
            magnitude += static_cast<long long>(int_digits);
        } else if (k < t.size() && t[k] == '.') {
            std::size_t z = k + 1;
            while (z < t.size() && t[z] == '0') ++z;
            magnitude -= static_cast<long long>(z - k);
        }
        v = magnitude > 0 ? HUGE_VAL : 0;
    } else if (r.ec != std::errc{} || r.ptr != t.data() + t.size()) {
        return 0;
    }
    v = std::trunc(v);
    return negative ? -v : v;
}

struct record {
    std::string_view value;   // between the last "_" and the ";"
    std::string_view before;  // between the "_" before that and the last "_"
};

// The value of the first record with this key; nullopt when the key or its ";" is missing.
std::optional<record> find_record(std::string_view text, std::string_view key) {
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t semi = text.find(';', at);
    if (semi == std::string_view::npos) return std::nullopt;
    // The key ends in "_", so there is one at or after `at`.
    const std::size_t last = text.rfind('_', semi);
    record r;
    r.value = text.substr(last + 1, semi - last - 1);
    const std::size_t prev = last == 0 ? std::string_view::npos : text.rfind('_', last - 1);
    const std::size_t from = prev == std::string_view::npos ? 0 : prev + 1;
    r.before = text.substr(from, last - from);
    return r;
}

void apply_in_range(double v, int low, int high, int& field) {
    if (v >= low && v <= high) field = static_cast<int>(v);
}

}  // namespace

void read_settings_text(std::string_view text, stored_settings& s) {
    if (const auto r = find_record(text, "btncolor_"))
        apply_in_range(value_of(r->before), 0, 6, s.bgcolor);
    if (const auto r = find_record(text, "mg_language_"))
        apply_in_range(value_of(r->value), 0, 18, s.language);
    if (const auto r = find_record(text, "mg_DP_max_"))
        apply_in_range(value_of(r->value), 0, 8, s.dp_max);
    if (const auto r = find_record(text, "mg_format_")) {
        const double v = value_of(r->value);
        s.fractions_num = (v < 2 || v > 6) ? 3 : static_cast<int>(v);
    }
}

}  // namespace quotivo
