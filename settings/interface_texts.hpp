#pragma once
// The app's own texts beyond the message table, in every interface language: the
// notices, the colour themes' names, the window's menu, the spoken form of a list entry
// that shows only a sign, and the e-mail signature's tagline. Pure, no Qt.
#include <string_view>

namespace quotivo {

enum class notice {
    no_mail_program,    // the e-mail went to the clipboard instead
    settings_not_kept,  // the settings file cannot be written where the app keeps it
};

// Each in language lang (0 to 18; out of range reads as English).
std::string_view notice_text(int lang, notice n);
// The name of colour theme `theme` (0 to 6), as the colour buttons are said.
std::string_view colour_name(int lang, int theme);
// The window's context-menu item that turns it.
std::string_view rotate_item(int lang);
// The rounding list's "-" entry, as it is said.
std::string_view no_rounding(int lang);
// Between the parts of a spoken description: "; ", and in Greek, whose ";" is the
// question mark, the raised dot "· ".
std::string_view list_separator(int lang);
// The e-mail signature's line under the site address.
std::string_view signature_tagline(int lang);

}  // namespace quotivo
