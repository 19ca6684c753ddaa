#pragma once
// What litehtml is given instead of the document itself, and what it reads first.
#include <QString>
#include <string>
#include "platform/lite_html/litehtml_fwd.hpp"

namespace quotivo::platform::lite_html {

// The document as litehtml needs it to lay it out as the web engine does. The blanks just
// inside a block or inline block (the operator boxes' "  +  ") start or end its line, where a
// browser drops them and litehtml keeps them. CSS pixel and point lengths in style sheets
// and style attributes are written as points of a fifth of a pixel (see container). Each
// <br> gets the empty line a browser gives it (see page_text.cpp).
QString layout_text(const QString& document);

// What layout_text puts before each <br>: a zero-width space.
inline constexpr char16_t break_space = u'\u200b';

// The browser's defaults the pages rely on, which litehtml does not carry.
const std::string& user_agent_css();

// The context every document of the process is made in: the defaults above parsed once.
// Documents only read it; a page's own style sheets stay in its document.
litehtml::context* master_context();

}  // namespace quotivo::platform::lite_html
