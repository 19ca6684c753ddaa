// The calculator screen's frame: background, toolbar, result view and bottom bar, the
// turn-taking of keypad and result view, and the tear-down before every rebuild.
#include <QApplication>
#include <QFontMetrics>
#include <algorithm>

#include "app/document_class.hpp"
#include "app/scaling.hpp"
#include "core/page.hpp"
#include "settings/messages.hpp"
#include "settings/themes.hpp"

namespace quotivo {

namespace {

using look = platform::skinned_button::look;
using bstate = platform::skinned_button::state;

look fill(const QString& colour, double opacity = 1.0) {
    look l;
    l.fill = colour;
    l.opacity = opacity;
    return l;
}

// The bottom bar's grey, slightly see-through while pressed.
void bottom_bar_looks(platform::skinned_button* b) {
    const QString grey = QStringLiteral("0xd3d3cb");
    b->set_all_looks(fill(grey));
    b->set_look(bstate::over, fill(grey, 0.9));
    b->set_look(bstate::down, fill(grey, 0.9));
}

// Puts an element on top of everything added before.
void add_to_display(QWidget* w, const QRect& r) {
    w->setGeometry(r);
    w->raise();
    w->show();
}

void add_to_display(platform::shape* s, const QRect& r) {
    s->set_rect(r);
    s->raise();
    s->show();
}

// The page grows with the screen as the widgets' fonts do: by the font factor.
double page_zoom(int width, int height, int orientation) {
    const fraction f = design_factors(width, height, orientation).font;
    return f.invalid() || f.denominator == 0 ? 1.0 : f.numerator / f.denominator;
}

}  // namespace

const color_theme& document_class::theme() const { return theme_at(settings.mg_bgcolor); }

void document_class::retire(QWidget* w) {
    if (!w) return;
    // The element may be the one whose press is being handled: it leaves the display, its
    // parent and its name now (so no look-up finds it), and is deleted once that handler
    // has returned.
    w->hide();
    w->setObjectName(QString());
    w->setParent(nullptr);
    w->deleteLater();
}

QRect document_class::result_view_rect() const {
    const auto& e = screen_layout.mgla_scene1[display.mg_orientation];
    const int W = display.mg_screen_width, H = display.mg_screen_height;
    const int top = e[scene1::result_view].y;
    return QRect(display.mg_x, top, W - 2 * display.mg_x,
                 H - top - e[scene1::bottom_bar].height - recalculate(2, 0, true));
}

void document_class::dispose_result_view(bool at_once) {
    if (!calculator.result_webview) return;
    calculator.result_webview->detach();
    calculator.result_webview->place(QRect());
    calculator.result_webview->dispose();
    if (at_once) delete calculator.result_webview.data();
    else calculator.result_webview->deleteLater();
    calculator.result_webview = nullptr;
}

void document_class::update_screen() {
    const int o = display.mg_orientation;
    const auto& e = screen_layout.mgla_scene1[o];
    const scene_record& settings_r = e[scene1::settings_button];
    const scene_record& back_r = e[scene1::back_button];
    const scene_record& bar_r = e[scene1::bottom_bar];
    const int W = display.mg_screen_width, H = display.mg_screen_height;
    const color_theme& t = theme();
    const QString bgcolor = QString::fromUtf8(t.bgcolor),
                  screencolor = QString::fromUtf8(t.screencolor);

    calculator.btn_bg = new platform::skinned_button(this);
    calculator.btn_bg->setObjectName(QStringLiteral("btn_bg"));
    calculator.btn_bg->setFocusPolicy(Qt::NoFocus);
    calculator.btn_bg->set_all_looks(fill(bgcolor));
    add_to_display(calculator.btn_bg,
                   QRect(display.mg_x, display.mg_y, W - 2 * display.mg_x, H - 2 * display.mg_y));

    // The keys' rows and height, which the panels above them are measured from.
    screen_layout.m_row = screen_layout.mga_buttons_number[o].r_n;
    screen_layout.m_col = screen_layout.mga_buttons_number[o].c_n;
    screen_layout.mg_btn0_height = recalculate(screen_layout.mg_buttons_data[o][0].height, 0, true);
    const int sh = screen_layout.mg_btn0_height, rows = screen_layout.m_row;

    // Black backdrop, showing through the gaps between keys.
    calculator.r_black = new platform::shape(this);
    calculator.r_black->setObjectName(QStringLiteral("r_black"));
    calculator.r_black->set_fill(QString::fromUtf8(mg_bg_color));
    add_to_display(calculator.r_black, QRect(0, 0, W, H));

    // Upper panel, ending 2 pixels above the first row of keys.
    calculator.r_white = new platform::shape(this);
    calculator.r_white->setObjectName(QStringLiteral("r_white"));
    calculator.r_white->set_fill(screencolor);
    const QRect panel(display.mg_x, display.mg_y, W - 2 * display.mg_x,
                      H - (sh + 2) * rows - display.mg_y);
    add_to_display(calculator.r_white, panel);

    // Separator above the result view.
    calculator.r_line = new platform::shape(this);
    calculator.r_line->setObjectName(QStringLiteral("r_line"));
    calculator.r_line->set_fill(QStringLiteral("0x000000"));
    const QRect separator(display.mg_x, e[scene1::result_view].y - 2, W - 2 * display.mg_x, 2);
    add_to_display(calculator.r_line, separator);
    calculator.r_line->setVisible(!screen_layout.mg_keyboard);

    // Settings button with its label inside.
    calculator.btn_info->set_all_looks(fill(screencolor));
    calculator.btn_info->set_caption(QString(), platform::text_format{});
    add_to_display(calculator.btn_info, settings_r.rect());
    platform::text_format info;
    info.family = platform::fonts::sans();
    info.size = settings_r.font;
    info.color = QString::fromUtf8(t.textcolor);
    info.align = Qt::AlignLeft | Qt::AlignTop;
    calculator.btn_info_label->set_format(info);
    calculator.btn_info_label->setWordWrap(true);
    calculator.btn_info_label->setTextInteractionFlags(Qt::NoTextInteraction);
    calculator.btn_info_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QString caption = QString::fromStdString(message(settings.mg_language, msg::settings));
    calculator.btn_info_label->set_plain(caption);
    calculator.btn_info_label->setGeometry(settings_r.x, 0, settings_r.width, settings_r.height);
    // The label stands inside the button at an offset, and the back button overlaps the
    // button in landscape: its text keeps 4 pixels clear of both, condensed if a word
    // is longer than that.
    const int text_right =
        std::min(settings_r.width, back_r.x - settings_r.x) - 4;  // in the button
    const int room = std::max(1, text_right - settings_r.x);
    calculator.btn_info_label->setFont(
        platform::condensed(info.font(), platform::widest_word(info.font(), caption), room));
    // A caption on one line has its ink centred on the toolbar's height, as the glyphs
    // beside it, in every script; one that wraps is centred as a block.
    const bool one_line =
        QFontMetrics(calculator.btn_info_label->font()).horizontalAdvance(caption.trimmed()) <=
        room;
    const int top = one_line ? platform::centred_ink_margin(calculator.btn_info_label->font(),
                                                            caption.trimmed(), settings_r.height)
                             : 0;
    if (!one_line) calculator.btn_info_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    calculator.btn_info_label->setContentsMargins(0, top, std::max(0, settings_r.width - room), 0);
    calculator.btn_info_label->show();

    // Toolbar glyph buttons, disabled until update_toolbar says otherwise.
    auto toolbar = [&](platform::skinned_button* b, const QRect& r, const platform::text_format& on,
                       const platform::text_format& off) {
        b->set_all_looks(fill(screencolor));
        b->set_caption(b->caption(), on);
        b->set_disabled_format(off);
        b->setEnabled(false);
        add_to_display(b, r);
    };
    toolbar(calculator.btn_history, e[scene1::history_button].rect(), formats.btns_hFormat,
            formats.btns_h_dFormat);
    toolbar(calculator.btn_back, back_r.rect(), formats.btns_back_forward_Format,
            formats.btns_back_forward_d_Format);
    toolbar(calculator.btn_forward, back_r.rect().translated(2 * back_r.width, 0),
            formats.btns_back_forward_Format, formats.btns_back_forward_d_Format);
    toolbar(calculator.btn_undo, e[scene1::undo_button].rect(), formats.btns_undo_Format,
            formats.btns_undo_d_Format);

    // Operand-count band.
    calculator.r_light_grey = new platform::shape(this);
    calculator.r_light_grey->setObjectName(QStringLiteral("r_light_grey"));
    calculator.r_light_grey->set_fill(QString::fromUtf8(mg_line_color));
    const QRect band(display.mg_x, e[scene1::count_buttons].y, W - 2 * display.mg_x,
                     e[scene1::count_label].height);
    add_to_display(calculator.r_light_grey, band);

    update_fields(false);

    // Show/hide bar; update_show_hide_button places it.
    calculator.btn_show_hide->set_all_looks(fill(QStringLiteral("0xd3d3cb")));
    calculator.btn_show_hide->set_caption(calculator.btn_show_hide->caption(),
                                          formats.btns_shFormat);
    calculator.btn_show_hide->set_disabled_format(formats.btns_fdFormat);
    add_to_display(calculator.btn_show_hide,
                   QRect(display.mg_x, H - bar_r.height - display.mg_y, bar_r.width, bar_r.height));

    // E-mail button, bottom-left.
    bottom_bar_looks(calculator.btn_email);
    calculator.btn_email->set_caption(calculator.btn_email->caption(), formats.btns_eFormat);
    add_to_display(calculator.btn_email,
                   QRect(display.mg_x, H - bar_r.height - display.mg_y, bar_r.width, bar_r.height));

    // Clear-history button, bottom-right.
    bottom_bar_looks(calculator.btn_clearhistory);
    calculator.btn_clearhistory->set_caption(calculator.btn_clearhistory->caption(),
                                             formats.btns_clearhistoryFormat);
    add_to_display(calculator.btn_clearhistory,
                   QRect(W - bar_r.width - display.mg_x, H - bar_r.height - display.mg_y,
                         bar_r.width, bar_r.height));

    const bool result_shown = !screen_layout.mg_keyboard;
    for (auto* b : {calculator.btn_show_hide.data(), calculator.btn_email.data(),
                    calculator.btn_clearhistory.data()}) {
        b->setVisible(result_shown);
        b->setEnabled(result_shown);
    }

    build_keypad();

    // Result view, only while the keypad is hidden. Its web engine is started
    // once this screen has been painted, where the view goes and with a page like
    // a solution, so the first solution finds it warm.
    platform::html_view::warm_up(
        this, [this] { return sample_page(); }, QString::fromStdString(starter_document()));
    warm_result_bar();
    if (calculator.result_webview) calculator.result_webview->set_zoom(page_zoom(W, H, o));
    if (calculator.result_webview && !result_shown)
        calculator.result_webview->place(result_view_rect());
    if (result_shown && calculator.result_webview) {
        calculator.result_webview->attach(this);
        calculator.result_webview->place(result_view_rect());
    }

    // The show/hide bar, the page behind the keypad and the toolbar's enabling.
    update_show_hide_button();
    show_results(results.mg_ishistory ? results.mg_history : results.mg_result,
                 result_mode::load_only);
    update_toolbar();
}

void document_class::remove_event_listeners() {
    for (auto* b :
         {calculator.btn_info.data(), calculator.btn_history.data(), calculator.btn_back.data(),
          calculator.btn_forward.data(), calculator.btn_undo.data(),
          calculator.btn_clearhistory.data(), calculator.btn_email.data()})
        if (b) disconnect(b, nullptr, this, nullptr);
}

void document_class::clear_screen(bool dispose_view) {
    // No resize is served while the screen is half gone.
    const bool was_registered = lifecycle.m_resize_registered;
    if (was_registered) register_resize(false);

    // The operand row, and the toolbar's handlers.
    clear_fields();
    remove_event_listeners();

    // Toolbar, bottom bar, keys and the band.
    if (calculator.btn_show_hide) disconnect(calculator.btn_show_hide, nullptr, this, nullptr);
    for (auto& k : calculator.ma_btns)
        if (k) disconnect(k, nullptr, this, nullptr);
    retire(calculator.btn_info);  // its label goes with it
    calculator.btn_info_label = nullptr;
    for (auto* b :
         {calculator.btn_history.data(), calculator.btn_undo.data(), calculator.btn_back.data(),
          calculator.btn_forward.data(), calculator.btn_email.data(),
          calculator.btn_clearhistory.data(), calculator.btn_show_hide.data()})
        retire(b);
    for (auto& k : calculator.ma_btns) retire(k);
    calculator.ma_btns.clear();
    retire(calculator.r_light_grey);

    if (dispose_view) dispose_result_view();

    // Backdrop, separator, panel, background.
    retire(calculator.r_black);
    retire(calculator.r_line);
    retire(calculator.r_white);
    retire(calculator.btn_bg);

    if (was_registered) register_resize(true);
}

void document_class::button_show() {
    screen_layout.mg_keyboard = true;
    show_hide();
}

void document_class::button_hide() {
    screen_layout.mg_keyboard = false;
    show_hide();
}

void document_class::btn_ClickShowHide() {
    screen_layout.mg_keyboard = !screen_layout.mg_keyboard;
    show_hide();
}

void document_class::show_hide() {
    // The result view leaves the keypad's place, or takes it.
    if (screen_layout.mg_keyboard) {
        if (calculator.result_webview) calculator.result_webview->detach();
        results.mg_ishistory = false;
    } else if (calculator.result_webview) {
        calculator.result_webview->attach(this);
        calculator.result_webview->place(result_view_rect());
    }

    // The empty slot behind the double-wide key stays hidden.
    if (calculator.r_line) calculator.r_line->setVisible(!screen_layout.mg_keyboard);
    const auto& keys = screen_layout.mg_buttons_data[display.mg_orientation];
    for (int k = 0; k < calculator.ma_btns.size(); ++k)
        if (calculator.ma_btns[k])
            calculator.ma_btns[k]->setVisible(screen_layout.mg_keyboard && k < int(keys.size()) &&
                                              !keys[k].label.isEmpty());

    // The bar and the keys follow.
    update_show_hide_button();
    update_buttons_view();
}

QRect document_class::show_hide_rect() const {
    const auto& e = screen_layout.mgla_scene1[display.mg_orientation];
    const int W = display.mg_screen_width, H = display.mg_screen_height;
    const int w6 = e[scene1::bottom_bar].width, h6 = e[scene1::bottom_bar].height;
    const int width =
        results.mg_ishistory ? W - 2 * (w6 + 2) - 2 * display.mg_x : W - w6 - 2 - 2 * display.mg_x;
    return QRect(display.mg_x + w6 + 2, H - h6 - display.mg_y, width, h6);
}

void document_class::update_show_hide_button() {
    if (!calculator.btn_show_hide || !calculator.btn_email || !calculator.btn_clearhistory) return;
    if (screen_layout.mg_keyboard) {
        for (auto* b : {calculator.btn_show_hide.data(), calculator.btn_email.data(),
                        calculator.btn_clearhistory.data()}) {
            b->hide();
            b->setEnabled(false);
        }
        return;
    }
    calculator.btn_show_hide->setGeometry(show_hide_rect());
    calculator.btn_show_hide->setEnabled(true);
    calculator.btn_show_hide->show();
    calculator.btn_email->setEnabled(true);
    calculator.btn_email->show();
    calculator.btn_clearhistory->setEnabled(results.mg_ishistory);
    calculator.btn_clearhistory->setVisible(results.mg_ishistory);
    show_results(results.mg_ishistory ? results.mg_history : results.mg_result,
                 result_mode::load_only);
}

void document_class::btn_Click(platform::skinned_button* control, const command_press& press) {
    if (!control) return;
    control->pointer_leave();
    process_command(press);
}

void document_class::btn_RollOut(platform::skinned_button* control) {
    if (control) control->pointer_leave();
}

void document_class::btn_ShowHideRollOut() {
    if (calculator.btn_show_hide) calculator.btn_show_hide->pointer_leave();
}

void document_class::btn_emailRollOut() {
    if (calculator.btn_email) calculator.btn_email->pointer_leave();
}

}  // namespace quotivo
