#pragma once
// An independent, exact reading of operands and expressions, written from the rules the
// calculator follows, to hold the engine's answers against. Integers only (__int128):
// no doubles, so it shares no rounding with the engine.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace reference {

using i128 = __int128;

// Field texts of the shapes the keypad types: digits, and one minus only at the front of the
// whole part. Up to fifteen digits each, so that every value and product the engine forms
// below 10^15 is exact in a double too.
inline bool digits(std::string_view s, std::size_t max_len = 15) {
    if (s.size() > max_len) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
inline bool keypad_shaped(std::string_view w, std::string_view n, std::string_view d) {
    if (!w.empty() && w[0] == '-') w.remove_prefix(1);
    return digits(w) && digits(n) && digits(d);
}

inline i128 value_of(std::string_view s) {  // digits only; "" and "-" read as 0
    i128 v = 0;
    for (char c : s)
        if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
    return v;
}

inline bool present(std::string_view w) { return !w.empty() && w != "-"; }

// Validation: the five refusal rules, for keypad-shaped texts (rules 1 and 2 cannot apply).
inline bool accepts(std::string_view w, std::string_view n, std::string_view d) {
    if (n.empty() && !d.empty()) return false;
    if (!d.empty() && value_of(d) == 0) return false;
    if (present(w) && ((!n.empty() && value_of(n) == 0) || (!n.empty() && d.empty()))) return false;
    return true;
}

struct rational {
    i128 num = 0;
    i128 den = 1;
};

inline constexpr i128 limit = 1'000'000'000'000'000;  // 10^15: "too large" from here on

// The operand's value, not reduced; nullopt where the engine must give the invalid fraction.
inline std::optional<rational> parse(std::string_view w, std::string_view n, std::string_view d) {
    const i128 nv = value_of(n);
    const i128 dv = d.empty() ? 1 : value_of(d);
    const bool negative = !w.empty() && w[0] == '-';
    const i128 wv = value_of(w);
    i128 num;
    if (wv == 0) num = negative ? -nv : nv;  // "", "0", "00" keep N; "-", "-0" negate it
    else {
        num = wv * dv + nv;
        if (num >= limit) return std::nullopt;
        if (negative) num = -num;
    }
    if (dv == 0) return std::nullopt;
    return rational{num, dv};
}

inline i128 gcd(i128 a, i128 b) {
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    while (b != 0) {
        const i128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

inline rational reduced(rational r) {
    if (r.den < 0) {
        r.num = -r.num;
        r.den = -r.den;
    }
    const i128 g = gcd(r.num, r.den);
    if (g > 1) {
        r.num /= g;
        r.den /= g;
    }
    if (r.num == 0) r.den = 1;
    return r;
}

// Beyond this the reference stops rather than overflow; the engine has refused long before.
inline constexpr i128 reference_bound = static_cast<i128>(1'000'000'000'000'000'000);  // 10^18
inline bool in_bound(const rational& r) {
    return r.num < reference_bound && -r.num < reference_bound && r.den < reference_bound;
}

inline std::optional<rational> times(rational a, rational b) {
    if (!in_bound(a) || !in_bound(b)) return std::nullopt;
    rational r = reduced({a.num * b.num, a.den * b.den});
    if (!in_bound(r)) return std::nullopt;
    return r;
}
inline std::optional<rational> plus(rational a, rational b) {
    if (!in_bound(a) || !in_bound(b)) return std::nullopt;
    rational r = reduced({a.num * b.den + b.num * a.den, a.den * b.den});
    if (!in_bound(r)) return std::nullopt;
    return r;
}

// What the calculator makes of a whole expression, decided without its arithmetic.
enum class verdict {
    refused,    // an operand refused or unbuildable, or a zero after "÷"
    bare_zero,  // every row a zero
    nothing,    // every row absent
    value,      // a value (the engine may still refuse it for a too-large intermediate)
    unknown,    // a value beyond what the reference follows
};
struct expression_answer {
    verdict kind = verdict::unknown;
    rational value;
    bool by_zero = false;  // refused for a zero after "÷" (the engine says so in its text)
    // The terms left to add once × and ÷ are done, reduced and signed, and whether one of those
    // products reached `limit`: what the engine's own limits are judged on.
    std::array<rational, 6> terms{};
    int term_count = 0;
    bool product_beyond = false;
};

struct row {
    std::string w, n, d;
};

// ops[k] between row k and k+1: 0 "+", 1 "-", 2 "×", 3 "÷".
inline expression_answer evaluate(const row* rows, int count, const int* ops) {
    std::array<std::optional<rational>, 6> vals{};  // nullopt: absent
    for (int k = 0; k < count; ++k)
        if (!accepts(rows[k].w, rows[k].n, rows[k].d)) return {verdict::refused, {}};
    bool all_zero = true, all_absent = true;
    for (int k = 0; k < count; ++k) {
        const row& r = rows[k];
        auto v = parse(r.w, r.n, r.d);
        if (!v) return {verdict::refused, {}};
        if (r.w.empty() && r.n.empty() && r.d.empty()) {
            all_zero = false;
            continue;
        }
        all_absent = false;
        vals[k] = v;
        if (v->num != 0) all_zero = false;
    }
    // A zero right after "÷" is refused wherever it stands, absent rows between or not.
    for (int k = 1; k < count; ++k)
        if (vals[k] && vals[k]->num == 0 && ops[k - 1] == 3) {
            expression_answer a{verdict::refused, {}};
            a.by_zero = true;
            return a;
        }
    if (all_absent) return {verdict::nothing, {}};
    if (all_zero) return {verdict::bare_zero, {}};

    // Absent rows leave with one operator: a leading one with the operator after it (a "-"
    // there is a sign on the first operand), any other with the operator before it.
    std::array<rational, 6> terms{};
    std::array<int, 6> term_ops{};  // term_ops[i] before terms[i], i > 0
    int t = 0;
    int lead_op = -1;
    for (int k = 0; k < count; ++k) {
        if (!vals[k]) {
            if (t == 0 && k + 1 < count) lead_op = ops[k];
            continue;
        }
        rational v = *vals[k];
        if (t == 0) {
            if (lead_op == 1) v.num = -v.num;
        } else {
            term_ops[t] = ops[k - 1];
        }
        terms[t++] = v;
    }
    // × and ÷ first, left to right; then + and −.
    expression_answer a;
    std::array<int, 6> sum_ops{};
    int s = 0;
    rational acc = reduced(terms[0]);
    for (int i = 1; i < t; ++i) {
        const int op = term_ops[i];
        if (op == 2 || op == 3) {
            rational f = terms[i];
            if (op == 3) f = reduced({f.den, f.num});
            auto p = times(acc, f);
            // Beyond the reference's bound is beyond the engine's limit too.
            if (!p) {
                a.product_beyond = true;
                return a;
            }
            acc = *p;
            if (acc.num >= limit || -acc.num >= limit || acc.den >= limit) a.product_beyond = true;
        } else {
            a.terms[s] = acc;
            sum_ops[++s] = op;
            acc = reduced(terms[i]);
        }
    }
    a.terms[s++] = acc;
    a.term_count = s;
    for (int i = 1; i < s; ++i)
        if (sum_ops[i] == 1) a.terms[i].num = -a.terms[i].num;
    rational total = a.terms[0];
    for (int i = 1; i < s; ++i) {
        auto p = plus(total, a.terms[i]);
        if (!p) return a;
        total = *p;
    }
    a.kind = verdict::value;
    a.value = reduced(total);
    return a;
}

// The nearest multiple of 1/unit (unit > 0), halves toward +infinity, not reduced.
inline rational nearest(const rational& v, i128 unit) {
    const i128 twice = 2 * v.num * unit + v.den;
    const i128 q = twice >= 0 ? twice / (2 * v.den) : -((-twice + 2 * v.den - 1) / (2 * v.den));
    return {q, unit};
}

// Whether the engine gives up on an answer the reference follows (or stopped following): a
// product (kept reduced) of fifteen digits or more; or, over the common denominator of the
// nonzero terms, that denominator or a scaled numerator of fifteen digits or more. The
// nearest fraction is no limit: it is shown whatever its size.
inline bool beyond_engine(const expression_answer& a) {
    if (a.kind != verdict::value && a.kind != verdict::unknown) return false;
    if (a.product_beyond) return true;
    i128 lcm = 0;
    int nonzero = 0;
    for (int i = 0; i < a.term_count; ++i) {
        const rational& t = a.terms[i];
        if (t.num == 0) continue;
        ++nonzero;
        lcm = lcm == 0 ? t.den : lcm / gcd(lcm, t.den) * t.den;
        if (lcm >= limit) return true;
    }
    if (nonzero > 1)
        for (int i = 0; i < a.term_count; ++i) {
            const rational& t = a.terms[i];
            const i128 scaled = t.num * (lcm / t.den);
            if (t.num != 0 && (scaled >= limit || -scaled >= limit)) return true;
        }
    return false;
}

}  // namespace reference
