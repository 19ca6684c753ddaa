/*
 * Looks up short words and phrases for keys, fields, operators and hints by language number and
 * word number, out of constant tables built at compile time. Each language has one row of UTF-8
 * literals, a second table orders the rows by language number, and a single bounds-checked lookup
 * reads a cell for both public functions. One of them returns the text and falls back to English
 * where a language has no word; the other tells whether that fallback would be needed. Nothing
 * here changes at run time, so there is no set-up and no order of calls to keep. The position of a
 * word in its row is its only key, so all rows must list the same words in the same order.
 */
#include "settings/accessible_words.hpp"

#include <algorithm>
#include <array>

#include "settings/messages.hpp"

namespace quotivo {

namespace {

using word_row = std::array<const char*, word_number>;

// One row per language in the order of the message table. A null cell is a word not
// known well enough in that language: the English one is said there.
// English
constexpr word_row english{{
    "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
    "backspace", "clear", "clear entry", "change sign", "equals",
    "operand", "whole part", "numerator", "denominator", "empty", "minus",
    "operator", "plus", "minus", "times", "divided by", "none",
    "history", "previous calculation", "next calculation", "undo", "e-mail", "clear history", "show keypad", "result",
    "opens the list", "page shown", "in use", "selected", "key",
    "digits into the selected field", "next field", "previous field", "from the whole part to the numerator",
    "from the numerator to the denominator", "then on to the next operand",
    "copy the shown page", "these keys", "close", "paste an expression", "not pasted",
    "Settings screen: Tab, Shift+Tab; Enter or Space presses; arrows in lists; Escape: OK",
}};

// Czech
constexpr word_row row_0{{
    "nula", "jedna", "dva", "tři", "čtyři", "pět", "šest", "sedm", "osm", "devět", "smazat znak",
    "vymazat vše", "vymazat pole", "změnit znaménko", "rovná se", "operand", "celá část", "čitatel",
    "jmenovatel", "prázdné", "minus", "operátor", "plus", "minus", "krát", "děleno", "žádný", "historie",
    "předchozí výpočet", "další výpočet", "zpět", "e-mail", "vymazat historii", "zobrazit klávesnici",
    "výsledek", "otevře seznam", "zobrazená stránka", "používá se", "vybráno", "klávesa",
    "číslice do vybraného pole", "další pole", "předchozí pole", "z celé části do čitatele",
    "z čitatele do jmenovatele", "pak na další operand", "kopírovat zobrazenou stránku", "tyto klávesy",
    "zavřít", "vložit výraz", "nevloženo",
    "Obrazovka nastavení: Tab, Shift+Tab; Enter nebo mezerník stiskne; šipky v seznamech; Escape: OK",
}};

// Russian
constexpr word_row row_2{{
    "ноль", "один", "два", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять", "удалить символ",
    "очистить всё", "очистить поле", "сменить знак", "равно", "операнд", "целая часть", "числитель",
    "знаменатель", "пусто", "минус", "оператор", "плюс", "минус", "умножить на", "разделить на", "нет",
    "история", "предыдущее вычисление", "следующее вычисление", "отменить", "электронная почта",
    "очистить историю", "показать клавиатуру", "результат", "открывает список", "страница показана",
    "используется", "выбрано", "клавиша", "цифры в выбранное поле", "следующее поле", "предыдущее поле",
    "из целой части в числитель", "из числителя в знаменатель", "затем к следующему операнду",
    "копировать показанную страницу", "эти клавиши", "закрыть", "вставить выражение", "не вставлено",
    "Экран настроек: Tab, Shift+Tab; Enter или пробел нажимает; стрелки в списках; Escape: OK",
}};

// German
constexpr word_row row_3{{
    "null", "eins", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun", "Rücktaste",
    "alles löschen", "Eingabe löschen", "Vorzeichen wechseln", "gleich", "Operand", "ganze Zahl", "Zähler",
    "Nenner", "leer", "minus", "Operator", "plus", "minus", "mal", "geteilt durch", "keiner", "Verlauf",
    "vorherige Rechnung", "nächste Rechnung", "rückgängig", "E-Mail", "Verlauf löschen", "Tastenfeld zeigen",
    "Ergebnis", "öffnet die Liste", "Seite angezeigt", "in Gebrauch", "ausgewählt", "Taste",
    "Ziffern in das gewählte Feld", "nächstes Feld", "vorheriges Feld", "von der ganzen Zahl zum Zähler",
    "vom Zähler zum Nenner", "dann weiter zum nächsten Operanden", "angezeigte Seite kopieren",
    "diese Tasten", "schließen", "Ausdruck einfügen", "nicht eingefügt",
    "Einstellungen: Tab, Umschalt+Tab; Eingabe oder Leertaste drückt; Pfeile in Listen; Escape: OK",
}};

// French
constexpr word_row row_4{{
    "zéro", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf", "retour arrière",
    "tout effacer", "effacer la saisie", "changer de signe", "égal", "opérande", "partie entière",
    "numérateur", "dénominateur", "vide", "moins", "opérateur", "plus", "moins", "fois", "divisé par",
    "aucun", "historique", "calcul précédent", "calcul suivant", "annuler", "e-mail", "effacer l'historique",
    "afficher le clavier", "résultat", "ouvre la liste", "page affichée", "utilisé", "sélectionné", "touche",
    "chiffres dans le champ sélectionné", "champ suivant", "champ précédent",
    "de la partie entière au numérateur", "du numérateur au dénominateur", "puis à l'opérande suivant",
    "copier la page affichée", "ces touches", "fermer", "coller une expression", "non collé",
    "Écran des réglages : Tab, Maj+Tab ; Entrée ou Espace appuie ; flèches dans les listes ; Échap : OK",
}};

// Spanish
constexpr word_row row_5{{
    "cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve", "retroceso",
    "borrar todo", "borrar entrada", "cambiar signo", "igual", "operando", "parte entera", "numerador",
    "denominador", "vacío", "menos", "operador", "más", "menos", "por", "dividido entre", "ninguno",
    "historial", "cálculo anterior", "cálculo siguiente", "deshacer", "correo electrónico",
    "borrar historial", "mostrar teclado", "resultado", "abre la lista", "página mostrada", "en uso",
    "seleccionado", "tecla", "cifras en el campo seleccionado", "campo siguiente", "campo anterior",
    "de la parte entera al numerador", "del numerador al denominador", "luego al operando siguiente",
    "copiar la página mostrada", "estas teclas", "cerrar", "pegar una expresión", "no pegado",
    "Pantalla de ajustes: Tab, Mayús+Tab; Intro o Espacio pulsa; flechas en las listas; Escape: OK",
}};

// Portuguese
constexpr word_row row_6{{
    "zero", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove", "apagar", "limpar tudo",
    "limpar entrada", "mudar sinal", "igual", "operando", "parte inteira", "numerador", "denominador",
    "vazio", "menos", "operador", "mais", "menos", "vezes", "dividido por", "nenhum", "histórico",
    "cálculo anterior", "cálculo seguinte", "anular", "e-mail", "limpar histórico", "mostrar teclado",
    "resultado", "abre a lista", "página mostrada", "em uso", "selecionado", "tecla",
    "algarismos no campo selecionado", "campo seguinte", "campo anterior",
    "da parte inteira para o numerador", "do numerador para o denominador", "depois para o operando seguinte",
    "copiar a página mostrada", "estas teclas", "fechar", "colar uma expressão", "não colado",
    "Ecrã de definições: Tab, Shift+Tab; Enter ou Espaço prime; setas nas listas; Escape: OK",
}};

// Danish
constexpr word_row row_7{{
    "nul", "en", "to", "tre", "fire", "fem", "seks", "syv", "otte", "ni", "slet tegn", "ryd alt", "ryd felt",
    "skift fortegn", "lig med", "operand", "heltal", "tæller", "nævner", "tom", "minus", "operator", "plus",
    "minus", "gange", "divideret med", "ingen", "historik", "forrige beregning", "næste beregning", "fortryd",
    "e-mail", "ryd historik", "vis tastatur", "resultat", "åbner listen", "side vist", "i brug", "valgt",
    "tast", "cifre i det valgte felt", "næste felt", "forrige felt", "fra heltallet til tælleren",
    "fra tælleren til nævneren", "derefter videre til næste operand", "kopiér den viste side", "disse taster",
    "luk", "indsæt et udtryk", "ikke indsat",
    "Indstillinger: Tab, Skift+Tab; Enter eller mellemrum trykker; pile i lister; Escape: OK",
}};

// Dutch
constexpr word_row row_8{{
    "nul", "een", "twee", "drie", "vier", "vijf", "zes", "zeven", "acht", "negen", "teken wissen",
    "alles wissen", "invoer wissen", "teken wisselen", "is gelijk aan", "operand", "geheel deel", "teller",
    "noemer", "leeg", "min", "operator", "plus", "min", "keer", "gedeeld door", "geen", "geschiedenis",
    "vorige berekening", "volgende berekening", "ongedaan maken", "e-mail", "geschiedenis wissen",
    "toetsenblok tonen", "resultaat", "opent de lijst", "pagina getoond", "in gebruik", "geselecteerd",
    "toets", "cijfers in het gekozen veld", "volgend veld", "vorig veld",
    "van het gehele deel naar de teller", "van de teller naar de noemer", "dan naar de volgende operand",
    "getoonde pagina kopiëren", "deze toetsen", "sluiten", "expressie plakken", "niet geplakt",
    "Instellingen: Tab, Shift+Tab; Enter of spatie drukt; pijlen in lijsten; Escape: OK",
}};

// Italian
constexpr word_row row_9{{
    "zero", "uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove", "cancella carattere",
    "cancella tutto", "cancella voce", "cambia segno", "uguale", "operando", "parte intera", "numeratore",
    "denominatore", "vuoto", "meno", "operatore", "più", "meno", "per", "diviso", "nessuno", "cronologia",
    "calcolo precedente", "calcolo successivo", "annulla", "e-mail", "cancella cronologia",
    "mostra tastierino", "risultato", "apre l'elenco", "pagina mostrata", "in uso", "selezionato", "tasto",
    "cifre nel campo selezionato", "campo successivo", "campo precedente", "dalla parte intera al numeratore",
    "dal numeratore al denominatore", "poi all'operando successivo", "copia la pagina mostrata",
    "questi tasti", "chiudi", "incolla un'espressione", "non incollato",
    "Impostazioni: Tab, Maiusc+Tab; Invio o Spazio preme; frecce negli elenchi; Esc: OK",
}};

// Finnish
constexpr word_row row_10{{
    "nolla", "yksi", "kaksi", "kolme", "neljä", "viisi", "kuusi", "seitsemän", "kahdeksan", "yhdeksän",
    "askelpalautin", "tyhjennä kaikki", "tyhjennä kenttä", "vaihda etumerkki", "on yhtä kuin", "operandi",
    "kokonaisosa", "osoittaja", "nimittäjä", "tyhjä", "miinus", "operaattori", "plus", "miinus", "kertaa",
    "jaettuna", "ei mitään", "historia", "edellinen lasku", "seuraava lasku", "kumoa", "sähköposti",
    "tyhjennä historia", "näytä näppäimistö", "tulos", "avaa luettelon", "sivu näkyvissä", "käytössä",
    "valittu", "näppäin", "numerot valittuun kenttään", "seuraava kenttä", "edellinen kenttä",
    "kokonaisosasta osoittajaan", "osoittajasta nimittäjään", "sitten seuraavaan operandiin",
    "kopioi näkyvä sivu", "nämä näppäimet", "sulje", "liitä lauseke", "ei liitetty", nullptr,
}};

// Greek
constexpr word_row row_11{{
    "μηδέν", "ένα", "δύο", "τρία", "τέσσερα", "πέντε", "έξι", "επτά", "οκτώ", "εννέα", "διαγραφή χαρακτήρα",
    "διαγραφή όλων", "διαγραφή πεδίου", "αλλαγή προσήμου", "ίσον", "όρος", "ακέραιο μέρος", "αριθμητής",
    "παρονομαστής", "κενό", "μείον", "τελεστής", "συν", "μείον", "επί", "διά", "κανένας", "ιστορικό",
    "προηγούμενος υπολογισμός", "επόμενος υπολογισμός", "αναίρεση", "email", "διαγραφή ιστορικού",
    "εμφάνιση πληκτρολογίου", "αποτέλεσμα", "ανοίγει τη λίστα", "εμφανιζόμενη σελίδα", "σε χρήση",
    "επιλεγμένο", "πλήκτρο", "ψηφία στο επιλεγμένο πεδίο", "επόμενο πεδίο", "προηγούμενο πεδίο",
    "από το ακέραιο μέρος στον αριθμητή", "από τον αριθμητή στον παρονομαστή", "έπειτα στον επόμενο όρο",
    "αντιγραφή της εμφανιζόμενης σελίδας", "αυτά τα πλήκτρα", "κλείσιμο", "επικόλληση παράστασης",
    "δεν επικολλήθηκε", nullptr,
}};

// Turkish
constexpr word_row row_12{{
    "sıfır", "bir", "iki", "üç", "dört", "beş", "altı", "yedi", "sekiz", "dokuz", "geri sil",
    "tümünü temizle", "girişi temizle", "işaret değiştir", "eşittir", nullptr, "tam kısım", "pay", "payda",
    "boş", "eksi", "işlem", "artı", "eksi", "çarpı", "bölü", "yok", "geçmiş", "önceki hesap", "sonraki hesap",
    "geri al", "e-posta", "geçmişi temizle", "tuş takımını göster", "sonuç", "listeyi açar",
    "sayfa gösteriliyor", "kullanımda", "seçili", "tuş", nullptr, "sonraki alan", "önceki alan", nullptr,
    nullptr, nullptr, "gösterilen sayfayı kopyala", "bu tuşlar", "kapat", "ifade yapıştır", nullptr, nullptr,
}};

// Japanese
constexpr word_row row_13{{
    "ゼロ", "いち", "に", "さん", "よん", "ご", "ろく", "なな", "はち", "きゅう", "バックスペース", "すべてクリア", "入力クリア", "符号切り替え", "イコール",
    "オペランド", "整数部", "分子", "分母", "空", "マイナス", "演算子", "プラス", "マイナス", "かける", "わる", "なし", "履歴", "前の計算", "次の計算",
    "元に戻す", "メール", "履歴を消去", "キーパッドを表示", "結果", "リストを開く", "表示中のページ", "使用中", "選択中", "キー", "選択したフィールドに数字",
    "次のフィールド", "前のフィールド", "整数部から分子へ", "分子から分母へ", "続いて次のオペランドへ", "表示中のページをコピー", "これらのキー", "閉じる", "式を貼り付け",
    "貼り付けできません", nullptr,
}};

// Korean
constexpr word_row row_14{{
    "영", "일", "이", "삼", "사", "오", "육", "칠", "팔", "구", "백스페이스", "모두 지우기", "입력 지우기", "부호 바꾸기", "같음", "피연산자",
    "정수 부분", "분자", "분모", "비어 있음", "마이너스", "연산자", "더하기", "빼기", "곱하기", "나누기", "없음", "기록", "이전 계산", "다음 계산",
    "실행 취소", "이메일", "기록 지우기", "키패드 보기", "결과", "목록을 엽니다", "표시된 페이지", "사용 중", "선택됨", "키", nullptr, "다음 필드",
    "이전 필드", nullptr, nullptr, nullptr, "표시된 페이지 복사", "이 키들", "닫기", "식 붙여넣기", nullptr, nullptr,
}};

// Norwegian
constexpr word_row row_15{{
    "null", "en", "to", "tre", "fire", "fem", "seks", "sju", "åtte", "ni", "slett tegn", "tøm alt",
    "tøm felt", "skift fortegn", "er lik", "operand", "heltall", "teller", "nevner", "tom", "minus",
    "operator", "pluss", "minus", "ganger", "delt på", "ingen", "historikk", "forrige beregning",
    "neste beregning", "angre", "e-post", "tøm historikk", "vis tastatur", "resultat", "åpner listen",
    "side vist", "i bruk", "valgt", "tast", "sifre i det valgte feltet", "neste felt", "forrige felt",
    "fra heltallet til telleren", "fra telleren til nevneren", "deretter videre til neste operand",
    "kopier den viste siden", "disse tastene", "lukk", "lim inn et uttrykk", "ikke limt inn",
    "Innstillinger: Tab, Shift+Tab; Enter eller mellomrom trykker; piler i lister; Escape: OK",
}};

// Swedish
constexpr word_row row_16{{
    "noll", "ett", "två", "tre", "fyra", "fem", "sex", "sju", "åtta", "nio", "radera tecken", "rensa allt",
    "rensa fält", "byt tecken", "lika med", "operand", "heltalsdel", "täljare", "nämnare", "tomt", "minus",
    "operator", "plus", "minus", "gånger", "delat med", "ingen", "historik", "föregående beräkning",
    "nästa beräkning", "ångra", "e-post", "rensa historik", "visa knappsats", "resultat", "öppnar listan",
    "sida visas", "används", "vald", "tangent", "siffror i det valda fältet", "nästa fält", "föregående fält",
    "från heltalsdelen till täljaren", "från täljaren till nämnaren", "sedan vidare till nästa operand",
    "kopiera den visade sidan", "dessa tangenter", "stäng", "klistra in ett uttryck", "inte inklistrat",
    "Inställningar: Tab, Skift+Tab; Enter eller blanksteg trycker; pilar i listor; Escape: OK",
}};

// Chinese (simplified)
constexpr word_row row_17{{
    "零", "一", "二", "三", "四", "五", "六", "七", "八", "九", "退格", "全部清除", "清除输入", "改变符号", "等于", "操作数", "整数部分", "分子",
    "分母", "空", "负", "运算符", "加", "减", "乘", "除以", "无", "历史记录", "上一个计算", "下一个计算", "撤销", "电子邮件", "清除历史记录", "显示键盘",
    "结果", "打开列表", "已显示页面", "使用中", "已选择", "键", "数字输入所选字段", "下一个字段", "上一个字段", "从整数部分到分子", "从分子到分母", "然后到下一个操作数",
    "复制显示的页面", "这些键", "关闭", "粘贴表达式", "未粘贴", nullptr,
}};

// Polish
constexpr word_row row_18{{
    "zero", "jeden", "dwa", "trzy", "cztery", "pięć", "sześć", "siedem", "osiem", "dziewięć", "usuń znak",
    "wyczyść wszystko", "wyczyść pole", "zmień znak", "równa się", "argument", "część całkowita", "licznik",
    "mianownik", "puste", "minus", "operator", "plus", "minus", "razy", "podzielić przez", "brak", "historia",
    "poprzednie obliczenie", "następne obliczenie", "cofnij", "e-mail", "wyczyść historię",
    "pokaż klawiaturę", "wynik", "otwiera listę", "strona wyświetlona", "w użyciu", "wybrane", "klawisz",
    "cyfry do wybranego pola", "następne pole", "poprzednie pole", "z części całkowitej do licznika",
    "z licznika do mianownika", "potem do następnego argumentu", "kopiuj wyświetloną stronę", "te klawisze",
    "zamknij", "wklej wyrażenie", "nie wklejono",
    "Ustawienia: Tab, Shift+Tab; Enter lub spacja naciska; strzałki w listach; Escape: OK",
}};

// The index here is the language number, so the order must follow the message table's numbering,
// not the order of the rows above: English is defined first but stands at 1, between row_0 (Czech)
// and row_2 (Russian), which is why there is no row_1. The lookups below count on that 1. An entry
// too many does not compile, but one too few leaves a null pointer at the end that cell would
// follow, so a language added to mg_language_number needs its row here too. Pointers are held, so
// no row is copied.
constexpr std::array<const word_row*, mg_language_number> rows{{
    &row_0, &english, &row_2, &row_3, &row_4, &row_5, &row_6, &row_7, &row_8, &row_9,
    &row_10, &row_11, &row_12, &row_13, &row_14, &row_15, &row_16, &row_17, &row_18,
}};

// The one place where the tables are read. A null result has two meanings that callers cannot tell
// apart: the language has no word of its own there, or one of the two numbers is out of range.
// Both are answered the same way by the callers, with English or with "no own word". For example,
// language 12 (Turkish) with word 15 gives null, since that cell is nullptr, while language 3
// (German) with word 15 gives "Operand".
const char* cell(int lang, word w) {
    // The word's numeric value is its column, so the enumerators must run in step with the cells:
    // 0 to 9 are the digits, 10 is "backspace", 15 is "operand". A word inserted in the middle of
    // the enumeration must be inserted at the same place in all the rows. A row that misses it
    // still compiles: its later words move up by one, and its last cell becomes null.
    const int i = static_cast<int>(w);
    // Both numbers are checked at both ends before they are used, because the array's operator[]
    // does not check and a negative number cast to std::size_t would become a huge index. The
    // upper bounds are exclusive: lang may be 0 to mg_language_number - 1, and the column 0 to
    // word_number - 1. Anything outside yields null instead of a read past the table, so callers
    // may pass a language number they have not checked.
    if (i < 0 || i >= word_number || lang < 0 || lang >= mg_language_number) return nullptr;
    // Language first, then word. The cell is handed on as it stands, null included. Cells with
    // equal English text are still separate words: "minus" is at 20 among the operand's words and
    // at 23 among the operators, and Korean says "마이너스" for the first but "빼기" for the second, so
    // the two must not be merged.
    return (*rows[std::size_t(lang)])[std::size_t(i)];
}

}  // namespace

// The view points into a string literal, so it stays valid for the whole run and the caller has
// nothing to free or copy. Its size counts bytes, not letters, which matters for the rows outside
// ASCII. The result is never a null view: it is the language's word, else the English one, else an
// empty text.
std::string_view accessible_word(int lang, word w) {
    // Only a null cell moves on to English; the text itself is not looked at, so an empty literal
    // in a row would be returned as it is. That is why an unknown word has to be written as
    // nullptr and not as "".
    if (const char* own = cell(lang, w)) return own;
    // Language 1 is English's place in rows. This also serves a language number out of range: with
    // lang -1 and word 10 the first lookup gives null and this one "backspace". Finnish (10) gets
    // here for word 51, the settings screen's key help, which its row leaves null. When lang is 1
    // already, the same cell is merely read again.
    const char* en = cell(1, w);
    // Null is left here when the word number itself is out of range, or if the English row had a
    // gap. The test is needed because building a std::string_view from a null pointer is undefined
    // behaviour; the caller gets a text of length 0 instead.
    return en ? en : "";
}

bool has_own_word(int lang, word w) { return lang != 1 && cell(lang, w) != nullptr; }

}  // namespace quotivo
