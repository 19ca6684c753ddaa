#pragma once
// Why a pasted expression was not put in the row, in every interface language, in
// the words of the screen: fractions, not operands, and what was typed quoted as it
// was typed. One text for each refusal of the expression reader. Pure, no Qt.
#include <string>
#include <string_view>

#include "core/expression_text.hpp"

namespace quotivo {

// The reason's text in language lang (0 to 18; out of range reads as English). Its places
// are filled in from r: {n} its position; {arg} its fragment (without the quote marks it was
// typed in) and {what} its character, both quoted with quoted_text; {field} the field's name;
// {most} its count; {error} is `error_text`, the calculator's own error text, for
// operand_refused.
std::string paste_reason_text(int lang, const expression_refusal& r,
                              std::string_view error_text = {});

// The text before its places are filled in.
std::string_view paste_reason_pattern(int lang, refusal_kind k);

}  // namespace quotivo
