#include "shell/Good_bye_form.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

#include "common/fonts.h"
#include "common/labels.h"
#include "common/twips.h"

namespace kestrane {

namespace {

// Places and sizes in twips; the first two are sized to their captions.
constexpr chalk_label labels[] = {
    {"goodbye_label", "Goodbye future college student !", 600, 600, 0, 0, 14.25, false, Qt::AlignLeft},
    {"enjoy_label", "Best of luck with your college admissions !", 600, 1320, 0, 0, 14.25, false, Qt::AlignLeft},
    {"Label1", "Visit our web site at http://www.velquistsoftware.com to find more educational software.", 600, 2160,
     8415, 870, 14.25, false, Qt::AlignLeft},
    {"Label2", "We also feature educational contests for cash prizes.", 600, 3360, 7215, 390, 14.25, false,
     Qt::AlignLeft},
};

const QColor board_teal(0, 128, 128);

// The application's style fills a button with a gradient that it works out
// from the palette's button colour. This keeps the style's outline, focus and
// pressed look, and paints the face at rest in the button colour itself.
class flat_face_style : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element == PE_PanelButtonCommand && !option->state.testFlag(State_Sunken)) {
            // Inside the outline and the light line within it.
            painter->fillRect(option->rect.adjusted(2, 2, -2, -2), option->palette.button());
        }
    }
};

}  // namespace

Good_bye_form::Good_bye_form(program& app)
    : form(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint),
      app_(app) {
    setObjectName("Good_bye_form");
    setWindowTitle("  Kestrane");
    setFixedSize(twips_to_size(9615, 5085));

    QPalette background = palette();
    background.setColor(QPalette::Window, board_teal);
    setPalette(background);
    setAutoFillBackground(true);
    set_picture(QPixmap(":/kestrane/goodbye_bitmap.bmp"));

    for (const chalk_label& definition : labels) {
        add_chalk_label(this, definition);
    }

    CONTINUE_COMMAND = new QPushButton("Exit", this);
    CONTINUE_COMMAND->setObjectName("CONTINUE_COMMAND");
    CONTINUE_COMMAND->setGeometry(twips_rect(4320, 4080, 975, 375));
    CONTINUE_COMMAND->setFont(window_font("Arial", 9.75));
    auto* face_style = new flat_face_style;
    face_style->setParent(CONTINUE_COMMAND);
    CONTINUE_COMMAND->setStyle(face_style);
    QPalette face = CONTINUE_COMMAND->palette();
    face.setColor(QPalette::Button, QColor(192, 192, 192));
    CONTINUE_COMMAND->setPalette(face);
    connect(CONTINUE_COMMAND, &QPushButton::clicked, this, &Good_bye_form::CONTINUE_COMMAND_Click);
    // The only control that takes the focus, so it has it when the window opens.
    CONTINUE_COMMAND->setFocus();
}

void Good_bye_form::on_load() { center_on_screen(app_.os, -200.0F); }

void Good_bye_form::CONTINUE_COMMAND_Click() { app_.end_program(); }

void Good_bye_form::on_unload(std::int16_t& cancel) {
    (void)cancel;
    app_.end_program();
}

}  // namespace kestrane
