/*
 * Replaces a pattern in a single pass over the input, so text put in is not searched again.
 */
#include "core/replace.hpp"

namespace quotivo {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool matches_at(std::string_view text, std::size_t at, std::string_view pattern,
                letter_case cases) {
    // at comes from find and lies inside the text, so the subtraction cannot wrap around.
    if (text.size() - at < pattern.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char a = text[at + i], b = pattern[i];
        if (cases == letter_case::any ? lower(a) != lower(b) : a != b) return false;
    }
    return true;
}

}  // namespace

std::string replace_all(std::string_view t, std::string_view pattern, std::string_view by,
                        letter_case cases, std::size_t (*resume)(std::string_view, std::size_t)) {
    std::string out;
    out.reserve(t.size() + 16);
    std::size_t i = 0;
    while (i < t.size()) {
        // Looks for the first character exactly as given, then matches_at tests the whole pattern;
        // the pattern must not be empty.
        std::size_t at = t.find(pattern[0], i);
        while (at != std::string_view::npos && !matches_at(t, at, pattern, cases))
            at = t.find(pattern[0], at + 1);
        if (at == std::string_view::npos) {
            out.append(t.substr(i));
            break;
        }
        out.append(t.substr(i, at - i));
        out.append(by);
        i = at + pattern.size();
        // resume may skip more input, which is then left out of the result.
        if (resume) i = resume(t, i);
    }
    return out;
}

}  // namespace quotivo
