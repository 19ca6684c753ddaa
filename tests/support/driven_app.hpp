#pragma once
// The real application run by the screen driver in a window of a given size; every step of a
// script must be carried out, or the test fails there and says which step and why.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "app/document_class.hpp"
#include "driver.hpp"

namespace quotivo::test {

struct driven_app {
    quotivo::drive::driver drv;

    explicit driven_app(int width = 1024, int height = 768, const char* lang = "en_US")
        : drv(options(width, height, lang)) {}
    static quotivo::drive::options options(int width, int height, const char* lang) {
        quotivo::drive::options o;
        o.width = width;
        o.height = height;
        o.lang = QString::fromLatin1(lang);
        return o;
    }
    void run(const QStringList& lines) {
        for (const QString& line : lines) {
            QString out, err;
            ASSERT_TRUE(drv.step(line, &out, &err))
                << line.toStdString() << ": " << err.toStdString();
        }
    }
    quotivo::document_class& doc() { return *drv.doc(); }
};

// A table's case named in gtest's messages (GetParam() = ...) by its `name`; a test file
// that wants it says `using quotivo::test::PrintTo;` beside its cases.
template <class Case>
requires requires(const Case& c) { std::string_view(c.name); }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Each part of the state a case expects, as `probe` reads it (a few words a part); a
// failure names the case and the part.
template <class Probe>
void expect_state(Probe probe, const quotivo::document_class& d,
                  const std::map<std::string, std::string>& expect, const std::string& name) {
    for (const auto& [part, want] : expect) EXPECT_EQ(probe(d, part), want) << name << ": " << part;
}

}  // namespace quotivo::test
