#pragma once
// The page document loaded into the HTML view.
#include <string>
#include <string_view>

namespace quotivo {

struct page_head {
    std::string m_header;    // doctype, head and the style sheet
    std::string m_header1;   // body tag and wrapper opening tag
    std::string m_footter1;  // "<br><br></div></body>"
};

// The pages' type, first choice first: the body, the wrapper and the .math rule name it.
inline constexpr std::string_view page_fonts = "Helvetica,Verdana,Sans-serif,Geneva,Futura,Arial";

// The smallest page in the pages' type, with the digits and signs a solution shows, drawn in
// the page colour: a cold engine loads it first to start and load those fonts.
std::string starter_document();

// A stored colour text for the style sheet: every "0x" (any case) becomes "#".
std::string css_colour(std::string_view text);
// accent is the theme's btnovercolor as stored ("0x1921d1").
page_head update_header_font(const std::string& accent, int res_format);
// The replacements applied to a piece of markup before it is loaded.
std::string normalise_markup(const std::string& text);
// m_header + m_header1 + normalised text + five <br> + m_footter1.
std::string page_document(const std::string& text, const page_head& head);

}  // namespace quotivo
