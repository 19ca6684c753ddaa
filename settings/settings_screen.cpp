// The settings and about screen (temporary bodies; being built).
#include "app/document_class.hpp"

namespace quotivo {

// Only the state changes here: nothing is laid out or drawn, so whatever makes the new screen
// visible has to happen outside this function. The former value of m_screen is overwritten, not
// kept, so a caller that wants to go back to it must save it first. Calling this twice changes
// nothing more.
void document_class::enter_settings_screen() { m_screen = screen_kind::settings; }
void document_class::resize_elements2() {}
void document_class::init_app2() {}
void document_class::clear_screen2() {}
void document_class::btn_aboutClick() {}
void document_class::btn_settingsClick() {}
void document_class::btn_okClick() {}
void document_class::process_color(const QString&, const QString&) {}
void document_class::btn_languageActivate() {}
void document_class::btn_languageDeactivate() {}
void document_class::btn_languageClick() {}
void document_class::btn_DPActivate() {}
void document_class::btn_DPDeactivate() {}
void document_class::btn_DPClick() {}
void document_class::btn_RFActivate() {}
void document_class::btn_RFDeactivate() {}
void document_class::btn_RFClick() {}
void document_class::btn_termsClick() {}
void document_class::m_HelpBtnClick() {}
void document_class::m_OtherBtnClick() {}
void document_class::mb_app_versionClick() {}

}  // namespace quotivo
