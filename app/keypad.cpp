// The sixteen-key keypad: its layout on any screen size, its looks by style, and
// which keys the selected field allows.
#include <cmath>

#include "app/document_class.hpp"
#include "settings/themes.hpp"

namespace quotivo {

namespace {

using look = platform::skinned_button::look;
using bstate = platform::skinned_button::state;

// Normal fill when up, disabled or emphasized; the pressed fill when hovered or down.
void style_looks(platform::skinned_button* b, const QString& colour, double pressed_opacity) {
    look normal;
    normal.fill = colour;
    look pressed = normal;
    pressed.opacity = pressed_opacity;
    b->set_look(bstate::up, normal);
    b->set_look(bstate::disabled, normal);
    b->set_look(bstate::over, pressed);
    b->set_look(bstate::down, pressed);
}

}  // namespace

void document_class::build_keypad() {
    const int o = display.mg_orientation;
    const auto& keys = screen_layout.mg_buttons_data[o];
    const int W = display.mg_screen_width, H = display.mg_screen_height;
    const int rows = screen_layout.m_row, cols = screen_layout.m_col;
    const int sw = recalculate(keys[0].width, 1, true);
    const int sh = screen_layout.mg_btn0_height;

    calculator.ma_btns.clear();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int k = cols * r + c;
            if (k >= int(keys.size())) break;
            const key_record& key = keys[std::size_t(k)];

            // A key wider than a column by more than 10 spans columns; the last
            // column, and a wide key in the column before it, reach the right edge.
            int w = recalculate(key.width, 1, true);
            int h = recalculate(key.height, 0, true);
            if (w > 0 && h > 0) {
                if (c == cols - 1) {
                    w = W - (display.mg_x + (sw + 2) * c);
                } else if (c == cols - 2 && w > sw + 10) {
                    w = W - (display.mg_x + (sw + 2) * c);
                } else {
                    const int n = sw > 0 ? int(std::trunc(double(w) / sw)) : 0;
                    if (n > 1) w = n * sw + 2 * (n - 1);
                    else w = w > sw + 10 ? 2 * sw + 2 : sw;
                }
                h = h > sh + 10 ? 2 * sh + 2 : sh;
            }

            // Columns from the left, rows up from the bottom edge.
            const int x = display.mg_x + (sw + 2) * c;
            const int y = H - (sh + 2) * rows + 2 + (sh + 2) * r - display.mg_y;

            auto* b = new platform::skinned_button(this);
            b->setObjectName(key.data);
            b->setFocusPolicy(Qt::NoFocus);
            if (key.style == QLatin1String("btn_style0")) {
                style_looks(b, QString::fromUtf8(theme().bgcolor), 0.95);
                b->set_caption(key.label, formats.style0_Format);
                b->set_disabled_format(formats.style0_Format);
            } else {
                QString colour = QStringLiteral("0xfbfbfb");
                platform::text_format f = formats.style1_Format;
                if (key.style == QLatin1String("btn_style2")) {
                    colour = QStringLiteral("0xe9e9e9");
                    f = formats.style2_Format;
                } else if (key.style == QLatin1String("btn_style3")) {
                    colour = QStringLiteral("0xd3d3cb");
                    f = formats.style3_Format;
                }
                style_looks(b, colour, 0.9);
                b->set_caption(key.label, f);
                b->set_disabled_format(formats.btns_fdFormat);
            }
            b->setGeometry(x, y, w, h);
            b->raise();
            const bool empty = key.label.isEmpty();
            b->setEnabled(!empty);
            b->setVisible(screen_layout.mg_keyboard && !empty);

            connect(b, &platform::skinned_button::touch_end, this, [this, b] { btn_RollOut(b); });
            if (key.sends)
                connect(b, &QAbstractButton::pressed, this,
                        [this, b, c = *key.sends] { btn_Click(b, c); });
            calculator.ma_btns.push_back(b);
        }
    }
}

void document_class::update_buttons_view() {
    auto& keys = screen_layout.mg_buttons_data[display.mg_orientation];
    const int n = std::min<int>(screen_layout.m_row * screen_layout.m_col, int(keys.size()));
    for (int k = 0; k < n; ++k) {
        key_record& key = keys[std::size_t(k)];
        // The sign key only while a whole part is selected.
        key.enable = key.type != key_type::sign || operands.mg_selected_index2 == 0 ? 1 : 0;
        if (k < calculator.ma_btns.size() && calculator.ma_btns[k])
            calculator.ma_btns[k]->setEnabled(key.enable == 1);
    }
}

}  // namespace quotivo
