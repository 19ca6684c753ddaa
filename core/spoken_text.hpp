#pragma once
// A solution or history page as a person says it: one line per line of the page, the
// fractions, signs and operators in words of the listener's language. The page and the
// e-mail keep their own text; this one is what a screen reader hears.
#include <string>
#include <string_view>
#include <vector>

namespace quotivo {

// How one language says the maths. Patterns hold "{n}", "{d}", "{w}", "{f}" or "{list}".
struct speech_forms {
    std::string_view decimal_separator;  // "," where the language writes 0,5
    std::string_view fraction;           // "{n} over {d}"
    std::string_view mixed;              // "{w} and {f}": whole part and fraction
    std::string_view negative;           // the sign of a negative number
    std::string_view plus, minus, times, divided_by, equals, approximately;
    std::string_view lcm;               // "least common multiple of {list}"
    std::string_view division_by_zero;  // the solver's fixed English prefix, said
};

// The lines of `markup` (a solution, an error text or the history page) in words;
// `lcm_abbreviation` is the abbreviation the solution writes for the least common
// multiple (msg::lcm). Empty lines are left out.
std::vector<std::string> spoken_lines(std::string_view markup, std::string_view lcm_abbreviation,
                                      const speech_forms& forms);

}  // namespace quotivo
