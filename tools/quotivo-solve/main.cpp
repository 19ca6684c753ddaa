// quotivo-solve: the calculator's solver on the command line.
#include <unistd.h>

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
#include "settings/interface_texts.hpp"
#include "settings/maker.hpp"
#include "settings/messages.hpp"
#include "settings/themes.hpp"

namespace {

// The ranges and defaults printed here are written out by hand. The working values are in options
// and set_option, so a change there has to be repeated in this text.
constexpr const char* help_text = R"(NAME
    quotivo-solve - solve a fraction expression step by step, as the Quotivo calculator does

SYNOPSIS
    quotivo-solve [--lang CODE|INDEX] [--places 0..8]
                  [--round off|2|4|8|12|16|32|64|128|256] [--theme 0..6]
                  [--format text|html|page|history|result|mailto] [--]
                  OPERAND (OP OPERAND)...
    quotivo-solve [--lang CODE|INDEX] [--places 0..8] [--round ...]
                  [--theme 0..6] --format pdf|svg|png [--output FILE] [--]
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
        pdf      the page as the calculator shows it, one PDF page of its size,
                 its text searchable
        svg      the same as an SVG drawing: the glyphs as outlines, each word's
                 text laid over them
        png      the same as a PNG picture at twice the size (192 dpi)
        The picture formats draw the page in the colours of --theme and the
        texts of --lang, with no display: they are made by quotivo-solve-render,
        which quotivo-solve starts in its own place, so that the text formats
        load no graphics library and stay as quick as before.
    --output FILE
        Write the picture to FILE (replaced whole, or left as it was when it
        cannot be written) instead of standard output, which must then not be
        a terminal. Only with --format pdf, svg or png.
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
        output, a picture format this installation cannot make); a message
        on standard error says why

EXAMPLES
    quotivo-solve 1/2 + 1/3
    quotivo-solve --format history 1/2 + 1/3
    quotivo-solve -- "-1 4/5" + 3/4 - 1/2
    quotivo-solve --lang de --places 5 --round off 2,3,4 x 7/8
    quotivo-solve --format pdf --output half.pdf 1/2 + 1/3
    quotivo-solve --format png --theme 4 --lang ja 1/2 + 1/3 > half.png
)";

// Thrown for a command line that cannot be used; main prints the message and exits with 2.
struct usage_error {
    std::string message;
};

// pdf, svg and png must stay next to each other in this order, because exec_renderer turns the
// value into an index by subtracting pdf.
enum class output_format { text, html, page, history, result, mailto, pdf, svg, png };

bool is_picture(output_format f) {
    return f == output_format::pdf || f == output_format::svg || f == output_format::png;
}

// Starts out with the defaults. set_option overwrites them in the order of the arguments, so the
// last of a repeated option wins.
struct options {
    int language = 1;
    int places = 3;
    int rf_round = 12;
    int theme = 1;
    output_format format = output_format::text;
    std::optional<std::string> output;  // --output, picture formats only
    bool help = false;
    std::vector<std::string> terms;  // operands and operators, in order
};

// Empty text is refused, so a value left blank, as in --places=, does not pass as a number.
bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The limit of three digits is tested before std::stoi, so the conversion can neither overflow nor
// throw. Leading zeros pass within that limit: 007 gives 7, while 0007 is refused.
std::optional<int> small_number(std::string_view s, int low, int high) {
    if (!all_digits(s) || s.size() > 3) return std::nullopt;
    const int v = std::stoi(std::string(s));
    if (v < low || v > high) return std::nullopt;
    return v;
}

// Arguments are printed back in messages: one line, nothing a terminal would act on.
std::string shown(std::string_view s) { return quotivo::quoted_text(s); }

// Checks one value and stores it, or throws usage_error. The name must be one that takes_value
// accepts: a name without a branch here would be dropped with no message, so a new option has to
// go into both functions.
void set_option(options& o, std::string_view name, std::string_view value) {
    const auto bad = [&](const char* wanted) {
        return usage_error{"--" + std::string(name) + " " + shown(value) + ": expected " + wanted};
    };
    if (name == "lang") {
        // Digits alone are taken as an index and must be in range; anything else goes to
        // language_from_code. So 99 is an error and is not tried as a code.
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
        // Entry 0 is skipped. The match is on the label text, not on the number: 12 is looked up
        // as "1/12", and 012 as "1/012". What gets stored is prepare_RF's answer for the index,
        // not the number typed.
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
            {"result", output_format::result}, {"mailto", output_format::mailto},
            {"pdf", output_format::pdf},       {"svg", output_format::svg},
            {"png", output_format::png}};
        for (const auto& [n, f] : formats)
            if (n == value) {
                o.format = f;
                return;
            }
        throw bad("text, html, page, history, result, mailto, pdf, svg or png");
    } else if (name == "output") {
        if (value.empty()) throw bad("a file name");
        o.output = std::string(value);
    }
}

// Names that need a value. parse_arguments reports any other long option as unknown before it
// looks for a value.
bool takes_value(std::string_view name) {
    return name == "lang" || name == "places" || name == "round" || name == "theme" ||
           name == "format" || name == "output";
}

// Sorts the arguments into options and terms in one pass. Terms keep their order but may stand
// between options, so 1/2 --places 5 + 1/3 gives three terms. --help only sets a flag and parsing
// goes on, so a bad option after it is still an error.
options parse_arguments(int argc, char** argv) {
    options o;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // An argument is a term unless it is -h or begins with two dashes. A lone "-" is shorter
        // than two characters and so stays an operator, and -3/4 stays an operand.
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
        // Only the first = splits, so --output=a=b.svg gives the file name a=b.svg.
        if (const auto eq = name.find('='); eq != std::string_view::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (!takes_value(name)) throw usage_error{"unknown option " + shown(a)};
        // Without an = the next argument is the value whatever it looks like, even when it begins
        // with dashes. An empty value after = counts as given and is left for set_option to judge.
        if (!value) {
            if (i + 1 >= argc) throw usage_error{"--" + std::string(name) + " needs a value"};
            value = argv[++i];
        }
        set_option(o, name, *value);
    }
    // Tested after the loop, so that --output may come before the --format it depends on.
    if (o.output && !is_picture(o.format))
        throw usage_error{"--output: only with --format pdf, svg or png"};
    return o;
}

// When the parser returns no input, its refusal becomes a usage_error, so the command ends with 2
// before anything is calculated.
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
        // A CR is dropped only when an LF follows it: CR LF becomes LF, and a lone CR is kept.
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') continue;
        out += t[i];
    }
    return out;
}

// The same without its leading empty line.
std::string plain_lines(const std::string& markup) {
    std::string t = lf_lines(markup);
    // rfind with position 0 looks at the start of the text only. At most one line end is removed,
    // so further empty lines stay.
    if (t.rfind('\n', 0) == 0) t.erase(0, 1);
    return t;
}

// A denominator of 1 is left out: 5 over 6 gives 5/6, and 3 over 1 gives just 3.
std::string result_text(const quotivo::fraction& r) {
    std::string s = quotivo::number_text(r.numerator);
    if (r.denominator != 1) s += "/" + quotivo::number_text(r.denominator);
    return s;
}

// The result of fwrite is not looked at here: a failure sets the stream's error flag, which
// finished tests before the program exits.
void write(const std::string& s) { std::fwrite(s.data(), 1, s.size(), stdout); }

// o.theme indexes mga_color directly, which relies on set_option having limited it to 0 to
// mg_theme_number - 1.
std::string page_of(const options& o, const std::string& markup) {
    const auto head =
        quotivo::update_header_font(std::string(quotivo::mga_color[o.theme].btnovercolor), 2);
    return quotivo::page_document(markup, head);
}

// Kept apart from usage_error because main answers it with status 3 instead of 2.
struct output_error {
    std::string message;
};

// The picture formats are drawn by a program of their own, which links the graphics
// libraries this one does without: it takes this process's place, the page on its standard
// input, so that its exit status and its output are this command's.
[[noreturn]] void exec_renderer(const options& o, const std::string& page, int status) {
#ifdef QUOTIVO_RENDER_FILE
    // readlink writes no terminating zero and returns the length, so the string is cut to n
    // afterwards. The link names the running program's file even when argv[0] holds no path.
    std::string self(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (n <= 0) throw output_error{"cannot find the program's own place"};
    self.resize(std::size_t(n));
    // The slash stays on: /usr/bin/quotivo-solve gives /usr/bin/, so the renderer's path can be
    // appended as it is.
    const std::string dir = self.substr(0, self.rfind('/') + 1);
    // Installed below the library folder; in the build tree beside this program.
    std::string renderer = dir + QUOTIVO_RENDER_FROM_BIN "/" QUOTIVO_RENDER_FILE;
    if (::access(renderer.c_str(), X_OK) != 0) renderer = dir + QUOTIVO_RENDER_FILE;
    if (::access(renderer.c_str(), X_OK) != 0)
        throw output_error{"the picture formats need " QUOTIVO_RENDER_FILE
                           ", which is not installed beside this program"};
    std::FILE* in = std::tmpfile();
    // The page travels in a temporary file that becomes descriptor 0. It must be flushed, because
    // execv throws stdio buffers away, and rewound, because the duplicated descriptor shares the
    // file position and the renderer would otherwise begin reading at the end.
    if (!in || std::fwrite(page.data(), 1, page.size(), in) != page.size() ||
        std::fflush(in) != 0 || std::fseek(in, 0, SEEK_SET) != 0 || ::dup2(fileno(in), 0) < 0)
        throw output_error{"cannot hand the page on: " + std::string(std::strerror(errno))};
    static constexpr const char* names[] = {"pdf", "svg", "png"};
    // For svg this is 7 - 6, index 1.
    const char* format = names[int(o.format) - int(output_format::pdf)];
    const std::string out = o.output ? *o.output : "-";
    const std::string code = std::to_string(status);
    // Text still buffered in stdout would be lost when execv replaces the process.
    std::fflush(stdout);
    // The closing null is required by execv. The status goes along as text because no code of this
    // program runs after the switch, so the renderer has to be told which exit status the solution
    // calls for.
    const char* argv[] = {QUOTIVO_RENDER_FILE, format, out.c_str(), code.c_str(), nullptr};
    ::execv(renderer.c_str(), const_cast<char* const*>(argv));
    // execv returns only when it has failed, so no test is needed here.
    throw output_error{"cannot start " + renderer + ": " + std::strerror(errno)};
#else
    (void)o, (void)page, (void)status;
    throw usage_error{"this build of quotivo-solve makes no pictures"};
#endif
}

// Does not return: exec_renderer either replaces the process or throws. The terminal test comes
// first, before the page is built, and applies only when there is no --output.
int draw_picture(const options& o, const std::string& markup, int status) {
    if (!o.output && ::isatty(1))
        throw usage_error{"a picture is not written to a terminal: use --output FILE"};
    exec_renderer(o, page_of(o, markup), status);
}

// Parses the terms, solves them and writes the answer in one format. The return value is 1 for a
// refused expression and 0 for the other outcomes that get as far as output; problems with the
// command line leave as exceptions.
int run(const options& o) {
    const quotivo::solve_input input = build_input(o.terms);
    const quotivo::solve_settings settings =
        quotivo::solve_settings_for(o.language, o.places, o.rf_round, 2);
    const quotivo::solve_result r = quotivo::calculate(input, settings);

    if (r.outcome == quotivo::solve_outcome::nothing)
        throw usage_error{"every operand is empty: nothing to solve"};
    const bool solved = r.outcome == quotivo::solve_outcome::solved;
    // Not the opposite of solved: an outcome that is neither still ends with status 0, but its
    // text comes from mg_result instead of history_line or result.
    const bool refused = r.outcome == quotivo::solve_outcome::refused;
    // Has to come before the switch, where the three picture cases write nothing. A refused
    // expression is drawn too, with its status 1 passed on.
    if (is_picture(o.format)) return draw_picture(o, r.mg_result, refused ? 1 : 0);

    switch (o.format) {
    case output_format::text:
        write(lf_lines(r.mg_result) + "\n");
        break;
    case output_format::html:
        write(r.mg_result + "\n");
        break;
    case output_format::page:
        write(page_of(o, r.mg_result) + "\n");
        break;
    case output_format::pdf:
    case output_format::svg:
    case output_format::png:
        break;
    case output_format::history:
        // history_line is used for a solved expression only; otherwise the markup is turned into
        // plain text, without the empty line at its start.
        write(plain_lines(solved ? r.history_line : r.mg_result) + "\n");
        break;
    case output_format::result:
        write((solved ? result_text(r.result) : plain_lines(r.mg_result)) + "\n");
        break;
    case output_format::mailto: {
        // A refused expression yields no URL: its error text is printed as plain text, without a
        // signature.
        if (refused) {
            write(plain_lines(r.mg_result) + "\n");
            break;
        }
        const quotivo::signature sig{std::string(quotivo::maker::signature_site),
                                     std::string(quotivo::signature_tagline(o.language))};
        write(quotivo::mailto_url(quotivo::email_text(r.mg_result, &sig)) + "\n");
        break;
    }
    }
    return refused ? 1 : 0;
}

// Output that did not reach its file (a full disk, a closed pipe or standard output) is
// no success: the status says so, as coreutils do.
int finished(int status) {
    // fflush pushes out what is still buffered and reports a failure there, while ferror catches a
    // write that failed earlier. errno is copied before fprintf can change it. Status 3 replaces
    // whatever was passed in, even the 1 of a refused expression.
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
        // Searched for ahead of the real parsing, so --version wins even when another argument is
        // unusable. The search stops at --, after which -v is an ordinary term.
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
        // The output may still sit in the buffer when run returns, so its status counts only once
        // finished has flushed it. Picture formats do not come back to this point.
        return finished(run(o));
    } catch (const usage_error& e) {
        std::fprintf(stderr, "quotivo-solve: %s\n", e.message.c_str());
        return 2;
    } catch (const output_error& e) {
        std::fprintf(stderr, "quotivo-solve: %s\n", e.message.c_str());
        // The two error structs do not derive from std::exception, so each needs a handler of its
        // own; the last handler takes what the standard library throws.
        return 3;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quotivo-solve: %s\n", e.what());
        return 2;
    }
}
