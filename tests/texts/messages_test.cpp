#include <gtest/gtest.h>

#include <string>

#include "settings/maker.hpp"
#include "settings/messages.hpp"

namespace {

using quotivo::ma_mg_message;
using quotivo::message;

// Ends without a slash as far as the cases are concerned: they append paths such as
// "/en/eula.html" themselves.
std::string site() { return std::string(quotivo::maker::site_root); }

TEST(Messages, EntriesThatAreEasyToGetWrong) {
    struct entry {
        int lang, n;
        std::string text;
    };
    // Blanks at the end and doubled blanks inside belong to the expected text. Languages do not
    // all follow one pattern: the French error has a size attribute, and language 18 links to the
    // English licence page while language 0 has its own under "cz".
    const entry cases[] = {
        {1, 1, "<p><font color='#E51B16'>Incorrect value</font></p>"},
        {4, 1, "<p><font color='#E51B16' size=\"14\">Valeur incorrecte</font></p>"},
        {5, 1, "<p><font color='#E51B16'>Valor incorrecto</font></p>"},
        {6, 1, "<p><font color='#E51B16'>Valor incorrecto</font></p>"},
        {2, 12, "О программе"},
        {1, 12, "About "},
        {14, 20, "가장 가까운  반올림 "},
        {14, 12, "정보 "},  // the mended typos
        {1, 8, "Help  "},
        {13, 10, "アピアランス  "},
        {1, 16, "LCM"},
        {17, 16, "最小公倍数"},
        {6, 8, "Ajuda  "},
        {11, 18, "Αριθμός των κλασμάτων "},
        {7, 1, "<p><font color='#E51B16'>Forkert værdi</font></p>"},
        {10, 19, "Desimaalien määrä "},
        {8, 14, "Breukencalculator "},
        {3, 14, "BruchRechner "},
        {0, 18, "Počet zlomků "},
        {18, 20, "Zaokrąglanie ułamka do najbliższej "},
        {11, 12, "Πληροφορίες για το "},
        {1, 0, site()},
        {9, 0, site()},
        {0, 6, site() + "/cz/eula.html"},
        {1, 6, site() + "/en/eula.html"},
        {18, 6, site() + "/en/eula.html"},
        {1, 5,
         "Copyright &#169; 2019 " + std::string(quotivo::maker::company) + "\nAll rights reserved"},
        {13, 5,
         "Copyright &#169; 2019 " + std::string(quotivo::maker::company) + "\nAll rights reserved"},
        {17, 5,
         "Copyright &#169; 2019 " + std::string(quotivo::maker::company) + "\n保留所有权利。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.lang) + ", message " + std::to_string(c.n));
        // Reads the table directly, without the clamping of message(), so a row must keep to
        // languages 0 to 18 and messages 0 to 20.
        EXPECT_EQ(ma_mg_message()[c.lang][c.n], c.text);
    }
}

// Counts spaces only, so "Help  " gives 2. The length is tested before the character, which makes
// an empty or all-blank string end the loop instead of reading before its start.
std::size_t trailing_blanks(const std::string& s) {
    std::size_t n = 0;
    while (n < s.size() && s[s.size() - 1 - n] == ' ') ++n;
    return n;
}

// The screens put these texts next to other elements without a gap of their own.
TEST(Messages, TrailingBlanksInEveryLanguage) {
    for (int lang = 0; lang < quotivo::mg_language_number; ++lang) {
        SCOPED_TRACE("language " + std::to_string(lang));
        // Messages 2, 11, 13, 15 and 17 are in none of these lists; for them only the check for
        // non-empty text below applies.
        for (int n : {3, 4, 7, 14, 18, 19, 20})
            EXPECT_EQ(trailing_blanks(message(lang, n)), 1u) << n;
        for (int n : {8, 9, 10}) EXPECT_EQ(trailing_blanks(message(lang, n)), 2u) << n;
        for (int n : {0, 1, 5, 6, 16}) EXPECT_EQ(trailing_blanks(message(lang, n)), 0u) << n;
        // Language 2 is the exception: its text for message 12 ends without a blank.
        EXPECT_EQ(trailing_blanks(message(lang, 12)), lang == 2 ? 0u : 1u);
        for (int n = 0; n < quotivo::mg_message_number; ++n)
            EXPECT_FALSE(message(lang, n).empty()) << n;
    }
}

TEST(Messages, ErrorTextAndNoticeShape) {
    const std::string notice_first =
        "Copyright &#169; 2019 " + std::string(quotivo::maker::company) + "\n";
    for (int lang = 0; lang < quotivo::mg_language_number; ++lang) {
        SCOPED_TRACE("language " + std::to_string(lang));
        const std::string& error = message(lang, 1);
        // The prefix stops before the tag's closing bracket, so the French text with its extra
        // size attribute matches too. rfind with position 0 tests the start of the string only.
        EXPECT_EQ(error.rfind("<p><font color='#E51B16'", 0), 0u);
        // 11 is the length of the closing tags compared here.
        EXPECT_EQ(error.substr(error.size() - 11), "</font></p>");
        EXPECT_EQ(error.find("size=") != std::string::npos, lang == 4);
        const std::string& notice = message(lang, 5);
        EXPECT_EQ(notice.rfind(notice_first, 0), 0u);
        // The search starts behind the first line, so the notice has exactly one line break, and
        // the next check makes sure that something follows it.
        EXPECT_EQ(notice.find('\n', notice_first.size()), std::string::npos);
        EXPECT_GT(notice.size(), notice_first.size());
    }
}

TEST(Messages, LookupIsClamped) {
    // Addresses are compared, which shows that message() hands out a reference into the table and
    // not a copy. Each index is clamped by itself: language 19 with message 21 gives the last
    // entry, [18][20]. A negative language ends at 0, not at English.
    EXPECT_EQ(&message(-3, 1), &ma_mg_message()[0][1]);
    EXPECT_EQ(&message(19, 21), &ma_mg_message()[18][20]);
    EXPECT_EQ(&message(1, -1), &ma_mg_message()[1][0]);
}

TEST(Messages, LanguageList) {
    const auto& list = quotivo::mg_lang_data();
    // The data field holds the entry's own position as decimal text, so reordering the list
    // without renumbering fails here.
    for (int i = 0; i < quotivo::mg_language_number; ++i)
        EXPECT_EQ(list[i].data, std::to_string(i));
    EXPECT_EQ(list[0].label, "Čeština");
    EXPECT_EQ(list[1].label, "English");
    EXPECT_EQ(list[13].label, "日本語 ");
    EXPECT_EQ(list[14].label, "한국어 ");
    EXPECT_EQ(list[15].label, "Norsk (bokmål)");
    EXPECT_EQ(list[17].label, "简体中文");
}

TEST(Messages, LanguageFromSystemCode) {
    struct choice {
        const char* code;
        int language;
    };
    // The first two letters decide and the region changes nothing: "de-AT" gives 3, and both
    // Chinese codes give 17. Several codes may share a language, as no, nb and nn do. Matching is
    // case-sensitive and does not trim, so "De" and " de" fall back to English, as do empty,
    // one-letter and unknown codes.
    const choice cases[] = {
        {"cs", 0},    {"cs_CZ", 0},  {"cz", 0},     {"en", 1},     {"en_GB", 1},  {"ru_RU", 2},
        {"de-AT", 3}, {"fr", 4},     {"es_MX", 5},  {"pt_BR", 6},  {"da", 7},     {"nl", 8},
        {"it", 9},    {"fi", 10},    {"el", 11},    {"tr", 12},    {"ja_JP", 13}, {"ko", 14},
        {"no", 15},   {"nb_NO", 15}, {"nn", 15},    {"nn_NO", 15}, {"no_NO", 15}, {"nb", 15},
        {"sv", 16},   {"zh_TW", 17}, {"zh_CN", 17}, {"pl", 18},    {"EN", 1},     {"De", 1},
        {"", 1},      {"d", 1},      {"xx", 1},     {" de", 1},
    };
    // The code is printed in quotes so that an empty one or a leading blank can be seen in the
    // failure.
    for (const auto& c : cases)
        EXPECT_EQ(quotivo::language_from_code(c.code), c.language) << '"' << c.code << '"';
}

}  // namespace
