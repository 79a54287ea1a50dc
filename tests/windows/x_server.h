#pragma once

// What the X server itself shows of a window, read with the X tools, for the
// tests on a real display.
#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtTest/QTest>
#include <functional>

namespace kestrane::testing {

// What the tool writes on its standard output; empty when it fails to run.
inline QString run(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished()) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What the X server shows of the window, in device pixels.
inline QImage x_image(WId window) {
    QProcess import;
    import.start("import", {"-window", QString::number(window), "png:-"});
    if (!import.waitForFinished()) {
        return {};
    }
    return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

// Takes the window's picture from the X server until it is as expected or
// ten seconds have gone; the window may not be drawn yet at first.
inline bool drawn_as_expected(WId window, const std::function<bool(const QImage&)>& as_expected) {
    const QDeadlineTimer deadline(10000);
    for (;;) {
        if (as_expected(x_image(window))) {
            return true;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(50);
    }
}

}  // namespace kestrane::testing
