/*
 * Builds the HTML shown for a piece of markup. update_header_font makes the fixed parts from the
 * accent colour and the result format; page_document puts them around the text, which
 * normalise_markup first tidies in a chain of passes. The passes rest on two scanners:
 * per_space_run, which hands over white space run by run, and replace_all, which swaps fixed
 * patterns. Their order matters, since some create the line feeds or breaks that later ones look
 * for. No state is kept between calls.
 */
#include "core/page.hpp"

#include "core/characters.hpp"
#include "core/replace.hpp"

#include <array>
#include <string_view>

namespace quotivo {

std::string css_colour(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound on i + 1 keeps a final "0" from reading past the end; it is copied as it is.
        // "0x1921d1" gives "#1921d1".
        if (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            out += '#';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string starter_document() {
    // The entities are the non-breaking hyphen, ×, ÷ and ≈. The digits are bold and the rest is
    // normal weight, so both weights get used.
    return "<!DOCTYPE HTML><body style=\"color: #fbfbfb; background: #fbfbfb; font-family: " +
           std::string(page_fonts) +
           "; white-space: nowrap;\"><b>0123456789</b> + &#8209; &#215; &#247; = &#8776; "
           "1/2</body>";
}

page_head update_header_font(const std::string& accent, int res_format) {
    const std::string c = css_colour(accent);
    // Completes the "vertical-align: " of div.wholenumber, so it must start with the value of that
    // property. Format 0 sets the whole number large and bold on the baseline; the others centre
    // it in normal weight.
    const std::string w = res_format == 0 ? "baseline; font-size: 1.3em; font-weight: bold;"
                                          : "middle; font-weight: normal; top: -2px;";
    // Line height of div.font1 alone; the wrapper div in m_header1 picks its own below.
    const std::string l1 = res_format == 0 ? "1.3" : res_format == 1 ? "1.5" : "1.2";

    struct rule {
        std::string selector;
        std::string declarations;
    };
    // The count must match the list: a missing entry would leave an empty selector with empty
    // braces in the sheet. The entries are written out in this order, and in CSS the later of two
    // equally specific rules wins.
    const std::array<rule, 23> rules{{
        {".math", "font-family: " + std::string(page_fonts) + ";"},
        {"div.math", "width: 100%; text-align: center; word-spacing: normal;"},
        {"span.baseline", "font-weight: normal; vertical-align: middle;"},
        {"div.operator",
         "display: inline-block; position: relative; vertical-align: baseline; font-weight: "
         "normal; "
         "font-size: 1.3em; color: #000000;"},
        {"div.wholenumber", "display: inline-block; position: relative; vertical-align: " + w},
        {".wholenumber span.divider", "position: absolute; top: 0px; display: none;"},
        {"div.fraction",
         "display: inline-block; position: relative; vertical-align: middle; white-space: nowrap;"},
        {"div.numerator",
         "padding-top: 0px; padding-left: 5px; padding-right: 5px; padding-bottom: 0px; "
         "text-align: center;"},
        {"div.divider", "position: absolute; top: 0px; display: none;"},
        {"div.denominator",
         "margin-left: 2px; margin-right: 2px; border-top: 2px solid #313131; padding-top: 0px; "
         "padding-left: 3px; padding-right: 3px; padding-bottom: 0px; text-align: center; "
         "top:-2px;"},
        {"div.sqrt",
         "display: inline-block; position: relative; margin-left: 0px; margin-right: 2px; "
         "border-top: 3px "
         "solid #313131; padding-top: 0px; padding-left: 3px; padding-right: 3px; padding-bottom: "
         "0px; "
         "text-align: center; top: 0px;"},
        {"div.sqrtsign",
         "display: inline-block; position: relative; margin: 0px; border: 0px; padding-top: 0px; "
         "padding: "
         "0px; font-size: 1.0em; font-weight: bold; text-align: center; top: 0px;"},
        {"div.sqrtsign2",
         "display: inline-block; position: relative; margin: 0px; border: 0px; padding-top: 0px; "
         "padding: "
         "0px; font-size: 1.8em; font-weight: bold; text-align: center; top: 0.2em;"},
        {"sup ",
         "display: inline-block; position: relative; font-weight: normal; font-size: 0.8em; "
         "text-align: left;"},
        {"sub ",
         "display: inline-block; position: relative; font-weight: normal; font-size: 0.8em; "
         "text-align: left;"},
        {"div.original ",
         "display: inline-block; position: relative; top: 0px; left: 0px; color: " + c +
             "; font-weight: normal; font-size: 1.0em; text-align: left; line-height: 1.2em;"},
        {"div.result ",
         "display: block; position: relative; top: 0px; left: 0px; color: #111111; font-weight: "
         "normal; "
         "font-size: 1.0em; text-align: left; line-height: 1.2em;"},
        {"div.font1 ",
         "position: relative; display: block; margin: 0px; padding-left: 5px; padding-right: 5px; "
         "font-size: "
         "1.0em; color: #111111; background: #b8fac3; line-height: " +
             l1 + "; vertical-align: middle; top: 0px; left: 0px;"},
        {"div.font2 ",
         "display: inline; font-size: 1.0em; color: #555555; line-height: 1.2; vertical-align: "
         "middle;"},
        {"div.font3 ",
         "display: inline; font-size: 1.0em; color: #555555; line-height: 1.2; vertical-align: "
         "middle;"},
        // The last three end without a semicolon.
        {"div.style_green",
         "display: block; position: relative; margin: 0px; padding-left: 5px; padding-right: 5px; "
         "font-size: "
         "1.0em; color: " +
             c +
             "; background: #f0f0f0; line-height: 1.2; vertical-align: middle; top: 0px; left: "
             "0px"},
        {"div.style_grey",
         "display: block; position: relative; margin: 0px; padding-left: 5px; padding-right: 5px; "
         "font-size: "
         "0.8em; color: #111111; background: #f0f0f0; line-height: 1.0; text-align: left; "
         "vertical-align: "
         "middle; top: 0px; left: 0px"},
        {"div.style_black",
         "display: block; position: relative; margin: 0px; padding-left: 5px; padding-right: 5px; "
         "font-size: "
         "1.0em; color: #111111; background: #f0f0f0; line-height: 1.2; text-align: left; "
         "vertical-align: "
         "middle; top: 0px; left: 0px"},
    }};

    page_head head;
    head.m_header = "<!DOCTYPE HTML><head><style type=\"text/css\">";
    for (const auto& r : rules) head.m_header += r.selector + "{" + r.declarations + "}";
    head.m_header += "</style></head>";

    const std::string font(page_fonts);
    head.m_header1 = "<body style=\"color: #111111; font-family: " + font +
                     "; background: #fbfbfb; margin: 10px; white-space: nowrap;\">";
    head.m_header1 +=
        "<div style=\"width: 200%; position: relative; display: block; margin: 0px; border: 0px; "
        "padding: 0px; "
        "color: #434343; background: #fbfbfb; font-family: " +
        font +
        "; font-weight: normal; font-size: 1.0em; font-style: normal; font-variant: normal; "
        "text-decoration: "
        "none; text-align: left; vertical-align: baseline; top: 0px; left: 0px; white-space: "
        "nowrap; "
        "line-height: " +
        std::string(res_format == 1 ? "1.5" : "1.3") + ";\">";
    // Closes the wrapper div and the body that m_header1 opens, so the two must change together.
    head.m_footter1 = "<br><br></div></body>";
    return head;
}

namespace {

// A line ends at "\n" or "\r"; white space is is_page_blank's (characters.hpp).
bool is_line_end(char c) { return c == '\n' || c == '\r'; }

// Returns from itself when no white space stands there, and the text's length at the end. The
// signature is the one replace_all wants for resume.
std::size_t run_end(std::string_view t, std::size_t from) {
    while (from < t.size() && is_page_blank(t[from])) ++from;
    return from;
}

// Calls on_run(out, text, start, end) for every run of white space; everything else is copied.
template <typename OnRun>
std::string per_space_run(std::string_view t, OnRun on_run) {
    std::string out;
    out.reserve(t.size() + 16);
    std::size_t i = 0;
    while (i < t.size()) {
        std::size_t start = i;
        while (start < t.size() && !is_page_blank(t[start])) ++start;
        out.append(t.substr(i, start - i));
        if (start == t.size()) break;
        // The callback returns where to go on. That must be at or past the run's end, because
        // handing back the start would find the same run again and never finish.
        i = on_run(out, t, start, run_end(t, start));
    }
    return out;
}

// White space at the start of the text and right after each line end goes. Within one run of
// white space that means: from the start of the text, or from just after its first line end.
std::string trim_line_starts(std::string_view t) {
    // In "a \n  b" the run keeps its first blank and the line feed and loses the two blanks after
    // it, giving "a \nb". A run without a line end that is not at the start of the text is kept
    // whole.
    return per_space_run(t,
                         [](std::string& out, std::string_view t, std::size_t i, std::size_t end) {
                             std::size_t keep_to = end;
                             if (i == 0) {
                                 keep_to = 0;
                             } else {
                                 for (std::size_t k = i; k < end; ++k)
                                     if (is_line_end(t[k])) {
                                         keep_to = k + 1;
                                         break;
                                     }
                             }
                             out.append(t.substr(i, keep_to - i));
                             return end;
                         });
}

// White space before the end of the text or before a line end goes: a run reaching the end of
// the text goes whole; otherwise the run loses everything before its last line end.
std::string trim_line_ends(std::string_view t) {
    return per_space_run(t,
                         [](std::string& out, std::string_view t, std::size_t i, std::size_t end) {
                             if (end == t.size()) return end;
                             std::size_t drop_to = i;
                             // Searched from the back, so the last line end is found and kept: "a
                             // \n\nb" becomes "a\nb", and blank lines disappear here.
                             for (std::size_t k = end; k > i; --k)
                                 if (is_line_end(t[k - 1])) {
                                     drop_to = k - 1;
                                     break;
                                 }
                             out.append(t.substr(drop_to, end - drop_to));
                             return end;
                         });
}

// Each match of `pattern` (any case) is replaced; with skip_space the white space after it goes too.
std::string replace_ci(std::string_view t, std::string_view pattern, std::string_view by,
                       bool skip_space = false) {
    // The patterns passed here begin with a bracket or a line feed, characters without case, as
    // replace_all requires.
    return replace_all(t, pattern, by, letter_case::any, skip_space ? run_end : nullptr);
}

// White space, the sign, white space: replaced by " <entity> ".
std::string spaced_sign(std::string_view t, char sign, std::string_view entity) {
    return per_space_run(
        t, [&](std::string& out, std::string_view t, std::size_t i, std::size_t end) {
            // White space on both sides tells a comparison sign from a tag, whose name stands
            // right behind its bracket. The first test keeps end + 1 inside the text.
            if (end + 1 < t.size() && t[end] == sign && is_page_blank(t[end + 1])) {
                out += ' ';
                out.append(entity);
                out += ' ';
                // The blanks behind the sign are used up too, since the closing space has already
                // been written.
                return run_end(t, end + 1);
            }
            out.append(t.substr(i, end - i));
            return end;
        });
}

std::string collapse_space(std::string_view t) {
    return per_space_run(t,
                         [](std::string& out, std::string_view t, std::size_t i, std::size_t end) {
                             if (end - i >= 2) out += "  ";
                             else out += t[i];
                             return end;
                         });
}

}  // namespace

std::string normalise_markup(const std::string& text) {
    std::string t = trim_line_starts(text);
    t = trim_line_ends(t);
    // Blanks after a break go first; then breaks turn into line feeds, so that typed line feeds
    // and breaks of any letter case end up as the same lower-case break below.
    t = replace_ci(t, "<br>", "<br>", true);
    t = replace_ci(t, "<br>", "\n");
    t = spaced_sign(t, '<', "&#60;");
    t = spaced_sign(t, '>', "&#62;");
    // Must come before collapse_space, which would shrink two line feeds in a row to two spaces
    // and lose the breaks.
    t = replace_ci(t, "\n", "<br>");
    t = collapse_space(t);
    // One break directly after a closing div is dropped; a second one stays, because replace_all
    // does not look again at what it has put in.
    t = replace_ci(t, "</div><br>", "</div>");
    // The break in front of a black block goes too, as the style sheet gives that block display:
    // block and it starts on a new line by itself.
    t = replace_ci(t, "<br><div class=\"style_black\">", "<div class=\"style_black\">");
    return t;
}

std::string page_document(const std::string& text, const page_head& head) {
    // Only the text goes through normalise_markup; the head parts are put in as they were built.
    return head.m_header + head.m_header1 + normalise_markup(text) + "<br><br><br><br><br>" +
           head.m_footter1;
}

}  // namespace quotivo
