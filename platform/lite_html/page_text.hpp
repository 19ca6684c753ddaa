#pragma once
// What litehtml is given instead of the document itself, and what it reads first.
#include <QString>
#include <string>

namespace quotivo::platform::lite_html {

// The document as litehtml needs it to lay it out as the web engine does. The blanks just
// inside a block or inline block (the operator boxes' "  +  ") start or end its line, where a
// browser drops them and litehtml keeps them. CSS pixel and point lengths in style sheets
// and style attributes are written as points of a fifth of a pixel (see container). Each
// <br> gets the empty line a browser gives it (see page_text.cpp).
QString layout_text(const QString& document);

// The browser's defaults the pages rely on, which litehtml does not carry.
const std::string& user_agent_css();

}  // namespace quotivo::platform::lite_html
