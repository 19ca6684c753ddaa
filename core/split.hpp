#pragma once
// A text cut at every separator, for the readers of stored lines and of argument lists.
#include <string_view>
#include <vector>

namespace quotivo {

// The pieces between the separators, empty ones included: n separators give n + 1 pieces.
inline std::vector<std::string_view> split(std::string_view s, char by) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = s.find(by, from);
        out.push_back(s.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

}  // namespace quotivo
