#include "app/document_class.hpp"
namespace quotivo {
document_class::document_class(QWidget* parent) : QWidget(parent) {}
document_class::~document_class() = default;
void document_class::enter_calculator_screen() {}
void document_class::init_app() {}
void document_class::fill_tables() {}
markup_style document_class::current_style() const { return markup_style{mg_resFormat, m_minus.toStdString()}; }
}  // namespace quotivo
