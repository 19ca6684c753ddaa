/*
 * Drives the app by text steps: taps, keys, list choices, resizes and lifecycle calls go in, and a
 * JSON dump, the result page or a PNG comes out. run hands its lines one by one to step, which
 * checks the words and leaves the work on the window to impl, the owner of the document. The
 * document is created by the first step that needs it, and after an exit such steps fail until a
 * restart. Storage folder, language and URL capture are set in the constructor, before a document
 * exists. Actions on the window run the event queue before they return, so the next step meets
 * their outcome.
 */
#include "driver.hpp"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QWindow>
#include <cmath>
#include <functional>

#include "app/document_class.hpp"
#include "core/solver.hpp"
#include "platform/system_services.hpp"
#include "settings/messages.hpp"
#include "settings/themes.hpp"

namespace quotivo::drive {

using platform::drop_list;
using platform::html_view;
using platform::shape;
using platform::skinned_button;
using platform::text_field;

namespace {

// Lets queued work run: posted events, deferred deletions, paints.
void settle() {
    // Handling one event can post another, hence several passes. Deferred deletions are sent
    // explicitly because processEvents leaves them in the queue when it is called outside an event
    // loop.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Events for a while (the web engine works in its own process).
void settle_for(int ms) {
    QElapsedTimer t;
    t.start();
    // With 0 ms the loop body does not run, so no events are handled at all; shot relies on this
    // for screens without a web view.
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The first match wins. An empty result marks a widget that is none of these kinds, and dump
// leaves such widgets out.
QString kind_of(const QWidget* w) {
    if (qobject_cast<const drop_list*>(w)) return QStringLiteral("list");
    if (qobject_cast<const QAbstractButton*>(w)) return QStringLiteral("button");
    if (qobject_cast<const shape*>(w)) return QStringLiteral("shape");
    if (qobject_cast<const QLabel*>(w)) return QStringLiteral("text");
    if (html_view::is_view(w)) return QStringLiteral("html");
    return QString();
}

// Vertical flags play no part, and an alignment with neither a right nor a left flag is reported
// as "center".
QString align_name(Qt::Alignment a) {
    if (a & Qt::AlignRight) return QStringLiteral("right");
    if (a & Qt::AlignLeft) return QStringLiteral("left");
    return QStringLiteral("center");
}

// Each of `items` as an entry of a JSON array, made by `as` (the item itself unless told).
template <class Items, class As = std::identity>
QJsonArray array_of(const Items& items, As as = {}) {
    // Passing a function that calls array_of again gives nested arrays, which is how the tables of
    // the state are written.
    QJsonArray a;
    for (const auto& i : items) a.append(as(i));
    return a;
}

// A default QJsonValue is JSON null, so a reader of the dump can tell an invalid part from a real
// 0. Infinity is treated like NaN.
QJsonValue number(double x) {
    // JSON has no NaN: the invalid fraction shows as null.
    if (std::isnan(x) || std::isinf(x)) return QJsonValue();
    return x;
}

QJsonObject fraction_json(const fraction& f) {
    return QJsonObject{{"numerator", number(f.numerator)}, {"denominator", number(f.denominator)}};
}

QJsonObject history_json(const history_entry& h) {
    return QJsonObject{
        {"fractions_number", h.fractions_number},
        {"ma_fields", array_of(h.ma_fields, [](const auto& op) { return array_of(op); })},
        {"ma_operators", array_of(h.ma_operators)},
        {"m_result", fraction_json(h.m_result)}};
}

template <std::size_t N>
QJsonArray scene_json(const std::array<std::array<scene_record, N>, 2>& t) {
    // Two groups of N records, each record a bare array in the order x, y, width, height, font.
    // Readers go by position, so the order must stay as it is.
    return array_of(t, [](const auto& o) {
        return array_of(o, [](const scene_record& r) {
            return QJsonArray{r.x, r.y, r.width, r.height, r.font};
        });
    });
}

QString screen_name(screen_kind k) {
    switch (k) {
    case screen_kind::calculator:
        return QStringLiteral("calculator");
    case screen_kind::settings:
        return QStringLiteral("settings");
    default:
        return QStringLiteral("none");
    }
}

// Copies the document's state into one flat object. The keys are the member names, without the
// group they belong to, so two groups must not use the same name. Constants of the quotivo
// namespace are written beside the members they limit.
QJsonObject state_json(const document_state& d) {
    QJsonObject s;
    // Screen, device and rebuild control
    s["mg_device"] = d.display.mg_device;
    s["mg_orientation"] = d.display.mg_orientation;
    s["mg_screen_width"] = d.display.mg_screen_width;
    s["mg_screen_height"] = d.display.mg_screen_height;
    s["mg_x"] = d.display.mg_x;
    s["mg_y"] = d.display.mg_y;
    s["mg_done"] = d.display.mg_done;
    s["mg_resizing"] = d.display.mg_resizing;
    s["mga_stack"] = array_of(d.display.mga_stack);
    s["m_start_time"] = d.display.m_start_time;
    s["m_returned"] = d.display.m_returned;
    s["mg_need_rotate"] = d.display.mg_need_rotate;
    s["mg_settings"] = d.display.mg_settings;
    s["m_screen"] = screen_name(d.display.m_screen);
    // The size the shown screen was built for; resize_to waits for this value to match the window.
    s["m_built_size"] = QJsonArray{d.display.m_built_size.width(), d.display.m_built_size.height()};

    // Operands and selection
    s["mg_fractions_num"] = d.operands.mg_fractions_num;
    s["mg_fractions_l_num"] = d.operands.mg_fractions_l_num;
    s["mg_fractions_max"] = quotivo::mg_fractions_max;
    s["mg_fractions_max2"] = d.operands.mg_fractions_max2;
    s["m_fractions_max"] = d.operands.m_fractions_max;
    s["mg_num"] = quotivo::mg_num;
    s["ma_mg_Coefficients"] =
        array_of(d.operands.ma_mg_Coefficients, [](const auto& op) { return array_of(op); });
    s["mg_selected_operator"] = array_of(d.operands.mg_selected_operator);
    s["mg_selected_index1"] = d.operands.mg_selected_index1;
    s["mg_selected_index2"] = d.operands.mg_selected_index2;
    s["mg_maxChars"] = d.operands.mg_maxChars;
    s["mg_LastKey"] = d.operands.mg_LastKey;

    // Screen layout state
    s["mg_keyboard"] = d.screen_layout.mg_keyboard;
    s["m_row"] = d.screen_layout.m_row;
    s["m_col"] = d.screen_layout.m_col;
    s["mg_btn0_height"] = d.screen_layout.mg_btn0_height;
    s["mgl_style1_size"] = d.screen_layout.mgl_style1_size;
    s["mg_buttons_data"] = array_of(d.screen_layout.mg_buttons_data, [](const auto& o) {
        return array_of(o, [](const key_record& k) {
            return QJsonObject{{"label", k.label},   {"data", k.data},   {"type", k.type},
                               {"enable", k.enable}, {"width", k.width}, {"height", k.height},
                               {"style", k.style}};
        });
    });
    s["mga_buttons_number"] =
        array_of(d.screen_layout.mga_buttons_number, [](const buttons_number& b) {
            return QJsonObject{{"r_n", b.r_n}, {"c_n", b.c_n}};
        });
    s["mga_scene1"] = scene_json(d.screen_layout.mga_scene1);
    s["mga_scene2"] = scene_json(d.screen_layout.mga_scene2);
    s["mgla_scene1"] = scene_json(d.screen_layout.mgla_scene1);
    s["mgla_scene2"] = scene_json(d.screen_layout.mgla_scene2);

    // Results, history and working values
    s["mg_result"] = d.results.mg_result;
    s["mg_is_solved"] = d.results.mg_is_solved;
    s["mg_history"] = d.results.mg_history;
    s["mg_ishistory"] = d.results.mg_ishistory;
    s["ma_mg_history"] = array_of(d.results.ma_mg_history, history_json);
    s["mg_history_max"] = d.results.mg_history_max;
    s["mg_history_count"] = d.results.mg_history_count;
    s["mg_h_postion"] = d.results.mg_h_postion;
    s["mg_undo"] = history_json(d.results.mg_undo);
    s["m_rnd_result"] = d.results.m_rnd_result;
    s["m_rnd_result2"] = d.results.m_rnd_result2;
    s["m_minus"] = d.results.m_minus;
    s["m_header"] = d.results.m_header;
    s["m_header1"] = d.results.m_header1;
    s["m_footter1"] = d.results.m_footter1;

    // Settings and numeric precision
    s["mg_language"] = d.settings.mg_language;
    s["mg_language_number"] = quotivo::mg_language_number;
    s["mg_DP_max"] = d.settings.mg_DP_max;
    s["m_DP_max"] = d.settings.m_DP_max;
    s["mg_RF_max"] = d.settings.mg_RF_max;
    s["mg_RF_round"] = d.settings.mg_RF_round;
    s["mg_decimal_max"] = quotivo::mg_decimal_max;
    s["mg_DP_round"] = d.settings.mg_DP_round;
    s["mg_max_round"] = quotivo::mg_max_round;
    s["mg_nMax"] = quotivo::mg_nMax;
    s["mg_resFormat"] = d.settings.mg_resFormat;
    s["mg_bgcolor"] = d.settings.mg_bgcolor;
    s["mg_textcolor"] = d.settings.mg_textcolor;
    s["mg_enable_color"] = QString::fromUtf8(quotivo::mg_enable_color);
    s["mg_bg_color"] = QString::fromUtf8(quotivo::mg_bg_color);
    s["mg_line_color"] = QString::fromUtf8(quotivo::mg_line_color);
    s["mg_over_color"] = QString::fromUtf8(quotivo::mg_over_color);

    // Lifecycle registration
    s["m_deactivate_attached"] = d.lifecycle.m_deactivate_attached;
    s["m_exit_attached"] = d.lifecycle.m_exit_attached;
    s["m_activate_attached"] = d.lifecycle.m_activate_attached;
    s["m_resize_registered"] = d.lifecycle.m_resize_registered;

    // The same text that the "page" step prints.
    s["m_last_page"] = d.results.m_last_page;
    return s;
}

// Where and how large a text is drawn: the font it is drawn in (condensed or fitted by
// its control), the room it is laid out in, and the size it takes there. A text that
// may wrap needs its widest word on one line.
struct drawn_text {
    QFont font;
    QRect room;
    bool wrap = false;
    bool rich = false;
};

// Adds the measured size of a text and the room it has, so that a reader of the dump can compare
// them. An empty text adds none of these keys, so they have to be treated as optional.
void add_drawn(QJsonObject& e, const QString& text, const drawn_text& d) {
    if (text.isEmpty()) return;
    // The height is that of the ink: the lines' spacing, and the tallest glyphs of the
    // text within a line (not the line box, whose leading may be cut without harm).
    const QFontMetrics m(d.font);
    int width = 0, lines = 1;
    QString plain = text;
    if (d.rich) {
        QTextDocument doc;
        doc.setDefaultFont(d.font);
        // A text document has a margin by default, which would be counted into the width.
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        // No text width is set on the document, so its lines break only where the markup breaks
        // them. The wrap flag has no effect on rich text.
        width = int(std::ceil(doc.idealWidth()));
        lines = std::max(1, doc.lineCount());
        plain = doc.toPlainText();
    } else if (!d.wrap && text.contains(QLatin1Char('\n'))) {
        // Lines broken by the text itself: the widest of them.
        const QStringList broken = text.split(QLatin1Char('\n'));
        for (const QString& line : broken) width = std::max(width, m.horizontalAdvance(line));
        lines = int(broken.size());
    } else {
        width = m.horizontalAdvance(d.wrap ? platform::widest_word(d.font, text) : text);
        if (d.wrap) {
            // The text is laid out in the width of the room, or in that of its widest word if that
            // is larger. The great height only keeps the rectangle from limiting the result.
            const QRect laid = m.boundingRect(QRect(0, 0, std::max(width, d.room.width()), 100000),
                                              int(Qt::AlignLeft | Qt::TextWordWrap), text);
            // The laid height lacks the leading after the last line, so it is rounded to the
            // nearest count: 58 pixels at a line spacing of 20 is 2.9, hence 3 lines.
            lines = std::max(1, int(std::lround(double(laid.height()) / m.lineSpacing())));
        }
    }
    // A line break is no glyph to be drawn, so it must not take part in the measure of the ink.
    plain.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Three lines with a spacing of 20 and glyphs 14 high take 2 × 20 + 14 = 54 pixels.
    const int height = (lines - 1) * m.lineSpacing() + m.tightBoundingRect(plain).height();
    e["drawn_font_size"] = d.font.pixelSize();
    // A stretch of 0 is Qt's "any stretch"; it is reported as 100, the unstretched width.
    e["drawn_stretch"] = d.font.stretch() == 0 ? 100 : d.font.stretch();
    e["text_width"] = width;
    e["text_height"] = height;
    e["room_width"] = d.room.width();
    e["room_height"] = d.room.height();
}

// Describes one widget. The position is relative to window, which must be the widget itself or one
// of its ancestors, as mapTo requires.
QJsonObject element_json(const QWidget* w, const QWidget* window) {
    const QPoint at = w->mapTo(window, QPoint(0, 0));
    QJsonObject e{{"name", w->objectName()},
                  {"kind", kind_of(w)},
                  {"x", at.x()},
                  {"y", at.y()},
                  {"width", w->width()},
                  {"height", w->height()},
                  {"visible", w->isVisible()},
                  {"enabled", w->isEnabled()}};
    // Filled in by the branch for the widget's class and written at the end for every kind, so
    // these keys are there even where a kind has no such property.
    QString text, family, fill, text_color, border, align;
    int size = 0, border_width = 0;
    double opacity = 1.0;
    bool bold = false;
    // The app's own classes are asked first, as they know their look and format; plain
    // QAbstractButton and QLabel come last and give only text, family and size from the widget.
    if (auto* b = qobject_cast<const skinned_button*>(w)) {
        const auto l = b->current_look();
        const auto f = b->current_format();
        text = b->caption();
        family = f.family;
        size = f.size;
        bold = f.bold;
        align = align_name(f.align);
        fill = l.fill;
        opacity = l.opacity;
        text_color = f.color;
        border = l.border;
        border_width = l.border_width;
        add_drawn(e, text, {b->drawn_font(), b->rect(), true, false});
    } else if (auto* l = qobject_cast<const drop_list*>(w)) {
        const auto look = l->current_look();
        text = l->currentText();
        family = l->format().family;
        size = l->format().size;
        bold = l->format().bold;
        align = align_name(l->format().align);
        fill = look.fill;
        text_color = l->format().color;
        border = look.border;
        border_width = look.border_width;
        e["selected"] = l->selected();
        e["open"] = l->is_open();
        e["entries"] = l->count();
        e["visible_rows"] = l->maxVisibleItems();
        e["row_height"] = l->row_height();
        e["list_width"] = l->list_width();
        // From here on, border is this number and hides the string of the same name, which has
        // already been set. A list without a border colour has no border, whatever width its look
        // states.
        const int border = look.border.isEmpty() ? 0 : look.border_width;
        // The room is the list without its border and one more pixel at each side: with a border
        // of 2, a list 100 wide leaves 94.
        add_drawn(e, text,
                  {l->drawn_font(), l->rect().adjusted(border + 1, border, -border - 1, -border),
                   false, false});
        if (l->is_open()) {
            // The opened rows: how wide the popup is, and how many labels it cuts to "…"
            // (the item view keeps a margin on each side of a row's text).
            const QAbstractItemView* v = l->view();
            const int margin =
                v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
            int cut = 0;
            for (int i = 0; i < l->count(); ++i) {
                const QModelIndex idx = v->model()->index(i, 0);
                // Each row is measured in its own font; a row that names none gets a default
                // QFont.
                const QFont f = idx.data(Qt::FontRole).value<QFont>();
                // The margin is taken off on both sides: a row 120 wide with a margin of 3 has
                // room for 114 pixels of text.
                const int room = v->visualRect(idx).width() - 2 * margin;
                // Fractional advances: the item view elides a text a fraction too wide.
                if (QFontMetricsF(f).horizontalAdvance(l->itemText(i)) > room) ++cut;
            }
            e["popup_width"] = v->window()->width();
            e["rows_cut"] = cut;
        }
    } else if (auto* t = qobject_cast<const text_field*>(w)) {
        text = t->text();
        family = t->format().family;
        size = t->format().size;
        bold = t->format().bold;
        align = align_name(t->format().align);
        text_color = t->format().color;
        e["rich"] = t->textFormat() == Qt::RichText;
        add_drawn(e, text,
                  {t->font(), t->contentsRect(), t->wordWrap(), t->textFormat() == Qt::RichText});
    } else if (auto* s = qobject_cast<const shape*>(w)) {
        fill = s->fill();
        opacity = s->opacity();
        border = s->outline();
        border_width = s->outline_width();
        e["triangle"] = s->is_triangle();
        e["tappable"] = s->tappable();
    } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        text = b->text();
        family = b->font().family();
        size = b->font().pixelSize();
    } else if (auto* q = qobject_cast<const QLabel*>(w)) {
        text = q->text();
        family = q->font().family();
        size = q->font().pixelSize();
        add_drawn(e, text,
                  {q->font(), q->contentsRect(), q->wordWrap(), q->textFormat() == Qt::RichText});
    }
    e["text"] = text;
    e["font_family"] = family;
    e["font_size"] = size;
    e["bold"] = bold;
    e["align"] = align;
    e["fill"] = fill;
    e["opacity"] = opacity;
    e["text_color"] = text_color;
    e["border"] = border;
    e["border_width"] = border_width;
    return e;
}

// Returns false so that a caller can set the message and leave in one statement. A null error
// pointer drops the message.
bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

// Words of a step; the last argument of "shot" may hold spaces.
QStringList words(const QString& line) {
    return line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// On failure *v becomes 0, so the returned flag has to be checked before the value is used.
bool to_int(const QString& s, int* v) {
    bool ok = false;
    *v = s.toInt(&ok);
    return ok;
}

}  // namespace

// The running app and what has to outlast it: start size, storage folder and the record of an
// exit.
struct driver::impl {
    options opts;
    // The folder is removed with this object, after the destructor has stopped the app.
    std::unique_ptr<QTemporaryDir> temp;
    QString storage;
    // Owned here: start creates it, stop deletes it, and it is null whenever no app is running.
    document_class* doc = nullptr;
    // The constructor replaces these with the options. Later size steps update them too, so a
    // restart opens at the last size asked for.
    int width = 1024, height = 768;
    // Set by the exit step and cleared by start.
    bool exited = false;
    bool sized = false;  // a size step has set the start size

    // The members are destroyed after this body, so the document is gone before its temporary
    // storage folder is removed.
    ~impl() { stop(); }

    // There must be no document yet, or the old one would be lost without being deleted;
    // ensure_started tests for it and restart calls stop first.
    void start() {
        doc = new document_class();
        doc->setWindowTitle(QStringLiteral("Quotivo"));
        doc->resize(width, height);
        doc->show();
        // Lets the show and resize events arrive before the calculator screen is entered.
        settle();
        doc->enter_calculator_screen();
        settle();
        exited = false;
    }

    // Does nothing if no app is running, so restart and the destructor can call it at any time.
    void stop() {
        if (!doc) return;
        delete doc;
        doc = nullptr;
        // Carries out the deletions and events the document left in the queue.
        settle();
    }

    // The exit is tested before the start, so a step after "exit" reports an error and does not
    // quietly open a new app.
    bool ensure_started(QString* error) {
        if (exited) return fail(error, QStringLiteral("the app has exited; use restart"));
        if (!doc) start();
        return true;
    }

    // The first visible element of that name; a hidden or disabled one is an error.
    QWidget* find(const QString& name, QString* error, bool need_enabled = true) {
        const auto all = doc->findChildren<QWidget*>(name);
        // Remembered only for the message: it tells a name that exists but is not shown from one
        // that does not exist.
        QWidget* hidden = nullptr;
        for (QWidget* w : all) {
            if (w->isVisible()) {
                // A visible but disabled element ends the search at once, even if another of the
                // same name follows.
                if (need_enabled && !w->isEnabled()) {
                    fail(error, QStringLiteral("'%1' is disabled").arg(name));
                    return nullptr;
                }
                return w;
            }
            hidden = w;
        }
        fail(error, hidden ? QStringLiteral("'%1' is hidden").arg(name)
                           : QStringLiteral("no element named '%1'").arg(name));
        return nullptr;
    }

    // Press then release at the centre, as a touch would. A control that lets
    // touches through hands them to what lies beneath it.
    bool touch(QWidget* w, const QString& name, QString* error) {
        if (html_view::is_view(w))
            return fail(error, QStringLiteral("'%1' is the HTML view; it takes no taps").arg(name));
        if (w->testAttribute(Qt::WA_TransparentForMouseEvents)) {
            // The lookup needs the point in window coordinates. childAt passes over widgets that
            // let the mouse through, so it does not find this one again.
            const QPoint c = w->mapTo(doc, w->rect().center());
            QWidget* under = doc->childAt(c);
            if (!under || !under->isEnabled())
                return fail(error, QStringLiteral("nothing at '%1' reacts to a touch").arg(name));
            w = under;
        }
        // The press may already rebuild the screen and delete the widget. The guarded pointer then
        // turns null and the release is left out.
        QPointer<QWidget> target(w);
        // Taken anew, since w may by now be the widget underneath and mousePress expects
        // coordinates of the widget it is given.
        const QPoint c = w->rect().center();
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, c);
        settle();
        if (target) QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, c);
        settle();
        return true;
    }

    // Selects an entry the way a user does: the list is opened by a touch, then the entry is
    // chosen. Entries count from 0, so a list of 4 accepts 0 to 3.
    bool choose(const QString& name, const QString& index_text, QString* error) {
        int index = 0;
        if (!to_int(index_text, &index))
            return fail(error, QStringLiteral("'%1' is not an entry number").arg(index_text));
        QWidget* w = find(name, error);
        if (!w) return false;
        auto* l = qobject_cast<drop_list*>(w);
        if (!l) return fail(error, QStringLiteral("'%1' is not a list").arg(name));
        if (index < 0 || index >= l->count())
            return fail(error, QStringLiteral("'%1' has no entry %2 (it has %3)")
                                   .arg(name)
                                   .arg(index)
                                   .arg(l->count()));
        // The touch below runs events that may delete the list, so it is used through a guarded
        // pointer from here on.
        QPointer<drop_list> list(l);
        if (!l->is_open()) {
            if (!touch(l, name, error)) return false;
            if (!list || !list->is_open())
                return fail(error, QStringLiteral("'%1' did not open").arg(name));
        }
        list->choose(index);
        settle();
        return true;
    }

    // The size is stored before the window is asked to change, so a later restart uses it even if
    // this resize is not served in time.
    bool resize_to(int w, int h, QString* error) {
        width = w;
        height = h;
        doc->resize(w, h);
        // The resize event arrives through the window system; wait until the screen
        // shown has been rebuilt for the new size.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            settle();
            // Three things must hold: the window has the size, no resize is in progress, and the
            // shown screen was built for that size. With no screen shown there is nothing built,
            // so the last test is skipped.
            if (doc->size() == QSize(w, h) && !doc->state().display.mg_resizing &&
                (doc->state().display.m_screen == screen_kind::none ||
                 doc->state().display.m_built_size == QSize(w, h)))
                return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return fail(error, QStringLiteral("the resize to %1 x %2 was not served").arg(w).arg(h));
    }

    // Writes the window as a PNG. With an HTML view attached it first waits up to 15 seconds for
    // the page to load, then up to about 5 more for it to be painted.
    bool shot(const QString& file, QString* error) {
        platform::html_view* view = doc->state().calculator.result_webview;
        QWidget* web = view && view->attached() ? view->widget() : nullptr;
        if (web) {
            QElapsedTimer t;
            t.start();
            while (view && !view->load_finished() && t.elapsed() < 15000) settle_for(20);
            if (!view || !view->load_finished())
                return fail(error,
                            QStringLiteral("the page in the HTML view did not finish loading"));
        }
        QImage img;
        // The page is drawn by another process: grab until the view's area shows it.
        QElapsedTimer t;
        t.start();
        for (;;) {
            settle_for(web ? 100 : 0);
            img = doc->grab().toImage();
            // After the time limit the last picture is kept even if the view is still one colour,
            // so a page that really is blank does not hang the step.
            if (!web || !view || t.elapsed() > 5000) break;
            // The view's rectangle in the picture, clipped to it so that uniform reads no pixel
            // outside the image.
            const QRect area =
                QRect(web->mapTo(doc, QPoint(0, 0)), web->size()).intersected(img.rect());
            if (!area.isEmpty() && !uniform(img, area)) break;
        }
        if (img.isNull()) return fail(error, QStringLiteral("nothing to grab"));
        // An opened list is a window of its own, drawn over the screen where it stands.
        QPainter painter(&img);
        for (drop_list* l : doc->findChildren<drop_list*>()) {
            QWidget* popup = l->is_open() ? l->view()->window() : nullptr;
            if (!popup || popup == doc || !popup->isVisible()) continue;
            // The popup has its own place on the desktop; the difference of the two global
            // positions is where it lies in the window's picture.
            const QPoint at = popup->mapToGlobal(QPoint(0, 0)) - doc->mapToGlobal(QPoint(0, 0));
            painter.drawImage(at, popup->grab().toImage());
        }
        // The drawing has to be finished before the image is saved.
        painter.end();
        if (!img.save(file, "PNG"))
            return fail(error, QStringLiteral("cannot write '%1'").arg(file));
        return true;
    }

    // Tells whether an area has a single colour, looking at every second pixel in both directions
    // to save time: 300 x 200 takes at most 15000 reads. The area must not be empty, since its top
    // left pixel is what the others are compared with.
    static bool uniform(const QImage& img, const QRect& r) {
        const QRgb first = img.pixel(r.topLeft());
        for (int y = r.top(); y <= r.bottom(); y += 2)
            for (int x = r.left(); x <= r.right(); x += 2)
                if (img.pixel(x, y) != first) return false;
        return true;
    }
};

// Prepares the surroundings but does not start the app. Without a storage folder in the options, a
// temporary one is made that lasts as long as the driver.
driver::driver(const options& opts) : d(std::make_unique<impl>()) {
    d->opts = opts;
    d->width = opts.width;
    d->height = opts.height;
    if (opts.storage.isEmpty()) {
        d->temp = std::make_unique<QTemporaryDir>();
        d->storage = d->temp->path();
    } else {
        d->storage = opts.storage;
    }
    // These are set before any document is created, so the app already meets them when it starts.
    platform::system::set_storage_dir(d->storage);
    platform::system::set_language_code(opts.lang);
    platform::system::capture_urls(true);
}

// Defined here because the unique_ptr can delete impl only where its type is complete.
driver::~driver() = default;

// Null before the first start and after an exit.
document_class* driver::doc() const { return d->doc; }

QString driver::storage_dir() const { return d->storage; }

// Reports the app as it is, without starting it: with no document, both the state and the list of
// elements are empty.
QJsonObject driver::dump() const {
    QJsonObject out;
    QJsonArray elements;
    if (d->doc) {
        for (QWidget* w : d->doc->findChildren<QWidget*>()) {
            // Only visible widgets with a name and a known kind are listed.
            if (w->objectName().isEmpty() || !w->isVisible() || kind_of(w).isEmpty()) continue;
            elements.append(element_json(w, d->doc));
        }
        out["state"] = state_json(d->doc->state());
    } else {
        out["state"] = QJsonObject();
    }
    out["elements"] = elements;
    return out;
}

// Carries out one line. A blank line or one starting with # succeeds without starting the app.
// Output is appended to *out, so the text of several steps adds up; on failure the result is false
// and *error holds the reason.
bool driver::step(const QString& line, QString* out, QString* error) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) return true;
    const QStringList w = words(trimmed);
    // The line is not blank here, so there is at least one word.
    const QString cmd = w[0];
    const int argc = int(w.size()) - 1;
    auto need = [&](int n) {
        if (argc == n) return true;
        fail(error,
             QStringLiteral("'%1' takes %2 argument%3").arg(cmd).arg(n).arg(n == 1 ? "" : "s"));
        return false;
    };
    // Ends each output with exactly one added newline unless the text brings its own; with no out
    // pointer the text is dropped.
    auto emit_out = [&](const QString& s) {
        if (out) {
            out->append(s);
            if (!s.endsWith(QLatin1Char('\n'))) out->append(QLatin1Char('\n'));
        }
    };

    if (cmd == QLatin1String("size")) {
        if (!need(2)) return false;
        int width = 0, height = 0;
        // The app waits without end for a display above 50 pixels a side.
        if (!to_int(w[1], &width) || !to_int(w[2], &height) || width <= 50 || height <= 50 ||
            width > 8192 || height > 8192)
            return fail(error, QStringLiteral("size wants two whole numbers from 51 to 8192"));
        // The first size before the app starts is its start size; any later one
        // starts the app (if need be) and turns or resizes the screen.
        if (d->exited || (!d->doc && !d->sized)) {
            d->sized = true;
            d->width = width;
            d->height = height;
            return true;
        }
        if (!d->ensure_started(error)) return false;
        return d->resize_to(width, height, error);
    }
    // Also works after an exit or before the first start. The storage folder is left as it is, so
    // the new app finds what the old one saved there.
    if (cmd == QLatin1String("restart")) {
        if (!need(0)) return false;
        d->stop();
        d->start();
        return true;
    }
    // Handled before ensure_started, so the list can still be read after the app has exited.
    if (cmd == QLatin1String("urls")) {
        if (!need(0)) return false;
        for (const QString& u : platform::system::captured_urls()) emit_out(u);
        return true;
    }

    static const QStringList known = {"tap",      "key",  "op",   "choose", "open",
                                      "close",    "dump", "page", "shot",   "deactivate",
                                      "activate", "exit", "press"};
    // Tested before the app is started, so a misspelt step does not open a window.
    if (!known.contains(cmd)) return fail(error, QStringLiteral("unknown step '%1'").arg(cmd));
    if (!d->ensure_started(error)) return false;
    document_class* doc = d->doc;

    if (cmd == QLatin1String("tap")) {
        if (!need(1)) return false;
        QWidget* target = d->find(w[1], error);
        return target && d->touch(target, w[1], error);
    }
    if (cmd == QLatin1String("key")) {
        if (!need(1)) return false;
        // Several buttons can bear the same label, so a hidden one is only remembered and the
        // search goes on for a visible one.
        skinned_button* hidden = nullptr;
        for (skinned_button* b : doc->findChildren<skinned_button*>()) {
            bool numeric = false;
            const int k = b->objectName().toInt(&numeric);
            // Keys are the buttons whose object name is a number from 0 to 15; the step names them
            // by their caption, not by that number.
            if (!numeric || k < 0 || k > 15 || b->caption() != w[1]) continue;
            if (!b->isVisible()) {
                hidden = b;
                continue;
            }
            if (!b->isEnabled())
                return fail(error, QStringLiteral("key '%1' is disabled").arg(w[1]));
            return d->touch(b, w[1], error);
        }
        return fail(error, hidden ? QStringLiteral("key '%1' is hidden").arg(w[1])
                                  : QStringLiteral("no key labelled '%1'").arg(w[1]));
    }
    if (cmd == QLatin1String("op")) {
        if (!need(2)) return false;
        // "op 0 2" chooses entry 2 of the list named "operator_0".
        return d->choose(QStringLiteral("operator_") + w[1], w[2], error);
    }
    if (cmd == QLatin1String("choose")) {
        if (!need(2)) return false;
        return d->choose(w[1], w[2], error);
    }
    if (cmd == QLatin1String("open") || cmd == QLatin1String("close")) {
        if (!need(1)) return false;
        QWidget* target = d->find(w[1], error);
        if (!target) return false;
        auto* l = qobject_cast<drop_list*>(target);
        if (!l) return fail(error, QStringLiteral("'%1' is not a list").arg(w[1]));
        if (cmd == QLatin1String("open")) {
            // An open list is left alone, so repeating the step does no harm.
            if (l->is_open()) return true;
            // The touch may delete the list, which would leave l dangling.
            QPointer<drop_list> list(l);
            if (!d->touch(l, w[1], error)) return false;
            if (!list || !list->is_open())
                return fail(error, QStringLiteral("'%1' did not open").arg(w[1]));
        } else {
            l->close_list();  // as a tap outside the opened list
            settle();
        }
        return true;
    }
    if (cmd == QLatin1String("dump")) {
        if (!need(0)) return false;
        emit_out(QString::fromUtf8(QJsonDocument(dump()).toJson(QJsonDocument::Indented)));
        return true;
    }
    if (cmd == QLatin1String("page")) {
        if (!need(0)) return false;
        emit_out(doc->state().results.m_last_page);
        return true;
    }
    if (cmd == QLatin1String("shot")) {
        // The rest of the line is taken as it stands, so spaces inside the file name are kept.
        const QString file = trimmed.mid(cmd.size()).trimmed();
        if (file.isEmpty()) return fail(error, QStringLiteral("shot wants a file name"));
        return d->shot(file, error);
    }
    if (cmd == QLatin1String("press")) {
        // Keys as typed on a hardware keyboard, to the focused control or the window.
        const QString text = trimmed.mid(cmd.size()).trimmed();
        const QKeySequence keys = QKeySequence::fromString(text, QKeySequence::PortableText);
        // keys[0] is read only after the sequence is known not to be empty.
        if (text.isEmpty() || keys.isEmpty() || keys[0].key() == Qt::Key_unknown)
            return fail(error,
                        QStringLiteral("press wants a key sequence such as 7, Return or Ctrl+R"));
        // Through the window, as a keyboard's keys come: it sends them on to the control
        // with the focus (or the opened list).
        if (QWindow* window = doc->windowHandle()) {
            QTest::keySequence(window, keys);
        } else {
            QWidget* target = QApplication::focusWidget();
            // Focus may lie in a window outside the document, or nowhere; the document then
            // receives the keys itself.
            if (!target || (target != doc && !doc->isAncestorOf(target))) target = doc;
            QTest::keySequence(target, keys);
        }
        settle();
        return true;
    }
    if (cmd == QLatin1String("deactivate")) {
        if (!need(0)) return false;
        // The handler is called only if the app has registered for the event. A step without a
        // registered handler still succeeds.
        if (doc->state().lifecycle.m_deactivate_attached) doc->onAppDeactivate();
        settle();
        return true;
    }
    if (cmd == QLatin1String("activate")) {
        if (!need(0)) return false;
        if (doc->state().lifecycle.m_activate_attached) doc->onAppActivate();
        settle();
        return true;
    }
    if (cmd == QLatin1String("exit")) {
        if (!need(0)) return false;
        // The app's exit handler runs while the document still exists; only then is it deleted.
        if (doc->state().lifecycle.m_exit_attached) doc->onAppExit();
        d->stop();
        // Makes later steps that need the app fail until "restart", which clears the flag through
        // start.
        d->exited = true;
        return true;
    }
    // Reached only by a name that is in the list of known steps but has no branch above.
    return fail(error, QStringLiteral("unknown step '%1'").arg(cmd));
}

// Runs the lines in order and stops at the first failure unless keep_going is set; then every
// failure is collected, one per line. *error is overwritten in any case and is empty after a full
// success.
bool driver::run(const QStringList& lines, QString* out, QString* error) {
    bool ok = true;
    QString errors;
    for (int i = 0; i < lines.size(); ++i) {
        QString e;
        if (step(lines[i], out, &e)) continue;
        ok = false;
        // Steps are numbered from 1, with blank and comment lines counted. The step's text and its
        // error go in by one arg call, so a "%3" typed in a step is not taken for a placeholder.
        const QString msg =
            QStringLiteral("step %1 (%2): %3").arg(i + 1).arg(lines[i].trimmed(), e);
        if (!errors.isEmpty()) errors.append(QLatin1Char('\n'));
        errors.append(msg);
        if (!d->opts.keep_going) break;
    }
    if (error) *error = errors;
    return ok;
}

}  // namespace quotivo::drive
