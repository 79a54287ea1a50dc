#pragma once

#include <QPushButton>
#include <QString>

#include "common/form.h"
#include "common/multi_line_box.h"
#include "common/program.h"

namespace kestrane {

// The build the three help windows share: a fixed single border, the help
// text in Text1 and an "OK" button that hides the window.
class help_form : public form {
    Q_OBJECT

public:
    // Client area and control places in twips.
    struct definition {
        const char* caption;
        int client_width;
        int client_height;
        int text_left;
        int text_top;
        int text_width;
        int text_height;
        int button_left;
        int button_top;
        float offset;  // vertical offset of the placement, twips
    };

protected:
    help_form(program& app, form_slot program::*slot, const definition& window);

    void on_load() override;

    program& app_;
    multi_line_box* Text1 = nullptr;
    QPushButton* Command1 = nullptr;

private:
    form_slot program::*slot_;
    float offset_;
};

// Class rank, class size and GPA. The help text is built anew on every load.
class class_rank_help_form : public help_form {
    Q_OBJECT

public:
    explicit class_rank_help_form(program& app);

    // The window-level help text that the Load handler builds.
    const QString& help_text() const { return help_text_; }

protected:
    void on_load() override;

private:
    QString help_text_;
};

// SAT and SAT II scores.
class SAT_help_form : public help_form {
    Q_OBJECT

public:
    explicit SAT_help_form(program& app);
};

// The extracurricular rank.
class extracurricular_rank_help_form : public help_form {
    Q_OBJECT

public:
    explicit extracurricular_rank_help_form(program& app);
};

}  // namespace kestrane
