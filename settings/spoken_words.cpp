/*
 * Supplies the words a screen reader speaks for calculations and for refused keys, in 19
 * languages. The text sits in one constant table, with a row for each language and a column for
 * each kind of phrase. One function picks a single cell; the other calls it twelve times and
 * bundles the maths phrases for the code that builds spoken solutions. The texts for a full field
 * and a refused sign stay out of that bundle and are fetched singly. Nothing here changes at run
 * time, so calls can come in any order.
 */
#include "settings/spoken_words.hpp"

#include <array>

#include "settings/complete_row.hpp"
#include "settings/messages.hpp"

namespace quotivo {

namespace {

// Every row holds every cell, checked when compiled: the maths is never half said in
// one language and half in another.
using spoken_row = complete_row<spoken_number, true>;

// In the order of `spoken`: decimal separator, fraction, mixed number, negative sign,
// + - × ÷ = ≈, least common multiple, division by zero, a full field, a sign refused.
constexpr std::array<spoken_row, mg_language_number> rows{{
    // Czech
    {{",", "{n} lomeno {d}", "{w} a {f}", "minus", "plus", "minus", "krát", "děleno", "rovná se",
      "přibližně", "nejmenší společný násobek čísel {list}", "dělení nulou",
      "pole je plné: nejvýše {n} znaků", "znaménko lze změnit jen v celé části"}},
    // English
    {{".", "{n} over {d}", "{w} and {f}", "minus", "plus", "minus", "times", "divided by", "equals",
      "approximately", "least common multiple of {list}", "division by zero",
      "the field is full: {n} characters at most",
      "the sign can only be changed in the whole part"}},
    // Russian
    {{",", "{n} дробь {d}", "{w} и {f}", "минус", "плюс", "минус", "умножить на", "разделить на",
      "равно", "приблизительно", "наименьшее общее кратное чисел {list}", "деление на ноль",
      "поле заполнено: не больше {n} знаков", "знак можно сменить только в целой части"}},
    // German
    {{",", "{n} durch {d}", "{w} und {f}", "minus", "plus", "minus", "mal", "geteilt durch",
      "gleich", "ungefähr", "kleinstes gemeinsames Vielfaches von {list}", "Division durch null",
      "das Feld ist voll: höchstens {n} Zeichen",
      "das Vorzeichen lässt sich nur bei der ganzen Zahl wechseln"}},
    // French
    {{",", "{n} sur {d}", "{w} et {f}", "moins", "plus", "moins", "fois", "divisé par", "égale",
      "environ", "plus petit commun multiple de {list}", "division par zéro",
      "le champ est plein : {n} caractères au plus",
      "le signe ne peut être changé que dans la partie entière"}},
    // Spanish
    {{",", "{n} sobre {d}", "{w} y {f}", "menos", "más", "menos", "por", "dividido entre",
      "es igual a", "aproximadamente", "mínimo común múltiplo de {list}", "división por cero",
      "el campo está lleno: {n} caracteres como máximo",
      "el signo solo se puede cambiar en la parte entera"}},
    // Portuguese
    {{",", "{n} sobre {d}", "{w} e {f}", "menos", "mais", "menos", "vezes", "dividido por",
      "igual a", "aproximadamente", "mínimo múltiplo comum de {list}", "divisão por zero",
      "o campo está cheio: no máximo {n} caracteres",
      "o sinal só pode ser mudado na parte inteira"}},
    // Danish
    {{",", "{n} divideret med {d}", "{w} og {f}", "minus", "plus", "minus", "gange",
      "divideret med", "er lig med", "cirka", "mindste fælles multiplum af {list}",
      "division med nul", "feltet er fuldt: højst {n} tegn",
      "fortegnet kan kun skiftes i heltallet"}},
    // Dutch
    {{",", "{n} gedeeld door {d}", "{w} en {f}", "min", "plus", "min", "keer", "gedeeld door",
      "is gelijk aan", "ongeveer", "kleinste gemene veelvoud van {list}", "deling door nul",
      "het veld is vol: hoogstens {n} tekens",
      "het voorteken kan alleen in het gehele deel worden gewisseld"}},
    // Italian
    {{",", "{n} fratto {d}", "{w} e {f}", "meno", "più", "meno", "per", "diviso", "uguale", "circa",
      "minimo comune multiplo di {list}", "divisione per zero",
      "il campo è pieno: al massimo {n} caratteri",
      "il segno si può cambiare solo nella parte intera"}},
    // Finnish
    {{",", "{n} kautta {d}", "{w} ja {f}", "miinus", "plus", "miinus", "kertaa", "jaettuna",
      "on yhtä kuin", "noin", "lukujen {list} pienin yhteinen jaettava", "nollalla jakaminen",
      "kenttä on täynnä: enintään {n} merkkiä", "etumerkin voi vaihtaa vain kokonaisosassa"}},
    // Greek
    {{",", "{n} διά {d}", "{w} και {f}", "μείον", "συν", "μείον", "επί", "διά", "ίσον", "περίπου",
      "ελάχιστο κοινό πολλαπλάσιο των {list}", "διαίρεση με το μηδέν",
      "το πεδίο είναι γεμάτο: έως {n} χαρακτήρες", "το πρόσημο αλλάζει μόνο στο ακέραιο μέρος"}},
    // Turkish
    {{",", "{n} bölü {d}", "{w} tam {f}", "eksi", "artı", "eksi", "çarpı", "bölü", "eşittir",
      "yaklaşık", "{list} sayılarının en küçük ortak katı", "sıfıra bölme",
      "alan dolu: en fazla {n} karakter", "işaret yalnızca tam kısımda değiştirilebilir"}},
    // Japanese
    {{".", "{d}分の{n}", "{w}と{f}", "マイナス", "たす", "ひく", "かける", "わる", "イコール", "約",
      "{list}の最小公倍数", "ゼロによる除算", "欄がいっぱいです: {n}文字まで",
      "符号は整数部でのみ切り替えられます"}},
    // Korean
    {{".", "{d}분의 {n}", "{w} 그리고 {f}", "마이너스", "더하기", "빼기", "곱하기", "나누기",
      "이퀄", "약", "{list}의 최소공배수", "0으로 나누기", "칸이 가득 찼습니다: 최대 {n}자",
      "부호는 정수 부분에서만 바꿀 수 있습니다"}},
    // Norwegian
    {{",", "{n} delt på {d}", "{w} og {f}", "minus", "pluss", "minus", "ganger", "delt på",
      "er lik", "omtrent", "minste felles multiplum av {list}", "divisjon med null",
      "feltet er fullt: høyst {n} tegn", "fortegnet kan bare skiftes i heltallet"}},
    // Swedish
    {{",", "{n} delat med {d}", "{w} och {f}", "minus", "plus", "minus", "gånger", "delat med",
      "är lika med", "ungefär", "minsta gemensamma multipel av {list}", "division med noll",
      "fältet är fullt: högst {n} tecken", "förtecknet kan bara bytas i heltalsdelen"}},
    // Chinese (simplified)
    {{".", "{d}分之{n}", "{w}又{f}", "负", "加", "减", "乘", "除以", "等于", "约等于",
      "{list}的最小公倍数", "除以零", "此栏已满：最多{n}个字符", "只能在整数部分切换正负号"}},
    // Polish
    {{",", "{n} przez {d}", "{w} i {f}", "minus", "plus", "minus", "razy", "podzielić przez",
      "równa się", "około", "najmniejsza wspólna wielokrotność liczb {list}",
      "dzielenie przez zero", "pole jest pełne: najwyżej {n} znaków",
      "znak można zmienić tylko w części całkowitej"}},
}};

}  // namespace

// The text comes back as the table holds it, with places such as {n} and {d} still to be filled by
// the caller. They must be filled by name, not by position: the fraction is "{n} over {d}" in
// English, but the Japanese and Korean patterns put {d} first. Ask for negative and minus
// separately, since languages such as Japanese, Korean and Chinese use different words for a
// negative sign and for subtraction.
std::string_view spoken_word(int lang, spoken s) {
    // The enumerator's value is the column, so the order of `spoken` and the order of the cells in
    // every row have to change together. For example, language 3 with spoken::times reads row 3,
    // German, column 6, which is "mal". Two swapped strings in a row would still compile and be
    // spoken wrongly. count_ converts to 14, one past the last column, and must not be passed as a
    // word.
    return language_cell(rows, lang, static_cast<int>(s), spoken_number);
}

// An out-of-range language gives a wholly English set, never a mixture, because the same lang goes
// into each of the twelve lookups and each falls back in the same way.
speech_forms speech_forms_for(int lang) {
    // Captures lang by value, so the list below names just the phrase and cannot ask for two
    // different languages by mistake.
    auto w = [lang](spoken s) { return spoken_word(lang, s); };
    // The values are matched to speech_forms by position, so this list has to follow the order in
    // which that type takes them. All twelve have the same type, so the compiler cannot notice two
    // that have changed places.
    return speech_forms{
        w(spoken::decimal_separator),
        w(spoken::fraction),
        w(spoken::mixed),
        w(spoken::negative),
        w(spoken::plus),
        w(spoken::minus),
        w(spoken::times),
        w(spoken::divided_by),
        w(spoken::equals),
        w(spoken::approximately),
        w(spoken::lcm),
        w(spoken::division_by_zero),
    };
}

}  // namespace quotivo
