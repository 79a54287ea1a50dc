#pragma once

// A platform for window tests: records every call, answers message boxes
// from a script and fails the running test on a box nobody expected.
#include <QString>
#include <QtTest/QTest>
#include <deque>
#include <functional>
#include <vector>

#include "common/platform.h"

namespace kestrane::testing {

struct recorded_box {
    QString prompt;
    int style = 0;
    QString title;
};

struct print_call {
    enum class kind { line, empty_line, end_doc };
    kind what;
    QString text;
    bool operator==(const print_call& other) const { return what == other.what && text == other.text; }
};

class fake_platform : public platform {
public:
    int show_message_box(const QString& prompt, int style, const QString& title) override {
        boxes.push_back({prompt, style, title});
        if (while_box_open) {
            while_box_open(boxes.back());
        }
        if (answers.empty()) {
            QTest::qFail(qPrintable(QStringLiteral("unexpected message box \"%1\"").arg(title)), __FILE__, __LINE__);
            return style == style_ok || style == style_ok_information ? answer_ok : answer_no;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    void print_line(const QString& text) override { printed.push_back({print_call::kind::line, text}); }
    void print_empty_line() override { printed.push_back({print_call::kind::empty_line, {}}); }
    void EndDoc() override { printed.push_back({print_call::kind::end_doc, {}}); }

    twips_size screen_size() override { return screen; }

    void end_program() override { ++end_program_calls; }

    float text_width(const QString& text, const QFont& font) override {
        measured.push_back({text, font});
        return width;
    }

    void beep() override { ++beeps; }

    // Answers for the next boxes, in order (answer_ok, answer_yes, answer_no).
    std::deque<int> answers;
    std::vector<recorded_box> boxes;
    // Runs while a box is "open", before it is answered.
    std::function<void(const recorded_box&)> while_box_open;

    std::vector<print_call> printed;
    twips_size screen{15360.0F, 11520.0F};  // 1024 x 768 pixels
    int end_program_calls = 0;
    int beeps = 0;

    float width = 59.0F;
    struct measurement {
        QString text;
        QFont font;
    };
    std::vector<measurement> measured;
};

}  // namespace kestrane::testing
