#include "app/document_class.hpp"
namespace quotivo {
void document_class::update_header_font() {}
void document_class::show_results(const QString&, int) {}
void document_class::btn_emailClick() {}
}  // namespace quotivo
