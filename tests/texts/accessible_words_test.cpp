// The words screen readers say: present for every language, free of stray blanks,
// and the language's own wherever the table has it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "settings/accessible_words.hpp"
#include "settings/messages.hpp"

namespace {

using quotivo::accessible_word;
using quotivo::has_own_word;
using quotivo::word;

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

TEST(AccessibleWords, EveryWordOfEveryLanguageIsSaidWithoutStrayBlanks) {
    for (int lang = 0; lang < quotivo::mg_language_number; ++lang)
        for (int w = 0; w < quotivo::word_number; ++w) {
            const std::string_view s = accessible_word(lang, word(w));
            SCOPED_TRACE("language " + std::to_string(lang) + ", word " + std::to_string(w));
            ASSERT_FALSE(s.empty());
            EXPECT_FALSE(blank(s.front()) || blank(s.back())) << "'" << s << "'";
        }
}

// The keys and the parts of a fraction are said in each language's own words, and
// its ten digits are ten different words.
TEST(AccessibleWords, KeysAndFieldsHaveEachLanguagesOwnWords) {
    const word own[] = {word::seven,     word::equals,      word::clear, word::whole_part,
                        word::numerator, word::denominator, word::plus,  word::times,
                        word::undo,      word::history,     word::result};
    for (int lang = 0; lang < quotivo::mg_language_number; ++lang) {
        if (lang == 1) continue;
        SCOPED_TRACE("language " + std::to_string(lang));
        for (word w : own) {
            EXPECT_TRUE(has_own_word(lang, w)) << int(w);
        }
        std::set<std::string_view> digits;
        for (int d = 0; d < 10; ++d)
            digits.insert(accessible_word(lang, word(int(word::zero) + d)));
        EXPECT_EQ(digits.size(), 10u);
    }
    // Every language has all its words; a language out of range reads English.
    for (int lang = 0; lang < quotivo::mg_language_number; ++lang)
        for (int w = 0; w < quotivo::word_number; ++w)
            EXPECT_EQ(has_own_word(lang, word(w)), lang != 1) << lang << ", word " << w;
    EXPECT_EQ(accessible_word(-1, word::equals), accessible_word(1, word::equals));
    EXPECT_EQ(accessible_word(quotivo::mg_language_number, word::undo),
              accessible_word(1, word::undo));
}

}  // namespace
