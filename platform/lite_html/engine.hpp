#pragma once
// The HTML view's engine on litehtml: the page laid out and painted in the process by
// lite_html::view. No second process, no network and no scripts: litehtml has neither.
#include "platform/html_view_engine.hpp"

namespace quotivo::platform::lite_html {

// The one light engine of the process.
html_view_engine& light_engine();

}  // namespace quotivo::platform::lite_html
