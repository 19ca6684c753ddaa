#pragma once
// The application object: owns all state, both screens and every handler.
// Its operations live in one source file per concern (named beside each group).
#include <QAction>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <array>
#include <vector>

#include "app/command.hpp"
#include "app/history.hpp"
#include "app/scaling.hpp"
#include "core/fraction.hpp"
#include "core/markup.hpp"
#include "platform/drop_list.hpp"
#include "platform/html_view.hpp"
#include "platform/page_export.hpp"
#include "platform/shape.hpp"
#include "platform/skinned_button.hpp"
#include "platform/text_field.hpp"

class QPrinter;

namespace quotivo {

struct color_theme;  // settings/themes.hpp


// What a key is: the numbers are the key table's.
namespace key_type {
enum : int {
    empty = 0,
    digit = 1,
    sign = 5,
    backspace = 11,
    clear_entry = 96,
    clear = 99,
    equals = 100,
};
}  // namespace key_type

// How show_results shows its page: every mode but load_only first hides the keypad,
// which brings the result view onto the calculator screen.
enum class result_mode {
    load_only,  // a failure text, the bare zero, a reload with a rebuild or the keypad
    solution,   // a finished solution, a repeated "=", a step through the history
    history,    // the history page
};

struct key_record {
    QString label;
    QString data;  // index as text; also the key's element name
    int type = key_type::empty;
    int enable = 0;
    int width = 0, height = 0;
    QString style;
    std::optional<command_press> sends;  // what a press on the key does; none for the empty slot
};

struct buttons_number {
    int r_n = 4, c_n = 4;
};

// The records of the calculator screen's geometry tables (mga_scene1, mgla_scene1); records 1
// and 8 are read by nothing.
namespace scene1 {
enum : std::size_t {
    count_label = 0,  // its height is the count band's
    settings_button = 2,
    history_button = 3,
    back_button = 4,  // the forward button: its size, two widths to the right
    undo_button = 5,
    bottom_bar = 6,         // size of every bottom-bar item
    result_view = 7,        // its top edge
    whole_field_few = 9,    // whole-part field with 2 or 3 operands
    whole_field_many = 10,  // with 4 to 6
    count_buttons = 11,
};
}  // namespace scene1

enum class screen_kind { none, calculator, settings };

// Everything the application object holds, grouped as its header groups it; the driver
// and the tests read it through document_class::state().
struct document_state {
    // Screen, device and rebuild control
    struct display_state {
        int mg_device = 0;
        int mg_orientation = 0;
        int mg_screen_width = 1024, mg_screen_height = 768;
        int mg_x = 0, mg_y = 0;
        bool mg_done = false;
        bool mg_resizing = false;
        QVector<double> mga_stack;
        double m_start_time = 0;
        int m_returned = 0;
        bool mg_need_rotate = false;
        bool mg_settings = false;
        screen_kind m_screen = screen_kind::none;  // the screen shown
        QSize m_built_size;                        // the size the shown screen was built for
    } display;

    // Operands and selection
    struct operand_state {
        int mg_fractions_num = 3;
        int mg_fractions_l_num = 3;
        int mg_fractions_max2 = 4;
        int m_fractions_max = 0;
        std::array<std::array<QString, 3>, 6> ma_mg_Coefficients;
        std::array<int, 5> mg_selected_operator{};
        int mg_selected_index1 = 0, mg_selected_index2 = 0;
        int mg_maxChars = 7;
        int mg_LastKey = 0;
    } operands;

    // Screen layout state
    struct layout_state {
        bool mg_keyboard = true;
        int m_row = 4, m_col = 4;
        int mg_btn0_height = 0;
        int mgl_style1_size = 32;
        std::array<buttons_number, 2> mga_buttons_number;
        std::array<std::vector<key_record>, 2> mg_buttons_data;
        std::array<std::array<scene_record, 12>, 2> mga_scene1, mgla_scene1;
        std::array<std::array<scene_record, 15>, 2> mga_scene2, mgla_scene2;
    } screen_layout;

    // Results, history and working values
    struct result_state {
        QString mg_result;
        bool mg_is_solved = false;
        QString mg_history;
        bool mg_ishistory = false;
        QVector<history_entry> ma_mg_history;
        int mg_history_max = 25;
        int mg_history_count = 0;
        int mg_h_postion = -1;
        history_entry mg_undo;
        QString m_rnd_result, m_rnd_result2;
        QString m_minus = QStringLiteral("&#8209;");
        QString m_header, m_header1, m_footter1;
        QString m_last_page;  // the last document loaded into the HTML view (the driver's "page")
    } results;

    // Settings and numeric precision
    struct settings_state {
        int mg_language = 1;
        int mg_DP_max = 3;
        int m_DP_max = 3;
        int mg_RF_max = 4;
        int mg_RF_round = 1;
        int mg_DP_round = 1;  // 10^mg_DP_max; the engine forms its own scales
        int mg_resFormat = 0;
        int mg_bgcolor = 1, mg_textcolor = 1;
    } settings;

    // Lifecycle registration
    struct lifecycle_state {
        bool m_deactivate_attached = false, m_exit_attached = false, m_activate_attached = false;
        bool m_resize_registered = false;
    } lifecycle;

    // Calculator screen elements
    struct calculator_elements {
        QPointer<platform::skinned_button> btn_bg;
        QPointer<platform::shape> r_black, r_white, r_line, r_light_grey;
        QPointer<platform::skinned_button> btn_info;
        QPointer<platform::text_field> btn_info_label;
        QPointer<platform::skinned_button> btn_history, btn_back, btn_forward, btn_undo;
        QPointer<platform::skinned_button> btn_email, btn_clearhistory, btn_show_hide;
        QPointer<platform::html_view> result_webview;
        QPointer<platform::text_field> m_number_txt;
        QVector<QPointer<platform::skinned_button>> ma_buttons;  // count n at n - 2
        QVector<QVector<QPointer<platform::text_field>>> ma_textFields;
        QVector<QVector<QPointer<platform::shape>>> ma_Rect;
        QVector<QPointer<platform::shape>> ma_line;
        QVector<QPointer<platform::drop_list>> ma_Operators;
        QVector<QPointer<platform::skinned_button>> ma_btns;  // key k of the key table at k
        QPointer<QAction> m_save_action, m_print_action;      // the result view's context menu
    } calculator;

    // Settings screen elements
    struct settings_elements {
        QPointer<platform::shape> r_main_bg, r_bg2, r_toolbar, r_orange;
        QPointer<platform::skinned_button> btn_about, btn_settings;
        QPointer<platform::text_field> m_legal;
        QPointer<platform::text_field> m_LanguageTxt, m_DecimalPlaces, m_RoundFraction;
        QPointer<platform::drop_list> btn_language, btn_DecimalPlaces, btn_RoundFraction;
        QPointer<platform::shape> m_Triangle21, m_Triangle22, m_Triangle31, m_Triangle32,
            m_Triangle41, m_Triangle42;
        QPointer<platform::text_field> m_colors;
        QPointer<platform::text_field> m_app_version;
        QPointer<platform::skinned_button> mb_app_version;
        QPointer<platform::skinned_button> btn_terms, btn_ok, m_HelpBtn, m_OtherBtn;
        QVector<QPointer<platform::skinned_button>> ma_btn_colors;  // theme t's swatch at t
    } settings_screen;
};

class document_class : public QWidget, private document_state {
    Q_OBJECT
public:
    explicit document_class(QWidget* parent = nullptr);  // startup.cpp
    ~document_class() override;

    // Everything the object holds, read-only: what the driver dumps and the tests check.
    const document_state& state() const { return *this; }

    // ---- start-up (app/startup.cpp) --------------------------------------
    void enter_calculator_screen();

    // ---- resize and scaling (app/resize.cpp) -----------------------------
    void handleResize();
    int recalculate(int value, int axis, bool orientation_aware) const;
    void register_resize(bool on);  // (un)register handleResize for the resize event
    // One request raised and served, a rebuilt screen painted, then a settle of settle_ms;
    // the last answer. The bench times the serving without the paint and the settle.
    int serve_request(int settle_ms = 10, bool paint_rebuilt = true);
    bool resize_registered() const { return lifecycle.m_resize_registered; }

    // ---- calculator screen (app/calculator_screen.cpp) --------------------
    QRect result_view_rect() const;
    QRect show_hide_rect() const;  // the show/hide bar's place while the result view shows

    // ---- operand row (app/operand_row.cpp) --------------------------------
    void update_fields(bool refresh);
    void clear_fields();
    // Operand i, part j (0 whole, 1 numerator, 2 denominator).
    struct field_cell {
        int i = 0, j = 0;
    };
    // A press on a field: the row's field selects its cell; any other field leaves the selection.
    void field_select(platform::text_field* field);
    // The selected field; out of range reads as the first one.
    field_cell selected_field() const;
    // The field widget of operand i, part j, when the operand row has it.
    platform::text_field* field_at(int i, int j) const;
    int update_field0_font(int length) const;
    int update_field1_font(int length) const;

    // ---- commands (app/commands.cpp) --------------------------------------
    void process_button(const QString& name, const QString& label);  // by name and label
    void operator_select();

    // ---- results page and e-mail (app/results.cpp) ------------------------
    void show_results(const QString& text, result_mode mode);

    // ---- history and undo (app/history.cpp) -------------------------------
    // The one test seam: a history of any length at once, as the file writer's crash test
    // needs it; the position after its last entry. Nothing else is touched.
    void set_history_for_test(const QVector<history_entry>& entries);

    // ---- save as and print (app/page_files.cpp) ----------------------------
    QString page_file_name() const;  // from the expression, without extension
    bool save_page_as(const QString& path, QString* error = nullptr);  // by the extension
    void print_page_to(QPrinter& printer);

    // ---- history file (app/history_file.cpp) -------------------------------
    void save_history();

    // ---- settings screen (app/settings_screen.cpp) -------------------
    void use_language(int language);  // the command line's choice, before a screen is built

    // ---- settings file and lifecycle (app/lifecycle.cpp) -------------
    void save_dat();
    void onAppDeactivate();
    void onAppActivate();
    void onAppExit();

    // ---- keyboard and accessibility (app/keyboard.cpp, app/accessibility.cpp) --
    bool keyboard_press(QKeyEvent* e);  // false when the key is not one of ours
    void copy_result();                 // the shown page as the e-mail's plain text
    QString keyboard_help() const;      // the key list, one line per key
    void announce_sign_refused();       // why +/- did nothing in the selected field
    void toggle_key_list();             // F1: the key list, over the screen, or away again
    void focus_selection(bool force);   // the selected field takes the focus
    void paste_expression();            // the clipboard's expression into the row

private:
    // ---- start-up (app/startup.cpp) --------------------------------------
    void init_app();

    // ---- resize and scaling (app/resize.cpp) -----------------------------
    int processResize(double t);
    void resize_elements();
    static void sleep(int ms);

    // ---- calculator screen (app/calculator_screen.cpp) --------------------
    void update_screen();
    void clear_screen(bool dispose_view);
    void remove_event_listeners();
    void button_show();
    void button_hide();
    void btn_ClickShowHide();
    void show_hide();
    void update_show_hide_button();
    // A press on a control that sends a command; each control is given its own where built.
    void btn_Click(platform::skinned_button* control, const command_press& press);
    void btn_RollOut(platform::skinned_button* control);
    void btn_ShowHideRollOut();
    void btn_emailRollOut();
    // The result view leaves the screen and gives up its page; the object goes once the
    // handler running now has returned, or at once on the way out.
    void dispose_result_view(bool at_once = false);

    // ---- keypad (app/keypad.cpp) ------------------------------------------
    void build_keypad();
    void update_buttons_view();

    // ---- operand row (app/operand_row.cpp) --------------------------------
    // Where a field stands in the operand row; nothing for a field the row does not hold.
    std::optional<field_cell> cell_of(const platform::text_field* field) const;
    void update_frames();
    void field_changed(platform::text_field* field, int part);  // its font follows the part
    void refit_operand_of(platform::text_field* field);         // its operand's three fields

    // ---- commands (app/commands.cpp) --------------------------------------
    void process_command(const command_press& press);  // a control's own
    void clear_data_in();
    void update_data_in();
    void clear_text();
    void just_clear();
    void btn_operatorChange();
    void btn_infoClick();
    void calculate();  // runs the engine on the operand row and applies the result

    // ---- results page and e-mail (app/results.cpp) ------------------------
    void update_header_font();
    QString page_for(const QString& text);  // the page the result view is given for text
    QString sample_page();                  // a solved example's page, to warm the view with
    void warm_result_bar();                 // once, after the first frame: see results.cpp
    void btn_emailClick();

    // ---- history and undo (app/history.cpp) -------------------------------
    void append_history(const QString& line, const history_entry& entry);
    void show_history_page();  // ":"
    void history_back();
    void history_forward();
    void show_instance();
    void capture_undo_C();
    void capture_undo_CE();
    void undo();
    void clear_history();
    void position_reset();  // after a field or operator change
    void update_toolbar();
    static history_entry empty_entry() { return history_entry{}; }

    // ---- save as and print (app/page_files.cpp) ----------------------------
    QString page_markup() const;  // the page the result view holds: history or solution
    platform::page_options page_export_options() const;
    void save_page_dialog();     // Ctrl+S
    void print_page_dialog();    // Ctrl+P
    void update_page_actions();  // the context menu's entries: texts, enabling

    // ---- history file (app/history_file.cpp) -------------------------------
    void load_history();  // a damaged file gives an empty history and a line on stderr
    QString history_path() const;

    // ---- settings screen (app/settings_screen.cpp) -------------------
    void enter_settings_screen();
    void resize_elements2();
    void init_app2();
    void clear_screen2();
    void btn_aboutClick();
    void btn_settingsClick();
    void btn_okClick();
    void process_color(int theme);  // a press on theme's swatch
    void btn_languageActivate();
    void btn_languageDeactivate();
    void btn_languageClick();
    void btn_DPActivate();
    void btn_DPDeactivate();
    void btn_DPClick();
    void btn_RFActivate();
    void btn_RFDeactivate();
    void btn_RFClick();
    void btn_termsClick();
    void m_HelpBtnClick();
    void m_OtherBtnClick();
    void mb_app_versionClick();

    // ---- settings file and lifecycle (app/lifecycle.cpp) -------------
    void load_dat();
    void attach_lifecycle_handlers();  // deactivate and exit, once
    QString settings_path() const;
    void storage_problem(const QString& why);  // said once on stderr and on screen
    void show_storage_notice();                // the notice waiting for a built screen
    bool m_storage_notice_due = false;         // said on stderr, not yet on screen

    // ---- keyboard and accessibility (app/keyboard.cpp, app/accessibility.cpp) --
    // Keys act through the same handlers as touches; names follow every change.
    void attach_keyboard();       // the key map, once per document
    void update_accessibility();  // names of every control shown; attaches the keys
    void update_result_reader();  // the solution's plain text, over the result view
    void announce_result();       // after "=": the focus goes to the solution, when it is heard
    void announce_recalled();     // back and forward: the entry loaded into the row, said
    void announce_field(bool refused);  // the selected field's text after a key, or why not
    QPointer<QObject> m_keyboard;       // the key filter
    QPointer<QWidget> m_result_reader;  // focusable, says the solution
    QPointer<QWidget> m_key_list;       // the key list while it is shown
    bool m_by_key = false;              // the press being handled came from the keyboard

    // Text formats (init_app)
    struct text_formats {
        platform::text_format style0_Format, style1_Format, style2_Format, style3_Format;
        platform::text_format btns_hFormat, btns_h_dFormat, btns_back_forward_Format,
            btns_back_forward_d_Format, btns_undo_Format, btns_undo_d_Format, btns_eFormat,
            btns_clearhistoryFormat, btns_shFormat, btns_fdFormat;
    } formats;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void fill_tables();  // geometry, keys (startup.cpp)
    markup_style current_style() const;

    // calculator screen helpers (app/resize.cpp, app/calculator_screen.cpp)
    QSize measure_screen() const;      // the display's size, as processResize reads it
    void serve_pending_resizes();      // a size that changed while a rebuild was served
    bool m_start_polling = false;      // the start sequence waits for a usable size
    bool m_bar_warm_armed = false;     // warm_result_bar is asked for once a display
    const color_theme& theme() const;  // theme_at(mg_bgcolor)

    // history helpers (app/history.cpp)
    history_entry shown_entry() const;  // the shown row: every field's text, every gap's choice
    void load_store(const history_entry& e);  // into the store, for the operands shown
    // An element leaves the display and every look-up at once, and is deleted later.
    static void retire(QWidget* w);
    template <class W>
    static void retire(QPointer<W>& w) {
        retire(w.data());
        w = nullptr;
    }
};

}  // namespace quotivo
