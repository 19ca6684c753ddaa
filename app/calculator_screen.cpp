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

const color_theme& document_class::theme() const { return theme_at(mg_bgcolor); }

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
    const auto& e = mgla_scene1[mg_orientation];
    const int W = mg_screen_width, H = mg_screen_height;
    const int top = e[scene1::result_view].y;
    return QRect(mg_x, top, W - 2 * mg_x,
                 H - top - e[scene1::bottom_bar].height - recalculate(2, 0, true));
}

void document_class::dispose_result_view(bool at_once) {
    if (!result_webview) return;
    result_webview->detach();
    result_webview->place(QRect());
    result_webview->dispose();
    if (at_once) delete result_webview.data();
    else result_webview->deleteLater();
    result_webview = nullptr;
}

void document_class::update_screen() {
    const int o = mg_orientation;
    const auto& e = mgla_scene1[o];
    const scene_record& settings_r = e[scene1::settings_button];
    const scene_record& back_r = e[scene1::back_button];
    const scene_record& bar_r = e[scene1::bottom_bar];
    const int W = mg_screen_width, H = mg_screen_height;
    const color_theme& t = theme();
    const QString bgcolor = QString::fromUtf8(t.bgcolor),
                  screencolor = QString::fromUtf8(t.screencolor);

    btn_bg = new platform::skinned_button(this);
    btn_bg->setObjectName(QStringLiteral("btn_bg"));
    btn_bg->setFocusPolicy(Qt::NoFocus);
    btn_bg->set_all_looks(fill(bgcolor));
    add_to_display(btn_bg, QRect(mg_x, mg_y, W - 2 * mg_x, H - 2 * mg_y));

    // The keys' rows and height, which the panels above them are measured from.
    m_row = mga_buttons_number[o].r_n;
    m_col = mga_buttons_number[o].c_n;
    mg_btn0_height = recalculate(mg_buttons_data[o][0].height, 0, true);
    const int sh = mg_btn0_height, rows = m_row;

    // Black backdrop, showing through the gaps between keys.
    r_black = new platform::shape(this);
    r_black->setObjectName(QStringLiteral("r_black"));
    r_black->set_fill(QString::fromUtf8(mg_bg_color));
    add_to_display(r_black, QRect(0, 0, W, H));

    // Upper panel, ending 2 pixels above the first row of keys.
    r_white = new platform::shape(this);
    r_white->setObjectName(QStringLiteral("r_white"));
    r_white->set_fill(screencolor);
    const QRect panel(mg_x, mg_y, W - 2 * mg_x, H - (sh + 2) * rows - mg_y);
    add_to_display(r_white, panel);

    // Separator above the result view.
    r_line = new platform::shape(this);
    r_line->setObjectName(QStringLiteral("r_line"));
    r_line->set_fill(QStringLiteral("0x000000"));
    const QRect separator(mg_x, e[scene1::result_view].y - 2, W - 2 * mg_x, 2);
    add_to_display(r_line, separator);
    r_line->setVisible(!mg_keyboard);

    // Settings button with its label inside.
    btn_info->set_all_looks(fill(screencolor));
    btn_info->set_caption(QString(), platform::text_format{});
    add_to_display(btn_info, settings_r.rect());
    platform::text_format info;
    info.family = platform::fonts::sans();
    info.size = settings_r.font;
    info.color = QString::fromUtf8(t.textcolor);
    info.align = Qt::AlignLeft | Qt::AlignTop;
    btn_info_label->set_format(info);
    btn_info_label->setWordWrap(true);
    btn_info_label->setTextInteractionFlags(Qt::NoTextInteraction);
    btn_info_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QString caption = QString::fromStdString(message(mg_language, msg::settings));
    btn_info_label->set_plain(caption);
    btn_info_label->setGeometry(settings_r.x, 0, settings_r.width, settings_r.height);
    // The label stands inside the button at an offset, and the back button overlaps the
    // button in landscape: its text keeps 4 pixels clear of both, condensed if a word
    // is longer than that.
    const int text_right =
        std::min(settings_r.width, back_r.x - settings_r.x) - 4;  // in the button
    const int room = std::max(1, text_right - settings_r.x);
    btn_info_label->setFont(
        platform::condensed(info.font(), platform::widest_word(info.font(), caption), room));
    // A caption on one line has its ink centred on the toolbar's height, as the glyphs
    // beside it, in every script; one that wraps is centred as a block.
    const bool one_line =
        QFontMetrics(btn_info_label->font()).horizontalAdvance(caption.trimmed()) <= room;
    const int top = one_line ? platform::centred_ink_margin(btn_info_label->font(),
                                                            caption.trimmed(), settings_r.height)
                             : 0;
    if (!one_line) btn_info_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    btn_info_label->setContentsMargins(0, top, std::max(0, settings_r.width - room), 0);
    btn_info_label->show();

    // Toolbar glyph buttons, disabled until update_toolbar says otherwise.
    auto toolbar = [&](platform::skinned_button* b, const QRect& r, const platform::text_format& on,
                       const platform::text_format& off) {
        b->set_all_looks(fill(screencolor));
        b->set_caption(b->caption(), on);
        b->set_disabled_format(off);
        b->setEnabled(false);
        add_to_display(b, r);
    };
    toolbar(btn_history, e[scene1::history_button].rect(), btns_hFormat, btns_h_dFormat);
    toolbar(btn_back, back_r.rect(), btns_back_forward_Format, btns_back_forward_d_Format);
    toolbar(btn_forward, back_r.rect().translated(2 * back_r.width, 0), btns_back_forward_Format,
            btns_back_forward_d_Format);
    toolbar(btn_undo, e[scene1::undo_button].rect(), btns_undo_Format, btns_undo_d_Format);

    // Operand-count band.
    r_light_grey = new platform::shape(this);
    r_light_grey->setObjectName(QStringLiteral("r_light_grey"));
    r_light_grey->set_fill(QString::fromUtf8(mg_line_color));
    const QRect band(mg_x, e[scene1::count_buttons].y, W - 2 * mg_x, e[scene1::count_label].height);
    add_to_display(r_light_grey, band);

    update_fields(false);

    // Show/hide bar; update_show_hide_button places it.
    btn_show_hide->set_all_looks(fill(QStringLiteral("0xd3d3cb")));
    btn_show_hide->set_caption(btn_show_hide->caption(), btns_shFormat);
    btn_show_hide->set_disabled_format(btns_fdFormat);
    add_to_display(btn_show_hide, QRect(mg_x, H - bar_r.height - mg_y, bar_r.width, bar_r.height));

    // E-mail button, bottom-left.
    bottom_bar_looks(btn_email);
    btn_email->set_caption(btn_email->caption(), btns_eFormat);
    add_to_display(btn_email, QRect(mg_x, H - bar_r.height - mg_y, bar_r.width, bar_r.height));

    // Clear-history button, bottom-right.
    bottom_bar_looks(btn_clearhistory);
    btn_clearhistory->set_caption(btn_clearhistory->caption(), btns_clearhistoryFormat);
    add_to_display(btn_clearhistory, QRect(W - bar_r.width - mg_x, H - bar_r.height - mg_y,
                                           bar_r.width, bar_r.height));

    const bool result_shown = !mg_keyboard;
    for (auto* b : {btn_show_hide.data(), btn_email.data(), btn_clearhistory.data()}) {
        b->setVisible(result_shown);
        b->setEnabled(result_shown);
    }

    build_keypad();

    // Result view, only while the keypad is hidden. Its web engine is started
    // once this screen has been painted, where the view goes and with a page like
    // a solution, so the first solution finds it warm.
    platform::html_view::warm_up(
        this, [this] { return sample_page(); }, QString::fromStdString(starter_document()));
    if (result_webview) result_webview->set_zoom(page_zoom(W, H, o));
    if (result_webview && !result_shown) result_webview->place(result_view_rect());
    if (result_shown && result_webview) {
        result_webview->attach(this);
        result_webview->place(result_view_rect());
    }

    // The show/hide bar, the page behind the keypad and the toolbar's enabling.
    update_show_hide_button();
    show_results(mg_ishistory ? mg_history : mg_result, result_mode::load_only);
    update_toolbar();
}

void document_class::remove_event_listeners() {
    for (auto* b : {btn_info.data(), btn_history.data(), btn_back.data(), btn_forward.data(),
                    btn_undo.data(), btn_clearhistory.data(), btn_email.data()})
        if (b) disconnect(b, nullptr, this, nullptr);
}

void document_class::clear_screen(bool dispose_view) {
    // No resize is served while the screen is half gone.
    const bool was_registered = m_resize_registered;
    if (was_registered) register_resize(false);

    // The operand row, and the toolbar's handlers.
    clear_fields();
    remove_event_listeners();

    // Toolbar, bottom bar, keys and the band.
    if (btn_show_hide) disconnect(btn_show_hide, nullptr, this, nullptr);
    for (auto& k : ma_btns)
        if (k) disconnect(k, nullptr, this, nullptr);
    retire(btn_info);  // its label goes with it
    btn_info_label = nullptr;
    for (auto* b : {btn_history.data(), btn_undo.data(), btn_back.data(), btn_forward.data(),
                    btn_email.data(), btn_clearhistory.data(), btn_show_hide.data()})
        retire(b);
    for (auto& k : ma_btns) retire(k);
    ma_btns.clear();
    retire(r_light_grey);

    if (dispose_view) dispose_result_view();

    // Backdrop, separator, panel, background.
    retire(r_black);
    retire(r_line);
    retire(r_white);
    retire(btn_bg);

    if (was_registered) register_resize(true);
}

void document_class::button_show() {
    mg_keyboard = true;
    show_hide();
}

void document_class::button_hide() {
    mg_keyboard = false;
    show_hide();
}

void document_class::btn_ClickShowHide() {
    mg_keyboard = !mg_keyboard;
    show_hide();
}

void document_class::show_hide() {
    // The result view leaves the keypad's place, or takes it.
    if (mg_keyboard) {
        if (result_webview) result_webview->detach();
        mg_ishistory = false;
    } else if (result_webview) {
        result_webview->attach(this);
        result_webview->place(result_view_rect());
    }

    // The empty slot behind the double-wide key stays hidden.
    if (r_line) r_line->setVisible(!mg_keyboard);
    const auto& keys = mg_buttons_data[mg_orientation];
    for (int k = 0; k < ma_btns.size(); ++k)
        if (ma_btns[k])
            ma_btns[k]->setVisible(mg_keyboard && k < int(keys.size()) && !keys[k].label.isEmpty());

    // The bar and the keys follow.
    update_show_hide_button();
    update_buttons_view();
}

void document_class::update_show_hide_button() {
    if (!btn_show_hide || !btn_email || !btn_clearhistory) return;
    if (mg_keyboard) {
        for (auto* b : {btn_show_hide.data(), btn_email.data(), btn_clearhistory.data()}) {
            b->hide();
            b->setEnabled(false);
        }
        return;
    }
    const auto& e = mgla_scene1[mg_orientation];
    const int W = mg_screen_width, H = mg_screen_height;
    const int w6 = e[scene1::bottom_bar].width, h6 = e[scene1::bottom_bar].height;
    const int width = mg_ishistory ? W - 2 * (w6 + 2) - 2 * mg_x : W - w6 - 2 - 2 * mg_x;
    btn_show_hide->setGeometry(mg_x + w6 + 2, H - h6 - mg_y, width, h6);
    btn_show_hide->setEnabled(true);
    btn_show_hide->show();
    btn_email->setEnabled(true);
    btn_email->show();
    btn_clearhistory->setEnabled(mg_ishistory);
    btn_clearhistory->setVisible(mg_ishistory);
    show_results(mg_ishistory ? mg_history : mg_result, result_mode::load_only);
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
    if (btn_show_hide) btn_show_hide->pointer_leave();
}

void document_class::btn_emailRollOut() {
    if (btn_email) btn_email->pointer_leave();
}

}  // namespace quotivo
