#include "decimal_line.hpp"

#include <algorithm>

namespace quotivo {

namespace {

using i128 = __int128;

constexpr int internal_places = 8;  // one more than mg_decimal_max
constexpr int most_places = 15;     // mg_max_round is 10^15

i128 power_of_ten_128(int p) {
    i128 r = 1;
    for (int i = 0; i < p; ++i) r *= 10;
    return r;
}

i128 floor_div(i128 a, i128 b)  // b > 0
{
    i128 q = a / b;
    if (a % b != 0 && a < 0) --q;
    return q;
}

// n·10^p / d to the nearest integer, halves toward +infinity.
i128 round_half_up(i128 n, i128 d, int p) {
    return floor_div(2 * n * power_of_ten_128(p) + d, 2 * d);
}

// The same with the magnitude rounded and the sign put back: halves away from zero.
i128 round_half_away(i128 n, i128 d, int p) {
    const i128 q = round_half_up(n < 0 ? -n : n, d, p);
    return n < 0 ? -q : q;
}

std::string digits_of(i128 v)  // v >= 0
{
    if (v == 0) return "0";
    std::string s;
    while (v > 0) {
        s.push_back(static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    std::reverse(s.begin(), s.end());
    return s;
}

// q / 10^p with exactly p decimals; a zero has no sign.
std::string fixed_digits(i128 q, int p) {
    std::string out = q < 0 ? "-" : "";
    std::string d = digits_of(q < 0 ? -q : q);
    if (static_cast<int>(d.size()) <= p)
        d.insert(0, static_cast<std::size_t>(p + 1) - d.size(), '0');
    if (p > 0) d.insert(d.size() - static_cast<std::size_t>(p), ".");
    return out + d;
}

// q / 10^p as a number text: no trailing zeros, the exponent form below 10^-6.
std::string number_digits(i128 q, int p) {
    if (q == 0) return "0";
    while (p > 0 && q % 10 == 0) {
        q /= 10;
        --p;
    }
    const i128 m = q < 0 ? -q : q;
    if (p > 6 && m < power_of_ten_128(p - 6)) {
        const std::string d = digits_of(m);
        const int exponent = static_cast<int>(d.size()) - 1 - p;
        std::string out = q < 0 ? "-" : "";
        out += d[0];
        if (d.size() > 1) out += "." + d.substr(1);
        return out + "e-" + std::to_string(-exponent);
    }
    return fixed_digits(q, p);
}

// Two decimals q1/10^p1 and q2/10^p2, equal by value.
bool same_value(i128 q1, int p1, i128 q2, int p2) {
    while (p1 < p2) q1 *= 10, ++p1;
    while (p2 < p1) q2 *= 10, ++p2;
    return q1 == q2;
}

}  // namespace

decimal_texts decimal_line(double numerator, double denominator, int dp_max) {
    const i128 n = static_cast<i128>(static_cast<long long>(numerator));
    const i128 d = static_cast<i128>(static_cast<long long>(denominator));
    decimal_texts out;
    if (d <= 0) return out;

    int pv = internal_places;
    i128 qv = round_half_up(n, d, pv);
    while (qv == 0 && n != 0 && pv < most_places) qv = round_half_up(n, d, ++pv);

    int pw = std::clamp(dp_max, 0, most_places);
    i128 qw = round_half_away(n, d, pw);
    while (qw == 0 && n != 0 && pw < most_places) qw = round_half_away(n, d, ++pw);

    out.value = number_digits(qv, pv);
    out.rounded = fixed_digits(qw, pw);
    out.places = pw;
    out.approximate = qw != 0 && !same_value(qv, pv, qw, pw);
    return out;
}

}  // namespace quotivo
