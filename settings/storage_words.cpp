#include "settings/storage_words.hpp"

#include <array>

#include "settings/messages.hpp"

namespace quotivo {

namespace {
// In the order of the languages of the text table; the word for the settings is the one
// of its Settings tab.
constexpr std::array<std::string_view, mg_language_number> kNotKept = {
    "Nastavení nelze uložit",                         // cs
    "Settings cannot be saved",                       // en
    "Настройки не удаётся сохранить",                 // ru
    "Einstellungen können nicht gespeichert werden",  // de
    "Impossible d'enregistrer les réglages",          // fr
    "No se pueden guardar los ajustes",               // es
    "Não é possível guardar as definições",           // pt
    "Indstillinger kan ikke gemmes",                  // da
    "Instellingen kunnen niet worden opgeslagen",     // nl
    "Impossibile salvare le impostazioni",            // it
    "Asetuksia ei voi tallentaa",                     // fi
    "Δεν είναι δυνατή η αποθήκευση των ρυθμίσεων",    // el
    "Ayarlar kaydedilemiyor",                         // tr
    "設定を保存できません",                           // ja
    "설정을 저장할 수 없습니다",                      // ko
    "Innstillinger kan ikke lagres",                  // no
    "Inställningar kan inte sparas",                  // sv
    "无法保存设置",                                   // zh
    "Nie można zapisać ustawień",                     // pl
};

constexpr bool every_language_has_it() {
    for (const std::string_view w : kNotKept)
        if (w.empty()) return false;
    return true;
}
static_assert(every_language_has_it(), "a language without the notice");
}  // namespace

std::string_view settings_not_kept(int language) {
    if (language < 0 || language >= mg_language_number) language = 1;
    return kNotKept[static_cast<std::size_t>(language)];
}

}  // namespace quotivo
