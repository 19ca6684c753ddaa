#pragma once
// The texts of saving and printing a page, in the 19 languages of the text table.
#include <string_view>

namespace quotivo {

enum class page_word { save_as, print, not_saved };

std::string_view page_text(int lang, page_word w);

}  // namespace quotivo
