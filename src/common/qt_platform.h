#pragma once

#include "common/platform.h"
#include "common/printer.h"
#include "common/window_manager.h"

namespace kestrane {

// The platform the program runs on: Qt's message boxes, screen and fonts, and
// the printer.
class qt_platform : public platform {
public:
    // Prints on the default printer of the CUPS server.
    qt_platform();
    // Prints on the destinations that make_destination makes.
    explicit qt_platform(destination_factory make_destination);

    int show_message_box(const QString& prompt, int style, const QString& title) override;

    void print_line(const QString& text) override;
    void print_empty_line() override;
    void EndDoc() override;

    twips_size screen_size() override;

    void end_program() override;

    float text_width(const QString& text, const QFont& font) override;

    void beep() override;

private:
    line_printer printer_;
    keyboard_return keyboard_;
};

}  // namespace kestrane
