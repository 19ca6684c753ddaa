/*
 * Gives the printed or spoken name of a key in a chosen interface language. The names stand in one
 * constant table, a row per language and a cell per key, and the lookup picks a cell by two
 * numbers. Rows must keep the order of the message table and cells the order of the keycap enum:
 * nothing ties a text to its key except its position.
 */
#include "settings/key_names.hpp"

#include <array>

#include "settings/messages.hpp"

namespace quotivo {

namespace {

using key_row = std::array<const char*, keycap_number>;

// Ctrl, Alt, Shift, Tab, Backspace, Del, Ins, Esc, Enter, Space, Left, Right; one row per
// language in the order of the message table. Many countries' keyboards print the English
// names: those stay.
constexpr std::array<key_row, mg_language_number> rows{{
    // 0 Czech
    {"Ctrl", "Alt", "Shift", "Tab", "Backspace", "Del", "Ins", "Esc", "Enter", "mezerník",
     "šipka vlevo", "šipka vpravo"},
    // 1 English
    {"Ctrl", "Alt", "Shift", "Tab", "Backspace", "Del", "Ins", "Esc", "Enter", "Space", "Left",
     "Right"},
    // 2 Russian
    {"Ctrl", "Alt", "Shift", "Tab", "Backspace", "Del", "Ins", "Esc", "Enter", "пробел",
     "стрелка влево", "стрелка вправо"},
    // 3 German
    {"Strg", "Alt", "Umschalt", "Tab", "Rücktaste", "Entf", "Einfg", "Esc", "Eingabe", "Leertaste",
     "Links", "Rechts"},
    // 4 French
    {"Ctrl", "Alt", "Maj", "Tab", "Retour arrière", "Suppr", "Inser", "Échap", "Entrée", "Espace",
     "Gauche", "Droite"},
    // 5 Spanish
    {"Ctrl", "Alt", "Mayús", "Tab", "Retroceso", "Supr", "Insert", "Esc", "Intro", "Espacio",
     "Izquierda", "Derecha"},
    // 6 Portuguese
    {"Ctrl", "Alt", "Shift", "Tab", "Retrocesso", "Del", "Ins", "Esc", "Enter", "Espaço",
     "Seta esquerda", "Seta direita"},
    // 7 Danish
    {"Ctrl", "Alt", "Skift", "Tab", "Tilbage", "Del", "Ins", "Esc", "Enter", "mellemrum",
     "Venstrepil", "Højrepil"},
    // 8 Dutch
    {"Ctrl", "Alt", "Shift", "Tab", "Backspace", "Del", "Ins", "Esc", "Enter", "spatiebalk",
     "Pijl-links", "Pijl-rechts"},
    // 9 Italian
    {"Ctrl", "Alt", "Maiusc", "Tab", "Backspace", "Canc", "Ins", "Esc", "Invio", "Spazio",
     "Freccia sinistra", "Freccia destra"},
    // 10 Finnish
    {"Ctrl", "Alt", "Vaihto", "Sarkain", "Askelpalautin", "Del", "Ins", "Esc", "Enter",
     "välilyönti", "Vasen nuoli", "Oikea nuoli"},
    // 11 Greek
    {"Ctrl", "Alt", "Shift", "Tab", "Backspace", "Del", "Ins", "Esc", "Enter", "διάστημα",
     "αριστερό βέλος", "δεξί βέλος"},
    // 12 Turkish
    {"Ctrl", "Alt", "Shift", "Tab", "Backspace", "Del", "Ins", "Esc", "Enter", "boşluk", "sol ok",
     "sağ ok"},
    // 13 Japanese
    {"Ctrl", "Alt", "Shift", "Tab", "Backspace", "Del", "Ins", "Esc", "Enter", "スペース", "左矢印",
     "右矢印"},
    // 14 Korean
    {"Ctrl", "Alt", "Shift", "Tab", "Backspace", "Del", "Ins", "Esc", "Enter", "스페이스",
     "왼쪽 화살표", "오른쪽 화살표"},
    // 15 Norwegian
    {"Ctrl", "Alt", "Shift", "Tab", "Tilbake", "Del", "Ins", "Esc", "Enter", "mellomrom",
     "Venstre pil", "Høyre pil"},
    // 16 Swedish
    {"Ctrl", "Alt", "Skift", "Tab", "Backsteg", "Del", "Ins", "Esc", "Enter", "blanksteg",
     "Vänsterpil", "Högerpil"},
    // 17 Chinese (simplified)
    {"Ctrl", "Alt", "Shift", "Tab", "Backspace", "Del", "Ins", "Esc", "Enter", "空格", "左方向键",
     "右方向键"},
    // 18 Polish
    {"Ctrl", "Alt", "Shift", "Tab", "Backspace", "Del", "Ins", "Esc", "Enter", "spacja",
     "Strzałka w lewo", "Strzałka w prawo"},
}};

}  // namespace

// The enum value serves directly as the column. Language 3 with keycap::del (5) gives "Entf";
// language 40 falls back to row 1 and gives "Del". keycap::count_ equals keycap_number, so it lies
// just past the row and gives an empty view.
std::string_view keycap_name(int lang, keycap k) {
    // The view is made from a C string in static storage, so it stays valid for the whole run. A
    // row with too few names would still compile and leave null pointers at its end, from which no
    // view may be made; a name too many is a compile error.
    return language_cell(rows, lang, static_cast<int>(k), keycap_number);
}

}  // namespace quotivo
