#include "app/document_class.hpp"
namespace quotivo {
void document_class::update_screen() {}
void document_class::clear_screen(bool) {}
void document_class::remove_event_listeners() {}
void document_class::button_show() {}
void document_class::button_hide() {}
void document_class::btn_ClickShowHide() {}
void document_class::show_hide() {}
void document_class::update_show_hide_button() {}
void document_class::btn_Click(platform::skinned_button*) {}
void document_class::btn_RollOut(platform::skinned_button*) {}
void document_class::btn_ShowHideRollOut() {}
void document_class::btn_emailRollOut() {}
QRect document_class::result_view_rect() const { return {}; }
}  // namespace quotivo
