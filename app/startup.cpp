// Construction of the application object, the calculator screen's start sequence
// and the build of that screen from scratch.
#include <QApplication>
#include <algorithm>

#include "app/document_class.hpp"
#include "core/fraction.hpp"
#include "core/markup.hpp"
#include "core/nearest.hpp"
#include "core/solver.hpp"
#include "platform/system_services.hpp"
#include "platform/text_format.hpp"
#include "settings/messages.hpp"
#include "settings/themes.hpp"

namespace quotivo {

namespace {

// Unicode stand-ins for the symbol-font glyphs of the toolbar and the bottom bar.
const QString kGlyphHistory = QStringLiteral("\u2630");  // ☰
const QString kGlyphBack = QStringLiteral("\u25C0");     // ◀
const QString kGlyphForward = QStringLiteral("\u25B6");  // ▶
const QString kGlyphUndo = QStringLiteral("\u21B6");     // ↶

platform::text_format make_format(const QString& family, int size, const QString& colour,
                                  bool bold = false) {
    platform::text_format f;
    f.family = family;
    f.size = size;
    f.color = colour;
    f.bold = bold;
    f.align = Qt::AlignCenter;
    return f;
}

// What a key of the table sends: its class says which command, a digit's label its value.
std::optional<command_press> key_command(int type, const QString& label) {
    switch (type) {
    case key_type::digit:
        return command_press{command::digit, label.toInt()};
    case key_type::sign:
        return command_press{command::change_sign};
    case key_type::backspace:
        return command_press{command::backspace};
    case key_type::clear_entry:
        return command_press{command::clear_entry};
    case key_type::clear:
        return command_press{command::clear};
    case key_type::equals:
        return command_press{command::equals};
    default:
        return std::nullopt;
    }
}

// A toolbar or bottom-bar button: created hidden, placed and shown by update_screen. The
// caption is the glyph drawn.
platform::skinned_button* make_glyph_button(QWidget* parent, const char* name,
                                            const QString& glyph) {
    auto* b = new platform::skinned_button(parent);
    b->setObjectName(QLatin1String(name));
    b->setFocusPolicy(Qt::NoFocus);
    b->set_caption(glyph, platform::text_format{});
    b->hide();
    return b;
}

}  // namespace

document_class::document_class(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Quotivo"));

    // The start sequences of the two screens are the member functions
    // enter_calculator_screen and enter_settings_screen.

    // Operators and operand texts: the example -1 4/5 + 3/4 - 1/2.
    const solve_input example = start_example();
    for (std::size_t k = 0; k < mg_selected_operator.size(); ++k)
        mg_selected_operator[k] = example.operators[k];
    for (std::size_t k = 0; k < ma_mg_Coefficients.size(); ++k)
        for (std::size_t f = 0; f < ma_mg_Coefficients[k].size(); ++f) {
            const std::string& text = example.fields[k][f];
            ma_mg_Coefficients[k][f] = text.empty() ? QString() : QString::fromStdString(text);
        }

    mga_buttons_number[0] = {4, 4};
    mga_buttons_number[1] = {4, 4};

    fill_tables();

    // The markup fragments and the localised texts are filled on first use.
    (void)ma_mg_resFormat();
    (void)ma_mg_message();

    mg_resFormat = 2;  // the third style of the fragment table is the one in force

    // Device class, in this order of tests.
    const QString os = platform::system::os_description();
    if (os.contains(QLatin1String("iPad"))) mg_device = 2;
    else if (os.contains(QLatin1String("iPod"))) mg_device = 1;
    else if (os.contains(QLatin1String("iPhone"))) mg_device = 0;
    else mg_device = 3;

    // Interface language from the system's language code.
    mg_language = language_from_code(platform::system::language_code().toStdString());

    // What the settings file holds overrides the defaults.
    load_dat();
    load_history();
}

document_class::~document_class() {
    // A list still open would send its close notice into handlers of a half-destroyed
    // object while the children go: silence every child first.
    for (QObject* child : findChildren<QObject*>()) {
        child->blockSignals(true);
        QObject::disconnect(child, nullptr, this, nullptr);
    }
    // The view's page must go before the widgets it draws into.
    dispose_result_view(true);
}

void document_class::fill_tables() {
    // Calculator screen: x, y, width, height, font per element; portrait then landscape.
    // Rows 1 and 8 carry values no element reads; dashes of the design are 0.
    mga_scene1[0] = {{
        {0, 73, 250, 50, 24},
        {250, 240, -1, 45, 22},
        {5, 0, 180, 60, 20},
        {698, 0, 70, 60, 24},
        {190, 0, 55, 60, 26},
        {628, 0, 70, 60, 0},
        {0, 0, 100, 40, 24},
        {0, 300, 0, 0, 0},
        {283, 984, 200, 40, 18},
        {70, 160, 85, 45, 24},
        {5, 160, 63, 45, 24},
        {0, 60, 60, 50, 26},
    }};
    mga_scene1[1] = {{
        {0, 73, 400, 50, 24},
        {350, 245, -1, 45, 22},
        {5, 0, 130, 60, 20},
        {954, 0, 70, 60, 24},
        {130, 0, 55, 60, 26},
        {904, 0, 70, 60, 0},
        {0, 0, 100, 40, 24},
        {0, 300, 0, 0, 0},
        {412, 728, 200, 40, 18},
        {150, 160, 140, 45, 26},
        {5, 160, 90, 45, 24},
        {0, 60, 60, 50, 26},
    }};
    mgla_scene1 = mga_scene1;

    // Settings screen; rows 12 to 14 are triangle positions only.
    mga_scene2[0] = {{
        {5, 974, -1, 50, 14},
        {50, 120, -1, 40, 16},
        {50, 240, -1, 40, 16},
        {0, 0, 150, 35, 16},
        {294, 95, 180, 32, 16},
        {0, 790, 50, 50, 0},
        {0, 0, -1, 35, 16},
        {50, 180, -1, 40, 16},
        {294, 190, 180, 32, 0},
        {294, 285, 180, 32, 0},
        {5, 190, -1, 32, 16},
        {0, 55, -1, 50, 15},
        {460, 125, 0, 0, 0},
        {460, 220, 0, 0, 0},
        {460, 315, 0, 0, 0},
    }};
    mga_scene2[1] = {{
        {5, 728, -1, 50, 16},
        {387, 150, 250, 40, 16},
        {387, 250, 250, 40, 16},
        {0, 0, 100, 40, 18},
        {166, 120, 180, 30, 16},
        {0, 600, 60, 50, 0},
        {0, 0, -1, 35, 16},
        {387, 200, 250, 40, 16},
        {678, 120, 180, 30, 0},
        {678, 200, 180, 30, 0},
        {20, 150, -1, 30, 16},
        {0, 55, -1, 50, 18},
        {332, 150, 0, 0, 0},
        {844, 150, 0, 0, 0},
        {844, 230, 0, 0, 0},
    }};
    mgla_scene2 = mga_scene2;

    // Keys in row order; both orientations hold the same keys and differ in widths.
    struct key_row {
        const char* label;
        int type, enable, w_portrait, w_landscape, height;
        const char* style;
    };
    static const key_row keys[16] = {
        {"7", key_type::digit, 1, 190, 254, 100, "btn_style1"},
        {"8", key_type::digit, 1, 190, 254, 100, "btn_style1"},
        {"9", key_type::digit, 1, 190, 254, 100, "btn_style1"},
        {"\u2190", key_type::backspace, 0, 192, 256, 100, "btn_style2"},
        {"4", key_type::digit, 1, 190, 254, 100, "btn_style1"},
        {"5", key_type::digit, 1, 190, 254, 100, "btn_style1"},
        {"6", key_type::digit, 1, 190, 254, 100, "btn_style1"},
        {"C", key_type::clear, 1, 192, 256, 100, "btn_style2"},
        {"1", key_type::digit, 1, 190, 254, 100, "btn_style1"},
        {"2", key_type::digit, 1, 190, 254, 100, "btn_style1"},
        {"3", key_type::digit, 1, 190, 254, 100, "btn_style1"},
        {"CE", key_type::clear_entry, 1, 192, 256, 100, "btn_style2"},
        {"0", key_type::digit, 1, 204, 510, 100, "btn_style1"},
        {"", key_type::empty, 0, 0, 0, 0, "btn_style1"},
        {"+/-", key_type::sign, 0, 190, 254, 100, "btn_style2"},
        {"=", key_type::equals, 1, 192, 256, 100, "btn_style0"},
    };
    for (int o = 0; o < 2; ++o) {
        auto& table = mg_buttons_data[o];
        table.clear();
        for (int k = 0; k < 16; ++k) {
            const key_row& r = keys[k];
            key_record rec;
            rec.label = QString::fromUtf8(r.label);
            rec.data = QString::number(k);
            rec.type = r.type;
            rec.enable = r.enable;
            rec.width = o == 0 ? r.w_portrait : r.w_landscape;
            rec.height = r.height;
            rec.style = QString::fromLatin1(r.style);
            rec.sends = key_command(r.type, rec.label);
            table.push_back(rec);
        }
    }
}

markup_style document_class::current_style() const {
    markup_style s;
    s.res_format = mg_resFormat;
    s.minus = m_minus.toStdString();
    return s;
}

void document_class::enter_calculator_screen() {
    m_screen = screen_kind::calculator;

    // Touches reach the controls as single points: Qt turns an unhandled touch
    // into mouse presses, which is what every control listens to.

    // Wait for the display. The window is the display: it is attached once its native
    // window exists. A window not shown yet is mapped only after the screen is built in
    // it, so that its first frame already holds the calculator.
    if (mg_device == 3) sleep(25);
    const bool map_when_built = !isVisible();
    if (!testAttribute(Qt::WA_WState_Created)) create();

    // Children are placed in window pixels from the top-left corner.

    // Screen size, each side only when reported.
    const QSize s = measure_screen();
    if (s.width() > 0) mg_screen_width = s.width();
    if (s.height() > 0) mg_screen_height = s.height();
    mg_orientation = mg_screen_width > mg_screen_height ? 1 : 0;

    // Scales from the settings in force.
    m_DP_max = mg_DP_max;
    mg_DP_round = power_of_ten(mg_DP_max);
    mg_RF_round = prepare_RF(mg_RF_max);

    // Nothing of an earlier build of the screen carries over into this one.
    m_header.clear();
    m_header1.clear();
    m_footter1.clear();
    m_fractions_max = 0;
    m_minus = QStringLiteral("-");
    m_row = mga_buttons_number[mg_orientation].r_n;
    m_col = mga_buttons_number[mg_orientation].c_n;
    m_rnd_result.clear();
    m_rnd_result2.clear();
    mg_need_rotate = false;
    mg_done = false;

    // The first resize request builds the screen. While the display has no usable
    // size, events are let through between attempts so that a size can arrive.
    m_start_time = platform::system::clock_ms();
    mga_stack.append(m_start_time);
    m_start_polling = true;
    m_returned = processResize(m_start_time);
    // No usable size yet: only a mapped window is given one.
    if (m_returned == -2 && !isVisible()) show();
    while (m_returned <= 0) {
        sleep(100);
        if (m_returned == -2) QCoreApplication::processEvents(QEventLoop::AllEvents);
        m_returned = processResize(m_start_time);
    }
    // Mapped while the start still serves its own request: the resize Qt delivers on
    // showing carries the size just built for.
    if (map_when_built && !isVisible()) show();
    m_start_polling = false;

    // Done serving.
    mg_resizing = false;
    if (!mga_stack.isEmpty()) mga_stack.removeFirst();

    serve_pending_resizes();
}

void document_class::init_app() {
    const int o = mg_orientation;
    const auto& e = mgla_scene1[o];

    // Operands the orientation can show.
    m_fractions_max = o == 0 ? mg_fractions_max2 : mg_fractions_max;

    // Element lists start empty; update_screen creates the elements in display order.
    ma_line.clear();
    ma_Operators.clear();
    ma_textFields.clear();
    ma_Rect.clear();
    ma_buttons.clear();
    ma_btns.clear();

    // One HTML view at most: the old one goes before the new one is made.
    dispose_result_view();
    result_webview = new platform::html_view(this);
    result_webview->setObjectName(QStringLiteral("result_webview"));

    // Show/hide bar and e-mail button.
    btn_show_hide = make_glyph_button(this, "show_hide", QStringLiteral("\u25B2"));  // ▲
    btn_email = make_glyph_button(this, "email", QStringLiteral("\u2709"));          // ✉
    connect(btn_email, &QAbstractButton::pressed, this, &document_class::btn_emailClick);
    connect(btn_email, &platform::skinned_button::touch_end, this,
            &document_class::btn_emailRollOut);
    connect(btn_show_hide, &QAbstractButton::pressed, this, &document_class::btn_ClickShowHide);
    connect(btn_show_hide, &platform::skinned_button::touch_end, this,
            &document_class::btn_ShowHideRollOut);

    // Minus sign of the solution markup.
    m_minus = QStringLiteral("&#8209;");

    // Page head and foot for the theme.
    update_header_font();

    const color_theme& t = theme();
    const QString sans = platform::fonts::sans();
    const QString glyphs = platform::fonts::symbols();
    const QString text = QString::fromUtf8(t.textcolor),
                  disabled = QString::fromUtf8(t.disabledtextcolor);
    style0_Format = make_format(sans, mgl_style1_size, QString::fromUtf8(mg_enable_color));
    style1_Format = make_format(sans, 32, QStringLiteral("0x5a5b5b"));
    style2_Format = make_format(sans, 32, QStringLiteral("0x434343"));
    style3_Format = make_format(sans, 32, QStringLiteral("0x252525"));
    btns_hFormat = make_format(glyphs, e[scene1::history_button].font, text);
    btns_h_dFormat = make_format(glyphs, e[scene1::history_button].font, disabled);
    btns_back_forward_Format = make_format(glyphs, e[scene1::back_button].font, text);
    btns_back_forward_d_Format = make_format(glyphs, e[scene1::back_button].font, disabled);
    btns_undo_Format = make_format(glyphs, e[scene1::back_button].font, text);
    btns_undo_d_Format = make_format(glyphs, e[scene1::back_button].font, disabled);
    btns_eFormat =
        make_format(glyphs, e[scene1::bottom_bar].font, QStringLiteral("0x252525"), true);
    btns_clearhistoryFormat =
        make_format(glyphs, e[scene1::bottom_bar].font + recalculate(4, 2, true),
                    QStringLiteral("0x252525"), true);
    // The show/hide glyph grows with the screen as the e-mail and clear-history glyphs do.
    btns_shFormat = make_format(
        glyphs, std::max(font_floor(mg_screen_width, mg_screen_height), recalculate(32, 2, false)),
        QStringLiteral("0x252525"));
    btns_fdFormat = make_format(sans, 32, QStringLiteral("0xff0000"));

    // Clear-history, settings and toolbar buttons, each sending its own command.
    auto sending = [this](platform::skinned_button* b, command c) {
        connect(b, &QAbstractButton::pressed, this, [this, b, c] { btn_Click(b, {c}); });
        return b;
    };
    btn_clearhistory =
        sending(make_glyph_button(this, "btn_clearhistory", QStringLiteral("\u2716")),  // ✖
                command::clear_history);
    connect(btn_clearhistory, &platform::skinned_button::touch_end, this,
            [this, b = btn_clearhistory.data()] { btn_RollOut(b); });
    btn_info = sending(make_glyph_button(this, "btn_info", QString()), command::settings);
    btn_info_label = new platform::text_field(btn_info);
    btn_info_label->setObjectName(QStringLiteral("btn_info_label"));
    btn_history =
        sending(make_glyph_button(this, "btn_history", kGlyphHistory), command::history_page);
    btn_back = sending(make_glyph_button(this, "btn_back", kGlyphBack), command::back);
    btn_forward = sending(make_glyph_button(this, "btn_forward", kGlyphForward), command::forward);
    btn_undo = sending(make_glyph_button(this, "btn_undo", kGlyphUndo), command::undo);

    // The screen, then the keys' enabling for the selected field.
    update_screen();
    update_buttons_view();

    // The screen is built: later resizes rebuild it.
    mg_done = true;

    // Deactivate and exit handlers, once.
    attach_lifecycle_handlers();
    show_storage_notice();
}

}  // namespace quotivo
