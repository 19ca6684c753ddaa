/*
 * Turns a sum, given either as separate terms or as one pasted text, into rows of three text
 * fields joined by operator codes, or into a refusal that says what is wrong and where. A paste is
 * first cut into operands and operators by paste_reader, which brings each operand to the plain
 * form that parse_operand reads; a term list goes there directly, so both obey the same field
 * rules. Reading stops at the first fault found. refusal_text then words that fault from its kind,
 * fragment, position, field and count.
 */
#include "core/expression_text.hpp"

#include "core/characters.hpp"
#include "core/quoted_text.hpp"

namespace quotivo {

namespace {

using fields = std::array<std::string, mg_num>;

// The keypad types digits into every field and a minus only at the front of the whole part,
// at most 7 characters a field.
std::optional<refusal_kind> check_field(const std::string& text, int field) {
    // The length is in bytes and includes the minus: "-123456" just fits, "-1234567" does not. An
    // empty field passes, and so does a lone "-" in the whole part.
    if (text.size() > 7) return refusal_kind::field_too_long;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (is_digit(c)) continue;
        if (c == '-' && field == 0 && i == 0) continue;
        return c == '-' ? refusal_kind::misplaced_minus : refusal_kind::not_a_digit;
    }
    return std::nullopt;
}

// One operand: "W,N,D", or words separated by single blanks ("W", "N/D", "W N/D").
std::optional<fields> parse_operand(const std::string& arg, int position, const std::string& typed,
                                    expression_refusal& why) {
    fields f;
    // Records the reason in `why` and gives the empty result, so that a caller can return its own
    // half-filled expression with the reason in it. The field stays -1 when the operand's form is
    // at fault rather than one of its fields.
    const auto fail = [&](refusal_kind k, int field = -1) {
        why = {k, typed, {}, position, field, 0};
        return std::nullopt;
    };
    if (arg.find(',') != std::string::npos) {
        // With one comma c2 is npos; with three or more the last search finds another. Empty
        // fields are kept, so ",," is a row of three empty ones. Blanks are not trimmed here and
        // fail the field check.
        const std::size_t c1 = arg.find(',');
        const std::size_t c2 = arg.find(',', c1 + 1);
        if (c2 == std::string::npos || arg.find(',', c2 + 1) != std::string::npos)
            return fail(refusal_kind::commas);
        f = {arg.substr(0, c1), arg.substr(c1 + 1, c2 - c1 - 1), arg.substr(c2 + 1)};
    } else {
        // Only ' ' separates words; a tab stays in its word and cannot pass the field check.
        std::vector<std::string> words;
        std::size_t i = 0;
        while (i < arg.size()) {
            while (i < arg.size() && arg[i] == ' ') ++i;
            const std::size_t start = i;
            while (i < arg.size() && arg[i] != ' ') ++i;
            if (i > start) words.push_back(arg.substr(start, i - start));
        }
        if (words.empty()) return fail(refusal_kind::empty_operand);
        if (words.size() > 2) return fail(refusal_kind::operand_form);
        std::string fraction_part;
        if (words.size() == 2) {
            f[0] = words[0];
            fraction_part = words[1];
            if (fraction_part.find('/') == std::string::npos) return fail(refusal_kind::mixed_form);
        } else if (words[0].find('/') != std::string::npos) {
            fraction_part = words[0];
            // The example gives "-", "3", "4". Left in the numerator, the minus would be refused
            // as misplaced, which is what happens to the single term "1 -3/4".
            if (fraction_part[0] == '-') {  // -3/4: the sign goes to the whole part
                f[0] = "-";
                fraction_part.erase(0, 1);
            }
        } else {
            f[0] = words[0];
        }
        if (!fraction_part.empty()) {
            // A slash is certain here, since both ways in have looked for one. Either side of it
            // may be empty.
            const std::size_t slash = fraction_part.find('/');
            if (fraction_part.find('/', slash + 1) != std::string::npos)
                return fail(refusal_kind::slashes);
            f[1] = fraction_part.substr(0, slash);
            f[2] = fraction_part.substr(slash + 1);
        }
    }
    // Checked in the order W, N, D, so the leftmost bad field is the one named, whichever form the
    // operand was written in.
    for (int k = 0; k < mg_num; ++k)
        if (const auto bad = check_field(f[std::size_t(k)], k)) return fail(*bad, k);
    return f;
}

// The codes must stay equal to those of paste_reader::operator_at, as both end up in
// solve_input::operators. Fewer spellings count here: "*", ":" and "X" give -1.
int operator_index(std::string_view op) {
    if (op == "+") return 0;
    if (op == "-") return 1;
    if (op == "x" || op == "×") return 2;
    if (op == "/" || op == "÷") return 3;
    return -1;
}

parsed_expression refused(expression_refusal why) {
    parsed_expression p;
    p.refusal = std::move(why);
    return p;
}

// For refusals tied to no single field or character: field is -1 and `what` is empty.
parsed_expression refused(refusal_kind k, std::string fragment = {}, int position = 0,
                          int count = 0) {
    return refused(expression_refusal{k, std::move(fragment), {}, position, -1, count});
}

// ---- the paste's reader ------------------------------------------------------------------

// Length of the UTF-8 sequence at the start of s (1 for a byte that starts none).
std::size_t char_length(std::string_view s) {
    // The first byte gives the length: U+2212 starts with 0xe2, so 3. A cut-off or malformed
    // sequence is taken byte by byte, so a loop stepping by this length still advances and stays
    // inside the text. s must not be empty.
    const auto c = static_cast<unsigned char>(s[0]);
    const std::size_t n = c < 0xc0 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
    if (n > s.size()) return 1;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) return 1;
    return n;
}

bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }


bool minus_sign(std::string_view ch) { return ch == "-" || ch == "\u2212"; }

// The closing mark of a quote opened by ch, or "" when ch opens none.
std::string_view quote_closer(std::string_view ch) {
    if (ch == "\"" || ch == "'") return ch;
    if (ch == "\u201c" || ch == "\u201e") return "\u201d";  // “…” and „…”
    if (ch == "\u2018") return "\u2019";                    // ‘…’
    return {};
}
bool closes(std::string_view ch, std::string_view closer) {
    // „…“ is the German pair; “…“ turns up too.
    return ch == closer || (closer == "\u201d" && ch == "\u201c");
}

struct operand_text {
    std::string text;       // blanks single, the minus ASCII: what parse_operand reads
    // Byte offsets into the trimmed text, end exclusive. Quote marks and a sign set apart by
    // blanks lie inside the span, so a refusal can show the operand as typed.
    std::size_t begin = 0;  // the typed span in the pasted text
    std::size_t end = 0;
    bool mixable = false;  // one plain word without "/" or ",": a mixed number's whole part
    bool quoted = false;
};

// Without the ASCII blanks and line ends around it.
std::string_view trimmed(std::string_view s) {
    // No-break and thin spaces are not ASCII and stay; read() skips them through is_blank.
    const auto ws = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return s;
}

// Scans the paste once from left to right, then splits the operands into fields. want_operand_
// says what is due next: while it is true there are as many operators as operands, while it is
// false one operand more. That balance is what lets read() take ops_[k] for every operand but the
// last. The object holds a view of the text, which must outlive it, and its lists are not cleared,
// so read() is for one call.
class paste_reader {
public:
    explicit paste_reader(std::string_view text) : s_(trimmed(text)) {}

    parsed_expression read() {
        // Counted in bytes after trimming, so "×" counts as two.
        if (s_.size() > 400) return refused(refusal_kind::too_long);
        std::size_t i = 0;
        std::string sign;  // a minus waiting for its operand
        std::size_t sign_at = 0;
        bool solve = false;
        while (i < s_.size()) {
            const std::string_view ch = at(i);
            if (is_blank(ch)) {
                i += ch.size();
                continue;
            }
            // An "=" ends the scan. Blanks may follow it, but in "1+2=3" the 3 leads to a refusal.
            if (ch == "=") {
                for (std::size_t j = i + 1; j < s_.size(); j += at(j).size())
                    if (!is_blank(at(j))) return refused(refusal_kind::equals_not_at_end, "=");
                solve = true;
                break;
            }
            const int op = operator_at(i);
            if (op >= 0) {
                if (want_operand_) {
                    // Where an operand is due a minus is a sign, elsewhere an operator: "1 - -3"
                    // gives 1, the operator, then -3.
                    if (op == 1 && sign.empty()) {  // the sign of the operand that follows
                        sign = "-";
                        sign_at = i;
                        i += ch.size();
                        // In "- + 3" the minus becomes an operand by itself. Were it left waiting
                        // as a sign, the "+" would be refused for want of an operand before it.
                        if (!operand_follows(i)) {  // a lone minus: a whole part of its own
                            add_operand({"-", sign_at, i, false});
                            sign.clear();
                        }
                        continue;
                    }
                    // With nothing read yet the operator opens the text; otherwise it follows
                    // another operator, and that earlier one is named: "1 + × 2" reports "+".
                    if (ops_.empty() && operands_.empty())
                        return refused(refusal_kind::operand_missing_before, std::string(ch));
                    return refused(refusal_kind::operand_missing_after, last_op_);
                }
                ops_.push_back(op);
                last_op_ = std::string(ch);
                want_operand_ = true;
                i += ch.size();
                continue;
            }
            operand_text o;
            const std::size_t start = i;
            // Everything between the marks is one operand, so it may hold blanks. Operators are
            // not looked for inside; a "+" there is refused by check_chars.
            if (const std::string_view closer = quote_closer(ch); !closer.empty()) {
                std::size_t j = i + ch.size();
                while (j < s_.size() && !closes(at(j), closer)) j += at(j).size();
                if (j >= s_.size()) return refused(refusal_kind::unclosed_quote, std::string(ch));
                const std::size_t end = j + at(j).size();
                if (auto bad = check_chars(i + ch.size(), j, start, end, true)) return *bad;
                o = {normalised(i + ch.size(), j), start, end, false, true};
                i = end;
            } else {
                // The word has at least one character, since blanks, "=", operators and opening
                // quotes were dealt with above; so the scan always advances.
                std::size_t j = i;
                while (j < s_.size() && word_char(j)) j += at(j).size();
                // Done before the test for a missing operator, so "1 + 2 cm" is refused for its
                // letters.
                if (auto bad = check_chars(i, j, start, j, false)) return *bad;
                o = {normalised(i, j), start, j, false, false};
                o.mixable = o.text.find_first_of("/,") == std::string::npos;
                i = j;
                // Blanks decide: "1/2" is one word and a fraction, "1 / 2" is three words and a
                // division. This needs operator_at to leave "/" out.
                if (o.text == "/") {  // the division, with blanks around it
                    if (want_operand_ && ops_.empty())
                        return refused(refusal_kind::operand_missing_before, "/");
                    if (want_operand_)
                        return refused(refusal_kind::operand_missing_after, last_op_);
                    ops_.push_back(3);
                    last_op_ = "/";
                    want_operand_ = true;
                    continue;
                }
            }
            // The span is widened back to the sign, so "- 3" is read as "-3" but shown as typed.
            // mixable was settled without the sign, so "-1 1/2" can still join up.
            if (!sign.empty()) {
                o.text.insert(0, sign);
                o.begin = sign_at;
                sign.clear();
            }
            if (want_operand_) {
                add_operand(std::move(o));
                continue;
            }
            // Two operands side by side: a whole number and a fraction make a mixed number.
            operand_text& last = operands_.back();
            const bool plain_fraction = !o.quoted && o.text.find('/') != std::string::npos &&
                                        o.text.find(',') == std::string::npos;
            // For "1 1/2" the second word is added after one blank and the span now ends behind
            // it. Clearing mixable keeps a further word out: "1 1/2 3/4" is refused for its
            // missing operator.
            if (last.mixable && !last.quoted && plain_fraction) {
                last.text += " " + o.text;
                last.end = o.end;
                last.mixable = false;
                continue;
            }
            return refused(refusal_kind::operator_missing, typed(o));
        }
        // This test must come first: after an empty paste or a lone "=" want_operand_ is still
        // true, but there is no last operator to name.
        if (operands_.empty()) return refused(refusal_kind::no_expression);
        if (want_operand_) return refused(refusal_kind::operand_missing_after, last_op_);
        if (operands_.size() < 2) return refused(refusal_kind::too_few_operands);
        if (operands_.size() > std::size_t(mg_fractions_max))
            return refused(refusal_kind::too_many_operands, {}, 0, mg_fractions_max);

        parsed_expression p;
        solve_input in;
        in.rows = int(operands_.size());
        // Fields are split only after the whole text has passed the scan, so a missing operator is
        // reported before an overlong number. On failure parse_operand has already filled
        // p.refusal.
        for (std::size_t k = 0; k < operands_.size(); ++k) {
            const std::string t = typed(operands_[k]);
            const std::optional<fields> f =
                parse_operand(operands_[k].text, int(k + 1), t, p.refusal);
            if (!f) return p;
            in.fields[k] = *f;
            p.typed[k] = t;
            if (k + 1 < operands_.size()) in.operators[k] = ops_[k];
        }
        p.input = in;
        p.solve = solve;
        return p;
    }

private:
    // The whole character at i, as a view. i must lie before the end, because char_length reads
    // the first byte.
    std::string_view at(std::size_t i) const { return s_.substr(i, char_length(s_.substr(i))); }

    // The operator that starts at i: 0 + , 1 - −, 2 × * x, 3 ÷ :, or -1. An x counts only
    // where it stands apart from letters ("2x3", "2 x 3"; not "hex").
    int operator_at(std::size_t i) const {
        const std::string_view ch = at(i);
        if (ch == "+") return 0;
        if (minus_sign(ch)) return 1;
        if (ch == "*" || ch == "\u00d7") return 2;
        if (ch == "x" || ch == "X") {
            // In "3xy" the x has a letter after it, so it gives -1 and stays in the word, which
            // check_chars then refuses for its letters.
            const bool before = i > 0 && ascii_letter(s_[i - 1]);
            const bool after = i + 1 < s_.size() && ascii_letter(s_[i + 1]);
            return before || after ? -1 : 2;
        }
        if (ch == "\u00f7" || ch == ":") return 3;
        return -1;
    }

    // Part of an operand's word: anything but blanks, operators, "=" and quotes. A minus right
    // after a comma stays in the word ("1,-2,3"), for the field check to name.
    bool word_char(std::size_t i) const {
        const std::string_view ch = at(i);
        if (is_blank(ch) || ch == "=" || !quote_closer(ch).empty()) return false;
        // In all other places a minus ends the word, so "5-3" splits into two operands and an
        // operator.
        if (minus_sign(ch)) return i > 0 && s_[i - 1] == ',';
        return operator_at(i) < 0;
    }

    // Tells a sign from a lone minus: after any blanks a word or an opening quote must come. A
    // second minus is neither, so "--3" reads as the operand "-", a subtraction and 3.
    bool operand_follows(std::size_t i) const {
        while (i < s_.size() && is_blank(at(i))) i += at(i).size();
        return i < s_.size() && (word_char(i) || !quote_closer(at(i)).empty());
    }

    // Only what the keypad types: digits, and the "/" "," and "-" that spell the three fields;
    // inside quotes the blank of a mixed number too.
    std::optional<parsed_expression> check_chars(std::size_t from, std::size_t to,
                                                 std::size_t typed_from, std::size_t typed_to,
                                                 bool quoted) const {
        // Position 0 stands for a word that comes after a finished operand; it has no number of
        // its own, and refusal_text names it by its text alone.
        const int position = want_operand_ ? int(operands_.size()) + 1 : 0;
        const std::string word(s_.substr(typed_from, typed_to - typed_from));
        for (std::size_t j = from; j < to; j += at(j).size()) {
            const std::string_view ch = at(j);
            if (is_digit(ch[0]) || ch == "/" || ch == "," || minus_sign(ch) ||
                (quoted && is_blank(ch)))
                continue;
            if (ascii_letter(ch[0])) return refused(refusal_kind::letters, word, position);
            expression_refusal r{refusal_kind::character, word, std::string(ch), position, -1, 0};
            return refused(std::move(r));
        }
        return std::nullopt;
    }

    // The operand's text for parse_operand: blank runs as one blank, the minus as "-".
    std::string normalised(std::size_t from, std::size_t to) const {
        std::string out;
        bool gap = false;
        for (std::size_t j = from; j < to; j += at(j).size()) {
            const std::string_view ch = at(j);
            if (is_blank(ch)) {
                // A blank is only noted here and written when another character follows, so blanks
                // at either end vanish: " 1   1/2 " gives "1 1/2".
                gap = !out.empty();
                continue;
            }
            if (gap) out += ' ';
            gap = false;
            out += minus_sign(ch) ? std::string_view("-") : ch;
        }
        return out;
    }

    std::string typed(const operand_text& o) const {
        return std::string(s_.substr(o.begin, o.end - o.begin));
    }

    // Storing the operand and clearing want_operand_ belong together; one without the other would
    // break the balance between operands_ and ops_.
    void add_operand(operand_text o) {
        operands_.push_back(std::move(o));
        want_operand_ = false;
    }

    std::string_view s_;
    std::vector<operand_text> operands_;
    std::vector<int> ops_;
    // The operator as typed, for the refusal of a missing operand, since ops_ keeps only codes.
    std::string last_op_;
    bool want_operand_ = true;
};

// The index follows the order W, N, D; the -1 of a refusal tied to no field gives "field".
std::string field_name(int field) {
    static constexpr const char* names[] = {"whole part", "numerator", "denominator"};
    return field >= 0 && field < 3 ? names[field] : "field";
}

}  // namespace

// error_text is used for operand_refused alone. Positions count from 1, and a kind outside the
// switch gives an empty text.
std::string refusal_text(const expression_refusal& r, std::string_view error_text) {
    const std::string frag = quoted_text(r.fragment);
    const std::string operand = "operand " + std::to_string(r.position) + " " + frag + ": ";
    // A word that is no operand is named by its place when it has one.
    const std::string place = r.position > 0 ? operand : frag + ": ";
    switch (r.kind) {
    case refusal_kind::no_expression:
        return "no expression";
    case refusal_kind::no_operands:
        return "no operands (try --help)";
    case refusal_kind::too_long:
        return "the text is too long for an expression";
    case refusal_kind::too_few_operands:
        return "at least 2 operands are needed";
    case refusal_kind::too_many_operands:
        return "at most " + std::to_string(r.count) + " operands are possible";
    case refusal_kind::operand_missing_after:
        return "an operand is missing after " + frag;
    case refusal_kind::operand_missing_before:
        return "an operand is missing before " + frag;
    case refusal_kind::operator_missing:
        return "an operator is missing before " + frag;
    case refusal_kind::unknown_operator:
        // Here the position counts operators, not operands: 1 is the one between the first two
        // operands.
        return "operator " + std::to_string(r.position) + " " + frag + ": expected + - x × / ÷";
    case refusal_kind::letters:
        return place + "letters cannot be typed on the keypad";
    case refusal_kind::character:
        return place + quoted_text(r.what) + " cannot be typed on the keypad";
    case refusal_kind::equals_not_at_end:
        return frag + " may stand only at the end";
    case refusal_kind::unclosed_quote:
        return "the quote mark " + frag + " is not closed";
    case refusal_kind::field_too_long:
        return operand + "the " + field_name(r.field) + " has more than 7 characters";
    case refusal_kind::misplaced_minus:
        return operand + "the " + field_name(r.field) +
               " holds a minus sign, which may stand only at the front of the whole part";
    case refusal_kind::not_a_digit:
        return operand + "the " + field_name(r.field) + " holds a character other than a digit";
    case refusal_kind::commas:
        return operand + "write the three fields as W,N,D with exactly two commas";
    case refusal_kind::mixed_form:
        return operand + "expected \"W N/D\"";
    case refusal_kind::operand_form:
        return operand + "expected W, N/D or \"W N/D\"";
    case refusal_kind::slashes:
        return operand + "more than one \"/\"";
    case refusal_kind::empty_operand:
        return operand + "empty operand (write ,, for an empty row)";
    case refusal_kind::nothing_to_solve:
        return "every operand is empty: nothing to solve";
    case refusal_kind::operand_refused:
        return operand + std::string(error_text);
    case refusal_kind::no_room:
        return "at most " + std::to_string(r.count) + " operands fit on this screen";
    }
    return {};
}

// Undoes the quoting that read() accepts, for a fragment that still has its marks. Only a matching
// pair comes off; otherwise the fragment is returned whole. The result is a view into the caller's
// text.
std::string_view without_quotes(std::string_view fragment) {
    if (fragment.empty()) return fragment;
    const std::string_view open = fragment.substr(0, char_length(fragment));
    const std::string_view closer = quote_closer(open);
    if (closer.empty()) return fragment;
    for (const std::string_view end : {closer, std::string_view("\u201c")}) {
        // The size test keeps a lone straight quote from serving as both opening and closing mark.
        // closes() admits “ only where ” is due.
        if (fragment.size() >= open.size() + end.size() && fragment.ends_with(end) &&
            closes(end, closer))
            return fragment.substr(open.size(), fragment.size() - open.size() - end.size());
    }
    return fragment;
}

parsed_expression parse_expression_terms(const std::vector<std::string>& terms) {
    solve_input in;
    if (terms.empty()) return refused(refusal_kind::no_operands);
    // An even count means the list stops where an operator belongs, and that last term is named,
    // whatever it holds.
    if (terms.size() % 2 == 0) return refused(refusal_kind::operand_missing_after, terms.back());
    const std::size_t count = (terms.size() + 1) / 2;
    if (count < 2) return refused(refusal_kind::too_few_operands);
    if (count > static_cast<std::size_t>(mg_fractions_max))
        return refused(refusal_kind::too_many_operands, {}, 0, mg_fractions_max);
    in.rows = static_cast<int>(count);
    parsed_expression p;
    // Operand k stands at 2k and the operator after it at 2k+1, so five terms give three operands
    // and two operators. Each pair is checked from left to right, and the first fault ends the
    // loop.
    for (std::size_t k = 0; k < count; ++k) {
        const std::string& arg = terms[2 * k];
        const std::optional<fields> f = parse_operand(arg, static_cast<int>(k + 1), arg, p.refusal);
        if (!f) return p;
        in.fields[k] = *f;
        p.typed[k] = arg;
        if (k + 1 < count) {
            const int op = operator_index(terms[2 * k + 1]);
            if (op < 0)
                return refused(refusal_kind::unknown_operator, terms[2 * k + 1],
                               static_cast<int>(k + 1));
            in.operators[k] = op;
        }
    }
    p.input = in;
    return p;
}

parsed_expression parse_pasted_text(std::string_view text) { return paste_reader(text).read(); }

}  // namespace quotivo
