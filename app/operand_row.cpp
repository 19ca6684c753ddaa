#include "app/document_class.hpp"
namespace quotivo {
void document_class::update_fields(bool) {}
void document_class::clear_fields() {}
void document_class::field_select(platform::text_field*) {}
void document_class::update_frames() {}
int document_class::update_field0_font(int) const { return 0; }
int document_class::update_field1_font(int) const { return 0; }
void document_class::field_changed0(platform::text_field*) {}
void document_class::field_changed1(platform::text_field*) {}
}  // namespace quotivo
