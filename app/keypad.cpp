#include "app/document_class.hpp"
namespace quotivo {
void document_class::build_keypad() {}
void document_class::update_buttons_view() {}
}  // namespace quotivo
