#pragma once
// A row of a language table, checked whole when it is compiled: a row that lacks a
// cell (or has one too many) does not compile, so no word slides into its neighbour's
// place. With `filled`, every cell must also hold a text.
#include <array>
#include <cstddef>
#include <initializer_list>

namespace quotivo {

template <std::size_t N, bool filled = false>
struct complete_row {
    std::array<const char*, N> cells{};

    // A throw in a constant evaluation stops the compiler there, with the reason.
    consteval complete_row(std::initializer_list<const char*> row) {
        if (row.size() != N) throw "a row holds exactly one cell per entry of its table";
        std::size_t i = 0;
        for (const char* c : row) {
            if (filled && (c == nullptr || *c == '\0')) throw "every cell of this row holds a text";
            cells[i++] = c;
        }
    }
    constexpr const char* operator[](std::size_t i) const { return cells[i]; }
};

}  // namespace quotivo
