/*
 * Checks the settings record as text in both directions: settings_text writes the fields as keyed
 * records ending in semicolons, and read_settings_text puts what it can use into a stored_settings
 * that already holds values. Exact strings fix the written form, a round trip ties the two
 * functions together, and tables of odd texts fix how the reader treats damage. Random and very
 * large texts then show that the fields stay in range. Since the reader changes an existing
 * object, each check depends on the values that object had before.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "settings/settings_file.hpp"

namespace {

using quotivo::read_settings_text;
using quotivo::settings_text;
using quotivo::stored_settings;

// Puts all five fields into one string, so that a single comparison covers them and a failure
// prints them by name.
std::string describe(const stored_settings& s) {
    return "theme " + std::to_string(s.bgcolor) + " second " + std::to_string(s.textcolor) +
           " language " + std::to_string(s.language) + " places " + std::to_string(s.dp_max) +
           " operands " + std::to_string(s.fractions_num);
}

// The braces fill bgcolor, textcolor, language, dp_max and fractions_num in that order. The first
// two share the btncolor record.
TEST(SettingsFile, WrittenText) {
    const std::string defaults = settings_text(stored_settings{});
    EXPECT_EQ(defaults, "btncolor_1_1;mg_language_1;mg_DP_max_3;mg_format_3;");
    // The four records have 13, 14, 12 and 12 characters, 51 together.
    EXPECT_EQ(defaults.size(), 51u);
    EXPECT_EQ(settings_text({6, 1, 18, 8, 6}),
              "btncolor_6_1;mg_language_18;mg_DP_max_8;mg_format_6;");
    EXPECT_EQ(settings_text({0, 1, 0, 0, 2}),
              "btncolor_0_1;mg_language_0;mg_DP_max_0;mg_format_2;");
}

TEST(SettingsFile, WrittenTextReadsBack) {
    // The first two rows hold the lowest and highest values of the ranges, where a reader that is
    // one off would reject or change them.
    for (const stored_settings& s :
         {stored_settings{0, 1, 0, 0, 2}, stored_settings{6, 1, 18, 8, 6},
          stored_settings{3, 1, 13, 5, 4}}) {
        stored_settings read{};
        read_settings_text(settings_text(s), read);
        EXPECT_EQ(describe(read), describe(s));
    }
}

TEST(SettingsFile, ReadingDamagedAndUnusualTexts) {
    struct reading {
        std::string text;
        stored_settings expected;  // starting from the defaults 1, 1, 1, 3, 3
    };
    // A field that keeps its default was either not found or refused, while a 0 means that the
    // record was found but its value was no number. The operand count differs: 0 is outside 2 to
    // 6, so mg_format_abc ends as 3. In the row with mg_language_5mg_DP_max_2 both keys run to the
    // same semicolon, so both read 2.
    const reading cases[] = {
        {"", {1, 1, 1, 3, 3}},
        {"btncolor_4_1;", {4, 1, 1, 3, 3}},
        {"mg_format_5;mg_DP_max_7;mg_language_4;btncolor_2_1;", {2, 1, 4, 7, 5}},
        {"junk btncolor_3_1; more mg_language_2;tail", {3, 1, 2, 3, 3}},
        {"\xef\xbb\xbf"
         "btncolor_5_1;mg_language_9;",
         {5, 1, 9, 3, 3}},
        // the second colour index is never applied
        {"btncolor_2_9;", {2, 1, 1, 3, 3}},
        // a value that is no number reads as 0
        {"mg_language_a;", {1, 1, 0, 3, 3}},
        {"mg_language_;mg_DP_max_x7;btncolor__1;", {0, 1, 0, 0, 3}},
        {"mg_format_abc;", {1, 1, 1, 3, 3}},
        // white space around the number, fractions cut toward zero, exponents
        {"mg_DP_max_ 5 ;mg_language_\t12\n;", {1, 1, 12, 5, 3}},
        {"mg_DP_max_4.9;mg_language_-0.5;mg_format_5.99;", {1, 1, 0, 4, 5}},
        {"mg_DP_max_1e0;mg_language_+7;btncolor_.5e1_1;", {5, 1, 7, 1, 3}},
        {"mg_DP_max_1e;mg_language_1.2.3;", {1, 1, 0, 0, 3}},
        // the operand count outside 2..6 becomes 3
        {"mg_format_9;", {1, 1, 1, 3, 3}},
        {"mg_format_1;", {1, 1, 1, 3, 3}},
        {"mg_format_6;", {1, 1, 1, 3, 6}},
        {"mg_format_2;", {1, 1, 1, 3, 2}},
        {"mg_format_99999999999999999999;", {1, 1, 1, 3, 3}},
        // other fields out of range keep their values
        {"btncolor_7_1;mg_language_19;mg_DP_max_9;", {1, 1, 1, 3, 3}},
        {"btncolor_-1_1;mg_language_-1;mg_DP_max_-2;", {1, 1, 1, 3, 3}},
        {"mg_language_1e999;btncolor_99999999999_1;mg_DP_max_1e-999;", {1, 1, 1, 0, 3}},
        // a record without its ";" or a key in another case is ignored
        {"btncolor_2_1", {1, 1, 1, 3, 3}},
        {"MG_LANGUAGE_2;Mg_DP_max_5;", {1, 1, 1, 3, 3}},
        // the first occurrence of a key counts
        {"mg_language_2;mg_language_5;", {1, 1, 2, 3, 3}},
        // the value sits between the last "_" before the ";" and the ";"
        {"mg_language_5mg_DP_max_2;", {1, 1, 2, 2, 3}},
        // the theme sits between that "_" and the one before it; a lone number has none before it
        {"btncolor_4;", {0, 1, 1, 3, 3}},
    };
    for (const auto& c : cases) {
        // A fresh object for each row, as a value left from the row before would hide a field that
        // was not read.
        stored_settings s{};
        read_settings_text(c.text, s);
        EXPECT_EQ(describe(s), describe(c.expected)) << '"' << c.text << '"';
    }
}

TEST(SettingsFile, RandomAndHugeTextsKeepEveryFieldInRange) {
    std::mt19937 rng(20190611);
    // Fragments of the real format get much further into the reader than plain noise. The last one
    // is built with a length, because the literal "\0" would turn into an empty string.
    const std::string pieces[] = {"btncolor_",
                                  "mg_language_",
                                  "mg_DP_max_",
                                  "mg_format_",
                                  "_",
                                  ";",
                                  "-",
                                  ".",
                                  "e",
                                  " ",
                                  "1",
                                  "5",
                                  "9",
                                  "0",
                                  "\n",
                                  "\xff",
                                  std::string(1, '\0')};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int n = static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i) {
            // About one step in three adds an arbitrary byte, including those that are not valid
            // UTF-8.
            if (rng() % 3 == 0) text += static_cast<char>(rng() % 256);
            else text += pieces[rng() % std::size(pieces)];
        }
        stored_settings s{};
        read_settings_text(text, s);
        // textcolor has to stay exactly 1, whatever second index a btncolor record carries.
        ASSERT_TRUE(s.bgcolor >= 0 && s.bgcolor <= 6 && s.language >= 0 && s.language <= 18 &&
                    s.dp_max >= 0 && s.dp_max <= 8 && s.fractions_num >= 2 &&
                    s.fractions_num <= 6 && s.textcolor == 1)
            << describe(s) << " after round " << round;
    }

    // Megabytes that make a naive search go quadratic: many keys, underscores and digits.
    std::string huge = "mg_language_" + std::string(1 << 20, '_') + std::string(1 << 20, '7') + ";";
    // No semicolon follows these keys, so none of them is a record. The language before them is a
    // million sevens and out of range, which leaves the defaults.
    for (int i = 0; i < 200000; ++i) huge += "btncolor_";
    stored_settings s{};
    read_settings_text(huge, s);
    EXPECT_EQ(describe(s), describe(stored_settings{}));

    // s still holds 3 places here, so the 4 proves that the digit after two million zeros was
    // read.
    std::string digits = "mg_DP_max_" + std::string(1 << 21, '0') + "4;";
    read_settings_text(digits, s);
    EXPECT_EQ(s.dp_max, 4);
}

}  // namespace
