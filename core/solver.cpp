/*
 * Solves a chain of up to mg_fractions_max operands and writes the worked solution as markup. run
 * checks and parses the rows into the working lists, then shrinks them: empty rows go, × and ÷ are
 * done left to right, and what is left is summed over a common denominator. The stages add their
 * lines to mg_result_, and the final page puts the answer in front of them. Showing and solving
 * share the lists: show_original and print_details also move signs into operators, so their place
 * in the order matters. A refusal drops the text built so far.
 */
#include "solver.hpp"

#include <cmath>
#include <string_view>

#include "characters.hpp"
#include "decimal_line.hpp"
#include "markup.hpp"
#include "nearest.hpp"
#include "number_text.hpp"
#include "operand.hpp"

namespace quotivo {

namespace {

const std::string_view k_division_by_zero = "ERROR: DIVISION BY ZERO<br>";

// A row left empty is marked by a NaN numerator, which run sets. NaN is neither below, equal to
// nor above 0, so the sign tests below pass it by.
bool is_absent(const fraction& f) { return std::isnan(f.numerator); }
bool is_zero_over_zero(const fraction& f) { return f.numerator == 0 && f.denominator == 0; }
bool is_product(std::string_view op) { return op == "×" || op == "÷"; }

// The working lists of one solve: operands and the operators between them, shrinking together.
struct working {
    // op[k] stands between f[k] and f[k + 1], so n operands go with n - 1 operators.
    std::array<fraction, mg_fractions_max> f{};
    std::array<std::string_view, mg_fractions_max - 1> op{};
    int n = 0;

    void erase_operand(int k) {
        for (int i = k; i + 1 < n; ++i) f[i] = f[i + 1];
    }
    void erase_operator(int k) {
        for (int i = k; i + 2 < n; ++i) op[i] = op[i + 1];
    }
    // Operand k together with the operator at index op_k; n shrinks by one.
    void erase(int k, int op_k) {
        // Both shifts use the old n, so it goes down last.
        erase_operand(k);
        erase_operator(op_k);
        --n;
    }
};

// Good for one run, which uses up w_ and mg_result_. The input and settings are held by reference
// and must outlive the object.
class solver {
public:
    solver(const solve_input& in, const solve_settings& s) : in_(in), set_(s) {
        style_.res_format = (s.res_format >= 0 && s.res_format < mg_res_styles) ? s.res_format : 2;
        style_.minus = s.minus;
        // Closes the lines of the working; run later searches for its equals sign to cut it off
        // again.
        eq_box_.assign(1, ' ');
        eq_box_ += style_.operator_box("=");
        eq_box_ += ' ';
    }

    solve_result run();

private:
    const std::string& frag(fragment f) const { return style_.frag(f); }
    std::string op_piece(std::string_view s) const {
        std::string r = "  ";
        r += frag(fragment::operator_open);
        r += s;
        r += frag(fragment::operator_close);
        r += "  ";
        return r;
    }
    int bracket_mode(int k, int n) const;
    void fold(int k);
    std::string typed_form(int row) const;
    std::string show_original();
    void print_details(int n);
    solve_result fail(std::string text);

    const solve_input& in_;
    const solve_settings& set_;
    markup_style style_;
    std::string eq_box_;
    working w_;
    std::string mg_result_;
};

solve_result solver::fail(std::string text) {
    solve_result r;
    r.outcome = solve_outcome::refused;
    r.mg_result = std::move(text);
    r.m_DP_max = set_.dp_max;
    return r;
}

// Brackets for a negative operand next to × or ÷, over the working lists.
int solver::bracket_mode(int k, int n) const {
    if (n <= 1) return 0;
    const bool before = k > 0 && is_product(w_.op[k - 1]);
    const bool after = k < n - 1 && is_product(w_.op[k]);
    return (before || after) ? 2 : 0;
}

// A negative operand after + or - takes its sign into the operator.
void solver::fold(int k) {
    fraction& f = w_.f[k];
    // Written as a negation so that NaN returns too. k must be at least 1, as the operator before
    // the operand is changed: 3 - (-2) becomes 3 + 2, while after × or ÷ the sign stays.
    if (!(f.numerator < 0)) return;
    if (w_.op[k - 1] == "-") {
        f.numerator = -f.numerator;
        w_.op[k - 1] = "+";
    } else if (w_.op[k - 1] == "+") {
        f.numerator = -f.numerator;
        w_.op[k - 1] = "-";
    }
}

std::string solver::typed_form(int row) const {
    // row counts typed rows, so it matches operand k only until run removes the empty ones. The
    // fields are shown rather than the parsed value, which keeps 1 4/5 from turning into 9/5.
    const auto& t = in_.fields[row];
    std::string s;
    // The magnitude of a text's whole-number reading: digits after an optional sign, up to
    // the first other character.
    auto int_value = [](const std::string& text) {
        size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
        return digit_run(text, i);
    };
    if (!t[0].empty() && t[0] != "-") {
        const double whole = int_value(t[0]);
        if (whole != 0) s += style_.whole_box(number_text(whole));
    }
    s += style_.fraction_markup(number_text(int_value(t[1])), number_text(int_value(t[2])));
    return s;
}

std::string solver::show_original() {
    std::string s;
    const int rows = w_.n;
    auto forces_brackets = [&](int k) {
        const bool before = k > 0 && is_product(w_.op[k - 1]);
        const bool after = k < rows - 1 && is_product(w_.op[k]);
        return before || after;
    };
    for (int k = 0; k < rows; ++k) {
        if (is_absent(w_.f[k])) continue;
        if (k > 0) {
            // Changes w_ for good: the sign moved into the operator here is what the later stages
            // calculate with.
            fold(k);
            // Behind empty rows at the start a plus is left out and a minus is printed, as the
            // sign of the first number. run treats such a row the same way when it removes it.
            if (!s.empty() || !is_absent(w_.f[k - 1]) || w_.op[k - 1] == "-") {
                s += frag(fragment::operator_open);
                s += "  ";
                s += w_.op[k - 1];
                s += "  ";
                s += frag(fragment::operator_close);
            }
        }
        const fraction& f = w_.f[k];
        if (f.numerator == 0) {
            s += "0";
        } else if (f.numerator > 0) {
            s += f.denominator == 1 ? number_text(f.numerator) : typed_form(k);
        } else {
            // fold has cleared negative numbers behind + and -, so this is the first operand or
            // one behind × or ÷.
            const bool b = forces_brackets(k);
            if (f.denominator == 1) {
                if (b) {
                    s += "(";
                    s += style_.minus_box();
                    s += " ";
                    s += number_text(-f.numerator);
                    s += ")";
                } else {
                    s += " ";
                    s += frag(fragment::operator_open);
                    s += style_.minus;
                    s += " ";
                    s += frag(fragment::operator_close);
                    s += number_text(-f.numerator);
                }
            } else {
                s += b ? "(" : " ";
                s += style_.minus_box();
                s += " ";
                s += typed_form(k);
                if (b) s += ")";
            }
        }
    }
    return s;
}

void solver::print_details(int n) {
    if (n <= 1) return;
    std::string line;
    line.reserve(256 * static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        if (k > 0) {
            // fold runs before the operator is printed, as it may change it: 1 + -6 is written as
            // 1 - 6.
            fold(k);
            line += op_piece(w_.op[k - 1]);
        }
        line += display_value1(w_.f[k], bracket_mode(k, n), false, style_);
    }
    line += eq_box_;
    mg_result_ += line;
}

// Drops markup tags and white space so the typed expression and the first line compare by content.
std::string stripped(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    auto starts = [&](std::string_view p) { return s.substr(i, p.size()) == p; };
    while (i < s.size()) {
        if (starts("<p>")) {
            i += 3;
        } else if (starts("</p>")) {
            i += 4;
        } else if (starts("</font>")) {
            i += 7;
        } else if (starts("</div>")) {
            i += 6;
        } else if (starts("<br>;")) {
            i += 5;
        } else if (const size_t name = starts("<font") ? 5 : (starts("<div") ? 4 : 0);
                   name != 0 && i + name < s.size() &&
                   (s[i + name] == '>' || is_blank(s[i + name])) &&
                   s.find('>', i) != std::string_view::npos) {
            // Tags with attributes are skipped up to their closing bracket; the test above made
            // sure that there is one.
            i = s.find('>', i) + 1;
        } else if (is_blank(s[i])) {
            ++i;
        } else {
            out.push_back(s[i++]);
        }
    }
    return out;
}

solve_result solver::run() {
    const int rows = in_.rows < 0 ? 0 : (in_.rows > mg_fractions_max ? mg_fractions_max : in_.rows);
    w_.n = rows;
    for (int k = 0; k + 1 < rows; ++k) {
        const int idx = in_.operators[k];
        // An index outside the list reads as its first entry.
        w_.op[k] = mg_operations[(idx >= 0 && idx < 4) ? idx : 0].value;
    }

    for (int k = 0; k < rows; ++k) {
        const auto& t = in_.fields[k];
        if (!check_fraction(t[0], t[1], t[2])) return fail(set_.error_text);
    }
    bool any_present = false;
    for (int k = 0; k < rows; ++k) {
        const auto& t = in_.fields[k];
        fraction f = prepare(t[0], t[1], t[2]);
        if (f.invalid()) return fail(set_.error_text);
        // prepare gives 0/1 both for an empty row and for a typed 0, so the texts decide which one
        // it is.
        if (f.numerator == 0 && t[0].empty() && t[1].empty() && t[2].empty())
            f.numerator = std::nan("");
        else any_present = true;
        w_.f[k] = f;
    }
    if (!any_present) {
        solve_result r;
        r.outcome = solve_outcome::nothing;
        r.m_DP_max = set_.dp_max;
        return r;
    }

    // An empty row behind ÷ is NaN, not 0, and gets past this test; it is removed below with its
    // operator.
    for (int k = 1; k < rows; ++k) {
        if (w_.f[k].numerator == 0 && w_.op[k - 1] == "÷")
            return fail(std::string(k_division_by_zero) + set_.error_text);
    }

    bool all_zero = true;
    for (int k = 0; k < rows; ++k)
        if (!(w_.f[k].numerator == 0)) all_zero = false;  // NaN (absent) is no zero
    if (all_zero) {
        solve_result r;
        r.outcome = solve_outcome::bare_zero;
        r.mg_result = "0";
        r.m_DP_max = set_.dp_max;
        return r;
    }

    // Must come before the empty rows are removed, because the typed fields are looked up by row
    // number.
    const std::string original = show_original();

    // Absent rows leave; a leading empty row before "-" turns into a unary minus.
    for (int k = 0; k < w_.n;) {
        if (!is_absent(w_.f[k])) {
            ++k;
            continue;
        }
        if (k > 0) {
            // The operator in front of an empty row goes with it: 1 + (empty) × 3 becomes 1 × 3. k
            // stays, because the next operand has moved into its place.
            w_.erase(k, k - 1);
        } else if (w_.n > 1) {
            if (w_.op[0] == "-") w_.f[1].numerator = -w_.f[1].numerator;
            w_.erase(0, 0);
        } else {
            w_.n = 0;
        }
    }
    int& n = w_.n;

    // A plain sum over one denominator is left unreduced, so 2/4 + 1/4 can be added at once.
    // Otherwise the terms are reduced first: 2/4 + 1/3 is shown as 1/2 + 1/3.
    bool equal_case = true;
    for (int k = 0; k + 1 < n; ++k)
        if (is_product(w_.op[k])) equal_case = false;
    for (int k = 1; k < n; ++k)
        if (w_.f[k].denominator != w_.f[0].denominator) equal_case = false;

    std::string l1;
    l1.reserve(256 * static_cast<size_t>(n));
    mg_result_.reserve(4096);
    for (int k = 0; k < n; ++k) {
        if (!equal_case) reduce(w_.f[k]);
        if (k > 0) l1 += op_piece(w_.op[k - 1]);
        l1 += display_value1(w_.f[k], bracket_mode(k, n), false, style_);
    }
    // The typed form is repeated in the working only when the first line says something else, for
    // example after a term was reduced.
    if (stripped(original) != stripped(l1)) {
        mg_result_ += original;
        mg_result_ += eq_box_;
        mg_result_ += l1;
        mg_result_ += eq_box_;
    } else {
        mg_result_ += l1;
        mg_result_ += eq_box_;
    }

    // × and ÷, left to right; a division becomes a multiplication by the reciprocal.
    for (int k = 0; k < n - 1;) {
        fraction& a = w_.f[k];
        if (is_zero_over_zero(a) || std::isnan(a.denominator)) return fail(set_.error_text);
        if (w_.op[k] == "÷") {
            fraction& b = w_.f[k + 1];
            const fraction old = b;
            // The sign moves to the numerator so that the denominator stays positive: -2/3 turns
            // into -3/2. A zero divisor was refused above, so the new denominator is not 0.
            b.numerator = old.numerator < 0 ? -old.denominator : old.denominator;
            b.denominator = std::fabs(old.numerator);
            w_.op[k] = "×";
            print_details(n);
        }
        // Also reached right after the change above, so a division shows the reciprocal first and
        // the product after it.
        if (w_.op[k] == "×") {
            const fraction product = multiplication(w_.f[k], w_.f[k + 1], true);
            if (product.invalid()) return fail(set_.error_text);
            w_.f[k] = product;
            w_.erase(k + 1, k);
            print_details(n);
            // k stays, so the product is the left operand of the next operator: 2 × 3 × 4 goes on
            // as 6 × 4.
            continue;
        }
        ++k;
    }

    // + and - over the least common multiple.
    std::string ext_line;
    std::string sum_line;
    bool lines_built = false;
    bool all_equal = true;
    if (n > 1) {
        double lcm = 0;
        std::string list;
        for (int k = 0; k < n - 1;) {
            if (is_zero_over_zero(w_.f[k])) return fail(set_.error_text);
            // Only the first term can be 0 here, since later zeros go in the next test before k
            // reaches them. 0 - 3/4 hands its minus on and becomes -3/4.
            if (w_.f[k].numerator == 0) {
                if (w_.op[k] == "-") w_.f[k + 1].numerator = -w_.f[k + 1].numerator;
                w_.erase(k, k);
                continue;
            }
            if (w_.f[k + 1].numerator == 0) {
                w_.erase(k + 1, k);
                continue;
            }
            const double dk = w_.f[k].denominator;
            const double dn = w_.f[k + 1].denominator;
            // lcm is 0 until the first pair is taken. Denominators 5, 4 and 2 give 20, then 20
            // again, and the list "5,4,2".
            if (lcm == 0) {
                lcm = NOK(dk, dn);
                list = number_text(dk) + "," + number_text(dn);
            } else {
                lcm = NOK(lcm, dn);
                list += ",";
                list += number_text(dn);
            }
            if (dk != dn) all_equal = false;
            lcm = rounded(lcm);
            if (std::isnan(lcm)) return fail(set_.error_text);
            ++k;
        }
        if (lcm > mg_nMax) return fail(set_.error_text);

        if (lcm > 0 && !all_equal) {
            // Counts the operands whose denominator comes again later, so n - repeated is the
            // number of different ones: 2, 3, 2 gives 1 repeat and 2 values.
            int repeated = 0;
            for (int k = 0; k < n - 1; ++k) {
                for (int j = k + 1; j < n; ++j) {
                    if (w_.f[j].denominator == w_.f[k].denominator) {
                        ++repeated;
                        break;
                    }
                }
            }
            std::string block = frag(fragment::grey_open);
            block += set_.lcm_text;
            block += "(";
            block += list;
            block += ") ";
            block += eq_box_;
            block += number_text(lcm);
            const bool two_coprime = n == 2 && w_.f[0].denominator * w_.f[1].denominator == lcm;
            const bool two_distinct = n > 2 && repeated == n - 2;
            // The factors are listed when neither shortcut holds: 4 and 6 have the multiple 12,
            // not 24, so 12:4 = 3 and 12:6 = 2 are shown.
            if (!two_coprime && !two_distinct) {
                block += "<br>";
                for (int k = 0; k < n; ++k) {
                    block += number_text(lcm);
                    block += ":";
                    block += number_text(w_.f[k].denominator);
                    block += " = ";
                    block += number_text(rounded(lcm / w_.f[k].denominator));
                    block += "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";
                }
            }
            block += frag(fragment::grey_close);
            block += " ";
            // The line above no longer ends in an equals sign.
            const size_t last_eq = mg_result_.rfind('=');
            // This has to happen before block is added, because block holds an equals sign of its
            // own. The erase also takes the end of the operator box, which is then closed again.
            if (last_eq != std::string::npos) {
                mg_result_.erase(last_eq);
                mg_result_ += frag(fragment::operator_close);
            }
            mg_result_ += block;
        }

        // lcm stays 0 when dropping zeros left a single term, which is then the result already.
        if (lcm != 0) {
            const bool bracketed = style_.res_format != 2;
            const fraction& first = w_.f[0];
            // -9/5 + 3/4 - 1/2 over 20 has the factors 4, 5 and 10, so running goes from -36 to
            // -21 to -31.
            const double first_factor = rounded(lcm / first.denominator);
            double running = first.numerator * first_factor;
            if (too_large(running)) return fail(set_.error_text);
            running = rounded(running);
            ext_line = frag(fragment::fraction_open);
            sum_line = frag(fragment::fraction_open);
            if (bracketed) {
                ext_line += "(";
                sum_line += "(";
            }
            if (first.numerator < 0) {
                ext_line += style_.minus_box();
                sum_line += style_.minus_box();
            }
            ext_line += number_text(std::fabs(first.numerator));
            ext_line += " × ";
            ext_line += number_text(first_factor);
            sum_line += number_text(std::fabs(running));
            // Later terms print their numerators as they are; show_original and print_details have
            // folded a minus there into the operator.
            for (int j = 1; j < n; ++j) {
                const fraction& f = w_.f[j];
                const double factor = lcm / f.denominator;
                const double product = rounded(f.numerator * factor);
                if (too_large(product)) return fail(set_.error_text);
                running = rounded(w_.op[j - 1] == "-" ? running - product : running + product);
                const std::string piece = op_piece(w_.op[j - 1]);
                ext_line += piece;
                ext_line += number_text(f.numerator);
                ext_line += " × ";
                ext_line += number_text(factor);
                sum_line += piece;
                sum_line += number_text(product);
            }
            std::string close;
            if (bracketed) close += ")";
            close += frag(fragment::numerator_close);
            close += frag(fragment::fraction_bar);
            close += frag(fragment::denominator_open);
            close += number_text(lcm);
            close += frag(fragment::fraction_close);
            close += eq_box_;
            ext_line += close;
            sum_line += close;
            // first refers to this element, so it is overwritten only after its last use. Setting
            // n also shortens the working list.
            w_.f[0] = {running, lcm};
            n = 1;
            lines_built = true;
        }
    }
    if (lines_built) {
        // With equal denominators every factor is 1, so the line with the factors is left out.
        if (!all_equal) mg_result_ += ext_line;
        mg_result_ += sum_line;
    }

    fraction& result = w_.f[0];
    if (is_zero_over_zero(result)) return fail(set_.error_text);

    std::string r1 = display_value1(result, 0, false, style_);
    const fraction before = result;
    reduce(result);
    std::string result_lines;
    // For a result other than 0, reducing by a common divisor changes the numerator, so comparing
    // it is enough to know whether a second form is worth showing.
    if (result.numerator != before.numerator) {
        std::string reduced = display_value1(result, 0, false, style_);
        result_lines = r1 + eq_box_ + reduced;
        r1 = std::move(reduced);
    } else {
        result_lines = r1;
    }
    const std::string r2 = display_value1(result, 0, true, style_);
    if (r2 != r1) {
        result_lines += eq_box_;
        result_lines += r2;
    }

    solve_result out;
    const nearest_text nearest = nearest_fraction_text(result, r2, set_.rf_round, style_);
    out.m_rnd_result = nearest.m_rnd_result;
    out.m_rnd_result2 = nearest.m_rnd_result2;

    // Places outside the settings' choices would overflow the 32-bit scale.
    const int dp_max = set_.dp_max < 0 ? 0 : (set_.dp_max > 8 ? 8 : set_.dp_max);
    out.m_DP_max = dp_max;
    std::string decimal_block;
    std::string suffix;
    if (result.denominator > 1) {
        const decimal_texts dec = decimal_line(result.numerator, result.denominator, dp_max);
        out.m_DP_max = dec.places;
        decimal_block = frag(fragment::black_open);
        decimal_block += r2;
        decimal_block += eq_box_;
        decimal_block += dec.value;
        if (dec.approximate) {
            decimal_block += " ≈ ";
            decimal_block += dec.rounded;
            decimal_block += " ";
            suffix = " ≈ " + dec.rounded;
        } else {
            suffix = " = " + dec.value;
        }
        decimal_block += frag(fragment::black_close);
    }

    std::string page;
    page.reserve(mg_result_.size() + 2 * original.size() + result_lines.size() +
                 decimal_block.size() + nearest.text.size() + 4 * r2.size() + 160);
    // The answer, the rounding and the decimals come first although they were worked out last; the
    // steps follow.
    page += frag(fragment::green_open);
    page += original;
    page += eq_box_;
    page += r2;
    page += frag(fragment::green_close);
    if (!nearest.text.empty()) {
        page += frag(fragment::black_open);
        page += nearest.text;
        page += frag(fragment::black_close);
    }
    page += decimal_block;
    page += mg_result_;
    page += " ";
    page += result_lines;

    out.outcome = solve_outcome::solved;
    out.mg_result = std::move(page);
    out.history_line = original + " = " + r2 + suffix;
    out.result = result;
    return out;
}

}  // namespace

solve_result calculate(const solve_input& input, const solve_settings& settings) {
    solver s(input, settings);
    return s.run();
}

solve_input start_example() {
    solve_input in;
    in.rows = 3;
    // The rows are -1 4/5, 3/4 and 1/2; with three rows just the first two operators are read.
    in.fields[0] = {"-1", "4", "5"};
    in.fields[1] = {"", "3", "4"};
    in.fields[2] = {"", "1", "2"};
    in.operators = {0, 1, 0, 0, 0};
    return in;
}

}  // namespace quotivo
