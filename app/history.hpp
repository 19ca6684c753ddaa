#pragma once
#include <QString>
#include <QVector>
#include "core/fraction.hpp"

namespace quotivo {

struct solve_input;

// The page shown when a recalled entry has more operands than portrait can show.
const QString& rotate_request_text();

// One saved set of operands: a history entry or the undo entry.
struct history_entry {
    int fractions_number = 0;             // 0 marks an empty entry
    QVector<QVector<QString>> ma_fields;  // [operand][W, N, D]
    QVector<int> ma_operators;            // [gap] index into mg_operations
    fraction m_result;                    // reduced result (history entries)
    int m_DP_max = 3;                     // decimal places it was solved with (history entries)
};

// The entry that keeps `in`'s operands and operators, solved to `result` with `places`.
history_entry history_entry_of(const solve_input& in, const fraction& result, int places);

}  // namespace quotivo
