// quotivo-solve's whole command line, through its own main().
//
// Input: a mode byte, then the arguments separated by NUL bytes. Even mode: the arguments
// follow "--format result --", so every one is an operand or an operator, and the exit
// status and the printed result are held against a reading of the operands written here
// and the reference evaluation. Odd mode: the arguments as they come, options included.
// Either way: exit status 0, 1 or 2; a usage error is one line on standard error and nothing
// on standard output; anything else prints on standard output only.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check.hpp"
#include "core/split.hpp"
#include "reference.hpp"

int quotivo_solve_main(int argc, char** argv);  // tools/quotivo-solve/main.cpp, renamed

namespace {

using quotivo::split;

struct run_result {
    int status;
    std::string out, err;
};

run_result run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    char *out_buf = nullptr, *err_buf = nullptr;
    std::size_t out_len = 0, err_len = 0;
    FILE* const saved_out = stdout;
    FILE* const saved_err = stderr;
    stdout = open_memstream(&out_buf, &out_len);
    stderr = open_memstream(&err_buf, &err_len);
    const int status = quotivo_solve_main(static_cast<int>(args.size()), argv.data());
    std::fclose(stdout);
    std::fclose(stderr);
    stdout = saved_out;
    stderr = saved_err;
    run_result r{status, std::string(out_buf, out_len), std::string(err_buf, err_len)};
    std::free(out_buf);
    std::free(err_buf);
    return r;
}

std::string shown(const std::vector<std::string>& args) {
    std::string s;
    for (std::size_t i = 1; i < args.size(); ++i) s += (i > 1 ? " " : "") + fuzz::quoted(args[i]);
    return s;
}

bool keypad_field(std::string_view s, bool whole) {
    if (s.size() > 7) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (!((s[i] >= '0' && s[i] <= '9') || (whole && i == 0 && s[i] == '-'))) return false;
    return true;
}

// An operand as the documented forms read it: "W,N,D", "W", "N/D" (a leading minus going to
// the whole part as a lone "-") or "W N/D". nullopt: not a usable operand. Blanks other than
// the one between W and N/D have no documented reading; `ambiguous` is set for them.
std::optional<reference::row> read_operand(std::string_view a, bool& ambiguous) {
    reference::row r;
    if (a.find(',') != std::string_view::npos) {
        const auto f = split(a, ',');
        if (f.size() != 3) return std::nullopt;
        r = {std::string(f[0]), std::string(f[1]), std::string(f[2])};
    } else {
        if (a.empty()) return std::nullopt;
        if (a.front() == ' ' || a.back() == ' ' || a.find("  ") != std::string_view::npos) {
            ambiguous = true;
            return std::nullopt;
        }
        const auto words = split(a, ' ');
        if (words.size() > 2) return std::nullopt;
        std::string_view frac;
        if (words.size() == 2) {
            r.w = words[0];
            frac = words[1];
            if (frac.find('/') == std::string_view::npos) return std::nullopt;
        } else if (a.find('/') != std::string_view::npos) {
            frac = a;
            if (frac[0] == '-') {
                r.w = "-";
                frac.remove_prefix(1);
            }
        } else {
            r.w = a;
        }
        if (!frac.empty()) {
            const auto nd = split(frac, '/');
            if (nd.size() != 2) return std::nullopt;
            r.n = nd[0];
            r.d = nd[1];
        }
    }
    if (!keypad_field(r.w, true) || !keypad_field(r.n, false) || !keypad_field(r.d, false))
        return std::nullopt;
    return r;
}

int operator_index(std::string_view op) {
    if (op == "+") return 0;
    if (op == "-") return 1;
    if (op == "x" || op == "×") return 2;
    if (op == "/" || op == "÷") return 3;
    return -1;
}

// The exit status and result line the terms must give; nullopt where no reading is documented.
struct expectation {
    int status;                       // -1: 0 or 1 (an intermediate may go beyond 15 digits)
    std::optional<std::string> line;  // the result line when status 0 is given
};
std::optional<expectation> expected(const std::vector<std::string>& terms) {
    if (terms.size() % 2 == 0 || terms.size() < 3 || terms.size() > 11) return expectation{2, {}};
    reference::row rows[6];
    int ops[5] = {};
    const int count = static_cast<int>(terms.size() + 1) / 2;
    bool ambiguous = false, usable = true;
    for (int k = 0; k < count; ++k) {
        const auto r = read_operand(terms[2 * k], ambiguous);
        if (!r) usable = false;
        else rows[k] = *r;
        if (k + 1 < count && (ops[k] = operator_index(terms[2 * k + 1])) < 0) usable = false;
    }
    if (ambiguous) return std::nullopt;
    if (!usable) return expectation{2, {}};
    const auto want = reference::evaluate(rows, count, ops);
    switch (want.kind) {
    case reference::verdict::nothing:
        return expectation{2, {}};
    case reference::verdict::refused:
        return expectation{1, {}};
    case reference::verdict::bare_zero:
        return expectation{0, "0\n"};
    case reference::verdict::unknown:
        return expectation{-1, {}};
    case reference::verdict::value: {
        std::string line = std::to_string(static_cast<long long>(want.value.num));
        if (want.value.den != 1)
            line += "/" + std::to_string(static_cast<long long>(want.value.den));
        return expectation{-1, line + "\n"};
    }
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 512) return 0;
    const bool terms_only = data[0] % 2 == 0;
    std::vector<std::string> args{"quotivo-solve"};
    if (terms_only) args.insert(args.end(), {"--format", "result", "--"});
    const std::size_t fixed = args.size();
    if (size > 1)
        for (auto a :
             split(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), '\0'))
            args.emplace_back(a);

    const run_result r = run(args);
    const std::string cmd = shown(args);
    FUZZ_CHECK(r.status >= 0 && r.status <= 2, "%s: exit status %d", cmd.c_str(), r.status);
    if (r.status == 2) {
        FUZZ_CHECK(r.out.empty(), "%s: usage error, yet printed %s", cmd.c_str(),
                   fuzz::quoted(r.out).c_str());
        FUZZ_CHECK(r.err.rfind("quotivo-solve: ", 0) == 0 && r.err.size() > 16 &&
                       r.err.find('\n') == r.err.size() - 1,
                   "%s: usage message is not one line: %s", cmd.c_str(),
                   fuzz::quoted(r.err).c_str());
        // Arguments shown back are escaped: nothing in the message acts on a terminal.
        for (std::size_t i = 0; i + 1 < r.err.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(r.err[i]);
            const bool c1 = c == 0xc2 && i + 1 < r.err.size() &&
                            static_cast<unsigned char>(r.err[i + 1]) < 0xa0;
            FUZZ_CHECK(c >= 0x20 && c != 0x7f && !c1, "%s: control byte 0x%02x in the message %s",
                       cmd.c_str(), c, fuzz::quoted(r.err).c_str());
        }
    } else {
        FUZZ_CHECK(r.err.empty() && !r.out.empty(), "%s: exit %d with output %s and errors %s",
                   cmd.c_str(), r.status, fuzz::quoted(r.out).c_str(), fuzz::quoted(r.err).c_str());
    }
    if (!terms_only) return 0;

    const auto want = expected(std::vector<std::string>(args.begin() + fixed, args.end()));
    if (!want) return 0;
    if (want->status == -1)
        FUZZ_CHECK(r.status == 0 || r.status == 1,
                   "%s: expected a result or an error text, exit %d", cmd.c_str(), r.status);
    else
        FUZZ_CHECK(r.status == want->status, "%s: expected exit %d, got %d (%s%s)", cmd.c_str(),
                   want->status, r.status, fuzz::quoted(r.out).c_str(),
                   fuzz::quoted(r.err).c_str());
    if (r.status == 0 && want->line)
        FUZZ_CHECK(r.out == *want->line, "%s: printed %s, exact result %s", cmd.c_str(),
                   fuzz::quoted(r.out).c_str(), fuzz::quoted(*want->line).c_str());
    return 0;
}
