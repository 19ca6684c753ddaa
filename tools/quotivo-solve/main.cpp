// quotivo-solve: the calculator's solver on the command line.
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/email.hpp"
#include "core/expression_text.hpp"
#include "core/nearest.hpp"
#include "core/number_text.hpp"
#include "core/page.hpp"
#include "core/quoted_text.hpp"
#include "core/solver.hpp"
#include "settings/engine_settings.hpp"
#include "settings/maker.hpp"
#include "settings/messages.hpp"
#include "settings/themes.hpp"

namespace {

constexpr const char* help_text = R"(NAME
    quotivo-solve - solve a fraction expression step by step, as the Quotivo calculator does

SYNOPSIS
    quotivo-solve [--lang CODE|INDEX] [--places 0..8]
                  [--round off|2|4|8|12|16|32|64|128|256] [--theme 0..6]
                  [--format text|html|page|history|result|mailto] [--]
                  OPERAND (OP OPERAND)...
    quotivo-solve --help
    quotivo-solve --version

DESCRIPTION
    Evaluates 2 to 6 operands joined by operators, multiplication and division
    first, and writes the solution that the calculator would show: the headline
    with the result as a mixed number, the nearest fraction, the decimal value
    and the steps. Every operand is checked exactly as the calculator's keypad
    would let it be typed.

OPTIONS
    --lang CODE|INDEX
        Language of the texts in the solution (the error text and the
        abbreviation of the least common multiple). CODE is a system language
        code such as de or pt_BR, read by its first two characters as the
        calculator does at start-up; a code of no known language gives English.
        INDEX is the language number 0 to 18. Default: English (1).
    --places N
        Decimal places of the decimal value, 0 to 8. Default: 3.
    --round off|D
        Round the result to the nearest 1/D, D one of 2 4 8 12 16 32 64 128 256,
        or show no rounding line (off). Default: 12.
    --theme N
        Colour theme 0 to 6 of the page document (its accent colour).
        Default: 1.
    --format FORMAT
        text     the solution as the plain text of the e-mail hand-off, without
                 the signature; the text starts with an empty line, as in the
                 e-mail, and its lines end in LF (default); see PLAIN TEXT
        html     the solution markup
        page     the complete page document that the result view loads
        history  the history line of this solution as plain text
        result   the exact reduced result, n/d or n
        mailto   the mailto URL that the e-mail button opens, signature included
    --help, -h
        Show this page and exit.
    --version, -v
        Show the name and version and exit.
    --
        End of the options: every argument after it is an operand or an
        operator, so that an operand may begin with a minus. An argument that
        begins with a single minus (other than -h and -v) is an operand anyway.
    An option's value may also be written --option=VALUE.

OPERANDS
    W,N,D   the three field texts, whole part, numerator and denominator, exactly
            as they would stand in the fields; any may be empty
            (-1,4,5  ,3,4  ,,  007,1,2).
    W       a whole number (-3).
    N/D     a fraction; a leading minus goes to the whole part as a lone "-"
            (-3/4 is -,3,4).
    W N/D   a mixed number, one argument (quote it: "-1 4/5").
    A field holds at most 7 characters, digits only; a minus sign may stand
    only at the front of the whole part.

OPERATORS
    +  -  x or ×  / or ÷

PLAIN TEXT
    The text, history and mailto forms write the page's stacked fractions with
    "/", which binds before everything else: a numerator or denominator of
    several numbers stands in parentheses, (1 × 3   +   1 × 2)/6. A mixed number
    W N/D is W + N/D, and a minus before it covers all of it: -1 4/5 is
    -(1 + 4/5). × and ÷ come before + and -. The least common multiple and its
    factors stand on lines of their own.

EXIT STATUS
    0   solved, or every operand is zero (the bare "0")
    1   the calculator shows an error text: invalid operand, division by zero,
        a value beyond fifteen digits; the text is printed as plain text
        (html and page print its markup and page)
    2   the command line cannot be used; a one-line message on standard error
        names the argument
    3   the output could not be written (a full disk, a closed standard
        output); a message on standard error says why

EXAMPLES
    quotivo-solve 1/2 + 1/3
    quotivo-solve --format history 1/2 + 1/3
    quotivo-solve -- "-1 4/5" + 3/4 - 1/2
    quotivo-solve --lang de --places 5 --round off 2,3,4 x 7/8
)";

struct usage_error {
    std::string message;
};

enum class output_format { text, html, page, history, result, mailto };

struct options {
    int language = 1;
    int places = 3;
    int rf_round = 12;
    int theme = 1;
    output_format format = output_format::text;
    bool help = false;
    std::vector<std::string> terms;  // operands and operators, in order
};

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<int> small_number(std::string_view s, int low, int high) {
    if (!all_digits(s) || s.size() > 3) return std::nullopt;
    const int v = std::stoi(std::string(s));
    if (v < low || v > high) return std::nullopt;
    return v;
}

// Arguments are printed back in messages: one line, nothing a terminal would act on.
std::string shown(std::string_view s) { return quotivo::quoted_text(s); }

void set_option(options& o, std::string_view name, std::string_view value) {
    const auto bad = [&](const char* wanted) {
        return usage_error{"--" + std::string(name) + " " + shown(value) + ": expected " + wanted};
    };
    if (name == "lang") {
        if (all_digits(value)) {
            const auto v = small_number(value, 0, quotivo::mg_language_number - 1);
            if (!v) throw bad("a language index 0 to 18 or a language code");
            o.language = *v;
        } else {
            o.language = quotivo::language_from_code(value);
        }
    } else if (name == "places") {
        const auto v = small_number(value, 0, 8);
        if (!v) throw bad("0 to 8");
        o.places = *v;
    } else if (name == "round") {
        if (value == "off") {
            o.rf_round = 0;
            return;
        }
        const auto& data = quotivo::mg_rf_data();
        for (std::size_t i = 1; i < data.size(); ++i)
            if (data[i].label == "1/" + std::string(value)) {
                o.rf_round = quotivo::prepare_RF(static_cast<int>(i));
                return;
            }
        throw bad("off, 2, 4, 8, 12, 16, 32, 64, 128 or 256");
    } else if (name == "theme") {
        const auto v = small_number(value, 0, quotivo::mg_theme_number - 1);
        if (!v) throw bad("0 to 6");
        o.theme = *v;
    } else if (name == "format") {
        static constexpr std::pair<std::string_view, output_format> formats[] = {
            {"text", output_format::text},     {"html", output_format::html},
            {"page", output_format::page},     {"history", output_format::history},
            {"result", output_format::result}, {"mailto", output_format::mailto}};
        for (const auto& [n, f] : formats)
            if (n == value) {
                o.format = f;
                return;
            }
        throw bad("text, html, page, history, result or mailto");
    }
}

bool takes_value(std::string_view name) {
    return name == "lang" || name == "places" || name == "round" || name == "theme" ||
           name == "format";
}

options parse_arguments(int argc, char** argv) {
    options o;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (options_ended || a.size() < 2 || a[0] != '-' || (a[1] != '-' && a != "-h")) {
            o.terms.emplace_back(a);
            continue;
        }
        if (a == "--") {
            options_ended = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        std::string_view name = a.substr(2);
        std::optional<std::string_view> value;
        if (const auto eq = name.find('='); eq != std::string_view::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (!takes_value(name)) throw usage_error{"unknown option " + shown(a)};
        if (!value) {
            if (i + 1 >= argc) throw usage_error{"--" + std::string(name) + " needs a value"};
            value = argv[++i];
        }
        set_option(o, name, *value);
    }
    return o;
}

quotivo::solve_input build_input(const std::vector<std::string>& terms) {
    const quotivo::parsed_expression p = quotivo::parse_expression_terms(terms);
    if (!p.input) throw usage_error{quotivo::refusal_text(p.refusal)};
    return *p.input;
}

// The e-mail's plain text with "\n" line ends, for terminals.
std::string lf_lines(const std::string& markup) {
    const std::string t = quotivo::email_text(markup, nullptr);
    std::string out;
    out.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') continue;
        out += t[i];
    }
    return out;
}

// The same without its leading empty line.
std::string plain_lines(const std::string& markup) {
    std::string t = lf_lines(markup);
    if (t.rfind('\n', 0) == 0) t.erase(0, 1);
    return t;
}

std::string result_text(const quotivo::fraction& r) {
    std::string s = quotivo::number_text(r.numerator);
    if (r.denominator != 1) s += "/" + quotivo::number_text(r.denominator);
    return s;
}

void write(const std::string& s) { std::fwrite(s.data(), 1, s.size(), stdout); }

int run(const options& o) {
    const quotivo::solve_input input = build_input(o.terms);
    const quotivo::solve_settings settings =
        quotivo::solve_settings_for(o.language, o.places, o.rf_round, 2);
    const quotivo::solve_result r = quotivo::calculate(input, settings);

    if (r.outcome == quotivo::solve_outcome::nothing)
        throw usage_error{"every operand is empty: nothing to solve"};
    const bool solved = r.outcome == quotivo::solve_outcome::solved;
    const bool refused = r.outcome == quotivo::solve_outcome::refused;

    switch (o.format) {
    case output_format::text:
        write(lf_lines(r.mg_result) + "\n");
        break;
    case output_format::html:
        write(r.mg_result + "\n");
        break;
    case output_format::page: {
        const auto head =
            quotivo::update_header_font(std::string(quotivo::mga_color[o.theme].btnovercolor), 2);
        write(quotivo::page_document(r.mg_result, head) + "\n");
        break;
    }
    case output_format::history:
        write(plain_lines(solved ? r.history_line : r.mg_result) + "\n");
        break;
    case output_format::result:
        write((solved ? result_text(r.result) : plain_lines(r.mg_result)) + "\n");
        break;
    case output_format::mailto: {
        if (refused) {
            write(plain_lines(r.mg_result) + "\n");
            break;
        }
        const quotivo::signature sig{std::string(quotivo::maker::signature_site),
                                     std::string(quotivo::maker::signature_tagline)};
        write(quotivo::mailto_url(quotivo::email_text(r.mg_result, &sig)) + "\n");
        break;
    }
    }
    return refused ? 1 : 0;
}

// Output that did not reach its file (a full disk, a closed pipe or standard output) is
// no success: the status says so, as coreutils do.
int finished(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int e = errno;
        std::fprintf(stderr, "quotivo-solve: write error: %s\n",
                     e != 0 ? std::strerror(e) : "output lost");
        return 3;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string_view a = argv[i];
            if (a == "--") break;
            // -v as the app's parser has it; -V as earlier versions had it.
            if (a == "--version" || a == "-v" || a == "-V") {
                std::fputs("quotivo-solve " QUOTIVO_VERSION "\n", stdout);
                return finished(0);
            }
        }
        const options o = parse_arguments(argc, argv);
        if (o.help) {
            std::fputs(help_text, stdout);
            return finished(0);
        }
        return finished(run(o));
    } catch (const usage_error& e) {
        std::fprintf(stderr, "quotivo-solve: %s\n", e.message.c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quotivo-solve: %s\n", e.what());
        return 2;
    }
}
