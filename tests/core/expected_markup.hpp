#pragma once
// Expected solution markup, written out from the style-2 fragments so tests state the
// page text independently of the code under test.
#include <string>

namespace quotivo::expected {

inline std::string fr(const std::string& n, const std::string& d) {
    return "<div class=\"fraction\"><div class=\"numerator\">" + n +
           "</div><div class=\"divider\">/</div><div class=\"denominator\">" + d + "</div></div>";
}
inline std::string whole(const std::string& w) {
    return "<div class=\"wholenumber\">" + w + "</div>";
}
inline std::string box(const std::string& s) { return " <div class=\"operator\">" + s + "</div> "; }
inline const std::string minus = box("&#8209;");
inline const std::string eq = std::string(" ") + box("=") + " ";
// an equals box cut at its "=": the line before the common-multiple block
inline const std::string eq_cut = "  <div class=\"operator\"></div> ";
// operator between operands in computed lines
inline std::string piece(const std::string& s) { return "  " + box(s) + "  "; }
// operator in the expression as typed
inline std::string typed_op(const std::string& s) { return box("  " + s + "  "); }
inline std::string green(const std::string& s) {
    return "<div class=\"style_green\">" + s + "</div><br>";
}
inline std::string black(const std::string& s) {
    return "<br><div class=\"style_black\">" + s + "</div><br>";
}
inline std::string grey(const std::string& s) {
    return "<div class=\"style_grey\">" + s + "</div><br> ";
}
// The rounding line: the result, its nearest fraction in the rounding's parts, that reduced.
inline std::string rounding_line(const std::string& result, const std::string& nearest,
                                 const std::string& reduced) {
    return black(result + " ≈ " + nearest + " = " + reduced);
}
// The decimal line: the result and its decimal text.
inline std::string decimal_line(const std::string& result, const std::string& decimal) {
    return black(result + eq + decimal);
}
inline const std::string nbsp5 = "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";

}  // namespace quotivo::expected
