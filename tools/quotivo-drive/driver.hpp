#pragma once
// The screen driver: runs the real application object and carries out script steps.
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace quotivo {
class document_class;
}

namespace quotivo::drive {

struct options {
    QString storage;  // empty: a fresh temporary directory
    QString lang = QStringLiteral("en_US");
    bool onscreen = false;           // offscreen unless asked
    bool keep_going = false;         // report a failed step and go on
    int width = 1024, height = 768;  // start size (the first "size" step overrides)
};

class driver {
public:
    explicit driver(const options& opts);  // a QApplication must exist
    ~driver();

    // One step line ("tap 15", "size 768 1024", "dump", ...). Output goes to *out.
    // Returns false with *error set when the step cannot be carried out.
    bool step(const QString& line, QString* out, QString* error);
    // Steps in order; stops at the first failure unless keep_going. Returns success.
    bool run(const QStringList& lines, QString* out, QString* error);

    document_class* doc() const;  // nullptr before the first step has started the app
    QJsonObject dump() const;
    QString storage_dir() const;

private:
    struct impl;
    std::unique_ptr<impl> d;
};

}  // namespace quotivo::drive
