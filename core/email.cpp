#include "core/email.hpp"

#include "core/characters.hpp"
#include "core/replace.hpp"

#include <array>
#include <string_view>

namespace quotivo {

namespace {

// Every whole-part box gives its content followed by one blank, so that "1" and "4/5" do not
// run together once the tags are gone. An opening tag with no closing one is left alone.
std::string open_whole_boxes(std::string_view t) {
    constexpr std::string_view open = "<div class=\"wholenumber\">";
    constexpr std::string_view close = "</div>";
    std::string out;
    out.reserve(t.size());
    std::size_t i = 0;
    while (i < t.size()) {
        const std::size_t at = t.find(open, i);
        if (at == std::string_view::npos) break;
        const std::size_t end = t.find(close, at + open.size());
        if (end == std::string_view::npos) break;
        out.append(t.substr(i, at - i));
        out.append(t.substr(at + open.size(), end - at - open.size()));
        out += ' ';
        i = end + close.size();
    }
    out.append(t.substr(i));
    return out;
}

// A tag is "<", at least one character, and the next ">".
std::string remove_tags(std::string_view t) {
    std::string out;
    out.reserve(t.size());
    std::size_t i = 0;
    while (i < t.size()) {
        const std::size_t at = t.find('<', i);
        if (at == std::string_view::npos) break;
        const std::size_t end = t.find('>', at + 2 > t.size() ? t.size() : at + 2);
        if (end == std::string_view::npos) break;  // no later "<" can close either
        out.append(t.substr(i, at - i));
        i = end + 1;
    }
    out.append(t.substr(i));
    return out;
}

// Where the closing "</div>" of a block whose content starts at `from` stands, nested blocks
// skipped; npos when it is missing.
std::size_t block_end(std::string_view t, std::size_t from) {
    int depth = 0;
    for (std::size_t i = from; i < t.size(); ++i) {
        if (t[i] != '<') continue;
        if (t.compare(i, 6, "</div>") == 0) {
            if (depth == 0) return i;
            --depth;
        } else if (t.compare(i, 4, "<div") == 0 && i + 4 < t.size() &&
                   (t[i + 4] == ' ' || t[i + 4] == '>')) {
            ++depth;
        }
    }
    return std::string_view::npos;
}

// Numbers in the visible text of a piece of markup; tags and character references hold none.
int numbers_in(std::string_view t) {
    int count = 0;
    bool in_number = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '<') {
            const std::size_t end = t.find('>', i);
            if (end == std::string_view::npos) break;
            i = end;
            in_number = false;
            continue;
        }
        if (t[i] == '&' && i + 1 < t.size() && t[i + 1] == '#') {
            const std::size_t end = t.find(';', i);
            if (end != std::string_view::npos && end - i <= 10) {
                i = end;
                in_number = false;
                continue;
            }
        }
        if (is_digit(t[i])) {
            if (!in_number) ++count;
            in_number = true;
        } else {
            in_number = false;
        }
    }
    return count;
}

std::string_view without_blanks(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

std::string readable(std::string_view t, int depth);

// A stacked fraction's numerator or denominator that holds more than one number reads as a
// whole only in parentheses once the bar is a "/".
std::string grouped(std::string_view part, int depth) {
    std::string inner = readable(part, depth + 1);
    if (numbers_in(inner) <= 1) return inner;
    std::string out = "(";
    out += without_blanks(inner);
    out += ')';
    return out;
}

// The markup rewritten so that its plain text reads as the page does: stacked fractions keep
// their grouping, the sign of a negative mixed number covers the whole number ("-1 4/5"), and
// the grey block of the common multiple stands on a line of its own.
std::string readable(std::string_view t, int depth) {
    constexpr std::string_view parts[] = {"<div class=\"fraction\"><div class=\"numerator\">",
                                          "<div class=\"denominator\">"};
    constexpr std::string_view sign_box = "<div class=\"operator\">&#8209;</div>";
    constexpr std::string_view whole_open = "<div class=\"wholenumber\">";
    constexpr std::string_view grey_open = "<div class=\"style_grey\">";
    std::string out;
    out.reserve(t.size() + 32);
    std::size_t i = 0;
    while (i < t.size()) {
        if (t[i] == '<' && depth < 8) {
            bool done = false;
            for (std::string_view open : parts) {
                if (t.compare(i, open.size(), open) != 0) continue;
                const std::size_t from = i + open.size();
                const std::size_t end = block_end(t, from);
                if (end == std::string_view::npos) break;
                out.append(open);
                out += grouped(t.substr(from, end - from), depth);
                i = end;  // the closing tag is copied below
                done = true;
                break;
            }
            if (done) continue;
            if (t.compare(i, sign_box.size(), sign_box) == 0) {
                std::size_t j = i + sign_box.size();
                while (j < t.size() && t[j] == ' ') ++j;
                if (t.compare(j, whole_open.size(), whole_open) == 0) {
                    out += "&#8209;";
                    i = j;
                    continue;
                }
            }
            if (t.compare(i, grey_open.size(), grey_open) == 0) {
                // What stood between the line and the block (blanks, the emptied box of its
                // last "=") would trail the line.
                constexpr std::string_view empty_box = "<div class=\"operator\"></div>";
                for (;;) {
                    while (!out.empty() && out.back() == ' ') out.pop_back();
                    if (out.size() < empty_box.size() ||
                        out.compare(out.size() - empty_box.size(), empty_box.size(), empty_box) !=
                            0)
                        break;
                    out.resize(out.size() - empty_box.size());
                }
                if (!out.empty() &&
                    !(out.size() >= 4 && out.compare(out.size() - 4, 4, "<br>") == 0))
                    out += "<br>";
                out.append(grey_open);
                i += grey_open.size();
                continue;
            }
        }
        out += t[i++];
    }
    return out;
}

}  // namespace

std::string email_text(const std::string& markup, const signature* sig) {
    std::string b = readable(markup, 0);
    if (sig) b += "<br><br>" + sig->site + "<br>" + sig->tagline + "<br>";

    // In this order: "%" becomes ";" first, so that both end up as "%25".
    constexpr std::array<std::pair<std::string_view, std::string_view>, 11> entities{{
        {"&#8209;", "-"},
        {"&#8734;", "∞"},
        {"&#177;", "±"},
        {"&#8746;", "∪"},
        {"&nbsp;", " "},
        {"&#62;", ">"},
        {"&#60;", "<"},
        {"%", ";"},
        {";", "%25"},
        {"#", "%23"},
        {"@", "%40"},
    }};
    for (const auto& [from, to] : entities) b = replace_all(b, from, to, letter_case::any);

    b = "<br>" + b;
    b = replace_all(b, "↑", "^", letter_case::exact);
    b = replace_all(b, "<div class=\"end\"></end>", "", letter_case::exact);
    b = replace_all(b, "<br>", "\r\n", letter_case::any);
    b = open_whole_boxes(b);
    return remove_tags(b);
}

std::string uri_component(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '!' ||
                          c == '~' || c == '*' || c == '\'' || c == '(' || c == ')';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string mailto_url(const std::string& plain_text, const std::string& product) {
    return "mailto: ?subject=" + product + "&body=" + uri_component(plain_text);
}

}  // namespace quotivo
