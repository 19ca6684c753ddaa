// Names and descriptions for screen readers.
#include "app/document_class.hpp"

namespace quotivo {

void document_class::update_accessibility() { attach_keyboard(); }

}  // namespace quotivo
