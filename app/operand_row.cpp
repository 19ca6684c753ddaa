// The operand row: the operand-count selector, three fields per operand with frames
// and fraction bars, the operator lists between operands, and field selection.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <array>
#include <cmath>

#include "app/document_class.hpp"
#include "core/solver.hpp"
#include "settings/messages.hpp"
#include "settings/themes.hpp"

namespace quotivo {

namespace {

using look = platform::skinned_button::look;
using bstate = platform::skinned_button::state;

look fill(const QString& colour) {
    look l;
    l.fill = colour;
    return l;
}

// Positions of one operand's three fields before truncation, and the pitch.
struct operand_geometry {
    double x[3], y[3], w[3], h[3];
    double pitch;
    double q;  // operator list width
};

// One operand's three fields by one rule: each starts at the size the shrink tables give
// for its length, is made smaller where it does not fit its box, and only at the floor is
// condensed (platform::fitted); the whole part is never drawn smaller than a numerator or
// denominator beside it, so the fraction follows the whole part down where it must.
void fit_operand(const std::array<platform::text_field*, 3>& f, int floor) {
    auto fit = [&](platform::text_field* t, int start) {
        QFont font = t->format().font();
        font.setPixelSize(std::max(1, start));
        t->setFont(platform::fitted(font, t->plain(), t->contentsRect().size(), floor));
        return t->font().pixelSize();
    };
    int beside = 0;
    for (int j = 1; j < 3; ++j)
        if (f[j]) {
            const int size = fit(f[j], f[j]->format().size);
            if (!f[j]->plain().isEmpty()) beside = std::max(beside, size);
        }
    if (!f[0]) return;
    const int whole = fit(f[0], std::max(f[0]->format().size, beside));
    if (f[0]->plain().isEmpty() || whole >= beside) return;
    for (int j = 1; j < 3; ++j)
        if (f[j]) fit(f[j], std::min(f[j]->format().size, whole));
}

// The platform's default face by the family it really resolves to: asking for an
// alias such as "Sans Serif" makes every build search the aliases again.
const QString& default_face() {
    static const QString family = QFontInfo(QApplication::font()).family();
    return family;
}

}  // namespace

document_class::field_cell document_class::selected_field() const {
    field_cell s{operands.mg_selected_index1, operands.mg_selected_index2};
    if (s.i >= operands.mg_fractions_num || s.i < 0) s.i = 0;
    if (s.j >= mg_num || s.j < 0) s.j = 0;
    return s;
}

std::optional<document_class::field_cell> document_class::cell_of(
    const platform::text_field* field) const {
    if (!field) return std::nullopt;
    for (int i = 0; i < calculator.ma_textFields.size(); ++i)
        for (int j = 0; j < calculator.ma_textFields[i].size(); ++j)
            if (calculator.ma_textFields[i][j] == field) return field_cell{i, j};
    return std::nullopt;
}

platform::text_field* document_class::field_at(int i, int j) const {
    if (i < 0 || i >= calculator.ma_textFields.size() || j < 0 ||
        j >= calculator.ma_textFields[i].size())
        return nullptr;
    return calculator.ma_textFields[i][j].data();
}

void document_class::update_fields(bool refresh) {
    const int o = display.mg_orientation;
    const auto& e = screen_layout.mgla_scene1[o];
    const scene_record& label_r = e[scene1::count_label];
    const scene_record& count_r = e[scene1::count_buttons];
    const int W = display.mg_screen_width;
    const int n = operands.mg_fractions_num;
    const color_theme& t = theme();
    auto R = [this](int v, int axis) { return recalculate(v, axis, true); };

    // Operand-count selector: the buttons end 10 pixels before the right edge.
    const int S = W - (count_r.width + 10) * (operands.m_fractions_max - 1);

    calculator.m_number_txt = new platform::text_field(this);
    calculator.m_number_txt->setObjectName(QStringLiteral("m_number_txt"));
    platform::text_format label;
    label.family = platform::fonts::sans();
    label.size = label_r.font;
    label.color = QString::fromUtf8(t.textcolor);
    label.align = Qt::AlignRight | Qt::AlignTop;
    const QString count_text =
        QString::fromStdString(message(settings.mg_language, msg::fractions_number));
    // The label ends R(20) before the first button. A text longer than the label
    // (long languages, narrow phones) takes the free band to its left rather than
    // being cut; only where even that is too short does its type get smaller, down to
    // the floor, and below that it is condensed.
    const int right = S - R(20, 1);
    int left = right - label_r.width;
    const int needed = QFontMetrics(label.font()).horizontalAdvance(count_text);
    const int floor = font_floor(W, display.mg_screen_height);
    if (needed > right - left) {
        left = std::max(display.mg_x, right - needed);
        while (label.size > floor &&
               QFontMetrics(label.font()).horizontalAdvance(count_text) > right - left)
            --label.size;
    }
    calculator.m_number_txt->set_format(label);
    calculator.m_number_txt->setFont(platform::condensed(label.font(), count_text, right - left));
    calculator.m_number_txt->setTextInteractionFlags(Qt::NoTextInteraction);
    calculator.m_number_txt->set_plain(count_text);
    // On the band, its ink centred as the count buttons' digits beside it, in every script.
    calculator.m_number_txt->setGeometry(left, count_r.y, right - left, label_r.height);
    calculator.m_number_txt->setContentsMargins(
        0,
        platform::centred_ink_margin(calculator.m_number_txt->font(), count_text, label_r.height),
        0, 0);
    calculator.m_number_txt->raise();
    calculator.m_number_txt->show();

    calculator.ma_buttons.clear();
    for (int count = 2; count <= operands.m_fractions_max; ++count) {
        auto* b = new platform::skinned_button(this);
        b->setObjectName(QStringLiteral("btn_number%1").arg(count));
        b->setFocusPolicy(Qt::NoFocus);
        platform::text_format f;
        f.family = default_face();
        f.size = count_r.font;
        f.align = Qt::AlignCenter;
        const bool current = count == n;
        if (current) {
            b->set_all_looks(fill(QString::fromUtf8(t.bgcolor)));
            f.color = QString::fromUtf8(t.screencolor);
        } else {
            b->set_all_looks(fill(QString::fromUtf8(mg_line_color)));
            f.color = QString::fromUtf8(t.textcolor3);
        }
        b->set_look(bstate::over, fill(QString::fromUtf8(mg_over_color)));
        b->set_look(bstate::down, fill(QString::fromUtf8(mg_over_color)));
        b->set_caption(QString::number(count), f);
        b->set_disabled_format(f);
        b->setEnabled(!current);
        b->setGeometry(S + (count_r.width + 10) * (count - 2), count_r.y, count_r.width,
                       count_r.height);
        b->raise();
        b->show();
        connect(b, &platform::skinned_button::touch_end, this, [this, b] { btn_RollOut(b); });
        connect(b, &QAbstractButton::pressed, this, [this, b, count] {
            btn_Click(b, {command::count, count});
        });
        calculator.ma_buttons.push_back(b);
    }

    // Operand geometry: the first operand's fields, then a pitch to the next.
    const scene_record& g =
        (n == 2 || n == 3) ? e[scene1::whole_field_few] : e[scene1::whole_field_many];
    operand_geometry a{};
    a.y[0] = g.y;
    a.h[0] = g.height;
    if (o == 0) {
        switch (n) {
        case 2:
            a.x[0] = g.x;
            a.w[0] = g.width * 1.5;
            a.q = R(60, 1);
            break;
        case 3:
            a.x[0] = g.x - R(46, 1);
            a.w[0] = g.width;
            a.q = R(60, 1);
            break;
        default:
            a.x[0] = 5 + display.mg_x;
            a.w[0] = g.width;
            a.q = R(55, 1);
            break;
        }
    } else {
        switch (n) {
        case 2:
            a.x[0] = g.x;
            a.w[0] = g.width;
            a.q = R(70, 1);
            break;
        case 3:
            a.x[0] = g.x - R(50, 1);
            a.w[0] = g.width - R(40, 1);
            a.q = R(70, 1);
            break;
        case 4:
            a.x[0] = 10;
            a.w[0] = g.width;
            a.q = R(65, 1);
            break;
        case 5:
            a.x[0] = 3;
            a.w[0] = g.width * 0.74;
            a.q = R(60, 1);
            break;
        default:
            a.x[0] = 3;
            a.w[0] = g.width * 0.54;
            a.q = R(55, 1);
            break;
        }
    }
    a.x[1] = a.x[0] + a.w[0] + (n > 2 ? R(8, 1) : R(12, 1));
    a.y[1] = a.y[0] - R(20, 0);
    a.w[1] = a.w[0] + ((n == 6 && o == 1) ? R(7, 1) : R(3, 1));
    a.h[1] = a.h[0] - R(11, 0);
    a.x[2] = a.x[1];
    a.y[2] = a.y[0] + (o == 0 ? R(25, 0) : R(30, 0));
    a.w[2] = a.w[1];
    a.h[2] = a.h[1];
    a.pitch = std::trunc((a.x[1] - a.x[0]) + a.w[1] + a.q + (n > 3 ? R(14, 1) : R(30, 1)));

    const QString bar = QString::fromUtf8(t.textcolor2), frame_fill = QString::fromUtf8(t.btncolor),
                  frame_line = QString::fromUtf8(t.btnovercolor);
    const QString field_colour = QString::fromUtf8(t.textcolor3);

    calculator.ma_textFields.clear();
    calculator.ma_Rect.clear();
    calculator.ma_line.clear();
    calculator.ma_Operators.clear();
    // The fields of the first operand; the others are a pitch apart.
    std::array<QRect, 3> first;
    for (int j = 0; j < 3; ++j)
        first[j] = QRect(int(std::trunc(a.x[j])), int(std::trunc(a.y[j])), int(std::trunc(a.w[j])),
                         int(std::trunc(a.h[j])));
    // The fraction bar: at least a pixel, with a pixel clear of the numerator's and the
    // denominator's frames, centred between them. Where the scaled gap is too narrow for
    // that, the two fields give up the rows it needs.
    const int bar_h = std::max(1, R(2, 0));
    {
        const int gap = first[2].y() - first[1].y() - first[1].height() - 2;
        const int short_by = bar_h + 2 - gap;
        if (short_by > 0) {
            first[1].setHeight(first[1].height() - (short_by + 1) / 2);
            first[2].setTop(first[2].top() + short_by / 2);
        }
    }
    const int bar_room_top = first[1].y() + first[1].height() + 1;
    const int bar_room = first[2].y() - 1 - bar_room_top;
    const int bar_y = bar_room_top + (bar_room - bar_h) / 2;

    for (int i = 0; i < n; ++i) {
        // Fraction bar under the numerator.
        auto* line = new platform::shape(this);
        line->setObjectName(QStringLiteral("line_%1").arg(i));
        line->set_fill(bar);
        line->set_outline(bar, std::min(R(2, 1), bar_h));
        line->set_rect(QRect(int(std::trunc(a.x[1] + a.pitch * i - R(2, 1))), bar_y,
                             int(std::trunc(a.w[1] + 2 * R(2, 1))), bar_h));
        line->raise();
        line->show();
        calculator.ma_line.push_back(line);

        QVector<QPointer<platform::text_field>> fields;
        QVector<QPointer<platform::shape>> frames;
        for (int j = 0; j < 3; ++j) {
            const QRect r = first[j].translated(int(a.pitch) * i, 0);
            const bool selected =
                i == operands.mg_selected_index1 && j == operands.mg_selected_index2;

            auto* frame = new platform::shape(this);
            frame->setObjectName(QStringLiteral("rectangle_%1_%2").arg(i).arg(j));
            frame->set_fill(frame_fill);
            frame->set_outline(frame_line, selected ? 3 : 1);
            frame->set_rect(r.adjusted(-1, -1, 1, 1));
            frame->raise();
            frame->show();
            frames.push_back(frame);

            auto* field = new platform::text_field(this);
            field->setObjectName(QStringLiteral("fraction_%1_%2").arg(i).arg(j));
            field->setFocusPolicy(Qt::NoFocus);
            field->setTextInteractionFlags(Qt::NoTextInteraction);
            field->set_max_chars(operands.mg_maxChars);
            field->set_allowed(j == 0 ? QStringLiteral("0123456789-")
                                      : QStringLiteral("0123456789"));
            const QString text = i < int(operands.ma_mg_Coefficients.size())
                                     ? operands.ma_mg_Coefficients[i][j]
                                     : QString();
            platform::text_format f;
            f.family = platform::fonts::sans();
            f.color = field_colour;
            f.align = (j == 0 ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter;
            f.size = j == 0 ? update_field0_font(int(text.size()))
                            : update_field1_font(int(text.size()));
            field->set_format(f);
            field->set_plain(text);
            field->set_pressable(true);
            // Clear of the selected frame's 3-pixel outline, which overlaps the field by 2,
            // with 2 pixels to spare so a right-aligned digit does not touch it, and one
            // above and below; a field too low for that (a short window) keeps less there,
            // and its digits may lie over the outline's inner edge.
            const int v = r.height() >= 20 ? 3 : r.height() >= 12 ? 1 : 0;
            field->setContentsMargins(4, v, 4, v);
            field->setGeometry(r);
            field->raise();
            field->show();
            connect(field, &platform::text_field::pressed, this,
                    [this, field] { field_select(field); });
            connect(field, &platform::text_field::changed, this,
                    [this, field, j] { field_changed(field, j); });
            fields.push_back(field);
        }
        fit_operand({fields[0], fields[1], fields[2]}, floor);
        calculator.ma_textFields.push_back(fields);
        calculator.ma_Rect.push_back(frames);

        if (i == n - 1) break;

        // Operator list after the denominator.
        auto* list = new platform::drop_list(this);
        list->setObjectName(QStringLiteral("operator_%1").arg(i));
        list->setFocusPolicy(Qt::NoFocus);
        // Type, look and row height go before the entries: each of them restyles the
        // rows, which is cheap while there are none.
        platform::text_format lf;
        lf.family = platform::fonts::tahoma();
        lf.size = std::max(recalculate(26, 2, true), floor);
        lf.color = QStringLiteral("0x000000");
        lf.align = Qt::AlignCenter;
        const int q = int(std::trunc(a.q));
        // In a short window the type would stand taller than the list and its rows.
        for (const auto& op : mg_operations)
            lf.size = std::min(lf.size, platform::fitted(lf.font(), QString::fromUtf8(op.label),
                                                         QSize(q - 2, R(35, 0) - 2), floor)
                                            .pixelSize());
        list->set_text_format(lf);
        platform::drop_list::look ll;
        ll.fill = QStringLiteral("0xf1f1f1");
        ll.arrow = false;
        list->set_look(ll);
        list->set_row_height(R(35, 0));
        list->set_list_width(q);
        std::vector<platform::drop_list::entry> entries;
        for (const auto& op : mg_operations)
            entries.push_back({QString::fromUtf8(op.label), QString::fromUtf8(op.value)});
        list->set_entries(entries);
        list->set_visible_rows(int(entries.size()));
        const int choice =
            i < int(operands.mg_selected_operator.size()) ? operands.mg_selected_operator[i] : 0;
        list->set_selected(choice >= 0 && choice < int(entries.size()) ? choice : 0);
        const QRect denominator = fields[2]->geometry();
        list->setGeometry(denominator.x() + denominator.width() + (n > 3 ? R(8, 1) : R(15, 1)),
                          int(std::trunc(a.y[0])) - R(3, 0), q, R(45, 0));
        list->raise();
        list->show();
        connect(list, &platform::drop_list::changed, this, &document_class::btn_operatorChange);
        connect(list, &platform::drop_list::pressed, this, &document_class::operator_select);
        calculator.ma_Operators.push_back(list);
    }

    if (refresh) {
        show_results(results.mg_ishistory ? results.mg_history : results.mg_result,
                     result_mode::load_only);
        update_toolbar();
    }
}

void document_class::clear_fields() {
    // The operand-count label.
    retire(calculator.m_number_txt);
    calculator.m_number_txt = nullptr;

    // The count buttons.
    for (auto& b : calculator.ma_buttons) {
        if (b) disconnect(b, nullptr, this, nullptr);
        retire(b);
    }
    calculator.ma_buttons.clear();

    // Fields with their frames, and the fraction lines.
    for (int i = 0; i < calculator.ma_textFields.size(); ++i) {
        for (int j = 0; j < calculator.ma_textFields[i].size(); ++j) {
            if (auto* f = calculator.ma_textFields[i][j].data())
                disconnect(f, nullptr, this, nullptr);
            retire(calculator.ma_textFields[i][j]);
            if (i < calculator.ma_Rect.size() && j < calculator.ma_Rect[i].size())
                retire(calculator.ma_Rect[i][j]);
        }
        if (i < calculator.ma_line.size()) retire(calculator.ma_line[i]);
    }
    calculator.ma_line.clear();

    // The operator lists tell nothing more while they go.
    for (auto& l : calculator.ma_Operators)
        if (l) disconnect(l, nullptr, this, nullptr);

    // No focus is left on a widget about to go.
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) f->clearFocus();

    // An opened list is closed; Qt closes it at once, so the pause that lets a
    // list close is only needed when one was open.
    bool was_open = false;
    for (auto& l : calculator.ma_Operators) {
        if (l && l->is_open()) {
            l->close_list();
            was_open = true;
        }
    }
    if (was_open) sleep(50);

    // Then the lists themselves.
    for (auto& l : calculator.ma_Operators) retire(l);
    calculator.ma_Operators.clear();
    calculator.ma_textFields.clear();
    calculator.ma_Rect.clear();
}

void document_class::field_select(platform::text_field* field) {
    // Choosing a field brings the keypad back.
    if (!screen_layout.mg_keyboard) button_show();

    if (const std::optional<field_cell> c = cell_of(field)) {
        operands.mg_selected_index1 = c->i;
        operands.mg_selected_index2 = c->j;
        update_frames();
    }

    // The keys follow the selected part.
    update_buttons_view();
    focus_selection(true);  // a screen reader follows where typing goes
}

void document_class::update_frames() {
    const color_theme& t = theme();
    const QString frame_fill = QString::fromUtf8(t.btncolor),
                  frame_line = QString::fromUtf8(t.btnovercolor);
    for (int i = 0; i < calculator.ma_Rect.size(); ++i) {
        for (int j = 0; j < calculator.ma_Rect[i].size(); ++j) {
            platform::shape* frame = calculator.ma_Rect[i][j];
            if (!frame) continue;
            QRect r = frame->geometry().adjusted(1, 1, -1, -1);
            if (i < calculator.ma_textFields.size() && j < calculator.ma_textFields[i].size() &&
                calculator.ma_textFields[i][j])
                r = calculator.ma_textFields[i][j]->geometry();
            const bool selected =
                i == operands.mg_selected_index1 && j == operands.mg_selected_index2;
            frame->set_fill(frame_fill);
            frame->set_outline(frame_line, selected ? 3 : 1);
            frame->set_rect(r.adjusted(-1, -1, 1, 1));
            frame->update();
        }
    }
}

namespace {
// The shrink tables run below any readable size on small screens (even below zero);
// the floor holds there, and the fields condense their text instead.
int whole_part_size(int B, int length, int n, bool portrait);
int fraction_part_size(int B, int length, int n);
}  // namespace

int document_class::update_field0_font(int length) const {
    const auto& e = screen_layout.mgla_scene1[display.mg_orientation];
    const int n = operands.mg_fractions_num;
    const int B = (n == 3 ? e[scene1::whole_field_many] : e[scene1::whole_field_few]).font +
                  recalculate(6, 2, false);
    return std::max(whole_part_size(B, length, n, display.mg_orientation == 0),
                    font_floor(display.mg_screen_width, display.mg_screen_height));
}

int document_class::update_field1_font(int length) const {
    const auto& e = screen_layout.mgla_scene1[display.mg_orientation];
    const int n = operands.mg_fractions_num;
    const int B = (n == 3 ? e[scene1::whole_field_many] : e[scene1::whole_field_few]).font;
    return std::max(fraction_part_size(B, length, n),
                    font_floor(display.mg_screen_width, display.mg_screen_height));
}

namespace {

// One cell of a shrink table: B plus a step, or half of B plus a step, truncated.
struct shrink {
    bool half;
    int add;
};
constexpr shrink by(int add) { return {false, add}; }
constexpr shrink half_and(int add) { return {true, add}; }

// A column of a shrink table: the rows for 4, 5, 6 and 7 or 8 characters; a shorter text
// keeps B, a longer one takes `beyond`.
int shrunk(int B, int length, const std::array<shrink, 4>& column, shrink beyond) {
    if (length <= 3) return B;
    const shrink s = length <= 8 ? column[std::size_t(std::min(length, 7) - 4)] : beyond;
    return s.half ? int(std::trunc(B / 2.0 + s.add)) : B + s.add;
}

int whole_part_size(int B, int length, int n, bool portrait) {
    static constexpr std::array<shrink, 4> portrait_few{{by(0), by(-6), by(-12), by(-16)}},
        landscape_few{{by(0), by(-2), by(-6), by(-10)}},
        many{{by(-10), by(-12), half_and(4), half_and(-1)}};
    return shrunk(B, length, n >= 5 ? many : portrait ? portrait_few : landscape_few, half_and(-1));
}

int fraction_part_size(int B, int length, int n) {
    static constexpr std::array<shrink, 4> few{{by(0), by(-2), by(-2), by(-6)}},
        many{{by(-2), by(-6), by(-10), half_and(2)}};
    return shrunk(B, length, n >= 5 ? many : few, half_and(2));
}

}  // namespace

void document_class::refit_operand_of(platform::text_field* field) {
    const std::optional<field_cell> c = cell_of(field);
    if (!c || calculator.ma_textFields[c->i].size() != 3) return;
    const auto& row = calculator.ma_textFields[c->i];
    fit_operand({row[0], row[1], row[2]},
                font_floor(display.mg_screen_width, display.mg_screen_height));
}

void document_class::field_changed(platform::text_field* field, int part) {
    results.mg_result.clear();
    results.mg_is_solved = false;
    show_results(QString(), result_mode::load_only);
    position_reset();
    if (!field) return;
    const int length = int(field->plain().size());
    field->set_font_size(part == 0 ? update_field0_font(length) : update_field1_font(length));
    refit_operand_of(field);
}

}  // namespace quotivo
