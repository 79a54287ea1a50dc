#include "shell/Good_bye_form.h"

#include <QLabel>
#include <QPainter>

#include "common/fonts.h"
#include "common/twips.h"

namespace kestrane {

namespace {

// A label sized to its text has no width or height of its own.
struct label_definition {
    const char* name;
    int left;
    int top;
    int width;
    int height;
    bool word_wrap;
    const char* text;
};

// Places and sizes in twips.
constexpr label_definition labels[] = {
    {"goodbye_label", 600, 600, 0, 0, false, "Goodbye future college student !"},
    {"enjoy_label", 600, 1320, 0, 0, false, "Best of luck with your college admissions !"},
    {"Label1", 600, 2160, 8415, 870, true,
     "Visit our web site at http://www.velquistsoftware.com to find more educational software."},
    {"Label2", 600, 3360, 7215, 390, false, "We also feature educational contests for cash prizes."},
};

const QColor board_teal(0, 128, 128);

}  // namespace

Good_bye_form::Good_bye_form(program& app)
    : form(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint),
      app_(app),
      goodbye_bitmap_(":/kestrane/goodbye_bitmap.bmp") {
    setObjectName("Good_bye_form");
    setWindowTitle("  Kestrane");
    setFixedSize(twips_to_size(9615, 5085));

    QPalette background = palette();
    background.setColor(QPalette::Window, board_teal);
    setPalette(background);
    setAutoFillBackground(true);

    QPalette chalk = palette();
    chalk.setColor(QPalette::WindowText, Qt::white);
    for (const label_definition& definition : labels) {
        auto* label = new QLabel(definition.text, this);
        label->setObjectName(definition.name);
        label->setFont(window_font("Comic Sans MS", 14.25));
        label->setPalette(chalk);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(definition.word_wrap);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (definition.width == 0) {
            label->move(twips_rect(definition.left, definition.top, 0, 0).topLeft());
            label->adjustSize();
        } else {
            label->setGeometry(twips_rect(definition.left, definition.top, definition.width, definition.height));
        }
    }

    CONTINUE_COMMAND = new QPushButton("Exit", this);
    CONTINUE_COMMAND->setObjectName("CONTINUE_COMMAND");
    CONTINUE_COMMAND->setGeometry(twips_rect(4320, 4080, 975, 375));
    CONTINUE_COMMAND->setFont(window_font("Arial", 9.75));
    QPalette face = CONTINUE_COMMAND->palette();
    face.setColor(QPalette::Button, QColor(192, 192, 192));
    CONTINUE_COMMAND->setPalette(face);
    connect(CONTINUE_COMMAND, &QPushButton::clicked, this, &Good_bye_form::CONTINUE_COMMAND_Click);
    // The only control that takes the focus, so it has it when the window opens.
    CONTINUE_COMMAND->setFocus();
}

void Good_bye_form::on_load() { center_on_screen(app_.os, -200.0F); }

void Good_bye_form::CONTINUE_COMMAND_Click() { app_.os.end_program(); }

void Good_bye_form::on_unload(std::int16_t& cancel) {
    (void)cancel;
    app_.os.end_program();
}

void Good_bye_form::paintEvent(QPaintEvent* event) {
    form::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(0, 0, goodbye_bitmap_);
}

}  // namespace kestrane
