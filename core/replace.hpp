#pragma once
// The one replace-all of the page and the e-mail text.
#include <cstddef>
#include <string>
#include <string_view>

namespace quotivo {

enum class letter_case { exact, any };

// Every match of `pattern` in `text`, left to right, becomes `by`. After a match the scan goes on
// at `resume(text, end of the match)`, or right after the match when there is no `resume`.
// The pattern's first character has no case, so it can be searched as it is.
std::string replace_all(std::string_view text, std::string_view pattern, std::string_view by,
                        letter_case cases,
                        std::size_t (*resume)(std::string_view, std::size_t) = nullptr);

}  // namespace quotivo
