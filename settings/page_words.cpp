/*
 * Supplies the short texts for saving and printing a page. A constant table has one record per
 * language, found through language_row, and the requested word selects a member of the record.
 */
#include "settings/page_words.hpp"

#include <array>

#include "settings/messages.hpp"

namespace quotivo {

namespace {

// The initialisers below are matched to these members by position, so reordering the members would
// silently swap the texts in all 19 records.
struct words {
    std::string_view save_as, print, not_saved;
};

// In the order of the language list.
constexpr std::array<words, mg_language_number> table{{
    {"Uložit jako…", "Tisk…", "Soubor nelze uložit"},                               // cs
    {"Save as…", "Print…", "The file could not be saved"},                          // en
    {"Сохранить как…", "Печать…", "Не удалось сохранить файл"},                     // ru
    {"Speichern unter…", "Drucken…", "Die Datei konnte nicht gespeichert werden"},  // de
    {"Enregistrer sous…", "Imprimer…", "Impossible d’enregistrer le fichier"},      // fr
    {"Guardar como…", "Imprimir…", "No se pudo guardar el archivo"},                // es
    {"Guardar como…", "Imprimir…", "Não foi possível guardar o ficheiro"},          // pt
    {"Gem som…", "Udskriv…", "Filen kunne ikke gemmes"},                            // da
    {"Opslaan als…", "Afdrukken…", "Het bestand kon niet worden opgeslagen"},       // nl
    {"Salva con nome…", "Stampa…", "Impossibile salvare il file"},                  // it
    {"Tallenna nimellä…", "Tulosta…", "Tiedostoa ei voitu tallentaa"},              // fi
    {"Αποθήκευση ως…", "Εκτύπωση…", "Δεν ήταν δυνατή η αποθήκευση του αρχείου"},    // el
    {"Farklı kaydet…", "Yazdır…", "Dosya kaydedilemedi"},                           // tr
    {"名前を付けて保存…", "印刷…", "ファイルを保存できませんでした"},               // ja
    {"다른 이름으로 저장…", "인쇄…", "파일을 저장할 수 없습니다"},                  // ko
    {"Lagre som…", "Skriv ut…", "Filen kunne ikke lagres"},                         // nb
    {"Spara som…", "Skriv ut…", "Filen kunde inte sparas"},                         // sv
    {"另存为…", "打印…", "无法保存文件"},                                           // zh
    {"Zapisz jako…", "Drukuj…", "Nie można zapisać pliku"},                         // pl
}};

}  // namespace

// A language number outside 0 to 18 reads as English, so page_text(40, page_word::print) gives
// "Print…". The views refer to string literals and stay valid for the whole run.
std::string_view page_text(int lang, page_word w) {
    const words& t = table[language_row(lang)];
    switch (w) {
    case page_word::save_as:
        return t.save_as;
    case page_word::print:
        return t.print;
    // This case leaves the switch for the return after it, which also gives a value outside the
    // enum a result. With no default label, compilers can warn when a new page_word is not
    // handled.
    case page_word::not_saved:
        break;
    }
    return t.not_saved;
}

}  // namespace quotivo
