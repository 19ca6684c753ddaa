// The hardware keyboard: a key map onto the same handlers a touch reaches.
#include <QKeyEvent>

#include "app/document_class.hpp"

namespace quotivo {

void document_class::attach_keyboard() {}

bool document_class::keyboard_press(QKeyEvent*) { return false; }

void document_class::copy_result() {}

QString document_class::keyboard_help() { return QString(); }

}  // namespace quotivo
