// The settings file and the application's lifecycle events (temporary bodies; being built).
#include "app/document_class.hpp"
#include "platform/system_services.hpp"

namespace quotivo {

QString document_class::settings_path() const {
    return platform::system::storage_dir() + QStringLiteral("/quotivo_dat.txt");
}
void document_class::save_dat() {}
void document_class::load_dat() {}
void document_class::onAppDeactivate() {}
void document_class::onAppActivate() {}
void document_class::onAppExit() {}
void document_class::attach_lifecycle_handlers() {}

}  // namespace quotivo
