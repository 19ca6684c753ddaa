#pragma once
// A running app on its own storage directory, driven step by step.
#include <gtest/gtest.h>

#include <signal.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

#include "app/document_class.hpp"
#include "driver.hpp"

namespace quotivo::test {

inline QByteArray read_all(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

inline bool write_all(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

#ifdef QUOTIVO_SETTINGS_WRITER
// Starts the writer child on dir, lets it write for a random while after its first writes
// and kills it there: what it leaves is what a killed save leaves.
inline void kill_writer_at_random(const QString& dir, QRandomGenerator& gen, int round) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(QUOTIVO_SETTINGS_WRITER), {dir});
    ASSERT_TRUE(child.waitForStarted(10000));
    // "ready" once the writes have begun.
    QByteArray said;
    while (!said.contains("ready") && child.state() == QProcess::Running &&
           child.waitForReadyRead(30000))
        said += child.readAllStandardOutput();
    ASSERT_TRUE(said.contains("ready")) << "round " << round;
    QThread::msleep(gen.bounded(400));
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(10000));
}
#endif

class running_app {
public:
    explicit running_app(int w = 1024, int h = 768, const QString& storage = {},
                         const QString& lang = QStringLiteral("en_US")) {
        if (storage.isEmpty()) {
            own_dir_ = std::make_unique<QTemporaryDir>();
            storage_ = own_dir_->path();
        } else {
            storage_ = storage;
        }
        drive::options o;
        o.storage = storage_;
        o.lang = lang;
        o.width = w;
        o.height = h;
        d_ = std::make_unique<drive::driver>(o);
    }

    // Runs the steps; a step that cannot be carried out fails the test.
    void run(std::initializer_list<QString> steps) {
        for (const QString& s : steps) {
            QString out, error;
            EXPECT_TRUE(d_->step(s, &out, &error))
                << s.toStdString() << ": " << error.toStdString();
        }
    }
    QString step_output(const QString& s) {
        QString out, error;
        EXPECT_TRUE(d_->step(s, &out, &error)) << s.toStdString() << ": " << error.toStdString();
        return out;
    }

    QJsonObject state() const { return d_->dump().value(QStringLiteral("state")).toObject(); }
    int state_int(const char* name) const { return state().value(QLatin1String(name)).toInt(-999); }

    // The element named so, or an empty object when it is not on the display.
    QJsonObject element(const QString& name) const {
        const QJsonArray all = d_->dump().value(QStringLiteral("elements")).toArray();
        for (const auto& v : all) {
            const QJsonObject e = v.toObject();
            if (e.value(QStringLiteral("name")).toString() == name) return e;
        }
        return {};
    }
    bool shown(const QString& name) const {
        const QJsonObject e = element(name);
        return !e.isEmpty() && e.value(QStringLiteral("visible")).toBool();
    }
    bool enabled(const QString& name) const {
        return element(name).value(QStringLiteral("enabled")).toBool();
    }

    document_class* doc() const { return d_->doc(); }
    QString storage() const { return storage_; }
    QString file_path() const { return storage_ + QStringLiteral("/quotivo_dat.txt"); }
    QByteArray file() const { return read_all(file_path()); }

private:
    std::unique_ptr<QTemporaryDir> own_dir_;
    QString storage_;
    std::unique_ptr<drive::driver> d_;
};

}  // namespace quotivo::test
