/*
 * Holds the interface's messages in 19 languages and answers lookups by language and message
 * number. The constant raw table is turned once, at the first request, into a table of std::string
 * in which the maker's address, the legal notice and the terms address are put together from
 * maker.hpp. Later lookups return references into that one table. The language number ties
 * everything together: the rows, the language list and the numbers given for system language codes
 * must agree, so a new language has to be added to all of them at the same position.
 */
#include "settings/messages.hpp"

#include <algorithm>
#include <utility>

#include "settings/maker.hpp"

namespace quotivo {

namespace {

// One row per language, one cell per message. msg::maker_site and msg::terms_address are the
// maker's addresses and are filled in from maker.hpp; msg::rights holds the localised second
// line of the legal notice, whose first line is the same in every language.
// msg::rate, rate_now, remind_later and no_thanks (the invitation to rate the app and its
// answers) and msg::share are not shown anywhere; they are kept in English in every language so
// that every cell holds a text.
using raw_row = std::array<const char*, mg_message_number>;
// The first index is the language, the second the msg enumerator, whose value the number before
// each text repeats. Those numbers are comments and the compiler does not check them: a text put
// in the wrong place shifts the ones after it. What a row holds in cells 0 and 6 reaches no
// caller, since build_table overwrites both, and cell 5 becomes the end of a longer text. Cell 1
// is HTML markup, not plain text. Many labels end in one or two spaces, which are passed on as
// they stand, so code that joins or compares them must reckon with that.
constexpr std::array<raw_row, mg_language_number> raw_texts{{
    {{
        // 0 Czech
        /*  0 */ "",
        /*  1 */ "<p><font color='#E51B16'>Nesprávná hodnota</font></p>",
        /*  2 */ "Do you like Quotivo? Please rate it in the store. ",
        /*  3 */ "Jazyk ",
        /*  4 */ "Podmínky použití ",
        /*  5 */ "Všechna práva vyhrazena",
        /*  6 */ "",
        /*  7 */ "Nastavení ",
        /*  8 */ "Nápověda  ",
        /*  9 */ "Další aplikace  ",
        /* 10 */ "Vzhled  ",
        /* 11 */ "Rate now ",
        /* 12 */ "O aplikaci ",
        /* 13 */ "Remind me later ",
        /* 14 */ "Kalkulačka se zlomky ",
        /* 15 */ "No, thanks ",
        /* 16 */ "NSN",
        /* 17 */ "Share ",
        /* 18 */ "Počet zlomků ",
        /* 19 */ "Počet desetinných míst ",
        /* 20 */ "Zaokrouhlení zlomku na nejbližší ",
    }},
    {{
        // 1 English
        /*  0 */ "",
        /*  1 */ "<p><font color='#E51B16'>Incorrect value</font></p>",
        /*  2 */ "Do you like Quotivo? Please rate it in the store. ",
        /*  3 */ "Language ",
        /*  4 */ "Terms of Use ",
        /*  5 */ "All rights reserved",
        /*  6 */ "",
        /*  7 */ "Settings ",
        /*  8 */ "Help  ",
        /*  9 */ "Our Apps  ",
        /* 10 */ "Appearance  ",
        /* 11 */ "Rate now ",
        /* 12 */ "About ",
        /* 13 */ "Remind me later ",
        /* 14 */ "Fraction calculator ",
        /* 15 */ "No, thanks ",
        /* 16 */ "LCM",
        /* 17 */ "Share ",
        /* 18 */ "Number of fractions ",
        /* 19 */ "Number of decimal places ",
        /* 20 */ "Round fraction to nearest ",
    }},
    {{
        // 2 Russian
        /*  0 */ "",
        /*  1 */ "<p><font color='#E51B16'>Неправильное значение</font></p>",
        /*  2 */ "Do you like Quotivo? Please rate it in the store. ",
        /*  3 */ "Язык ",
        /*  4 */ "Условия использования ",
        /*  5 */ "Все права защищены",
        /*  6 */ "",
        /*  7 */ "Настройки ",
        /*  8 */ "Справка  ",
        /*  9 */ "Другие приложения  ",
        /* 10 */ "Внешний вид  ",
        /* 11 */ "Rate now ",
        /* 12 */ "О программе",
        /* 13 */ "Remind me later ",
        /* 14 */ "Калькулятор для решения дробей ",
        /* 15 */ "No, thanks ",
        /* 16 */ "НОК",
        /* 17 */ "Share ",
        /* 18 */ "Количество дробей ",
        /* 19 */ "Число десятичных знаков ",
        /* 20 */ "Округление дроби до ближайшей ",
    }},
    {{
        // 3 German
        /*  0 */ "",
        /*  1 */ "<p><font color='#E51B16'>Falscher Wert</font></p>",
        /*  2 */ "Do you like Quotivo? Please rate it in the store. ",
        /*  3 */ "Sprache ",
        /*  4 */ "Nutzungsbedingungen ",
        /*  5 */ "Alle Rechte vorbehalten",
        /*  6 */ "",
        /*  7 */ "Einstellungen ",
        /*  8 */ "Hilfe  ",
        /*  9 */ "Weitere Apps  ",
        /* 10 */ "Erscheinungsbild  ",
        /* 11 */ "Rate now ",
        /* 12 */ "Über ",
        /* 13 */ "Remind me later ",
        /* 14 */ "BruchRechner ",
        /* 15 */ "No, thanks ",
        /* 16 */ "kgV",
        /* 17 */ "Share ",
        /* 18 */ "Anzahl der Brüche ",
        /* 19 */ "Anzahl Dezimalstellen ",
        /* 20 */ "Runden auf die nächste ",
    }},
    {{
        // 4 French
        /*  0 */ "",
        /*  1 */ "<p><font color='#E51B16' size=\"14\">Valeur incorrecte</font></p>",
        /*  2 */ "Do you like Quotivo? Please rate it in the store. ",
        /*  3 */ "Langue ",
        /*  4 */ "Conditions d'utilisation ",
        /*  5 */ "Tous droits réservés",
        /*  6 */ "",
        /*  7 */ "Réglages ",
        /*  8 */ "Aide  ",
        /*  9 */ "Autres applications  ",
        /* 10 */ "Apparence  ",
        /* 11 */ "Rate now ",
        /* 12 */ "À propos de ",
        /* 13 */ "Remind me later ",
        /* 14 */ "Calculatrice de fractions ",
        /* 15 */ "No, thanks ",
        /* 16 */ "PPCM",
        /* 17 */ "Share ",
        /* 18 */ "Nombre de fractions ",
        /* 19 */ "Nombre de décimales ",
        /* 20 */ "Arrondir au plus proche ",
    }},
    {{
        // 5 Spanish
        /*  0 */ "",
        /*  1 */ "<p><font color='#E51B16'>Valor incorrecto</font></p>",
        /*  2 */ "Do you like Quotivo? Please rate it in the store. ",
        /*  3 */ "Idioma ",
        /*  4 */ "Condiciones de uso ",
        /*  5 */ "Todos los derechos reservados",
        /*  6 */ "",
        /*  7 */ "Ajustes ",
        /*  8 */ "Ayuda  ",
        /*  9 */ "Más aplicaciones  ",
        /* 10 */ "Apariencia  ",
        /* 11 */ "Rate now ",
        /* 12 */ "Acerca de ",
        /* 13 */ "Remind me later ",
        /* 14 */ "Calculadora de Fracciones ",
        /* 15 */ "No, thanks ",
        /* 16 */ "MCM",
        /* 17 */ "Share ",
        /* 18 */ "Número de fracciones ",
        /* 19 */ "Posiciones decimales ",
        /* 20 */ "Redondear al más cercano ",
    }},
    {{
        // 6 Portuguese
        /*  0 */ "",
        /*  1 */ "<p><font color='#E51B16'>Valor incorrecto</font></p>",
        /*  2 */ "Do you like Quotivo? Please rate it in the store. ",
        /*  3 */ "Idioma ",
        /*  4 */ "Termos e condições de uso ",
        /*  5 */ "Todos os direitos reservados",
        /*  6 */ "",
        /*  7 */ "Definições ",
        /*  8 */ "Ajuda  ",
        /*  9 */ "Mais aplicações  ",
        /* 10 */ "Aparência  ",
        /* 11 */ "Rate now ",
        /* 12 */ "Acerca do ",
        /* 13 */ "Remind me later ",
        /* 14 */ "Calculadora de Frações ",
        /* 15 */ "No, thanks ",
        /* 16 */ "MMC",
        /* 17 */ "Share ",
        /* 18 */ "Número de frações ",
        /* 19 */ "Casas decimais ",
        /* 20 */ "Arredondar para o mais próximo ",
    }},
    {{
        // 7 Danish
        /*  0 */ "",
        /*  1 */ "<p><font color='#E51B16'>Forkert værdi</font></p>",
        /*  2 */ "Do you like Quotivo? Please rate it in the store. ",
        /*  3 */ "Sprog ",
        /*  4 */ "Betingelser for brug ",
        /*  5 */ "Alle rettigheder forbeholdes",
        /*  6 */ "",
        /*  7 */ "Indstillinger ",
        /*  8 */ "Hjælp  ",
        /*  9 */ "Flere apps  ",
        /* 10 */ "Udseende  ",
        /* 11 */ "Rate now ",
        /* 12 */ "Om ",
        /* 13 */ "Remind me later ",
        /* 14 */ "Brøkregning ",
        /* 15 */ "No, thanks ",
        /* 16 */ "MFM",
        /* 17 */ "Share ",
        /* 18 */ "Antallet af brøker ",
        /* 19 */ "Antal decimaler ",
        /* 20 */ "Afrunding til nærmeste ",
    }},
    {{
        // 8 Dutch
        /*  0 */ "",
        /*  1 */ "<p><font color='#E51B16'>Incorrecte waarde</font></p>",
        /*  2 */ "Do you like Quotivo? Please rate it in the store. ",
        /*  3 */ "Taal ",
        /*  4 */ "Voorwaarden ",
        /*  5 */ "Alle rechten voorbehouden",
        /*  6 */ "",
        /*  7 */ "Instellingen ",
        /*  8 */ "Help  ",
        /*  9 */ "Meer apps  ",
        /* 10 */ "Weergave  ",
        /* 11 */ "Rate now ",
        /* 12 */ "Over ",
        /* 13 */ "Remind me later ",
        /* 14 */ "Breukencalculator ",
        /* 15 */ "No, thanks ",
        /* 16 */ "kgv",
        /* 17 */ "Share ",
        /* 18 */ "Het aantal breuken ",
        /* 19 */ "Aantal decimalen ",
        /* 20 */ "Afronden op de dichtstbijzijnde ",
    }},
    {{
        // 9 Italian
        /*  0 */ "",
        /*  1 */ "<p><font color='#E51B16'>Valore non corretto</font></p>",
        /*  2 */ "Do you like Quotivo? Please rate it in the store. ",
        /*  3 */ "Lingua ",
        /*  4 */ "Condizioni d'uso ",
        /*  5 */ "Tutti i diritti riservati",
        /*  6 */ "",
        /*  7 */ "Impostazioni ",
        /*  8 */ "Aiuto  ",
        /*  9 */ "Altre app  ",
        /* 10 */ "Aspetto  ",
        /* 11 */ "Rate now ",
        /* 12 */ "Informazioni su ",
        /* 13 */ "Remind me later ",
        /* 14 */ "Calcolatore per Frazioni ",
        /* 15 */ "No, thanks ",
        /* 16 */ "MCM",
        /* 17 */ "Share ",
        /* 18 */ "Numero di frazioni ",
        /* 19 */ "Numero di posizioni decimali ",
        /* 20 */ "Arrotondamento al più vicino ",
    }},
    {{
        // 10 Finnish
        /*  0 */ "",
        /*  1 */ "<p><font color='#E51B16'>Virheellinen arvo</font></p>",
        /*  2 */ "Do you like Quotivo? Please rate it in the store. ",
        /*  3 */ "Kieli ",
        /*  4 */ "Käyttöehdot ",
        /*  5 */ "Kaikki oikeudet pidätetään",
        /*  6 */ "",
        /*  7 */ "Asetukset ",
        /*  8 */ "Ohje  ",
        /*  9 */ "Lisää sovelluksia  ",
        /* 10 */ "Ulkoasu  ",
        /* 11 */ "Rate now ",
        /* 12 */ "Tietoja ",
        /* 13 */ "Remind me later ",
        /* 14 */ "Murtoluvuilla laskeminen ",
        /* 15 */ "No, thanks ",
        /* 16 */ "pyj",
        /* 17 */ "Share ",
        /* 18 */ "Määrän murtolukujen ",
        /* 19 */ "Desimaalien määrä ",
        /* 20 */ "Pyöristäminen lähimpään ",
    }},
    {{
        // 11 Greek
        /*  0 */ "",
        /*  1 */ "<p><font color='#E51B16'>Εσφαλμένη τιμή</font></p>",
        /*  2 */ "Do you like Quotivo? Please rate it in the store. ",
        /*  3 */ "Γλώσσα ",
        /*  4 */ "Όροι χρήσης ",
        /*  5 */ "Με επιφύλαξη παντός δικαιώματος",
        /*  6 */ "",
        /*  7 */ "Ρυθμίσεις ",
        /*  8 */ "Βοήθεια  ",
        /*  9 */ "Περισσότερες εφαρμογές  ",
        /* 10 */ "Εμφάνιση  ",
        /* 11 */ "Rate now ",
        /* 12 */ "Πληροφορίες για το ",
        /* 13 */ "Remind me later ",
        /* 14 */ "Αριθμομηχανή Κλασμάτων ",
        /* 15 */ "No, thanks ",
        /* 16 */ "ΕΚΠ",
        /* 17 */ "Share ",
        /* 18 */ "Αριθμός των κλασμάτων ",
        /* 19 */ "Δεκαδικά ψηφία ",
        /* 20 */ "Στρογγυλοποίηση στο πλησιέστερο ",
    }},
    {{
        // 12 Turkish
        /*  0 */ "",
        /*  1 */ "<p><font color='#E51B16'>Yanlış değer</font></p>",
        /*  2 */ "Do you like Quotivo? Please rate it in the store. ",
        /*  3 */ "Dil ",
        /*  4 */ "Kullanım Şartları ",
        /*  5 */ "Tüm hakları saklıdır",
        /*  6 */ "",
        /*  7 */ "Ayarlar ",
        /*  8 */ "Yardım  ",
        /*  9 */ "Daha fazla uygulama  ",
        /* 10 */ "Görünüş  ",
        /* 11 */ "Rate now ",
        /* 12 */ "Hakkında ",
        /* 13 */ "Remind me later ",
        /* 14 */ "Kesir Hesap Makinesi ",
        /* 15 */ "No, thanks ",
        /* 16 */ "EKOK",
        /* 17 */ "Share ",
        /* 18 */ "Kesirler sayısı ",
        /* 19 */ "Ondalık basamak sayısı ",
        /* 20 */ "En yakına yuvarlama ",
    }},
    {{
        // 13 Japanese
        /*  0 */ "",
        /*  1 */ "<p><font color='#E51B16'>誤った値</font></p>",
        /*  2 */ "Do you like Quotivo? Please rate it in the store. ",
        /*  3 */ "言語 ",
        /*  4 */ "利用規約 ",
        /*  5 */ "All rights reserved",
        /*  6 */ "",
        /*  7 */ "設定 ",
        /*  8 */ "ヘルプ  ",
        /*  9 */ "アプリ  ",
        /* 10 */ "アピアランス  ",
        /* 11 */ "Rate now ",
        /* 12 */ "について ",
        /* 13 */ "Remind me later ",
        /* 14 */ "分数電卓 ",
        /* 15 */ "No, thanks ",
        /* 16 */ "最小公倍数",
        /* 17 */ "Share ",
        /* 18 */ "分数の数 ",
        /* 19 */ "小数点以下の桁数 ",
        /* 20 */ "最近接丸め ",
    }},
    {{
        // 14 Korean
        /*  0 */ "",
        /*  1 */ "<p><font color='#E51B16'>잘못된 값</font></p>",
        /*  2 */ "Do you like Quotivo? Please rate it in the store. ",
        /*  3 */ "언어 ",
        /*  4 */ "이용 약관 ",
        /*  5 */ "모든 권리 보유",
        /*  6 */ "",
        /*  7 */ "설정 ",
        /*  8 */ "도움말  ",
        /*  9 */ "다른 앱  ",
        /* 10 */ "모양새  ",
        /* 11 */ "Rate now ",
        /* 12 */ "정보 ",
        /* 13 */ "Remind me later ",
        /* 14 */ "분수계산기 ",
        /* 15 */ "No, thanks ",
        /* 16 */ "최소공배수",
        /* 17 */ "Share ",
        /* 18 */ "분수의 수 ",
        /* 19 */ "소수 자릿수 ",
        /* 20 */ "가장 가까운  반올림 ",
    }},
    {{
        // 15 Norwegian
        /*  0 */ "",
        /*  1 */ "<p><font color='#E51B16'>Ugyldige verdier</font></p>",
        /*  2 */ "Do you like Quotivo? Please rate it in the store. ",
        /*  3 */ "Språk ",
        /*  4 */ "Vilkår for bruk ",
        /*  5 */ "Alle rettigheter forbeholdes",
        /*  6 */ "",
        /*  7 */ "Innstillinger ",
        /*  8 */ "Hjelp  ",
        /*  9 */ "Flere apper  ",
        /* 10 */ "Utseende  ",
        /* 11 */ "Rate now ",
        /* 12 */ "Om ",
        /* 13 */ "Remind me later ",
        /* 14 */ "Brøkregning ",
        /* 15 */ "No, thanks ",
        /* 16 */ "MFM",
        /* 17 */ "Share ",
        /* 18 */ "Antallet av brøker ",
        /* 19 */ "Antall desimaler ",
        /* 20 */ "Avrunding til nærmeste ",
    }},
    {{
        // 16 Swedish
        /*  0 */ "",
        /*  1 */ "<p><font color='#E51B16'>Felaktigt värde</font></p>",
        /*  2 */ "Do you like Quotivo? Please rate it in the store. ",
        /*  3 */ "Språk ",
        /*  4 */ "Användningsvillkor ",
        /*  5 */ "Alla rättigheter förbehålls",
        /*  6 */ "",
        /*  7 */ "Inställningar ",
        /*  8 */ "Hjälp  ",
        /*  9 */ "Fler appar  ",
        /* 10 */ "Utseende  ",
        /* 11 */ "Rate now ",
        /* 12 */ "Om ",
        /* 13 */ "Remind me later ",
        /* 14 */ "Bråkräkning ",
        /* 15 */ "No, thanks ",
        /* 16 */ "MGM",
        /* 17 */ "Share ",
        /* 18 */ "Antal av bråktal ",
        /* 19 */ "Antalet decimaler ",
        /* 20 */ "Avrundning till närmaste ",
    }},
    {{
        // 17 Chinese (simplified)
        /*  0 */ "",
        /*  1 */ "<p><font color='#E51B16'>错误系数</font></p>",
        /*  2 */ "Do you like Quotivo? Please rate it in the store. ",
        /*  3 */ "语言 ",
        /*  4 */ "使用条款 ",
        /*  5 */ "保留所有权利。",
        /*  6 */ "",
        /*  7 */ "设置 ",
        /*  8 */ "帮助  ",
        /*  9 */ "更多应用  ",
        /* 10 */ "外观  ",
        /* 11 */ "Rate now ",
        /* 12 */ "关于 ",
        /* 13 */ "Remind me later ",
        /* 14 */ "分数计算器 ",
        /* 15 */ "No, thanks ",
        /* 16 */ "最小公倍数",
        /* 17 */ "Share ",
        /* 18 */ "分割数 ",
        /* 19 */ "小数位数 ",
        /* 20 */ "四舍五入到最近 ",
    }},
    {{
        // 18 Polish
        /*  0 */ "",
        /*  1 */ "<p><font color='#E51B16'>Nieprawidłowa wartość</font></p>",
        /*  2 */ "Do you like Quotivo? Please rate it in the store. ",
        /*  3 */ "Język ",
        /*  4 */ "Warunki korzystania ",
        /*  5 */ "Wszelkie prawa zastrzeżone",
        /*  6 */ "",
        /*  7 */ "Ustawienia ",
        /*  8 */ "Pomoc  ",
        /*  9 */ "Inne aplikacje  ",
        /* 10 */ "Wygląd  ",
        /* 11 */ "Rate now ",
        /* 12 */ "O aplikacji ",
        /* 13 */ "Remind me later ",
        /* 14 */ "Kalkulator z ułamkami ",
        /* 15 */ "No, thanks ",
        /* 16 */ "NWW",
        /* 17 */ "Share ",
        /* 18 */ "Liczba frakcji ",
        /* 19 */ "Liczba miejsc po przecinku ",
        /* 20 */ "Zaokrąglanie ułamka do najbliższej ",
    }},
}};

// The sign after the first word is written as an HTML character reference, so the notice has to be
// shown as rich text; a plain-text view would print the reference itself. The year is part of the
// literal and does not follow the clock. The company name is a string_view and is converted first,
// so that it can be joined to the text with +.
std::string notice_first_line() { return "Copyright &#169; 2019 " + std::string(maker::company); }

// Makes the finished table in two steps for each language: it copies the raw row, then replaces
// the three cells that depend on maker.hpp. The order matters, because copying last would put the
// raw cells back over the composed ones. The result has 19 x 21 = 399 strings, each owning its
// text, so nothing in it refers to the raw table afterwards.
message_table build_table() {
    // The braces start the table off with empty strings; each cell is then assigned below.
    message_table t{};
    // One pass finishes one language, so no row depends on another.
    for (int lang = 0; lang < mg_language_number; ++lang) {
        // Each assignment reads a C string up to its terminating zero, so a raw row must have a
        // text in all 21 cells. A row that is too short would compile and leave null pointers
        // here, which std::string cannot be assigned from.
        for (int n = 0; n < mg_message_number; ++n) t[lang][n] = raw_texts[lang][n];
        // The same address goes into each row, so callers can ask for it like any other message,
        // without a special case for the language.
        t[lang][msg::maker_site] = std::string(maker::site_root);
        // The second line is read from raw_texts rather than from t, so this does not depend on
        // what the copy has already put in the cell. For English the result is the company line, a
        // newline character and "All rights reserved".
        t[lang][msg::rights] = notice_first_line() + "\n" + raw_texts[lang][msg::rights];
        // Language 0, Czech, has a terms page of its own; languages 1 to 18 share the other one,
        // so German (3) gets terms_path. site_root ends without a slash and both paths begin with
        // one, so the parts join with exactly one slash between them. Keep it so when changing
        // either constant in maker.hpp.
        t[lang][msg::terms_address] =
            std::string(maker::site_root) +
            std::string(lang == 0 ? maker::terms_path_cs : maker::terms_path);
    }
    // Returned by value, but the strings are not copied: the compiler builds the table in place or
    // moves it.
    return t;
}

// Entry i names language i in that language and carries the same number as text, so the position
// and the second member must change together. "Deutsch", for example, is at index 3 and holds "3",
// the row of the German texts above. The Japanese and Korean names end with a space, which an
// exact comparison of names has to include.
const std::array<list_entry, mg_language_number> lang_data{{
    list_entry{"Čeština", "0"},         list_entry{"English", "1"},  list_entry{"Русский", "2"},
    list_entry{"Deutsch", "3"},         list_entry{"Français", "4"}, list_entry{"Español", "5"},
    list_entry{"Português", "6"},       list_entry{"Dansk", "7"},    list_entry{"Nederlands", "8"},
    list_entry{"Italiano", "9"},        list_entry{"Suomi", "10"},   list_entry{"Ελληνικά", "11"},
    list_entry{"Türkçe", "12"},         list_entry{"日本語 ", "13"}, list_entry{"한국어 ", "14"},
    list_entry{"Norsk (bokmål)", "15"}, list_entry{"Svenska", "16"}, list_entry{"简体中文", "17"},
    list_entry{"Polski", "18"},
}};

// Compared in this order; the first match wins. Norwegian desktops report bokmål (nb) or
// nynorsk (nn) rather than no; nynorsk readers read bokmål better than English.
constexpr std::pair<std::string_view, int> language_codes[] = {
    {"cs", 0},  {"cz", 0},  {"en", 1},  {"ru", 2},  {"de", 3},  {"fr", 4},  {"es", 5},  {"pt", 6},
    {"da", 7},  {"nl", 8},  {"it", 9},  {"fi", 10}, {"el", 11}, {"tr", 12}, {"ja", 13}, {"ko", 14},
    {"no", 15}, {"nb", 15}, {"nn", 15}, {"sv", 16}, {"zh", 17}, {"pl", 18},
};

}  // namespace

// Hands out the one finished table. It is built inside the function at the first call, so no work
// is done for it before then, and a call made while other static objects are still being set up
// also finds it complete. The indices are not checked by the array's operator[], so a caller using
// the table directly must keep within 0 to 18 and 0 to 20; message() does that for its callers.
const message_table& ma_mg_message() {
    // The language guarantees that the initialisation runs once even if several threads arrive
    // together; the later ones wait for it. If building throws, for lack of memory for instance,
    // the next call tries again.
    static const message_table table = build_table();
    return table;
}

// Numbers outside the table go to the nearest edge, so the index is valid for any int: language -1
// gives Czech (0), language 40 gives Polish (18) and message 21 gives message 20. This is a
// different rule from language_row, which answers English for a language outside the list, so the
// two can give different languages for the same bad number.
const std::string& message(int lang, int n) {
    // The upper limit is the size less one, since std::clamp includes both ends.
    lang = std::clamp(lang, 0, mg_language_number - 1);
    n = std::clamp(n, 0, mg_message_number - 1);
    // The reference points into the shared table and stays valid until the program's static
    // objects are destroyed, so callers can keep it without copying.
    return ma_mg_message()[lang][n];
}

// Returns the list itself, not a copy; an entry's index can be used directly as the lang argument
// of the lookups.
const std::array<list_entry, mg_language_number>& mg_lang_data() { return lang_data; }

// Looks at the first two characters and ignores the rest, so "de", "de_AT" and "de-CH" all give 3,
// and "nb_NO" gives 15. Upper and lower case are told apart: "DE" matches nothing and gives
// English. The result is a valid language number for any input, the empty code included.
int language_from_code(std::string_view code) {
    // A code of one character or none cannot equal a two-letter entry, so the search is skipped
    // and English returned.
    if (code.size() < 2) return 1;
    // A view of the caller's characters, with no copy; it is not kept after the call.
    const std::string_view first_two = code.substr(0, 2);
    // A plain search from the front. The 22 codes are all different, so their order does not
    // affect the result now; it would if the same code were entered twice. Several codes may share
    // a number, as the three for Norwegian do, but each number has to be a row of the text table.
    for (const auto& [c, index] : language_codes)
        if (c == first_two) return index;
    // No entry matched: a system language without texts of its own starts in English.
    return 1;
}

}  // namespace quotivo
