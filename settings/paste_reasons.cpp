/*
 * Explains in the user's language why a pasted text cannot be used as a calculation. A reason and
 * a language select a pattern from a constant table, and a small formatter replaces the names in
 * braces with the details of the case. Named places let each language put the details where its
 * grammar wants them: the screen limit stands in the middle of the English sentence and at the end
 * of the Czech one. The limits 2, 6 and 7 are written out in the patterns, so changing one of them
 * means editing its sentence in all 19 rows.
 */
#include "settings/paste_reasons.hpp"

#include <array>

#include "settings/accessible_words.hpp"
#include "settings/messages.hpp"

namespace quotivo {

namespace {

using reason_row = std::array<const char*, paste_reason_number>;

// One row per language in the order of the message table, one cell per reason in the
// order of the enum.
constexpr std::array<reason_row, mg_language_number> rows{{
    // 0 Czech
    {{
        "žádný výraz",
        "text je na výraz příliš dlouhý",
        "jsou potřeba alespoň 2 zlomky",
        "lze zadat nejvýše 6 zlomků",
        "za {arg} chybí zlomek",
        "operátor {n} {arg}: očekáváno + - x × / ÷",
        "zlomek {n} {arg}, {field}: více než 7 znaků",
        "zlomek {n} {arg}, {field}: znaménko minus smí stát jen na začátku celé části",
        "zlomek {n} {arg}, {field}: jiný znak než číslice",
        "zlomek {n} {arg}: zapište celou část, čitatel a jmenovatel oddělené právě dvěma čárkami",
        "zlomek {n} {arg}: více než jedno „/“",
        "všechny zlomky jsou prázdné: není co počítat",
        "zlomek {n} {arg}: {error}",
        "největší počet zlomků na této obrazovce: {most}",
    }},
    // 1 English
    {{
        "no expression",
        "the text is too long for an expression",
        "at least 2 fractions are needed",
        "at most 6 fractions are possible",
        "a fraction is missing after {arg}",
        "operator {n} {arg}: expected + - x × / ÷",
        "fraction {n} {arg}, {field}: more than 7 characters",
        "fraction {n} {arg}, {field}: a minus sign may stand only at the front of the whole part",
        "fraction {n} {arg}, {field}: a character other than a digit",
        "fraction {n} {arg}: write whole part, numerator and denominator with exactly two commas",
        "fraction {n} {arg}: more than one \"/\"",
        "every fraction is empty: nothing to solve",
        "fraction {n} {arg}: {error}",
        "at most {most} fractions fit on this screen",
    }},
    // 2 Russian
    {{
        "нет выражения",
        "текст слишком длинный для выражения",
        "нужно не меньше 2 дробей",
        "возможно не больше 6 дробей",
        "после {arg} не хватает дроби",
        "оператор {n} {arg}: ожидается + - x × / ÷",
        "дробь {n} {arg}, {field}: больше 7 символов",
        "дробь {n} {arg}, {field}: знак минус может стоять только в начале целой части",
        "дробь {n} {arg}, {field}: символ, который не является цифрой",
        "дробь {n} {arg}: запишите целую часть, числитель и знаменатель ровно через две запятые",
        "дробь {n} {arg}: больше одного «/»",
        "все дроби пустые: нечего вычислять",
        "дробь {n} {arg}: {error}",
        "на этом экране помещается не больше {most} дробей",
    }},
    // 3 German
    {{
        "kein Ausdruck",
        "der Text ist zu lang für einen Ausdruck",
        "mindestens 2 Brüche sind nötig",
        "höchstens 6 Brüche sind möglich",
        "nach {arg} fehlt ein Bruch",
        "Operator {n} {arg}: erwartet wird + - x × / ÷",
        "Bruch {n} {arg}, {field}: mehr als 7 Zeichen",
        "Bruch {n} {arg}, {field}: ein Minuszeichen darf nur am Anfang der ganzen Zahl stehen",
        "Bruch {n} {arg}, {field}: ein Zeichen, das keine Ziffer ist",
        "Bruch {n} {arg}: ganze Zahl, Zähler und Nenner mit genau zwei Kommas schreiben",
        "Bruch {n} {arg}: mehr als ein „/“",
        "alle Brüche sind leer: nichts zu rechnen",
        "Bruch {n} {arg}: {error}",
        "auf diesen Bildschirm passen höchstens {most} Brüche",
    }},
    // 4 French
    {{
        "aucune expression",
        "le texte est trop long pour une expression",
        "il faut au moins 2 fractions",
        "6 fractions au maximum",
        "il manque une fraction après {arg}",
        "opérateur {n} {arg} : + - x × / ÷ attendu",
        "fraction {n} {arg}, {field} : plus de 7 caractères",
        "fraction {n} {arg}, {field} : le signe moins ne peut figurer qu’au début de la partie "
        "entière",
        "fraction {n} {arg}, {field} : un caractère autre qu’un chiffre",
        "fraction {n} {arg} : écrivez partie entière, numérateur et dénominateur séparés par "
        "exactement deux virgules",
        "fraction {n} {arg} : plus d’une barre « / »",
        "toutes les fractions sont vides : rien à calculer",
        "fraction {n} {arg} : {error}",
        "{most} fractions au maximum sur cet écran",
    }},
    // 5 Spanish
    {{
        "no hay ninguna expresión",
        "el texto es demasiado largo para una expresión",
        "se necesitan al menos 2 fracciones",
        "como máximo 6 fracciones",
        "falta una fracción después de {arg}",
        "operador {n} {arg}: se esperaba + - x × / ÷",
        "fracción {n} {arg}, {field}: más de 7 caracteres",
        "fracción {n} {arg}, {field}: el signo menos solo puede ir al principio de la parte entera",
        "fracción {n} {arg}, {field}: un carácter que no es una cifra",
        "fracción {n} {arg}: escriba parte entera, numerador y denominador con exactamente dos "
        "comas",
        "fracción {n} {arg}: más de una barra «/»",
        "todas las fracciones están vacías: no hay nada que calcular",
        "fracción {n} {arg}: {error}",
        "en esta pantalla caben como máximo {most} fracciones",
    }},
    // 6 Portuguese
    {{
        "nenhuma expressão",
        "o texto é demasiado longo para uma expressão",
        "são necessárias pelo menos 2 frações",
        "no máximo 6 frações",
        "falta uma fração depois de {arg}",
        "operador {n} {arg}: esperado + - x × / ÷",
        "fração {n} {arg}, {field}: mais de 7 caracteres",
        "fração {n} {arg}, {field}: o sinal de menos só pode estar no início da parte inteira",
        "fração {n} {arg}, {field}: contém algo que não é um algarismo",
        "fração {n} {arg}: escreva parte inteira, numerador e denominador com exatamente duas "
        "vírgulas",
        "fração {n} {arg}: mais de uma barra «/»",
        "todas as frações estão vazias: nada para calcular",
        "fração {n} {arg}: {error}",
        "neste ecrã cabem no máximo {most} frações",
    }},
    // 7 Danish
    {{
        "intet udtryk",
        "teksten er for lang til et udtryk",
        "der skal være mindst 2 brøker",
        "der kan højst være 6 brøker",
        "der mangler en brøk efter {arg}",
        "operator {n} {arg}: skal være + - x × / ÷",
        "brøk {n} {arg}, {field}: mere end 7 tegn",
        "brøk {n} {arg}, {field}: et minustegn må kun stå forrest i heltallet",
        "brøk {n} {arg}, {field}: et tegn, der ikke er et ciffer",
        "brøk {n} {arg}: skriv heltal, tæller og nævner med præcis to kommaer",
        "brøk {n} {arg}: mere end én \"/\"",
        "alle brøker er tomme: intet at regne ud",
        "brøk {n} {arg}: {error}",
        "der er højst plads til {most} brøker på denne skærm",
    }},
    // 8 Dutch
    {{
        "geen expressie",
        "de tekst is te lang voor een expressie",
        "er zijn minstens 2 breuken nodig",
        "hoogstens 6 breuken mogelijk",
        "na {arg} ontbreekt een breuk",
        "operator {n} {arg}: verwacht + - x × / ÷",
        "breuk {n} {arg}, {field}: meer dan 7 tekens",
        "breuk {n} {arg}, {field}: een minteken mag alleen vooraan het gehele deel staan",
        "breuk {n} {arg}, {field}: een teken dat geen cijfer is",
        "breuk {n} {arg}: schrijf geheel deel, teller en noemer met precies twee komma’s",
        "breuk {n} {arg}: meer dan één \"/\"",
        "alle breuken zijn leeg: niets te berekenen",
        "breuk {n} {arg}: {error}",
        "op dit scherm passen hoogstens {most} breuken",
    }},
    // 9 Italian
    {{
        "nessuna espressione",
        "il testo è troppo lungo per un’espressione",
        "servono almeno 2 frazioni",
        "al massimo 6 frazioni",
        "manca una frazione dopo {arg}",
        "operatore {n} {arg}: atteso + - x × / ÷",
        "frazione {n} {arg}, {field}: più di 7 caratteri",
        "frazione {n} {arg}, {field}: il segno meno può stare solo all’inizio della parte intera",
        "frazione {n} {arg}, {field}: un carattere che non è una cifra",
        "frazione {n} {arg}: scrivi parte intera, numeratore e denominatore con esattamente due "
        "virgole",
        "frazione {n} {arg}: più di una barra «/»",
        "tutte le frazioni sono vuote: niente da calcolare",
        "frazione {n} {arg}: {error}",
        "in questa schermata entrano al massimo {most} frazioni",
    }},
    // 10 Finnish
    {{
        "ei lauseketta",
        "teksti on liian pitkä lausekkeeksi",
        "tarvitaan vähintään 2 murtolukua",
        "enintään 6 murtolukua",
        "kohdan {arg} jälkeen puuttuu murtoluku",
        "laskutoimitus {n} {arg}: odotettiin + - x × / ÷",
        "murtoluku {n} {arg}, {field}: yli 7 merkkiä",
        "murtoluku {n} {arg}, {field}: miinusmerkki voi olla vain kokonaisosan alussa",
        "murtoluku {n} {arg}, {field}: merkki, joka ei ole numero",
        "murtoluku {n} {arg}: kirjoita kokonaisosa, osoittaja ja nimittäjä tasan kahdella pilkulla "
        "erotettuina",
        "murtoluku {n} {arg}: useampi kuin yksi \"/\"",
        "kaikki murtoluvut ovat tyhjiä: ei laskettavaa",
        "murtoluku {n} {arg}: {error}",
        "tälle näytölle mahtuu enintään {most} murtolukua",
    }},
    // 11 Greek
    {{
        "καμία παράσταση",
        "το κείμενο είναι πολύ μεγάλο για παράσταση",
        "χρειάζονται τουλάχιστον 2 κλάσματα",
        "το πολύ 6 κλάσματα",
        "λείπει ένα κλάσμα μετά το {arg}",
        "τελεστής {n} {arg}: αναμενόταν + - x × / ÷",
        "κλάσμα {n} {arg}, {field}: περισσότεροι από 7 χαρακτήρες",
        "κλάσμα {n} {arg}, {field}: το μείον επιτρέπεται μόνο στην αρχή του ακέραιου μέρους",
        "κλάσμα {n} {arg}, {field}: χαρακτήρας που δεν είναι ψηφίο",
        "κλάσμα {n} {arg}: γράψτε ακέραιο μέρος, αριθμητή και παρονομαστή με ακριβώς δύο κόμματα",
        "κλάσμα {n} {arg}: πάνω από μία κάθετος «/»",
        "όλα τα κλάσματα είναι κενά: δεν υπάρχει τίποτα για υπολογισμό",
        "κλάσμα {n} {arg}: {error}",
        "σε αυτή την οθόνη χωρούν το πολύ {most} κλάσματα",
    }},
    // 12 Turkish
    {{
        "ifade yok",
        "metin bir ifade için fazla uzun",
        "en az 2 kesir gerekli",
        "en fazla 6 kesir olabilir",
        "{arg} sonrasında bir kesir eksik",
        "işlem {n} {arg}: + - x × / ÷ bekleniyordu",
        "kesir {n} {arg}, {field}: 7 karakterden fazla",
        "kesir {n} {arg}, {field}: eksi işareti yalnızca tam kısmın başında olabilir",
        "kesir {n} {arg}, {field}: rakam olmayan bir karakter",
        "kesir {n} {arg}: tam kısım, pay ve paydayı tam iki virgülle ayırarak yazın",
        "kesir {n} {arg}: birden fazla \"/\"",
        "bütün kesirler boş: hesaplanacak bir şey yok",
        "kesir {n} {arg}: {error}",
        "bu ekrana en fazla {most} kesir sığar",
    }},
    // 13 Japanese
    {{
        "式がありません",
        "式としては長すぎます",
        "分数が2つ以上必要です",
        "分数は6つまでです",
        "{arg} の後に分数がありません",
        "演算子 {n} {arg}: + - x × / ÷ のいずれかが必要です",
        "分数 {n} {arg}、{field}: 7文字を超えています",
        "分数 {n} {arg}、{field}: マイナス記号は整数部の先頭にしか置けません",
        "分数 {n} {arg}、{field}: 数字以外の文字があります",
        "分数 {n} {arg}: 整数部、分子、分母をちょうど2つのカンマで区切って書いてください",
        "分数 {n} {arg}: 「/」が2つ以上あります",
        "すべての分数が空欄です。計算するものがありません",
        "分数 {n} {arg}: {error}",
        "この画面に入る分数は{most}つまでです",
    }},
    // 14 Korean
    {{
        "식이 없습니다",
        "식으로 보기에는 텍스트가 너무 깁니다",
        "분수가 2개 이상 필요합니다",
        "분수는 최대 6개까지 가능합니다",
        "{arg} 뒤에 분수가 없습니다",
        "연산자 {n} {arg}: + - x × / ÷ 중 하나가 필요합니다",
        "분수 {n} {arg}, {field}: 7자를 넘습니다",
        "분수 {n} {arg}, {field}: 마이너스 기호는 정수 부분 맨 앞에만 올 수 있습니다",
        "분수 {n} {arg}, {field}: 숫자가 아닌 문자가 있습니다",
        "분수 {n} {arg}: 정수 부분, 분자, 분모를 쉼표 두 개로 구분해 쓰십시오",
        "분수 {n} {arg}: \"/\"가 두 개 이상입니다",
        "모든 분수가 비어 있습니다. 계산할 것이 없습니다",
        "분수 {n} {arg}: {error}",
        "이 화면에는 분수를 최대 {most}개까지 넣을 수 있습니다",
    }},
    // 15 Norwegian
    {{
        "ikke noe uttrykk",
        "teksten er for lang til å være et uttrykk",
        "det trengs minst 2 brøker",
        "det kan være høyst 6 brøker",
        "det mangler en brøk etter {arg}",
        "operator {n} {arg}: skal være + - x × / ÷",
        "brøk {n} {arg}, {field}: mer enn 7 tegn",
        "brøk {n} {arg}, {field}: et minustegn kan bare stå først i heltallet",
        "brøk {n} {arg}, {field}: et tegn som ikke er et siffer",
        "brøk {n} {arg}: skriv heltall, teller og nevner med nøyaktig to komma",
        "brøk {n} {arg}: mer enn én «/»",
        "alle brøkene er tomme: ingenting å regne ut",
        "brøk {n} {arg}: {error}",
        "det er plass til høyst {most} brøker på denne skjermen",
    }},
    // 16 Swedish
    {{
        "inget uttryck",
        "texten är för lång för att vara ett uttryck",
        "minst 2 bråktal behövs",
        "högst 6 bråktal är möjliga",
        "ett bråktal saknas efter {arg}",
        "operator {n} {arg}: ska vara + - x × / ÷",
        "bråktal {n} {arg}, {field}: fler än 7 tecken",
        "bråktal {n} {arg}, {field}: ett minustecken får bara stå först i heltalsdelen",
        "bråktal {n} {arg}, {field}: ett tecken som inte är en siffra",
        "bråktal {n} {arg}: skriv heltalsdel, täljare och nämnare med exakt två kommatecken",
        "bråktal {n} {arg}: mer än ett ”/”",
        "alla bråktal är tomma: inget att räkna ut",
        "bråktal {n} {arg}: {error}",
        "högst {most} bråktal får plats på den här skärmen",
    }},
    // 17 Chinese (simplified)
    {{
        "没有表达式",
        "文本太长，不是有效的表达式",
        "至少需要 2 个分数",
        "最多只能有 6 个分数",
        "{arg} 后面缺少一个分数",
        "运算符 {n} {arg}：应为 + - x × / ÷",
        "分数 {n} {arg}，{field}：超过 7 个字符",
        "分数 {n} {arg}，{field}：负号只能位于整数部分的开头",
        "分数 {n} {arg}，{field}：含有非数字字符",
        "分数 {n} {arg}：请用恰好两个逗号分隔整数部分、分子和分母",
        "分数 {n} {arg}：有多个“/”",
        "所有分数都为空：没有可计算的内容",
        "分数 {n} {arg}：{error}",
        "此屏幕最多可容纳 {most} 个分数",
    }},
    // 18 Polish
    {{
        "brak wyrażenia",
        "tekst jest za długi jak na wyrażenie",
        "potrzebne są co najmniej 2 ułamki",
        "możliwe jest najwyżej 6 ułamków",
        "po {arg} brakuje ułamka",
        "operator {n} {arg}: oczekiwano + - x × / ÷",
        "ułamek {n} {arg}, {field}: więcej niż 7 znaków",
        "ułamek {n} {arg}, {field}: znak minus może stać tylko na początku części całkowitej",
        "ułamek {n} {arg}, {field}: znak, który nie jest cyfrą",
        "ułamek {n} {arg}: wpisz część całkowitą, licznik i mianownik, rozdzielając je dokładnie "
        "dwoma przecinkami",
        "ułamek {n} {arg}: więcej niż jeden „/”",
        "wszystkie ułamki są puste: nie ma czego liczyć",
        "ułamek {n} {arg}: {error}",
        "maksymalna liczba ułamków na tym ekranie: {most}",
    }},
}};

}  // namespace

// Returns the sentence with its places still unfilled, for instance "a fraction is missing after
// {arg}". The two arguments are treated differently when out of range: an unknown reason gives an
// empty view, because no sentence would be true of it, while an unknown language still gives the
// right sentence in English. The view refers to a string literal and stays valid for the whole
// run.
std::string_view paste_reason_pattern(int lang, paste_reason r) {
    // The enum's value is the column, so a reason added to the enum needs a text at the same
    // position in each row.
    const int i = static_cast<int>(r);
    // Checked before the table is touched, since the array's operator[] does not check its index.
    // paste_reason_text turns the empty view into an empty string.
    if (i < 0 || i >= paste_reason_number) return {};
    // The same rule as language_row in messages.hpp: both -1 and 19 select row 1.
    if (lang < 0 || lang >= mg_language_number) lang = 1;
    // Making the view measures the C string, so the cell must not be null. A row with too few
    // texts would compile and end in null pointers. Some long sentences are split into two
    // adjacent literals that the compiler joins; a comma put between the halves, or one forgotten
    // between two sentences, would shift the texts after it.
    return rows[static_cast<std::size_t>(lang)][static_cast<std::size_t>(i)];
}

// Copies the pattern from left to right and puts a value in place of each known name in braces.
// Inserted values are not scanned again, so a pasted fragment that itself contains "{n}" appears
// as it was typed. For "at most {most} fractions fit on this screen" with a.most = 4, the braces
// are found at 8 and 13, the text before them is copied, "4" is added, and the scan goes on from
// 14. The result owns its characters, so the arguments need to live only as long as the call.
std::string paste_reason_text(int lang, paste_reason r, const paste_reason_args& a) {
    // Indexed by a.field: 0 is the whole part, 1 the numerator and 2 the denominator, the order in
    // which the comma form of a fraction is written.
    static constexpr word fields[] = {word::whole_part, word::numerator, word::denominator};
    // An out-of-range language is corrected inside that call only; the lang used further down for
    // the field's name is still the caller's value.
    const std::string_view pattern = paste_reason_pattern(lang, r);
    std::string out;
    // The position of the first character of the pattern not yet dealt with; all before it is
    // already in out, copied or replaced.
    std::size_t i = 0;
    // An empty pattern skips the loop, and one that ends with a closing brace leaves it here,
    // because i then equals the size. In "a fraction is missing after {arg}" the last brace is at
    // 32 and the size is 33.
    while (i < pattern.size()) {
        // The search is by single bytes, which suits UTF-8 text too: each byte of a character
        // outside ASCII has its high bit set and so cannot be taken for a brace.
        const std::size_t open = pattern.find('{', i);
        // With no opening brace, close takes the same npos, so the one test below covers both a
        // pattern with no more places and a brace that is never closed.
        const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
        // From here on both positions are valid and close is greater than open, which keeps the
        // lengths computed below from wrapping round.
        if (close == std::string_view::npos) {
            // The rest goes out unchanged, with an unclosed brace if there is one. This is the
            // usual end for sentences that have words after their last place, and the first and
            // only step for those with no places at all.
            out.append(pattern.substr(i));
            break;
        }
        // The literal text between the previous place and this one; its length is zero when the
        // pattern begins with a place, as in the Turkish "{arg} sonrasında bir kesir eksik".
        out.append(pattern.substr(i, open - i));
        // The name without its braces. For "{arg}" with open at 28 and close at 32 it is the 3
        // characters from 29. For "{}" it is empty and matches none of the names below.
        const std::string_view place = pattern.substr(open + 1, close - open - 1);
        // Names are compared exactly, so they must be spelt alike in all languages and never
        // translated. A field number outside 0 to 2 is read as the whole part, which keeps the
        // index inside fields. A name that matches nothing is copied with its braces, so a
        // misspelt place shows up in the message instead of vanishing. A new place needs a branch
        // here as well as a member in the arguments.
        if (place == "n") out += std::to_string(a.n);
        else if (place == "arg") out.append(a.arg);
        else if (place == "field")
            out.append(accessible_word(lang, fields[a.field >= 0 && a.field < 3 ? a.field : 0]));
        else if (place == "most") out += std::to_string(a.most);
        else if (place == "error") out.append(a.error);
        else out.append(pattern.substr(open, close - open + 1));
        // Steps past the closing brace. Since close is never before i, each round moves forward
        // and the loop must end.
        i = close + 1;
    }
    // Empty when the reason had no pattern, so a caller can tell that case from a real sentence.
    return out;
}

}  // namespace quotivo
