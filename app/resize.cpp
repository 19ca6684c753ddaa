#include <QResizeEvent>
#include "app/document_class.hpp"
namespace quotivo {
void document_class::handleResize() {}
int document_class::processResize(double) { return 1; }
void document_class::resize_elements() {}
int document_class::recalculate(int value, int, bool) const { return value; }
void document_class::sleep(int) {}
void document_class::register_resize(bool on) { m_resize_registered = on; }
void document_class::resizeEvent(QResizeEvent* e) { QWidget::resizeEvent(e); }
}  // namespace quotivo
