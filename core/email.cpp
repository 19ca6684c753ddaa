#include "core/email.hpp"

#include <array>
#include <string_view>

namespace quotivo {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool matches_at(std::string_view text, std::size_t at, std::string_view pattern, bool any_case) {
    if (text.size() - at < pattern.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char a = text[at + i], b = pattern[i];
        if (any_case ? lower(a) != lower(b) : a != b) return false;
    }
    return true;
}

// Patterns start with a character that has no case, so the first one can be searched as it is.
std::string replace_all(std::string_view t, std::string_view pattern, std::string_view by, bool any_case) {
    std::string out;
    out.reserve(t.size() + 16);
    std::size_t i = 0;
    while (i < t.size()) {
        std::size_t at = t.find(pattern[0], i);
        while (at != std::string_view::npos && !matches_at(t, at, pattern, any_case))
            at = t.find(pattern[0], at + 1);
        if (at == std::string_view::npos) {
            out.append(t.substr(i));
            break;
        }
        out.append(t.substr(i, at - i));
        out.append(by);
        i = at + pattern.size();
    }
    return out;
}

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
        if (end == std::string_view::npos) break;   // no later "<" can close either
        out.append(t.substr(i, at - i));
        i = end + 1;
    }
    out.append(t.substr(i));
    return out;
}

}  // namespace

std::string email_text(const std::string& markup, const signature* sig) {
    std::string b = markup;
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
    for (const auto& [from, to] : entities) b = replace_all(b, from, to, true);

    b = "<br>" + b;
    b = replace_all(b, "↑", "^", false);
    b = replace_all(b, "<div class=\"end\"></end>", "", false);
    b = replace_all(b, "<br>", "\r\n", true);
    b = open_whole_boxes(b);
    return remove_tags(b);
}

std::string uri_component(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || c == '.' || c == '!' || c == '~' || c == '*' ||
                          c == '\'' || c == '(' || c == ')';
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
