// The settings and about screen: two pages under two tabs, always built whole
// (init_app2) and torn down whole (clear_screen2); nothing on it is patched.
#include <QAbstractItemView>
#include <QFontMetrics>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/document_class.hpp"
#include "core/fraction.hpp"
#include "core/nearest.hpp"
#include "platform/hover_hold.hpp"
#include "platform/system_services.hpp"
#include "settings/maker.hpp"
#include "settings/messages.hpp"
#include "settings/themes.hpp"

namespace quotivo {

namespace {

using platform::drop_list;
using platform::shape;
using platform::skinned_button;
using platform::text_field;
using platform::text_format;

// Rows of the settings screen's geometry table.
enum row : int {
    // The values index the records of mgla_scene2, so they must follow the order of the design
    // table. Index 10 has no name here, and closing that gap would move row_version and the
    // triangle rows onto other records.
    row_legal = 0,
    row_terms = 1,
    row_help = 2,
    row_ok = 3,
    row_language = 4,
    row_colors = 5,
    row_toolbar = 6,
    row_other = 7,
    row_dp = 8,
    row_rf = 9,
    row_version = 11,
    row_tri_language = 12,
    row_tri_dp = 13,
    row_tri_rf = 14,
};

// Compared with settings.mg_language when the tabs are sized: in portrait this language gets
// smaller tab type.
constexpr int greek = 11;
// The selected colour frames the theme in force and also any colour button while it is pressed.
constexpr const char* color_selected = "0xff6fcd";
constexpr const char* color_unselected = "0xb7b7b7";

// The decimal-places choices: label and data "0" to "8".
const std::vector<drop_list::entry>& mg_dp_data() {
    // Built once, on the first call, so the returned reference stays valid for later rebuilds.
    // Entry i holds the data i, which lets mg_DP_max serve both as the index to select and as the
    // value read back.
    static const std::vector<drop_list::entry> entries = [] {
        std::vector<drop_list::entry> e;
        for (int i = 0; i <= 8; ++i) e.push_back({QString::number(i), QString::number(i)});
        return e;
    }();
    return entries;
}

// Turns a settings table into list entries in table order. make_list selects by position while
// list_value reads the entry's data, so the data of entry i has to be i for a stored setting to
// select the same entry after a rebuild.
template <std::size_t N>
std::vector<drop_list::entry> entries_of(const std::array<list_entry, N>& table) {
    std::vector<drop_list::entry> e;
    e.reserve(N);
    for (const list_entry& le : table)
        e.push_back({QString::fromUtf8(le.label), QString::fromUtf8(le.data)});
    return e;
}

// The common type of this screen: regular weight, centred both ways. scale_scene applies its floor
// only to design fonts above 0, so a size of 0 can arrive here; it is raised to 1.
text_format type_of(int size, std::string_view color) {
    text_format f;
    f.family = platform::fonts::sans();
    f.size = std::max(1, size);
    f.color = QString::fromUtf8(color);
    f.bold = false;
    f.align = Qt::AlignCenter;
    return f;
}

// A one-line label whose text is wider than its box keeps its centre and grows
// sideways within the screen; if the screen is still too narrow, its font shrinks to
// the floor and below that the face is condensed.
void fit_one_line(text_field* t, QRect box, int screen_width, int floor) {
    // A text that already fits keeps its box and font, so on most of the path below the text is
    // known to be too wide.
    if (t->sizeHint().width() <= box.width()) return;
    const int centre2 = 2 * box.x() + box.width();  // twice the centre, kept exact
    // Half the new width is half the text, limited by the distance from the centre to the nearer
    // screen edge, and never less than the old half. With x 100, width 80 and a screen of 300,
    // centre2 is 280: a text of 151 gives min(76, 140, 160) = 76, so the box becomes x 64, width
    // 152. A text of 400 stops at 140: x 0, width 280.
    const int half = std::max(
        box.width() / 2,
        std::min({(t->sizeHint().width() + 1) / 2, centre2 / 2, (2 * screen_width - centre2) / 2}));
    box = QRect(centre2 / 2 - half, box.y(), 2 * half, box.height());
    text_format f = t->format();
    // Each smaller size has to be set on the label before the next test, because sizeHint measures
    // the format in force. The loop ends at the first size that fits or at the floor.
    while (t->sizeHint().width() > box.width() && f.size > floor) {
        --f.size;
        t->set_format(f);
    }
    // The geometry goes first: condensed is given the width of contentsRect, which must already be
    // that of the widened box.
    t->setGeometry(box);
    t->setFont(platform::condensed(f.font(), t->plain(), t->contentsRect().width()));
}

}  // namespace

// ---- entry and geometry ------------------------------------------------------

void document_class::enter_settings_screen() {
    // m_screen tells processResize which screen to rebuild. The scaling has to precede the build,
    // since init_app2 reads only the working table. Nothing is torn down here, so the widgets of
    // the screen before must already be gone.
    display.m_screen = screen_kind::settings;
    resize_elements2();
    init_app2();
}

// Refills the working table from the design table for the current size. The tab and colour
// handlers rebuild without calling this, because the size has not changed; processResize calls it
// after storing the new width and height.
void document_class::resize_elements2() {
    // An orientation other than 1 counts as portrait, which keeps the index at 0 or 1. init_app2
    // maps it the same way, and the two must agree or it would read a table that was not refilled.
    const int o = display.mg_orientation == 1 ? 1 : 0;
    scale_scene(screen_layout.mga_scene2[o], screen_layout.mgla_scene2[o], display.mg_screen_width,
                display.mg_screen_height, o);
}

// ---- build ---------------------------------------------------------------------

void document_class::init_app2() {
    // Built under a pointer that does not move: Qt asks where it is once, not per control.
    const platform::hover_hold hold(this);
    const int o = display.mg_orientation == 1 ? 1 : 0;
    const bool portrait = o == 0;
    const auto& g = screen_layout.mgla_scene2[o];
    const int sw = display.mg_screen_width, sh = display.mg_screen_height;
    const color_theme& th = theme();
    const QString bg = QString::fromUtf8(th.bgcolor), btn = QString::fromUtf8(th.btncolor),
                  over = QString::fromUtf8(th.btnovercolor),
                  text2 = QString::fromUtf8(th.textcolor2);
    // Widgets of both pages are built each time; this flag decides which are visible and enabled.
    // That is why clear_screen2 can retire one fixed set whichever page is shown.
    const bool about = !display.mg_settings;
    // Looks the text up in the language in force at the call, so a rebuild is what brings a newly
    // chosen language onto the screen.
    auto text = [this](int n) { return QString::fromUtf8(message(settings.mg_language, n)); };

    // The distance from the top of a label's row down to its list, 25 design units by the vertical
    // factor: 25 on a portrait screen 1024 high, 50 on one 2048 high.
    const int drop = recalculate(25, 0, true);
    // Widths follow the horizontal factor and the height the vertical one, each truncated on its
    // own. On a landscape screen 960 wide the factor is 0.9375, so the triangle is 7 wide with its
    // apex at 3.
    const int tri_w = recalculate(8, 1, true), tri_apex = recalculate(4, 1, true),
              tri_h = recalculate(6, 0, true);

    // The button becomes a child of this widget and is not shown yet: a child added to a parent
    // already on the screen stays hidden until it is shown, so callers set the visibility
    // themselves.
    auto make_button = [this](QPointer<skinned_button>& b, const QString& name) {
        b = new skinned_button(this);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::StrongFocus);
    };
    auto make_rect = [this](QPointer<shape>& s, const QString& name, const QRect& r,
                            const QString& fill) {
        // Shown at once, unlike make_button's result. A caller that wants the shape on one page
        // only has to hide it again, as is done for r_orange.
        s = new shape(this);
        s->setObjectName(name);
        s->set_rect(r);
        s->set_fill(fill);
        s->show();
    };
    auto make_label = [this](QPointer<text_field>& t, const QString& name, const QRect& r,
                             const text_format& f, const QString& text, bool visible) {
        t = new text_field(this);
        t->setObjectName(name);
        t->setGeometry(r);
        t->set_format(f);
        // Without wrapping, sizeHint reports the width of the whole line, which fit_one_line
        // compares with the box.
        t->setWordWrap(false);
        t->setTextInteractionFlags(Qt::NoTextInteraction);
        t->set_plain(text);
        if (f.align & Qt::AlignTop) t->setContentsMargins(0, 2, 0, 0);
        t->setVisible(visible);
    };
    // White field with a theme border; the border takes the hover colour while pressed.
    auto framed_button = [&](QPointer<skinned_button>& b, const QString& name, const QRect& r,
                             const QString& caption, const text_format& f, bool visible) {
        make_button(b, name);
        b->setGeometry(r);
        const skinned_button::look up{btn, 1.0, bg, 2};
        b->set_all_looks(up);
        // The pressed look is set after set_all_looks, which would otherwise replace it.
        b->set_look(skinned_button::state::down, {btn, 1.0, over, 2});
        b->set_caption(caption, f);
        // The disabled format equals the normal one, so disabling the button does not alter its
        // caption.
        b->set_disabled_format(f);
        b->setEnabled(visible);
        b->setVisible(visible);
    };
    auto make_list = [&](QPointer<drop_list>& l, const QString& name, const QRect& r,
                         const std::vector<drop_list::entry>& entries, int selected, int rows) {
        l = new drop_list(this);
        l->setObjectName(name);
        // The three lists share the font of the language row, whatever fonts their own rows carry.
        const text_format type = type_of(g[row_language].font, th.textcolor2);
        // On the smallest screens the field is lower than its text at the floor size
        // within the 2-pixel border: there it grows downwards just enough.
        const QFontMetrics m(type.font());
        int ink = 0;
        for (const drop_list::entry& e : entries)
            ink = std::max(ink, m.tightBoundingRect(e.label).height());
        // The second term is the tallest label's ink plus the 2-pixel border above and below. A
        // row 12 high with ink of 11 gives a field of 15; a row 30 high keeps its 30.
        l->setGeometry(r.x(), r.y(), r.width(), std::max(r.height(), ink + 2 * 2));
        l->set_look({btn, bg, 2, false});
        l->set_text_format(type);
        l->set_entries(entries);
        // A stored setting outside the table selects the nearest end instead of no entry. The
        // table must not be empty, since std::clamp needs its upper bound to be no less than the
        // lower one.
        l->set_selected(std::clamp(selected, 0, static_cast<int>(entries.size()) - 1));
        l->set_visible_rows(rows);
        // Rows in the opened list keep the height of the geometry record, even where the field
        // itself was made taller above.
        l->set_row_height(r.height());
        l->set_list_width(r.width());
        l->setVisible(!about);
    };
    auto make_triangles = [&](QPointer<shape>& down, const QString& down_name, QPointer<shape>& up,
                              const QString& up_name, const scene_record& at) {
        // Both triangles fill the same box, one with its base at the top and one with its base at
        // the bottom, so exchanging them turns the arrow over in place.
        const double x = at.x, y = at.y;
        down = new shape(this);
        down->setObjectName(down_name);
        down->set_triangle({x, y}, {x + tri_w, y}, {x + tri_apex, y + tri_h});
        down->set_fill(bg);
        down->set_outline(bg, 1);
        down->set_tappable(!about);
        down->setVisible(!about);
        // The up triangle starts hidden on both pages; show_open and show_closed exchange it with
        // the down one.
        up = new shape(this);
        up->setObjectName(up_name);
        up->set_triangle({x, y + tri_h}, {x + tri_apex, y}, {x + tri_w, y + tri_h});
        up->set_fill(bg);
        up->set_outline(bg, 1);
        up->hide();
    };

    // Background button, background, white panel, top bar.
    make_button(calculator.btn_bg, QStringLiteral("btn_bg"));
    // A widget made later lies above its earlier siblings, so the backgrounds have to be created
    // before the controls. Moving their creation further down would cover the page.
    calculator.btn_bg->setGeometry(0, 0, sw, sh);
    calculator.btn_bg->set_all_looks({bg, 1.0, QString(), 0});
    // Takes back the focus policy make_button has set, so that neither the Tab key nor a click
    // puts the focus on the background.
    calculator.btn_bg->setFocusPolicy(Qt::NoFocus);
    calculator.btn_bg->show();
    make_rect(settings_screen.r_main_bg, QStringLiteral("r_main_bg"), QRect(0, 0, sw, sh), bg);
    make_rect(settings_screen.r_bg2, QStringLiteral("r_bg2"), QRect(0, 0, sw, sh),
              QStringLiteral("0xffffff"));
    const scene_record& tb = g[row_toolbar];
    // Tabs: the page in force is filled, the other one outlined.
    const int floor = font_floor(sw, sh);
    int tab_font = tb.font;
    // The reduction is 2 design units by the mean font factor. At 768 x 1024 that factor is (0.75
    // + 1.3333) / 2 = 1.0417, so the type loses 2 pixels, but it never goes below the readable
    // floor.
    if (settings.mg_language == greek && portrait)
        tab_font = std::max(floor, tab_font - recalculate(2, 2, false));
    // In a window much lower than a screen the bar would be lower than its captions' ink
    // at the smallest readable size; there it grows just enough.
    int tab_h = tb.height;
    // Both captions are measured whichever page is shown, so the two tabs are equally high and the
    // bar does not change when the page does. The minimum is the ink plus 6: ink of 14 asks for a
    // bar of at least 20.
    for (const int m : {msg::about, msg::settings})
        tab_h = std::max(tab_h, QFontMetrics(type_of(tab_font, th.bgcolor).font())
                                        .tightBoundingRect(text(m).trimmed())
                                        .height() +
                                    2 * 2 + 2);
    make_rect(settings_screen.r_toolbar, QStringLiteral("r_toolbar"), QRect(0, tb.y, sw, tab_h),
              bg);
    auto make_tab = [&](QPointer<skinned_button>& b, const QString& name, const QRect& r,
                        const QString& caption, bool current) {
        make_button(b, name);
        b->setGeometry(r);
        // The two theme colours trade places: the current tab has its caption in the button colour
        // on the background colour, the other tab the reverse.
        const text_format f = type_of(tab_font, current ? th.btncolor : th.bgcolor);
        if (current) b->set_all_looks({bg, 1.0, QString(), 0});
        else b->set_all_looks({btn, 1.0, bg, 2});
        b->set_caption(caption, f);
        b->set_disabled_format(f);
        b->show();
    };
    // The second tab runs from the end of this half to the screen's right edge, so an odd width
    // leaves no gap: with x 0 and a width of 1023 on a screen as wide, the tabs are 511 and 512.
    const int about_w = tb.width / 2;
    make_tab(settings_screen.btn_about, QStringLiteral("btn_about"),
             QRect(tb.x, tb.y, about_w, tab_h), text(msg::about), about);
    make_tab(settings_screen.btn_settings, QStringLiteral("btn_settings"),
             QRect(tb.x + about_w, tb.y, sw - (tb.x + about_w), tab_h), text(msg::settings),
             !about);
    // Passing this as the context ends the connection with either object. The handler retires the
    // tab that is sending the signal and builds a new one, which is why each build connects again.
    connect(settings_screen.btn_about, &QAbstractButton::clicked, this,
            [this] { btn_aboutClick(); });
    connect(settings_screen.btn_settings, &QAbstractButton::clicked, this,
            [this] { btn_settingsClick(); });

    // Bottom band and the legal notice (HTML: the sign's reference, the line break).
    const scene_record& lg = g[row_legal];
    make_rect(settings_screen.r_orange, QStringLiteral("r_orange"),
              QRect(0, sh - lg.height, sw, lg.height), bg);
    // make_rect has already shown the band, so the settings page has to hide it here.
    settings_screen.r_orange->setVisible(about);
    settings_screen.m_legal = new text_field(this);
    settings_screen.m_legal->setObjectName(QStringLiteral("m_legal"));
    // The landscape row reaches below the screen's edge; the notice stays within its band.
    settings_screen.m_legal->setGeometry(lg.x, std::min(lg.y, sh - lg.height), lg.width, lg.height);
    settings_screen.m_legal->set_format(type_of(lg.font, th.btncolor));
    settings_screen.m_legal->setTextInteractionFlags(Qt::NoTextInteraction);
    settings_screen.m_legal->set_html(
        text(msg::rights).replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    settings_screen.m_legal->setVisible(about);

    // Language label, list and its triangles.
    const scene_record& lr = g[row_language];
    // The list labels stand in their rows above the list that overlaps the row's foot,
    // their text ending 2 pixels above the list's border (scripts with tall lines, such
    // as Chinese, would touch it from the top of the row).
    text_format label_type = type_of(lr.font, th.textcolor2);
    // The text hangs from the bottom of its label; above_list then sets the bottom margin that
    // lifts it clear of the list.
    label_type.align = Qt::AlignHCenter | Qt::AlignBottom;
    // On small screens the line is taller than the room its row leaves above the list;
    // there the label reaches up into the free space above its row.
    auto above_list = [drop](text_field* t) {
        if (!t) return;
        const QRect row = t->geometry();
        const int list_top = row.y() + drop;
        const int line = t->sizeHint().height();
        // With a row at y 100, 30 high, and a drop of 25, the list starts at 125 and the text must
        // end at 123. A line of 20 fits, so the top stays at 100; a line of 28 moves it up to 95.
        const int top = std::min(row.y(), list_top - 2 - line);
        t->setGeometry(row.x(), top, row.width(), row.bottom() + 1 - top);
        // The label's bottom edge stays where the row put it, and the margin fills the part from 2
        // pixels above the list downwards: 130 - 123 = 7 in the same example. QRect::bottom() is
        // the last pixel inside, hence the + 1.
        t->setContentsMargins(0, 0, 0, std::max(0, row.bottom() + 1 - (list_top - 2)));
    };
    make_label(settings_screen.m_LanguageTxt, QStringLiteral("m_LanguageTxt"), lr.rect(),
               label_type, text(msg::language), !about);
    // The list is moved down by the same drop that above_list uses to find its top. Changing one
    // without the other would let the label's text run into the list or float away from it.
    make_list(settings_screen.btn_language, QStringLiteral("btn_language"),
              lr.rect().translated(0, drop), entries_of(mg_lang_data()), settings.mg_language,
              portrait ? 19 : 18);
    // Created after its list, so the triangle lies above the field where the two overlap.
    make_triangles(settings_screen.m_Triangle21, QStringLiteral("m_Triangle21"),
                   settings_screen.m_Triangle22, QStringLiteral("m_Triangle22"),
                   g[row_tri_language]);

    // Decimal places.
    const scene_record& dr = g[row_dp];
    // In portrait the label spans the screen less a fixed 50 pixels at each side, 50 to 717 on a
    // screen 768 wide; in landscape it takes the right half. Only its height and y come from the
    // table.
    const QRect dp_label =
        portrait ? QRect(50, dr.y, sw - 100, dr.height) : QRect(sw / 2, dr.y, sw / 2, dr.height);
    make_label(settings_screen.m_DecimalPlaces, QStringLiteral("m_DecimalPlaces"), dp_label,
               label_type, text(msg::decimal_places), !about);
    // Nine visible rows hold the nine entries 0 to 8.
    make_list(settings_screen.btn_DecimalPlaces, QStringLiteral("btn_DecimalPlaces"),
              QRect(dr.x, dr.y + drop, dr.width, dr.height), mg_dp_data(), settings.mg_DP_max, 9);
    make_triangles(settings_screen.m_Triangle31, QStringLiteral("m_Triangle31"),
                   settings_screen.m_Triangle32, QStringLiteral("m_Triangle32"), g[row_tri_dp]);

    // Rounding to a nearest fraction.
    const scene_record& rr = g[row_rf];
    const QRect rf_label = portrait ? QRect(0, rr.y, sw, rr.height) : rr.rect();
    make_label(settings_screen.m_RoundFraction, QStringLiteral("m_RoundFraction"), rf_label,
               label_type, text(msg::round_fraction), !about);
    make_list(settings_screen.btn_RoundFraction, QStringLiteral("btn_RoundFraction"),
              QRect(rr.x, rr.y + drop, rr.width, rr.height), entries_of(mg_rf_data()),
              settings.mg_RF_max, 10);
    make_triangles(settings_screen.m_Triangle41, QStringLiteral("m_Triangle41"),
                   settings_screen.m_Triangle42, QStringLiteral("m_Triangle42"), g[row_tri_rf]);

    // Appearance title above the colour buttons.
    const scene_record& cr = g[row_colors];
    // In a very low window its row is lower than the title's ink: it reaches up as needed.
    const int title_h =
        std::max(lr.height, QFontMetrics(type_of(lr.font, th.bgcolor).font())
                                    .tightBoundingRect(text(msg::appearance).trimmed())
                                    .height() +
                                2);
    // The title is placed from its foot: it ends where the colour buttons begin, and extra height
    // goes upwards. It uses the language row's font, not that of row_colors.
    make_label(settings_screen.m_colors, QStringLiteral("m_colors"),
               QRect(0, cr.y - title_h, sw, title_h), type_of(lr.font, th.bgcolor),
               text(msg::appearance), !about);

    // This pass comes before the fitting below, which starts from each label's current geometry
    // and measures its contents width. m_colors is left out because no list stands beneath it.
    for (QPointer<text_field>* t :
         {&settings_screen.m_LanguageTxt, &settings_screen.m_DecimalPlaces,
          &settings_screen.m_RoundFraction})
        above_list(*t);
    // fit_one_line does not test its pointer; the labels were all created above in this same call.
    for (QPointer<text_field>* t :
         {&settings_screen.m_LanguageTxt, &settings_screen.m_DecimalPlaces,
          &settings_screen.m_RoundFraction, &settings_screen.m_colors})
        fit_one_line(*t, (*t)->geometry(), sw, floor);

    // Version text inside its tap target (no look of its own in any state).
    const scene_record& vr = g[row_version];
    make_button(settings_screen.mb_app_version, QStringLiteral("mb_app_version"));
    settings_screen.mb_app_version->setGeometry(vr.x, vr.y, vr.width, vr.height);
    settings_screen.mb_app_version->set_all_looks({QString(), 1.0, QString(), 0});
    // The version text works as a link by pointer only: it takes no keyboard focus.
    settings_screen.mb_app_version->setFocusPolicy(Qt::NoFocus);
    // A child of the button, so its position is relative to the button and it hides along with it.
    settings_screen.m_app_version = new text_field(settings_screen.mb_app_version);
    settings_screen.m_app_version->setObjectName(QStringLiteral("m_app_version"));
    settings_screen.m_app_version->setGeometry(0, 0, vr.width, vr.height);
    settings_screen.m_app_version->set_format(type_of(vr.font, th.bgcolor));
    settings_screen.m_app_version->setTextInteractionFlags(Qt::NoTextInteraction);
    // Mouse events pass through the label to the button beneath; without this the text would stand
    // between the pointer and its tap target.
    settings_screen.m_app_version->setAttribute(Qt::WA_TransparentForMouseEvents);
    settings_screen.m_app_version->set_html(QStringLiteral("Quotivo - ") + text(msg::title) +
                                            QStringLiteral("<br>Version ") +
                                            platform::system::version());
    settings_screen.m_app_version->show();
    settings_screen.mb_app_version->setEnabled(about);
    settings_screen.mb_app_version->setVisible(about);
    connect(settings_screen.mb_app_version, &QAbstractButton::clicked, this,
            [this] { mb_app_versionClick(); });

    // Terms of use, OK, help, other apps.
    // A framed button of the about screen on its row, doing `click` when pressed.
    auto about_button = [&](QPointer<skinned_button>& b, const QString& name, int r, int caption,
                            void (document_class::*click)()) {
        const scene_record& rec = g[r];
        framed_button(b, name, rec.rect(), text(caption), type_of(rec.font, th.textcolor2), about);
        // The member pointer is copied into the lambda, because the click comes long after
        // about_button's parameters are gone.
        connect(b, &QAbstractButton::clicked, this, [this, click] { (this->*click)(); });
    };
    about_button(settings_screen.btn_terms, QStringLiteral("btn_terms"), row_terms, msg::terms,
                 &document_class::btn_termsClick);
    {
        QPointer<skinned_button> b = settings_screen.btn_terms;
        // The captured pointer stays with this particular button, whereas the member would name
        // its successor after a rebuild. It reads null once the button is destroyed, so a late
        // signal does nothing.
        connect(settings_screen.btn_terms, &skinned_button::touch_end, this, [b] {
            if (b) b->pointer_leave();
        });
    }

    const scene_record& okr = g[row_ok];
    // OK is the one framed button shown on both pages; it stands higher on the about page. The gap
    // is vertical but scaled by the horizontal factor: 60 or 10 pixels on a portrait screen 768
    // wide.
    const int ok_gap = recalculate(about ? 60 : 10, 1, true);
    framed_button(settings_screen.btn_ok, QStringLiteral("btn_ok"),
                  QRect((sw - okr.width) / 2, sh - ok_gap - okr.height, okr.width, okr.height),
                  QStringLiteral("OK"), type_of(okr.font, th.textcolor2), true);
    connect(settings_screen.btn_ok, &QAbstractButton::clicked, this, [this] { btn_okClick(); });

    about_button(settings_screen.m_HelpBtn, QStringLiteral("m_HelpBtn"), row_help, msg::help,
                 &document_class::m_HelpBtnClick);
    about_button(settings_screen.m_OtherBtn, QStringLiteral("m_OtherBtn"), row_other,
                 msg::other_apps, &document_class::m_OtherBtnClick);

    // Colour buttons, spread with equal gaps; they act as soon as a touch begins.
    settings_screen.ma_btn_colors.clear();
    const int n = mg_theme_number, w = cr.width, h = cr.height;
    // The free width is shared among n + 1 gaps, and the 4 taken off here is added back in each
    // position below. With a screen of 768 and six buttons 60 wide: 408 / 7 = 58.29, less 4 is
    // 54.29.
    const fraction gap_f = summa(division(fraction{static_cast<double>(sw - n * w), 1},
                                          fraction{static_cast<double>(n + 1), 1}, true),
                                 fraction{-4, 1}, true);
    // Scaling 1 by the fraction simply truncates it, 54 in that example.
    const int gap = scaled(1, gap_f);
    for (int i = 0; i < n; ++i) {
        QPointer<skinned_button> b;
        make_button(b, QStringLiteral("btncolor_%1_0").arg(i));
        // Continuing the example, the first button stands at 58 and the next ones follow every 118
        // pixels. The last ends at 708, leaving 60 at the right, where the truncated remainders
        // collect.
        b->setGeometry(gap + 4 + (w + 4 + gap) * i, cr.y, w, h);
        const QString fill = QString::fromUtf8(mga_color[static_cast<std::size_t>(i)].bgcolor);
        const QString border =
            QString::fromLatin1(i == settings.mg_bgcolor ? color_selected : color_unselected);
        b->set_all_looks({fill, 1.0, border, 2});
        b->set_look(skinned_button::state::down,
                    {fill, 0.95, QString::fromLatin1(color_selected), 3});
        b->setEnabled(!about);
        b->setVisible(!about);
        // The index is copied per button. process_color rebuilds the whole screen, so the pressed
        // button is itself retired and the selected border appears on its successor.
        connect(b, &QAbstractButton::pressed, this, [this, i] { process_color(i); });
        settings_screen.ma_btn_colors.push_back(b);
    }

    // Lists and triangles.
    using handler = void (document_class::*)();
    // One row per list, pairing it with its handlers. The lists have been created by now, so the
    // plain pointers are valid while this table is in use.
    const struct {
        drop_list* list;
        handler opened, closed, changed;
    } lists[] = {{settings_screen.btn_language, &document_class::btn_languageActivate,
                  &document_class::btn_languageDeactivate, &document_class::btn_languageClick},
                 {settings_screen.btn_DecimalPlaces, &document_class::btn_DPActivate,
                  &document_class::btn_DPDeactivate, &document_class::btn_DPClick},
                 {settings_screen.btn_RoundFraction, &document_class::btn_RFActivate,
                  &document_class::btn_RFDeactivate, &document_class::btn_RFClick}};
    for (const auto& l : lists) {
        // The handler is copied into the lambda because this table is local and gone when a signal
        // arrives. Connecting only now also means that the initial selection made in make_list
        // does not run the handlers.
        connect(l.list, &drop_list::opened, this, [this, f = l.opened] { (this->*f)(); });
        connect(l.list, &drop_list::closed, this, [this, f = l.closed] { (this->*f)(); });
        connect(l.list, &drop_list::changed, this, [this, f = l.changed] { (this->*f)(); });
    }
    connect(settings_screen.m_Triangle21, &shape::tapped, this, [this] {
        if (settings_screen.btn_language) settings_screen.btn_language->open();
    });
    connect(settings_screen.m_Triangle31, &shape::tapped, this, [this] {
        if (settings_screen.btn_DecimalPlaces) settings_screen.btn_DecimalPlaces->open();
    });
    connect(settings_screen.m_Triangle41, &shape::tapped, this, [this] {
        if (settings_screen.btn_RoundFraction) settings_screen.btn_RoundFraction->open();
    });
    update_page_actions();  // no page here: the menu's Save as and Print are off
    update_accessibility();
}

// ---- teardown --------------------------------------------------------------------

void document_class::clear_screen2() {
    // Open lists are closed while the rest of the page still exists: the handlers of closed bring
    // back triangles, buttons and labels and read the selection, so they need those widgets.
    for (drop_list* l :
         {settings_screen.btn_language.data(), settings_screen.btn_DecimalPlaces.data(),
          settings_screen.btn_RoundFraction.data()})
        if (l && l->is_open()) l->close_list();
    // OK is retired after the lists and triangles, so it can hold the focus while they go.
    if (settings_screen.btn_ok) settings_screen.btn_ok->setFocus();

    // The calls below have to name each widget init_app2 makes. One left out would stay beneath
    // the next build, with its pointer already overwritten by the new widget.
    retire(settings_screen.m_legal);
    retire(settings_screen.m_LanguageTxt);
    retire(settings_screen.m_DecimalPlaces);
    retire(settings_screen.m_RoundFraction);
    // The label goes before mb_app_version, its parent, because in Qt a parent takes its children
    // with it.
    retire(settings_screen.m_app_version);
    retire(settings_screen.mb_app_version);
    retire(settings_screen.m_colors);
    retire(settings_screen.btn_language);
    retire(settings_screen.btn_DecimalPlaces);
    retire(settings_screen.btn_RoundFraction);
    retire(settings_screen.m_Triangle21);
    retire(settings_screen.m_Triangle22);
    retire(settings_screen.m_Triangle31);
    retire(settings_screen.m_Triangle32);
    retire(settings_screen.m_Triangle41);
    retire(settings_screen.m_Triangle42);
    retire(settings_screen.m_OtherBtn);
    retire(settings_screen.m_HelpBtn);
    retire(settings_screen.btn_about);
    retire(settings_screen.btn_settings);
    retire(settings_screen.btn_ok);
    // Taking each button out before retiring it leaves the list empty, ready for the next build to
    // append to.
    while (!settings_screen.ma_btn_colors.isEmpty()) {
        QPointer<skinned_button> b = settings_screen.ma_btn_colors.takeLast();
        retire(b);
    }
    retire(settings_screen.btn_terms);
    retire(settings_screen.r_toolbar);
    retire(settings_screen.r_orange);
    retire(settings_screen.r_bg2);
    retire(settings_screen.r_main_bg);
    // This background is kept among the calculator's members, but init_app2 creates it for this
    // screen, so it has to go here too.
    retire(calculator.btn_bg);
}

// ---- handlers --------------------------------------------------------------------

namespace {
// The selected entry's data as an integer, when it is one within [lo, hi].
bool list_value(const drop_list* l, int lo, int hi, int& out) {
    // On a missing list, a text that is no number, or a value out of range, out is left untouched,
    // so the callers can ignore the result and keep the old setting. With limits 0 and 8, "8" is
    // stored and "9" is not.
    if (!l) return false;
    bool ok = false;
    const int v = l->selected_data().trimmed().toInt(&ok);
    if (!ok || v < lo || v > hi) return false;
    out = v;
    return true;
}
}  // namespace

// The selections are read while the lists still exist, before clear_screen2 retires them. The
// rebuild then looks its texts up in the language just stored.
void document_class::btn_aboutClick() {
    display.mg_settings = false;
    list_value(settings_screen.btn_language, 0, mg_language_number - 1, settings.mg_language);
    list_value(settings_screen.btn_DecimalPlaces, 0, 8, settings.mg_DP_max);
    save_dat();
    clear_screen2();
    init_app2();
}

// Coming from the about page there is nothing to read: its lists are hidden and were filled from
// the settings already in force.
void document_class::btn_settingsClick() {
    display.mg_settings = true;
    save_dat();
    clear_screen2();
    init_app2();
}

// Stores the three selections, saves them and only then removes the lists they came from. The
// calculator screen is entered last, when the settings are final and this screen's widgets are
// retired.
void document_class::btn_okClick() {
    list_value(settings_screen.btn_language, 0, mg_language_number - 1, settings.mg_language);
    list_value(settings_screen.btn_DecimalPlaces, 0, 8, settings.mg_DP_max);
    list_value(settings_screen.btn_RoundFraction, 0, 9, settings.mg_RF_max);
    save_dat();
    clear_screen2();
    // While this is false, processResize treats the size as changed and builds without clearing
    // first, as there is no finished screen to clear.
    display.mg_done = false;
    enter_calculator_screen();
}

// An index outside the theme table changes nothing. The colours are read from the theme during the
// build, so the screen is made anew; the choice is not saved here but by the next tab or OK press.
void document_class::process_color(int t) {
    if (t < 0 || t >= mg_theme_number) return;
    settings.mg_bgcolor = t;
    clear_screen2();
    init_app2();
}

namespace {
// While a list is open it covers the title, the colour buttons and OK.
void set_covered(document_class& d, bool covered) {
    // Hides and disables together, and undoes both without looking at the earlier state. That fits
    // the settings page only, where these controls are normally shown and where the lists can be
    // opened.
    const auto& e = d.state().settings_screen;
    if (e.m_colors) e.m_colors->setVisible(!covered);
    for (const auto& b : e.ma_btn_colors) {
        if (!b) continue;
        b->setVisible(!covered);
        b->setEnabled(!covered);
    }
    if (e.btn_ok) {
        e.btn_ok->setVisible(!covered);
        e.btn_ok->setEnabled(!covered);
    }
}
// An opened list covers part of the page: a label, list or triangle it would cut is
// hidden whole while it is open, so no fragments of its text show beside the list.
constexpr const char* hidden_by_list = "quotivo_hidden_by_list";
void hide_cut(document_class& d, drop_list* open, shape* up) {
    QWidget* popup = open && open->is_open() ? open->view()->window() : nullptr;
    // If the view has no window of its own, its window is the main one, whose area would take in
    // the whole page and hide all of it.
    if (!popup || popup == d.window()) return;
    // The popup is a separate window, so its corner goes through global coordinates into those of
    // the page, where the widgets below are compared with it.
    const QRect covered(d.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->size());
    const auto& e = d.state().settings_screen;
    const std::initializer_list<QWidget*> page = {
        e.m_LanguageTxt, e.m_DecimalPlaces,   e.m_RoundFraction,
        e.btn_language,  e.btn_DecimalPlaces, e.btn_RoundFraction,
        e.m_Triangle21,  e.m_Triangle31,      e.m_Triangle41};
    for (QWidget* w : page) {
        // The opened list and its up triangle stay. Widgets already hidden are passed over without
        // a mark, so show_uncut does not later reveal something that was hidden for another
        // reason.
        if (!w || w == open || w == up || !w->isVisible()) continue;
        const QRect r(w->mapTo(&d, QPoint(0, 0)), w->size());
        if (!r.intersects(covered)) continue;
        w->hide();
        // The mark sits on the widget itself, so no separate list of hidden widgets has to be kept
        // in step with rebuilds.
        w->setProperty(hidden_by_list, true);
    }
}
void show_uncut(document_class& d) {
    for (QWidget* w : d.findChildren<QWidget*>())
        if (w->property(hidden_by_list).toBool()) {
            // Setting an invalid QVariant removes the dynamic property, so the next closing starts
            // without old marks.
            w->setProperty(hidden_by_list, QVariant());
            w->show();
        }
}
// The down triangle is hidden before hide_cut runs, so it gets no mark and stays under the control
// of show_closed. hide_cut comes last, when the controls hidden by set_covered are out of the way.
void show_open(document_class& d, drop_list* list, shape* down, shape* up) {
    if (down) {
        down->hide();
        down->set_tappable(false);
    }
    if (up) up->show();
    set_covered(d, true);
    hide_cut(d, list, up);
}
// Undoes show_open: marked widgets come back first, then the covered controls, and the arrow turns
// down and can be tapped again.
void show_closed(document_class& d, shape* down, shape* up) {
    show_uncut(d);
    set_covered(d, false);
    if (up) up->hide();
    if (down) {
        down->show();
        down->set_tappable(true);
    }
}
}  // namespace

// The three Activate handlers run on their list's opened signal and differ only in the list and
// the pair of triangles they pass on.
void document_class::btn_languageActivate() {
    show_open(*this, settings_screen.btn_language, settings_screen.m_Triangle21,
              settings_screen.m_Triangle22);
}
void document_class::btn_DPActivate() {
    show_open(*this, settings_screen.btn_DecimalPlaces, settings_screen.m_Triangle31,
              settings_screen.m_Triangle32);
}
void document_class::btn_RFActivate() {
    show_open(*this, settings_screen.btn_RoundFraction, settings_screen.m_Triangle41,
              settings_screen.m_Triangle42);
}

// Closing restores the page and then reads the selection again, so the setting matches the list
// even if no changed signal came before.
void document_class::btn_languageDeactivate() {
    show_closed(*this, settings_screen.m_Triangle21, settings_screen.m_Triangle22);
    btn_languageClick();
}
void document_class::btn_DPDeactivate() {
    show_closed(*this, settings_screen.m_Triangle31, settings_screen.m_Triangle32);
    btn_DPClick();
}
void document_class::btn_RFDeactivate() {
    show_closed(*this, settings_screen.m_Triangle41, settings_screen.m_Triangle42);
    btn_RFClick();
}

// Stores the number only. The texts on the screen keep the former language until a tab, a colour
// or a resize rebuilds them.
void document_class::btn_languageClick() {
    list_value(settings_screen.btn_language, 0, mg_language_number - 1, settings.mg_language);
}
void document_class::btn_DPClick() {
    list_value(settings_screen.btn_DecimalPlaces, 0, 8, settings.mg_DP_max);
}
// The upper limit is 9, which matches the ten rows this list shows.
void document_class::btn_RFClick() {
    list_value(settings_screen.btn_RoundFraction, 0, 9, settings.mg_RF_max);
}

// The address is itself an entry of the message table, so it can differ by language.
void document_class::btn_termsClick() {
    platform::system::open_url(
        QString::fromUtf8(message(settings.mg_language, msg::terms_address)));
}

// The two parts are joined as they stand, so any separator between site and path has to be in one
// of them.
void document_class::m_HelpBtnClick() {
    platform::system::open_url(QString::fromUtf8(message(settings.mg_language, msg::maker_site)) +
                               QString::fromUtf8(maker::help_path));
}

void document_class::m_OtherBtnClick() {
    platform::system::open_url(QString::fromUtf8(message(settings.mg_language, msg::maker_site)));
}

// The version text leads to the help pages.
void document_class::mb_app_versionClick() { m_HelpBtnClick(); }

// Sets the language without a range check, a save or a rebuild; the caller has to pass a valid
// index, and texts already shown do not change.
void document_class::use_language(int language) { settings.mg_language = language; }

}  // namespace quotivo
