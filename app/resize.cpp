// Serving changes of the display's size one at a time, and scaling design geometry
// to the real screen.
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <cmath>

#include "app/document_class.hpp"
#include "core/fraction.hpp"
#include "platform/system_services.hpp"

namespace quotivo {

int document_class::serve_request(int settle_ms, bool paint_rebuilt) {
    // No second request starts while this one is served.
    register_resize(false);
    const QSize built = display.m_built_size;

    // The request joins the queue under its time.
    const double t = platform::system::clock_ms();
    display.mga_stack.append(t);

    // Served until it is answered. A size of 50 pixels or less cannot become usable while this thread waits,
    // so such a request is left to the next resize event instead of spinning.
    int answer = processResize(t);
    while (answer <= 0 && answer != -2) {
        sleep(50);
        answer = processResize(t);
    }

    // A rebuilt screen is put on the display before the settle: the thread is held
    // through it, and the frame would wait behind it.
    if (paint_rebuilt && answer == 1 && display.m_built_size != built && isVisible()) repaint();
    // A short settle, then the request leaves the queue.
    sleep(settle_ms);
    display.mg_resizing = false;
    if (!display.mga_stack.isEmpty()) display.mga_stack.removeFirst();

    // Listening again for the next size change.
    register_resize(true);
    return answer;
}

QSize document_class::measure_screen() const {
    // The window is the device's screen: its client size is the full-screen size.
    int w = width(), h = height();
    if (display.mg_device == 3) {
        const QString android = QStringLiteral("Android");
        if (platform::system::os_description().contains(android) ||
            platform::system::manufacturer().contains(android)) {
            if (const QScreen* s = QGuiApplication::primaryScreen())
                h = s->availableGeometry().height();
        }
    }
    return {w, h};
}

void document_class::handleResize() {
    if (serve_request() == 1) serve_pending_resizes();
}

void document_class::serve_pending_resizes() {
    // A resize that arrived while a rebuild was served found handleResize unregistered;
    // the screen must not stay at the size it was built for. Bounded: a size that
    // keeps changing is served by its own resize events.
    for (int round = 0; round < 8; ++round) {
        if (display.m_screen == screen_kind::none || display.mg_resizing ||
            !lifecycle.m_resize_registered)
            return;
        const QSize s = measure_screen();
        if (s == display.m_built_size || s.width() <= 50 || s.height() <= 50) return;
        if (serve_request() != 1) return;
    }
}

int document_class::processResize(double t) {
    // One at a time, and only the request at the head of the queue.
    if (display.mg_resizing) return -1;
    if (display.mga_stack.isEmpty() || display.mga_stack.first() != t) return 0;

    // This request is being served.
    display.mg_resizing = true;
    register_resize(false);

    // The display's size now.
    const QSize s = measure_screen();
    const int w = s.width(), h = s.height();

    // Too small to build on: answered, and the next resize event tries again.
    if (w <= 50 || h <= 50) {
        display.mg_resizing = false;
        if (!lifecycle.m_resize_registered) register_resize(true);
        return -2;
    }

    // Orientation from the sides; turning to landscape meets a request to turn.
    if (w > h) {
        display.mg_orientation = 1;
        if (display.mg_need_rotate) {
            // The request to turn is met. Only the request itself leaves the page: a
            // solution made since then in portrait stays shown.
            if (results.mg_result == rotate_request_text()) {
                results.mg_result.clear();
                screen_layout.mg_keyboard = true;
            }
            display.mg_need_rotate = false;
        }
    } else {
        display.mg_orientation = 0;
    }

    const bool changed =
        !display.mg_done || w != display.mg_screen_width || h != display.mg_screen_height;
    if (display.m_screen == screen_kind::calculator && changed) {
        // Calculator: the input is kept, the screen built again at the new size, with
        // at most four operands in portrait.
        if (display.mg_done) {
            update_data_in();
            clear_screen(true);
        }
        display.mg_screen_width = w;
        display.mg_screen_height = h;
        if (display.mg_orientation == 0 &&
            operands.mg_fractions_l_num > operands.mg_fractions_max2) {
            operands.mg_fractions_num = operands.mg_fractions_max2;
            results.mg_is_solved = false;
            if (operands.mg_selected_index1 > 3) {
                operands.mg_selected_index1 = 0;
                operands.mg_selected_index2 = 0;
            }
        } else {
            operands.mg_fractions_num = operands.mg_fractions_l_num;
        }
        resize_elements();
        init_app();
        display.m_built_size = QSize(w, h);
    } else if (display.m_screen == screen_kind::settings && changed) {
        // Settings screen: built again at the new size.
        if (display.mg_done) clear_screen2();
        display.mg_screen_width = w;
        display.mg_screen_height = h;
        resize_elements2();
        init_app2();
        display.m_built_size = QSize(w, h);
    } else if (display.m_screen != screen_kind::none && !changed) {
        display.m_built_size = QSize(w, h);  // the shown screen already has this size
    }

    // Served: listening again.
    if (!lifecycle.m_resize_registered) register_resize(true);
    return 1;
}

void document_class::resize_elements() {
    const int o = display.mg_orientation;
    scale_scene(screen_layout.mga_scene1[o], screen_layout.mgla_scene1[o], display.mg_screen_width,
                display.mg_screen_height, o);
}

int document_class::recalculate(int value, int axis, bool orientation_aware) const {
    const bool portrait = orientation_aware && display.mg_orientation == 0;
    const fraction hf = ratio(display.mg_screen_width, portrait ? 768 : 1024);
    const fraction vf = ratio(display.mg_screen_height, portrait ? 1024 : 768);
    switch (axis) {
    case 0:
        return scaled(value, vf);
    case 1:
        return scaled(value, hf);
    case 2:
        return scaled(value, division(summa(hf, vf, true), fraction{2, 1}, true));
    default:
        return value;
    }
}

void document_class::sleep(int ms) {
    // A busy wait: nothing else runs meanwhile.
    const double start = platform::system::clock_ms();
    while (platform::system::clock_ms() - start < ms) {}
}

void document_class::register_resize(bool on) { lifecycle.m_resize_registered = on; }

void document_class::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // While the start sequence polls, its own next attempt measures the new size.
    if (lifecycle.m_resize_registered && !m_start_polling) handleResize();
}

}  // namespace quotivo
