// The app's own texts beyond the message table: key names, notices, colour names and the
// reasons a paste is refused, complete in every language and consistent with each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <string>

#include "settings/accessible_words.hpp"
#include "settings/interface_texts.hpp"
#include "settings/key_names.hpp"
#include "settings/messages.hpp"
#include "settings/paste_reasons.hpp"
#include "settings/themes.hpp"

namespace {

using quotivo::expression_refusal;
using quotivo::keycap;
using quotivo::mg_language_number;
using quotivo::refusal_kind;

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

void expect_trimmed(std::string_view s, const std::string& where) {
    ASSERT_FALSE(s.empty()) << where;
    EXPECT_FALSE(blank(s.front()) || blank(s.back())) << where << ": '" << s << "'";
}

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

TEST(InterfaceTexts, EveryLanguageHasEveryText) {
    for (int lang = 0; lang < mg_language_number; ++lang) {
        const std::string at = "language " + std::to_string(lang);
        for (int k = 0; k < quotivo::keycap_number; ++k)
            expect_trimmed(quotivo::keycap_name(lang, keycap(k)),
                           at + ", key " + std::to_string(k));
        std::set<std::string_view> colours;
        for (int t = 0; t < quotivo::mg_theme_number; ++t) {
            expect_trimmed(quotivo::colour_name(lang, t), at + ", colour " + std::to_string(t));
            colours.insert(quotivo::colour_name(lang, t));
        }
        EXPECT_EQ(colours.size(), 7u) << at << ": two themes would be said alike";
        expect_trimmed(quotivo::notice_text(lang, quotivo::notice::no_mail_program), at);
        expect_trimmed(quotivo::notice_text(lang, quotivo::notice::settings_not_kept), at);
        expect_trimmed(quotivo::rotate_item(lang), at);
        expect_trimmed(quotivo::no_rounding(lang), at);
        expect_trimmed(quotivo::signature_tagline(lang), at + ", tagline");
        EXPECT_FALSE(quotivo::list_separator(lang).empty()) << at;
        for (int r = 0; r < quotivo::refusal_kind_number; ++r)
            expect_trimmed(quotivo::paste_reason_pattern(lang, refusal_kind(r)),
                           at + ", reason " + std::to_string(r));
    }
    // A language out of range reads English.
    EXPECT_EQ(quotivo::keycap_name(19, keycap::del), "Del");
    EXPECT_EQ(quotivo::rotate_item(-1), "Rotate");
    EXPECT_EQ(quotivo::colour_name(1, 7), "");
}

// The key list's last line, on the settings screen, names the keys as the lines above it do.
TEST(InterfaceTexts, TheSettingsLineNamesTheKeysAsTheKeyListDoes) {
    for (int lang = 0; lang < mg_language_number; ++lang) {
        SCOPED_TRACE("language " + std::to_string(lang));
        const std::string line = lower(accessible_word(lang, quotivo::word::settings_keys));
        auto name = [lang](keycap k) { return lower(quotivo::keycap_name(lang, k)); };
        for (const std::string& key : {name(keycap::shift) + "+" + name(keycap::tab),
                                       name(keycap::esc), name(keycap::enter), name(keycap::space)})
            EXPECT_NE(line.find(key), std::string::npos) << key << " not in " << line;
    }
}

// Greek reads ";" as a question mark.
TEST(InterfaceTexts, GreekDescriptionsAreNotQuestions) {
    EXPECT_EQ(quotivo::list_separator(11).find(';'), std::string_view::npos);
    EXPECT_EQ(quotivo::list_separator(1), "; ");
}

std::set<std::string> places(std::string_view pattern) {
    std::set<std::string> out;
    static const std::regex place(R"(\{[a-z]+\})");
    const std::string s(pattern);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), place); it != std::sregex_iterator();
         ++it)
        out.insert(it->str());
    return out;
}

// Every language fills in the same places, so the reader can hand any language the same
// values; and none speaks the notation of the command line.
TEST(PasteReasons, EveryLanguageFillsTheSamePlaces) {
    for (int r = 0; r < quotivo::refusal_kind_number; ++r) {
        const auto english = places(quotivo::paste_reason_pattern(1, refusal_kind(r)));
        for (int lang = 0; lang < mg_language_number; ++lang) {
            const std::string_view p = quotivo::paste_reason_pattern(lang, refusal_kind(r));
            EXPECT_EQ(places(p), english) << "language " << lang << ", reason " << r << ": " << p;
            EXPECT_EQ(p.find("operand"), std::string_view::npos) << p;
            EXPECT_EQ(p.find("W,N,D"), std::string_view::npos) << p;
        }
    }
}

// Words of three letters or more, lower case (ASCII letters only: what English is written in).
std::set<std::string> english_words(std::string_view s) {
    std::set<std::string> out;
    std::string w;
    for (const char c : std::string(s) + " ") {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            w += char(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (w.size() >= 3) out.insert(w);
        w.clear();
    }
    return out;
}

TEST(PasteReasons, NoReasonIsLeftInEnglish) {
    std::set<std::string> english;
    for (int r = 0; r < quotivo::refusal_kind_number; ++r)
        for (const std::string& w :
             english_words(quotivo::paste_reason_pattern(1, refusal_kind(r))))
            english.insert(w);
    for (const char* place : {"arg", "what", "field", "most", "error"}) english.erase(place);
    // Where the language's own word is the English one.
    const std::set<std::pair<int, std::string>> same{
        {0, "text"},      {0, "minus"},      {3, "text"},      {3, "operator"}, {4, "fraction"},
        {4, "fractions"}, {4, "expression"}, {4, "plus"},      {4, "long"},     {7, "operator"},
        {7, "for"},       {7, "end"},        {8, "operator"},  {8, "letters"},  {15, "operator"},
        {15, "for"},      {16, "operator"},  {18, "operator"}, {18, "minus"}};
    for (int lang = 0; lang < mg_language_number; ++lang) {
        if (lang == 1) continue;
        for (int r = 0; r < quotivo::refusal_kind_number; ++r) {
            const std::string_view p = quotivo::paste_reason_pattern(lang, refusal_kind(r));
            for (const std::string& w : english_words(p))
                EXPECT_FALSE(english.count(w) && !same.count({lang, w}))
                    << "language " << lang << ": \"" << w << "\" in " << p;
        }
    }
}

TEST(PasteReasons, PlacesAreFilledIn) {
    using quotivo::paste_reason_text;
    const expression_refusal refused{refusal_kind::operand_refused, "3/0", {}, 2, -1, 0};
    EXPECT_EQ(paste_reason_text(1, refused, "Incorrect value"),
              "fraction 2 \"3/0\": Incorrect value");
    const expression_refusal long_field{refusal_kind::field_too_long, "12345678", {}, 2, 1, 0};
    EXPECT_EQ(paste_reason_text(1, long_field),
              "fraction 2 \"12345678\", numerator: more than 7 characters");
    EXPECT_EQ(paste_reason_text(3, long_field), "Bruch 2 \"12345678\", Zähler: mehr als 7 Zeichen");
    EXPECT_EQ(paste_reason_text(1, {refusal_kind::no_room, {}, {}, 0, -1, 4}),
              "at most 4 fractions fit on this screen");
    EXPECT_EQ(paste_reason_text(13, {refusal_kind::operand_missing_after, "+", {}, 0, -1, 0}),
              "\"+\" の後に分数がありません");
    EXPECT_EQ(paste_reason_text(3, {refusal_kind::character, "1.5", ".", 1, -1, 0}),
              "\"1.5\": das Tastenfeld hat keine Taste \".\"");
    // What was typed is quoted as every message quotes outside text: without the quote marks
    // it was typed in, cut between characters, control characters escaped.
    EXPECT_EQ(paste_reason_text(1, {refusal_kind::mixed_form, "\u201e1 2\u201c", {}, 1, -1, 0}),
              "fraction 1 \"1 2\": write a mixed number like \"1 3/4\"");
    EXPECT_EQ(paste_reason_text(1, {refusal_kind::letters, "a\tb", {}, 1, -1, 0}),
              "\"a\\tb\": the keypad has no letters");
    const std::string long_word = std::string(39, 'a') + "\u00e9";
    EXPECT_EQ(paste_reason_text(1, {refusal_kind::letters, long_word, {}, 1, -1, 0}),
              "\"" + std::string(39, 'a') + "\"...: the keypad has no letters");
    // A field out of range is the whole part; text that only looks like a place stays.
    EXPECT_EQ(paste_reason_text(1, {refusal_kind::not_a_digit, "1,2/3,4", {}, 2, 7, 0}),
              "fraction 2 \"1,2/3,4\", whole part: a character other than a digit");
    EXPECT_EQ(paste_reason_text(1, {refusal_kind::slashes, "{n}", {}, 2, -1, 0}),
              "fraction 2 \"{n}\": more than one \"/\"");
}

}  // namespace
