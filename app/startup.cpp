// Construction of the application object, the calculator screen's start sequence
// and the build of that screen from scratch.
#include <QApplication>
#include <algorithm>
#include <cmath>

#include "app/document_class.hpp"
#include "core/fraction.hpp"
#include "core/markup.hpp"
#include "core/nearest.hpp"
#include "core/solver.hpp"
#include "platform/hover_hold.hpp"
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
    for (std::size_t k = 0; k < operands.mg_selected_operator.size(); ++k)
        operands.mg_selected_operator[k] = example.operators[k];
    for (std::size_t k = 0; k < operands.ma_mg_Coefficients.size(); ++k)
        for (std::size_t f = 0; f < operands.ma_mg_Coefficients[k].size(); ++f) {
            const std::string& text = example.fields[k][f];
            operands.ma_mg_Coefficients[k][f] =
                text.empty() ? QString() : QString::fromStdString(text);
        }

    screen_layout.mga_buttons_number[0] = {4, 4};
    screen_layout.mga_buttons_number[1] = {4, 4};

    fill_tables();

    // The markup fragments and the localised texts are filled on first use.
    (void)ma_mg_resFormat();
    (void)ma_mg_message();

    settings.mg_resFormat = 2;  // the third style of the fragment table is the one in force

    // Device class, in this order of tests.
    const QString os = platform::system::os_description();
    if (os.contains(QLatin1String("iPad"))) display.mg_device = 2;
    else if (os.contains(QLatin1String("iPod"))) display.mg_device = 1;
    else if (os.contains(QLatin1String("iPhone"))) display.mg_device = 0;
    else display.mg_device = 3;

    // Interface language from the system's language code.
    settings.mg_language = language_from_code(platform::system::language_code().toStdString());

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
    screen_layout.mga_scene1[0] = {{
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
    screen_layout.mga_scene1[1] = {{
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
    screen_layout.mgla_scene1 = screen_layout.mga_scene1;

    // Settings screen; rows 12 to 14 are triangle positions only.
    screen_layout.mga_scene2[0] = {{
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
    screen_layout.mga_scene2[1] = {{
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
    screen_layout.mgla_scene2 = screen_layout.mga_scene2;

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
        auto& table = screen_layout.mg_buttons_data[o];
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
    s.res_format = settings.mg_resFormat;
    s.minus = results.m_minus.toStdString();
    return s;
}

void document_class::enter_calculator_screen() {
    display.m_screen = screen_kind::calculator;

    // Touches reach the controls as single points: Qt turns an unhandled touch
    // into mouse presses, which is what every control listens to.

    // Wait for the display. The window is the display: it is attached once its native
    // window exists. A window not shown yet is mapped only after the screen is built in
    // it, so that its first frame already holds the calculator.
    // The wait is the time the fonts are made known (the screen is drawn with them, and no
    // event is delivered meanwhile): it spins for what is left of its 25 ms.
    const double waited_from = platform::system::clock_ms();
    platform::fonts::register_embedded();
    if (display.mg_device == 3) {
        const double left = 25 - (platform::system::clock_ms() - waited_from);
        if (left > 0) sleep(int(std::ceil(left)));
    }
    const bool map_when_built = !isVisible();
    if (!testAttribute(Qt::WA_WState_Created)) create();

    // Children are placed in window pixels from the top-left corner.

    // Screen size, each side only when reported.
    const QSize s = measure_screen();
    if (s.width() > 0) display.mg_screen_width = s.width();
    if (s.height() > 0) display.mg_screen_height = s.height();
    display.mg_orientation = display.mg_screen_width > display.mg_screen_height ? 1 : 0;

    // Scales from the settings in force.
    settings.m_DP_max = settings.mg_DP_max;
    settings.mg_DP_round = power_of_ten(settings.mg_DP_max);
    settings.mg_RF_round = prepare_RF(settings.mg_RF_max);

    // Nothing of an earlier build of the screen carries over into this one.
    results.m_header.clear();
    results.m_header1.clear();
    results.m_footter1.clear();
    operands.m_fractions_max = 0;
    results.m_minus = QStringLiteral("-");
    screen_layout.m_row = screen_layout.mga_buttons_number[display.mg_orientation].r_n;
    screen_layout.m_col = screen_layout.mga_buttons_number[display.mg_orientation].c_n;
    results.m_rnd_result.clear();
    results.m_rnd_result2.clear();
    display.mg_need_rotate = false;
    display.mg_done = false;

    // The first resize request builds the screen. While the display has no usable
    // size, events are let through between attempts so that a size can arrive.
    display.m_start_time = platform::system::clock_ms();
    display.mga_stack.append(display.m_start_time);
    m_start_polling = true;
    display.m_returned = processResize(display.m_start_time);
    // No usable size yet: only a mapped window is given one.
    if (display.m_returned == -2 && !isVisible()) show();
    while (display.m_returned <= 0) {
        sleep(100);
        if (display.m_returned == -2) QCoreApplication::processEvents(QEventLoop::AllEvents);
        display.m_returned = processResize(display.m_start_time);
    }
    // Mapped while the start still serves its own request: the resize Qt delivers on
    // showing carries the size just built for.
    if (map_when_built && !isVisible()) show();
    m_start_polling = false;

    // Done serving.
    display.mg_resizing = false;
    if (!display.mga_stack.isEmpty()) display.mga_stack.removeFirst();

    serve_pending_resizes();
}

void document_class::init_app() {
    // Built under a pointer that does not move: Qt asks where it is once, not per control.
    const platform::hover_hold hold(this);
    const int o = display.mg_orientation;
    const auto& e = screen_layout.mgla_scene1[o];

    // Operands the orientation can show.
    operands.m_fractions_max = o == 0 ? operands.mg_fractions_max2 : mg_fractions_max;

    // Element lists start empty; update_screen creates the elements in display order.
    calculator.ma_line.clear();
    calculator.ma_Operators.clear();
    calculator.ma_textFields.clear();
    calculator.ma_Rect.clear();
    calculator.ma_buttons.clear();
    calculator.ma_btns.clear();

    // One HTML view at most: the old one goes before the new one is made.
    dispose_result_view();
    calculator.result_webview = new platform::html_view(this);
    calculator.result_webview->setObjectName(QStringLiteral("result_webview"));

    // Show/hide bar and e-mail button.
    calculator.btn_show_hide = make_glyph_button(this, "show_hide", QStringLiteral("\u25B2"));  // ▲
    calculator.btn_email = make_glyph_button(this, "email", QStringLiteral("\u2709"));  // ✉
    connect(calculator.btn_email, &QAbstractButton::pressed, this, &document_class::btn_emailClick);
    connect(calculator.btn_email, &platform::skinned_button::touch_end, this,
            &document_class::btn_emailRollOut);
    connect(calculator.btn_show_hide, &QAbstractButton::pressed, this,
            &document_class::btn_ClickShowHide);
    connect(calculator.btn_show_hide, &platform::skinned_button::touch_end, this,
            &document_class::btn_ShowHideRollOut);

    // Minus sign of the solution markup.
    results.m_minus = QStringLiteral("&#8209;");

    // Page head and foot for the theme.
    update_header_font();

    const color_theme& t = theme();
    const QString sans = platform::fonts::sans();
    const QString glyphs = platform::fonts::symbols();
    const QString text = QString::fromUtf8(t.textcolor),
                  disabled = QString::fromUtf8(t.disabledtextcolor);
    formats.style0_Format =
        make_format(sans, screen_layout.mgl_style1_size, QString::fromUtf8(mg_enable_color));
    formats.style1_Format = make_format(sans, 32, QStringLiteral("0x5a5b5b"));
    formats.style2_Format = make_format(sans, 32, QStringLiteral("0x434343"));
    formats.style3_Format = make_format(sans, 32, QStringLiteral("0x252525"));
    formats.btns_hFormat = make_format(glyphs, e[scene1::history_button].font, text);
    formats.btns_h_dFormat = make_format(glyphs, e[scene1::history_button].font, disabled);
    formats.btns_back_forward_Format = make_format(glyphs, e[scene1::back_button].font, text);
    formats.btns_back_forward_d_Format = make_format(glyphs, e[scene1::back_button].font, disabled);
    formats.btns_undo_Format = make_format(glyphs, e[scene1::back_button].font, text);
    formats.btns_undo_d_Format = make_format(glyphs, e[scene1::back_button].font, disabled);
    formats.btns_eFormat =
        make_format(glyphs, e[scene1::bottom_bar].font, QStringLiteral("0x252525"), true);
    formats.btns_clearhistoryFormat =
        make_format(glyphs, e[scene1::bottom_bar].font + recalculate(4, 2, true),
                    QStringLiteral("0x252525"), true);
    // The show/hide glyph grows with the screen as the e-mail and clear-history glyphs do.
    formats.btns_shFormat =
        make_format(glyphs,
                    std::max(font_floor(display.mg_screen_width, display.mg_screen_height),
                             recalculate(32, 2, false)),
                    QStringLiteral("0x252525"));
    formats.btns_fdFormat = make_format(sans, 32, QStringLiteral("0xff0000"));

    // Clear-history, settings and toolbar buttons, each sending its own command.
    auto sending = [this](platform::skinned_button* b, command c) {
        connect(b, &QAbstractButton::pressed, this, [this, b, c] { btn_Click(b, {c}); });
        return b;
    };
    calculator.btn_clearhistory =
        sending(make_glyph_button(this, "btn_clearhistory", QStringLiteral("\u2716")),  // ✖
                command::clear_history);
    connect(calculator.btn_clearhistory, &platform::skinned_button::touch_end, this,
            [this, b = calculator.btn_clearhistory.data()] { btn_RollOut(b); });
    calculator.btn_info =
        sending(make_glyph_button(this, "btn_info", QString()), command::settings);
    calculator.btn_info_label = new platform::text_field(calculator.btn_info);
    calculator.btn_info_label->setObjectName(QStringLiteral("btn_info_label"));
    calculator.btn_history =
        sending(make_glyph_button(this, "btn_history", kGlyphHistory), command::history_page);
    calculator.btn_back = sending(make_glyph_button(this, "btn_back", kGlyphBack), command::back);
    calculator.btn_forward =
        sending(make_glyph_button(this, "btn_forward", kGlyphForward), command::forward);
    calculator.btn_undo = sending(make_glyph_button(this, "btn_undo", kGlyphUndo), command::undo);

    // The screen, then the keys' enabling for the selected field.
    update_screen();
    update_buttons_view();

    // The screen is built: later resizes rebuild it.
    display.mg_done = true;

    // Deactivate and exit handlers, once.
    attach_lifecycle_handlers();
    show_storage_notice();
}

}  // namespace quotivo
