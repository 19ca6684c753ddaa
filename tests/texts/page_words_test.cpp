// The texts of saving and printing: one in every language, each its own.
#include <gtest/gtest.h>

#include <string>

#include "settings/messages.hpp"
#include "settings/page_words.hpp"

namespace {

using quotivo::page_text;
using quotivo::page_word;

TEST(PageWords, EveryLanguageHasItsOwn) {
    for (const page_word w : {page_word::save_as, page_word::print, page_word::not_saved}) {
        for (int lang = 0; lang < quotivo::mg_language_number; ++lang) {
            const std::string_view t = page_text(lang, w);
            const std::string at = "language " + std::to_string(lang);
            ASSERT_FALSE(t.empty()) << at;
            EXPECT_NE(t.front(), ' ') << at;
            EXPECT_NE(t.back(), ' ') << at;
            // Menu entries open a dialog: they end in the ellipsis, as the desktops write it.
            if (w != page_word::not_saved) {
                EXPECT_TRUE(t.ends_with("…")) << at << ": " << t;
            }
            if (lang != 1) {
                EXPECT_NE(t, page_text(1, w)) << at << " is left in English";
            }
        }
    }
    EXPECT_EQ(page_text(-1, page_word::print), "Print…");  // out of range reads English
    EXPECT_EQ(page_text(3, page_word::save_as), "Speichern unter…");
}

}  // namespace
