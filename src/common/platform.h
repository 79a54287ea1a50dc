#pragma once

#include <QFont>
#include <QString>

namespace kestrane {

// Message box styles: the buttons (0 OK, 4 Yes and No) plus the icon (32
// question, 48 exclamation, 64 information) plus 256 when the second button
// is preselected.
inline constexpr int style_ok = 0;                   // OK, no icon
inline constexpr int style_ok_information = 64;      // OK, information icon
inline constexpr int style_yes_no_exclamation = 52;  // Yes and No, exclamation icon, Yes preselected
inline constexpr int style_yes_no_question = 292;    // Yes and No, question icon, No preselected

// Answers.
inline constexpr int answer_ok = 1;
inline constexpr int answer_yes = 6;
inline constexpr int answer_no = 7;

struct twips_size {
    float width = 0.0F;
    float height = 0.0F;
};

// Everything the windows ask of the operating system. The program uses the
// Qt implementation; tests use a recording fake.
class platform {
public:
    virtual ~platform() = default;

    // Modal; returns the answer code of the button pressed. A carriage
    // return alone breaks a line.
    virtual int show_message_box(const QString& prompt, int style, const QString& title) = 0;

    // The default printer: the first call opens a document, EndDoc ends and
    // sends it. A text holding CR LF prints as several lines.
    virtual void print_line(const QString& text) = 0;
    virtual void print_empty_line() = 0;
    virtual void EndDoc() = 0;

    // The screen's width and height in twips.
    virtual twips_size screen_size() = 0;

    // Ends the program at once: every window closes, and no further event is
    // handled. The windows call program::end_program, which first marks the
    // end so that they close without their Unload events.
    virtual void end_program() = 0;

    // The width of a text in the given font, in device pixels (logical width
    // times the device pixel ratio).
    virtual float text_width(const QString& text, const QFont& font) = 0;

    // The system's warning sound, as for a refused entry.
    virtual void beep() = 0;
};

}  // namespace kestrane
