// The solution as a screen reader says it: every line of the page, in the words of the
// listener's language, for real solutions in all 19 languages.
#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <string>
#include <vector>

#include "core/email.hpp"
#include "core/solver.hpp"
#include "core/spoken_text.hpp"
#include "settings/engine_settings.hpp"
#include "settings/messages.hpp"
#include "settings/spoken_words.hpp"

namespace {

using quotivo::spoken;
using quotivo::spoken_word;

// One input for the solver with the settings it is solved under. Only the first rows entries of
// fields and the first rows - 1 entries of ops are read, so a shorter sum can leave the rest of
// both arrays unset.
struct sum {
    const char* what;
    int rows;
    // Each row holds the whole part, the numerator and the denominator as typed, an empty text
    // being a blank field: {"-1", "4", "5"} is −1 4/5 and {"4", "", ""} is the whole number 4.
    std::array<std::array<const char*, 3>, 4> fields;
    // ops[k] stands between row k and row k + 1.
    std::array<int, 3> ops;  // 0 + 1 - 2 × 3 ÷
    int places = 3;
    int rounding = 12;
};

// The tests below pick entries by index (0 the start example, 1 the negative factor, 5 the
// division by zero), so new sums belong at the end.
const sum sums[] = {
    {"start example", 3, {{{"-1", "4", "5"}, {"", "3", "4"}, {"", "1", "2"}}}, {0, 1}},
    {"times a negative whole number", 2, {{{"", "2", "3"}, {"-3", "", ""}}}, {2}},
    {"division", 2, {{{"", "1", "3"}, {"", "5", "7"}}}, {3}, 8},
    {"whole numbers, no places", 2, {{{"4", "", ""}, {"2", "", ""}}}, {0}, 0},
    {"mixed numbers", 3, {{{"1", "1", "2"}, {"2", "3", "4"}, {"", "5", "6"}}}, {0, 2}, 3, 0},
    {"division by zero", 2, {{{"", "2", "3"}, {"", "0", "5"}}}, {3}},
};

// Runs the solver on a table entry in the given language. Rows the sum does not use keep the
// defaults of solve_input.
quotivo::solve_result solved(const sum& s, int lang) {
    quotivo::solve_input in;
    in.rows = s.rows;
    for (int k = 0; k < s.rows; ++k)
        for (int f = 0; f < 3; ++f)
            in.fields[std::size_t(k)][std::size_t(f)] = s.fields[std::size_t(k)][std::size_t(f)];
    // One operator fewer than rows: the three rows of the start example copy ops[0] and ops[1].
    for (int k = 0; k + 1 < s.rows; ++k) in.operators[std::size_t(k)] = s.ops[std::size_t(k)];
    return quotivo::calculate(in, quotivo::solve_settings_for(lang, s.places, s.rounding, 2));
}

// The abbreviation and the speech forms must come from the same language as the markup, since the
// spoken text is built from all three.
std::vector<std::string> said(const std::string& markup, int lang) {
    return quotivo::spoken_lines(markup, quotivo::message(lang, quotivo::msg::lcm),
                                 quotivo::speech_forms_for(lang));
}

// Non-empty lines of the e-mail's plain text: the lines a sighted reader sees.
std::size_t page_lines(const std::string& markup) {
    const std::string t = quotivo::email_text(markup, nullptr);
    std::size_t n = 0;
    std::string line;
    // The added newline closes the last line, so "a\n\nb" counts as 2: the empty middle line is
    // passed over and "b" is still counted.
    for (char c : t + "\n") {
        if (c == '\n') {
            if (line.find_first_not_of(" \r") != std::string::npos) ++n;
            line.clear();
        } else {
            line += c;
        }
    }
    return n;
}

// Every line keeps its own newline, so a phrase searched for in the result cannot match across the
// end of one line and the start of the next.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// Fills a two-part pattern: "{n} over {d}" with 4 and 5 gives "4 over 5". Both placeholders must
// be in the pattern, because replace throws when find returns npos. The second is looked up after
// the first is filled in, so the text put in for a must not contain kb.
std::string filled(std::string_view pattern, const std::string& a, const std::string& b,
                   std::string_view ka = "{n}", std::string_view kb = "{d}") {
    std::string out(pattern);
    out.replace(out.find(ka), ka.size(), a);
    out.replace(out.find(kb), kb.size(), b);
    return out;
}

// The English the spoken text could leak (the solver's fixed texts and the English
// words of the table), as whole words and phrases.
bool has_english_word(const std::string& text, std::string& which) {
    static const char* const english[] = {"over",
                                          "and",
                                          "times",
                                          "divided by",
                                          "equals",
                                          "approximately",
                                          "least common multiple",
                                          "LCM",
                                          "division by zero",
                                          "ERROR",
                                          "minus 1 over",
                                          "the field is full"};
    std::string lower;
    // The cast keeps bytes of UTF-8 letters from reaching tolower as negative values, which it
    // does not accept.
    for (char c : text) lower += char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* w : english) {
        std::string lw(w);
        for (char& c : lw) c = char(std::tolower(static_cast<unsigned char>(c)));
        // The search goes on one character after a hit inside a longer word: in "overall over" the
        // first hit is refused because a letter follows it, the second is reported.
        for (std::size_t at = lower.find(lw); at != std::string::npos;
             at = lower.find(lw, at + 1)) {
            const bool start = at == 0 || !std::isalpha(static_cast<unsigned char>(lower[at - 1]));
            const std::size_t end = at + lw.size();
            const bool stop =
                end == lower.size() || !std::isalpha(static_cast<unsigned char>(lower[end]));
            if (start && stop) {
                which = w;
                return true;
            }
        }
    }
    return false;
}

// The expected number of lines comes from the same markup by another route, the e-mail's plain
// text, so a line dropped or split by the speech code shows as a difference.
TEST(SpokenText, EveryLineOfEverySolutionInEveryLanguage) {
    // Matches a digit, a slash and a digit with or without spaces between them, so both "4/5" and
    // "4 / 5" are caught.
    const std::regex slash_fraction(R"(\d\s*/\s*\d)");
    const std::regex dot_decimal(R"(\d\.\d)");
    for (int lang = 0; lang < quotivo::mg_language_number; ++lang)
        for (const sum& s : sums) {
            const quotivo::solve_result r = solved(s, lang);
            const std::vector<std::string> lines = said(r.mg_result, lang);
            const std::string all = joined(lines);
            SCOPED_TRACE("language " + std::to_string(lang) + ", " + s.what + ":\n" + all);
            // One line per line of the page, in the page's order.
            EXPECT_EQ(lines.size(), page_lines(r.mg_result));
            EXPECT_FALSE(std::regex_search(all, slash_fraction))
                << "a fraction said with its slash";
            // Where the separator is a comma, "1.55" would be a number left unconverted; other
            // languages are not held to this.
            if (spoken_word(lang, spoken::decimal_separator) == ",") {
                EXPECT_FALSE(std::regex_search(all, dot_decimal)) << "a decimal point";
            }
            // Besides the signs of arithmetic, "&" and "<" would show that an entity or a tag came
            // through from the markup.
            for (const char* sign : {"\u2248", "\u00d7", "\u00f7", "=", "+", "&", "<", ":"})
                EXPECT_EQ(all.find(sign), std::string::npos) << "'" << sign << "' left as a sign";
            std::string which;
            // Language 1 is English, where these words are the right ones.
            if (lang != 1) {
                EXPECT_FALSE(has_english_word(all, which)) << "English word '" << which << "'";
            }
            // An abbreviation is said in words (where the language writes the words, they stay).
            const std::string& abbreviation = quotivo::message(lang, quotivo::msg::lcm);
            if (spoken_word(lang, spoken::lcm).find(abbreviation) == std::string_view::npos) {
                EXPECT_EQ(all.find(abbreviation), std::string::npos) << "the abbreviation";
            }
        }
}

TEST(SpokenText, FractionsMixedNumbersSignsAndTheCommonMultipleByEachLanguagesPattern) {
    for (int lang = 0; lang < quotivo::mg_language_number; ++lang) {
        SCOPED_TRACE("language " + std::to_string(lang));
        // Copies the word into a string so that it can be joined with + below.
        auto w = [lang](spoken s) { return std::string(spoken_word(lang, s)); };
        const std::string start = joined(said(solved(sums[0], lang).mg_result, lang));
        // The fraction is filled first and then set into the mixed pattern as its {f}: in English
        // "4 over 5" becomes "1 and 4 over 5", with "minus" in front.
        const std::string four_fifths = filled(w(spoken::fraction), "4", "5");
        // −1 4/5: the sign, then the whole part and the fraction.
        EXPECT_NE(start.find(w(spoken::negative) + " " +
                             filled(w(spoken::mixed), "1", four_fifths, "{w}", "{f}")),
                  std::string::npos)
            << start;
        EXPECT_NE(start.find(filled(w(spoken::fraction), "3", "4")), std::string::npos) << start;
        std::string lcm = w(spoken::lcm);
        // 5, 4 and 2 are the denominators of the start example in row order; 6 is the length of
        // "{list}".
        lcm.replace(lcm.find("{list}"), 6, "5, 4, 2");
        EXPECT_NE(start.find(lcm), std::string::npos) << start;
        // The decimal value with the language's separator and its minus.
        EXPECT_NE(start.find(w(spoken::negative) + " 1" + w(spoken::decimal_separator) + "55"),
                  std::string::npos)
            << start;
        const std::string zero = joined(said(solved(sums[5], lang).mg_result, lang));
        // Position 0 means the message opens the spoken text, with nothing said before it.
        EXPECT_EQ(zero.find(w(spoken::division_by_zero)), 0u) << zero;
    }
}

// What English listeners hear, line by line: the page's lines in the page's order.
TEST(SpokenText, TheStartExampleInEnglish) {
    // The sum behind these lines: −9/5 + 3/4 − 1/2 over the common denominator 20 is (−36 + 15 −
    // 10)/20 = −31/20, which is −1 11/20 or −1.55.
    const std::vector<std::string> expected = {
        "minus 1 and 4 over 5 plus 3 over 4 minus 1 over 2 equals minus 1 and 11 over 20",
        "minus 1 and 11 over 20 approximately minus 1 and 7 over 12",
        "minus 1 and 11 over 20 equals minus 1.55",
        "minus 1 and 4 over 5 plus 3 over 4 minus 1 over 2 equals minus 9 over 5 plus 3 over 4 "
        "minus 1 over 2",
        "least common multiple of 5, 4, 2 equals 20",
        "20 divided by 5 equals 4, 20 divided by 4 equals 5, 20 divided by 2 equals 10",
        "(minus 9 times 4 plus 3 times 5 minus 1 times 10) over 20 equals (minus 36 plus 15 minus "
        "10) over 20 equals minus 31 over 20 equals minus 1 and 11 over 20",
    };
    EXPECT_EQ(said(solved(sums[0], 1).mg_result, 1), expected);
}

TEST(SpokenText, AHistoryPageAndAnErrorText) {
    // The history page: one line per entry, newest first, the blank line between them gone.
    const std::string one = solved(sums[1], 4).history_line, two = solved(sums[0], 4).history_line;
    // The start example is put in front as the newer entry, so the product 2/3 × (−3) = −2 has to
    // come out at index 1.
    const std::vector<std::string> history = said(two + "<br><br>" + one, 4);
    // Stops the test here on a wrong count, since the next line reads history[1].
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1], "2 sur 3 fois (moins 3) égale moins 2");
    EXPECT_EQ(said(quotivo::message(3, quotivo::msg::error), 3),
              std::vector<std::string>{"Falscher Wert"});
    // A fraction written in a text (the rounding list's entries), and a text that is not
    // maths, which keeps its dash.
    EXPECT_EQ(said("1/16", 9), std::vector<std::string>{"1 fratto 16"});
    // Character 8635 is U+21BB, so the entity has to come out as the sign itself.
    EXPECT_EQ(said("&#8635; - Please rotate your device to landscape mode", 3),
              std::vector<std::string>{"\u21bb - Please rotate your device to landscape mode"});
    // Empty markup gives no lines at all, not one empty line.
    EXPECT_TRUE(said("", 1).empty());
}

}  // namespace
