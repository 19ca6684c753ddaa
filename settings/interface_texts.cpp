/*
 * Looks up the short interface texts that depend on the language: notices, the rotate label, the
 * no-rounding choice, the list separator, the signature line and the theme colours. All of them
 * sit in one constant table with a row per language, and each public function goes through row()
 * to reach its column. Nothing is built or changed at run time: the returned views point at string
 * literals, so they stay valid for the whole run and callers may keep them.
 */
#include "settings/interface_texts.hpp"

#include <array>

#include "settings/messages.hpp"
#include "settings/themes.hpp"

namespace quotivo {

namespace {

// The rows are filled by position, so the order of these members is the order of the texts in each
// row. Swapping two of the plain text members would still compile and show the wrong words in
// every language. Too many colours in a row do not compile, but one too few leaves a null pointer
// at the end, from which no string_view may be built; a new theme therefore needs a colour in all
// rows.
struct interface_row {
    const char* no_mail_program;
    const char* settings_not_kept;
    const char* rotate;
    const char* no_rounding;
    const char* separator;
    const char* tagline;                               // the e-mail signature's second line
    std::array<const char*, mg_theme_number> colours;  // in the order of the themes
};

// One row per language in the order of the message table.
constexpr std::array<interface_row, mg_language_number> rows{{
    // 0 Czech
    {"Nenalezen žádný e-mailový program: zpráva je ve schránce",
     "Nastavení nelze uložit",
     "Otočit",
     "nezaokrouhlovat",
     "; ",
     "Quotivo - zlomky krok za krokem",
     {"tmavě modrá", "modrá", "zelená", "oranžová", "červená", "fialová", "šedá"}},
    // 1 English
    {"No e-mail program found: the message is on the clipboard",
     "Settings cannot be saved",
     "Rotate",
     "no rounding",
     "; ",
     "Quotivo - fractions, step by step",
     {"deep blue", "blue", "green", "orange", "red", "purple", "grey"}},
    // 2 Russian
    {"Почтовая программа не найдена: сообщение скопировано в буфер обмена",
     "Настройки не удаётся сохранить",
     "Повернуть",
     "без округления",
     "; ",
     "Quotivo - дроби по шагам",
     {"синий", "голубой", "зелёный", "оранжевый", "красный", "фиолетовый", "серый"}},
    // 3 German
    {"Kein E-Mail-Programm gefunden: Die Nachricht ist in der Zwischenablage",
     "Einstellungen können nicht gespeichert werden",
     "Drehen",
     "nicht runden",
     "; ",
     "Quotivo - Brüche Schritt für Schritt",
     {"Dunkelblau", "Blau", "Grün", "Orange", "Rot", "Lila", "Grau"}},
    // 4 French
    {"Aucun logiciel de messagerie trouvé : le message est dans le presse-papiers",
     "Impossible d’enregistrer les réglages",
     "Faire pivoter",
     "pas d’arrondi",
     " ; ",
     "Quotivo - les fractions pas à pas",
     {"bleu foncé", "bleu", "vert", "orange", "rouge", "violet", "gris"}},
    // 5 Spanish
    {"No se encontró ningún programa de correo: el mensaje está en el portapapeles",
     "No se pueden guardar los ajustes",
     "Girar",
     "sin redondeo",
     "; ",
     "Quotivo - fracciones paso a paso",
     {"azul oscuro", "azul", "verde", "naranja", "rojo", "morado", "gris"}},
    // 6 Portuguese
    {"Nenhum programa de e-mail encontrado: a mensagem está na área de transferência",
     "Não é possível guardar as definições",
     "Rodar",
     "sem arredondamento",
     "; ",
     "Quotivo - frações passo a passo",
     {"azul-escuro", "azul", "verde", "laranja", "vermelho", "roxo", "cinzento"}},
    // 7 Danish
    {"Intet e-mailprogram fundet: beskeden ligger i udklipsholderen",
     "Indstillinger kan ikke gemmes",
     "Rotér",
     "ingen afrunding",
     "; ",
     "Quotivo - brøker trin for trin",
     {"mørkeblå", "blå", "grøn", "orange", "rød", "lilla", "grå"}},
    // 8 Dutch
    {"Geen e-mailprogramma gevonden: het bericht staat op het klembord",
     "Instellingen kunnen niet worden opgeslagen",
     "Draaien",
     "niet afronden",
     "; ",
     "Quotivo - breuken stap voor stap",
     {"donkerblauw", "blauw", "groen", "oranje", "rood", "paars", "grijs"}},
    // 9 Italian
    {"Nessun programma di posta trovato: il messaggio è negli appunti",
     "Impossibile salvare le impostazioni",
     "Ruota",
     "nessun arrotondamento",
     "; ",
     "Quotivo - frazioni passo per passo",
     {"blu", "azzurro", "verde", "arancione", "rosso", "viola", "grigio"}},
    // 10 Finnish
    {"Sähköpostiohjelmaa ei löytynyt: viesti on leikepöydällä",
     "Asetuksia ei voi tallentaa",
     "Kierrä",
     "ei pyöristystä",
     "; ",
     "Quotivo - murtoluvut vaihe vaiheelta",
     {"tummansininen", "sininen", "vihreä", "oranssi", "punainen", "violetti", "harmaa"}},
    // 11 Greek
    {"Δεν βρέθηκε πρόγραμμα email: το μήνυμα βρίσκεται στο πρόχειρο",
     "Δεν είναι δυνατή η αποθήκευση των ρυθμίσεων",
     "Περιστροφή",
     "χωρίς στρογγυλοποίηση",
     "\u00b7 ",
     "Quotivo - κλάσματα βήμα προς βήμα",
     {"σκούρο μπλε", "γαλάζιο", "πράσινο", "πορτοκαλί", "κόκκινο", "μωβ", "γκρι"}},
    // 12 Turkish
    {"E-posta programı bulunamadı: ileti panoya kopyalandı",
     "Ayarlar kaydedilemiyor",
     "Döndür",
     "yuvarlama yok",
     "; ",
     "Quotivo - adım adım kesirler",
     {"lacivert", "mavi", "yeşil", "turuncu", "kırmızı", "mor", "gri"}},
    // 13 Japanese
    {"メールアプリが見つかりません。メッセージはクリップボードにあります",
     "設定を保存できません",
     "回転",
     "丸めなし",
     "、",
     "Quotivo - 分数を一歩ずつ",
     {"紺色", "青", "緑", "オレンジ", "赤", "紫", "グレー"}},
    // 14 Korean
    {"이메일 프로그램을 찾을 수 없습니다. 메시지가 클립보드에 있습니다",
     "설정을 저장할 수 없습니다",
     "회전",
     "반올림 안 함",
     "; ",
     "Quotivo - 단계별 분수 풀이",
     {"남색", "파란색", "초록색", "주황색", "빨간색", "보라색", "회색"}},
    // 15 Norwegian
    {"Fant ikke noe e-postprogram: meldingen ligger på utklippstavlen",
     "Innstillinger kan ikke lagres",
     "Roter",
     "ingen avrunding",
     "; ",
     "Quotivo - brøk trinn for trinn",
     {"mørkeblå", "blå", "grønn", "oransje", "rød", "lilla", "grå"}},
    // 16 Swedish
    {"Inget e-postprogram hittades: meddelandet finns i urklipp",
     "Inställningar kan inte sparas",
     "Rotera",
     "ingen avrundning",
     "; ",
     "Quotivo - bråk steg för steg",
     {"mörkblå", "blå", "grön", "orange", "röd", "lila", "grå"}},
    // 17 Chinese (simplified)
    {"未找到电子邮件程序：邮件内容已复制到剪贴板",
     "无法保存设置",
     "旋转",
     "不舍入",
     "；",
     "Quotivo - 分数逐步求解",
     {"深蓝色", "蓝色", "绿色", "橙色", "红色", "紫色", "灰色"}},
    // 18 Polish
    {"Nie znaleziono programu pocztowego: wiadomość jest w schowku",
     "Nie można zapisać ustawień",
     "Obróć",
     "bez zaokrąglania",
     "; ",
     "Quotivo - ułamki krok po kroku",
     {"granatowy", "niebieski", "zielony", "pomarańczowy", "czerwony", "fioletowy", "szary"}},
}};

// The index comes from language_row, and rows[] does no range check of its own, so that result
// must stay below mg_language_number. Returns a reference into the table, not a copy of the row.
const interface_row& row(int lang) { return rows[language_row(lang)]; }

}  // namespace

// A new notice needs a member in interface_row, a text in each row and a case here. The switch has
// no default, which lets compilers warn about a missing case; a value without one falls through to
// the empty view.
std::string_view notice_text(int lang, notice n) {
    switch (n) {
    case notice::no_mail_program:
        return row(lang).no_mail_program;
    case notice::settings_not_kept:
        return row(lang).settings_not_kept;
    }
    return {};
}

// In the German row theme 4 gives "Rot", counting from 0. The range is tested before the cast,
// because -1 as a size_t would become a huge index; a theme outside the range gives an empty view.
// Colour names start in lower case except in German, where they are written as nouns.
std::string_view colour_name(int lang, int theme) {
    if (theme < 0 || theme >= mg_theme_number) return {};
    return row(lang).colours[static_cast<std::size_t>(theme)];
}

// Starts with a capital in the scripts that have them, so it can stand alone as a label.
std::string_view rotate_item(int lang) { return row(lang).rotate; }

// In lower case, unlike the rotate label, also in German: a new row should keep to that.
std::string_view no_rounding(int lang) { return row(lang).no_rounding; }

// Brings its own spacing, so a caller joins items with it and adds no blanks: "; " in English, " ;
// " with a blank in front in French, a middle dot and a blank in Greek, and no blank at all in
// Japanese and Chinese.
std::string_view list_separator(int lang) { return row(lang).separator; }

// Holds no line break; whoever puts the signature together has to supply the one before it.
std::string_view signature_tagline(int lang) { return row(lang).tagline; }

}  // namespace quotivo
