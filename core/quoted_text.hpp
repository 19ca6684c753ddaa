#pragma once
// Outside text shown back in a one-line message: quoted, cut short, and harmless on a terminal.
#include <cstddef>
#include <string>
#include <string_view>

namespace quotivo {

// In double quotes, at most `limit` bytes of `text` and "..." after a cut, which falls only
// between characters. Control characters (C0, DEL, C1), bytes that are no UTF-8, '"' and '\'
// are escaped (\n, \t, \r, \xHH, \", \\), and so are the bidirectional controls (U+202E as
// \u202e); every other character stays as it is.
std::string quoted_text(std::string_view text, std::size_t limit = 40);

}  // namespace quotivo
