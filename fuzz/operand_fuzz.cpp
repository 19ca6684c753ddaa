// One operand's three field texts, "W,N,D", through validation and parsing.
// Any bytes must be handled safely; texts the keypad could type must read exactly as the
// reference reads them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.hpp"
#include "core/operand.hpp"
#include "reference.hpp"

// Splits the input at its first two commas and runs both functions on it before the keypad test,
// so arbitrary bytes still exercise them; only the comparison with the reference is limited to
// texts the keypad could type.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const std::size_t c1 = in.find(',');
    const std::size_t c2 = c1 == std::string_view::npos ? c1 : in.find(',', c1 + 1);
    const std::string_view w = in.substr(0, c1);
    // Without a second comma the length is huge and substr stops at the end: "1,2" gives the
    // numerator "2" and an empty denominator.
    const std::string_view n = c1 == std::string_view::npos ? "" : in.substr(c1 + 1, c2 - c1 - 1);
    const std::string_view d = c2 == std::string_view::npos ? "" : in.substr(c2 + 1);

    const bool accepted = quotivo::check_fraction(w, n, d);
    const quotivo::fraction f = quotivo::prepare(w, n, d);
    if (!reference::keypad_shaped(w, n, d)) return 0;

    const std::string cell = fuzz::quoted(w) + "," + fuzz::quoted(n) + "," + fuzz::quoted(d);
    FUZZ_CHECK(accepted == reference::accepts(w, n, d), "%s: check_fraction gave %d", cell.c_str(),
               accepted);
    // Acceptance does not promise a usable fraction: the invalid one is allowed, but anything else
    // needs a positive denominator.
    if (accepted)
        FUZZ_CHECK(f.invalid() || f.denominator > 0, "%s: accepted with denominator %.17g",
                   cell.c_str(), f.denominator);

    const auto expected = reference::parse(w, n, d);
    if (!expected) {
        FUZZ_CHECK(f.invalid(), "%s: expected the invalid fraction, got %.17g/%.17g", cell.c_str(),
                   f.numerator, f.denominator);
    } else {
        // Numerator and denominator are compared separately, so an equal value in other terms,
        // such as 2/4 for 1/2, is a mismatch.
        FUZZ_CHECK(!f.invalid() && f.numerator == static_cast<double>(expected->num) &&
                       f.denominator == static_cast<double>(expected->den),
                   "%s: expected %lld/%lld, got %.17g/%.17g", cell.c_str(),
                   static_cast<long long>(expected->num), static_cast<long long>(expected->den),
                   f.numerator, f.denominator);
    }
    return 0;
}
