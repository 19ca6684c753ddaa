// The plain text of solutions read as a reader would: every side of every equation evaluates
// to the result.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/email.hpp"
#include "core/solver.hpp"

namespace {

using i128 = __int128;

i128 gcd(i128 a, i128 b) {
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    while (b != 0) {
        const i128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

struct q {
    i128 n = 0, d = 1;
    static q make(i128 n, i128 d) {
        if (d < 0) n = -n, d = -d;
        const i128 g = gcd(n, d);
        if (g > 1) n /= g, d /= g;
        return {n, d};
    }
    bool operator==(const q& o) const { return n == o.n && d == o.d; }
};

std::string text_of(const q& v) {
    auto digits = [](i128 x) {
        std::string s;
        const bool neg = x < 0;
        if (neg) x = -x;
        do {
            s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(x % 10)));
            x /= 10;
        } while (x > 0);
        return (neg ? "-" : "") + s;
    };
    return digits(v.n) + "/" + digits(v.d);
}

// How a reader takes the text: "/" is a fraction bar and binds first; "W N/D" is W + N/D, and a
// minus before it covers the whole mixed number; then × and ÷, then + and -, left to right.
class reader {
public:
    explicit reader(std::string_view t) : t_(t) {}

    std::optional<q> whole() {
        auto v = sum();
        blanks();
        if (!v || i_ != t_.size()) return std::nullopt;
        return v;
    }

private:
    void blanks() {
        while (i_ < t_.size() && t_[i_] == ' ') ++i_;
    }
    bool take(std::string_view s) {
        blanks();
        if (t_.substr(i_, s.size()) != s) return false;
        i_ += s.size();
        return true;
    }
    bool digit_at(std::size_t k) const { return k < t_.size() && t_[k] >= '0' && t_[k] <= '9'; }

    std::optional<i128> number() {
        blanks();
        if (!digit_at(i_)) return std::nullopt;
        i128 v = 0;
        while (digit_at(i_)) v = v * 10 + (t_[i_++] - '0');
        return v;
    }
    std::optional<q> primary() {
        if (take("(")) {
            auto v = sum();
            if (!v || !take(")")) return std::nullopt;
            return v;
        }
        auto n = number();
        if (!n) return std::nullopt;
        return q{*n, 1};
    }
    std::optional<q> fraction() {
        auto a = primary();
        if (!a) return std::nullopt;
        const std::size_t mark = i_;
        if (!take("/")) {
            i_ = mark;
            return a;
        }
        auto b = primary();
        if (!b || b->n == 0) return std::nullopt;
        return q::make(a->n * b->d, a->d * b->n);
    }
    // A whole number followed by a blank and a fraction of two numbers is a mixed number.
    std::optional<q> mixed() {
        blanks();
        const std::size_t start = i_;
        auto w = fraction();
        if (!w || w->d != 1 || t_[start] == '(' || i_ >= t_.size() || t_[i_] != ' ') return w;
        const std::size_t mark = i_;
        blanks();
        if (digit_at(i_)) {
            std::size_t k = i_;
            while (digit_at(k)) ++k;
            if (k < t_.size() && t_[k] == '/') {
                auto f = fraction();
                if (!f) return std::nullopt;
                return q::make(w->n * f->d + f->n, f->d);
            }
        }
        i_ = mark;
        return w;
    }
    std::optional<q> signed_term() {
        if (take("-")) {
            auto v = signed_term();
            if (!v) return std::nullopt;
            return q{-v->n, v->d};
        }
        return mixed();
    }
    std::optional<q> product() {
        auto v = signed_term();
        while (v) {
            if (take("×")) {
                auto b = signed_term();
                if (!b) return std::nullopt;
                v = q::make(v->n * b->n, v->d * b->d);
            } else if (take("÷")) {
                auto b = signed_term();
                if (!b || b->n == 0) return std::nullopt;
                v = q::make(v->n * b->d, v->d * b->n);
            } else {
                break;
            }
        }
        return v;
    }
    std::optional<q> sum() {
        auto v = product();
        while (v) {
            const std::size_t mark = i_;
            if (take("+")) {
                auto b = product();
                if (!b) return std::nullopt;
                v = q::make(v->n * b->d + b->n * v->d, v->d * b->d);
            } else if (take("-")) {
                auto b = product();
                if (!b) return std::nullopt;
                v = q::make(v->n * b->d - b->n * v->d, v->d * b->d);
            } else {
                i_ = mark;
                break;
            }
        }
        return v;
    }

    std::string_view t_;
    std::size_t i_ = 0;
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find("\r\n", start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 2;
    }
}

std::vector<std::string> sides_of(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find('=', start);
        out.push_back(line.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// Every side of an equation line must read as the result. Lines with "≈" (the nearest
// fraction, a rounded decimal) and the common multiple's lines state no value of the
// expression; sides with a decimal point are the decimal value, checked elsewhere.
int check_equations(const std::string& plain, const q& result, bool history) {
    int checked = 0;
    for (const std::string& full : lines_of(plain)) {
        std::string line = full;
        if (history) line = line.substr(0, line.find("≈"));
        else if (line.find("≈") != std::string::npos) continue;
        if (line.find('=') == std::string::npos || line.find("LCM(") != std::string::npos ||
            line.find(':') != std::string::npos)
            continue;
        for (const std::string& side : sides_of(line)) {
            if (side.find('.') != std::string::npos) continue;
            const auto v = reader(side).whole();
            EXPECT_TRUE(v && *v == result) << "side \"" << side << "\" of \"" << full << "\" reads as "
                                           << (v ? text_of(*v) : "nothing") << ", the result is " << text_of(result);
            ++checked;
        }
    }
    return checked;
}

std::string number(std::mt19937_64& g, int max_len) {
    const unsigned r = g() % 100;
    const int len = r < 55 ? 1 : (r < 85 ? 2 : 3 + static_cast<int>(g() % static_cast<unsigned>(max_len - 2)));
    std::string s(1, static_cast<char>('1' + g() % 9));
    for (int i = 1; i < len; ++i) s.push_back(static_cast<char>('0' + g() % 10));
    return s;
}

std::array<std::string, 3> random_operand(std::mt19937_64& g) {
    switch (g() % 7) {
    case 0: return {number(g, 7), "", ""};
    case 1: return {"-" + number(g, 6), "", ""};
    case 2: return {"", number(g, 4), number(g, 4)};
    case 3: return {"-", number(g, 4), number(g, 4)};
    case 4: return {number(g, 3), number(g, 3), number(g, 3)};
    case 5: return {"-" + number(g, 3), number(g, 3), number(g, 3)};
    default: return {"", "", ""};   // an empty row now and then
    }
}

TEST(PlainText, EveryEquationOfASolutionReadsTrue) {
    std::mt19937_64 g(20261223);
    int solved = 0, sides = 0;
    for (int i = 0; i < 1500 && solved < 600; ++i) {
        quotivo::solve_input in;
        in.rows = 2 + static_cast<int>(g() % 5);
        for (int k = 0; k < in.rows; ++k) in.fields[k] = random_operand(g);
        for (int k = 0; k + 1 < in.rows; ++k) in.operators[k] = static_cast<int>(g() % 4);
        quotivo::solve_settings s;
        s.rf_round = (g() % 3 == 0) ? 0 : 12;
        const quotivo::solve_result r = quotivo::calculate(in, s);
        if (r.outcome != quotivo::solve_outcome::solved) continue;
        ++solved;
        const q result{static_cast<i128>(r.result.numerator), static_cast<i128>(r.result.denominator)};
        SCOPED_TRACE(quotivo::email_text(r.history_line, nullptr));
        sides += check_equations(quotivo::email_text(r.mg_result, nullptr), result, false);
        sides += check_equations(quotivo::email_text(r.history_line, nullptr), result, true);
        if (testing::Test::HasFailure()) break;
    }
    EXPECT_GE(solved, 300);
    EXPECT_GT(sides, 4 * solved);
}

}  // namespace
