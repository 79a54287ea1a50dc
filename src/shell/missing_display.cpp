#include "shell/missing_display.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace kestrane {

namespace {

// A message with a copy of its context, to be passed on later.
struct held_message {
    QtMsgType type;
    std::string file;
    int line;
    std::string function;
    std::string category;
    QString text;
};

std::mutex held_lock;
std::vector<held_message> held;
QtMessageHandler passed_on_to = nullptr;

QString display_setting(const char* name) {
    return QStringLiteral("%1=%2").arg(QLatin1String(name), qEnvironmentVariable(name));
}

// The platforms asked for that Qt has no plugin for, from the warnings held
// back; none when a plugin that was found failed, as it does without a
// display.
QStringList unknown_platforms() {
    static const QRegularExpression not_found(QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    QStringList names;
    for (const held_message& message : held) {
        if (message.text.contains(QLatin1String("Could not load the Qt platform plugin"))) {
            return {};
        }
        const QRegularExpressionMatch match = not_found.match(message.text);
        if (match.hasMatch()) {
            names << match.captured(1);
        }
    }
    return names;
}

// What was looked for and why nothing was found, from the environment the
// platform plugins read.
QString missing_display_line() {
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    QStringList settings{x11 ? display_setting("DISPLAY") : QStringLiteral("DISPLAY is not set")};
    if (wayland) {
        settings << display_setting("WAYLAND_DISPLAY");
    }
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        settings << display_setting("QT_QPA_PLATFORM");
    }
    const QStringList unknown = unknown_platforms();
    QString found;
    if (unknown.size() == 1) {
        found = QStringLiteral("the display platform \"%1\" was not found").arg(unknown.front());
    } else if (!unknown.isEmpty()) {
        found =
            QStringLiteral("the display platforms \"%1\" were not found").arg(unknown.join(QStringLiteral("\", \"")));
    } else {
        found = x11 || wayland ? QStringLiteral("the graphical display could not be opened")
                               : QStringLiteral("no graphical display was found");
    }
    return QStringLiteral("kestrane: %1 (%2); Kestrane needs an X11 or Wayland display to run.\n")
        .arg(found, settings.join(QStringLiteral(", ")));
}

void pass_on_held_messages() {
    for (const held_message& message : held) {
        const QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                         message.category.c_str());
        passed_on_to(message.type, context, message.text);
    }
    held.clear();
}

void watch(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard<std::mutex> lock(held_lock);
    if (type == QtFatalMsg && text.contains(QLatin1String("Qt platform plugin"))) {
        std::fputs(missing_display_line().toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        // The application is half built; nothing of it may run on exit.
        std::_Exit(1);
    }
    if (type == QtFatalMsg) {
        // Qt aborts once the message is out; what came before goes first.
        pass_on_held_messages();
        passed_on_to(type, context, text);
        return;
    }
    held.push_back({type, context.file != nullptr ? context.file : "", context.line,
                    context.function != nullptr ? context.function : "",
                    context.category != nullptr ? context.category : "", text});
}

}  // namespace

void watch_for_missing_display() { passed_on_to = qInstallMessageHandler(watch); }

void stop_watching_for_missing_display() {
    const std::lock_guard<std::mutex> lock(held_lock);
    qInstallMessageHandler(passed_on_to);
    pass_on_held_messages();
}

}  // namespace kestrane
