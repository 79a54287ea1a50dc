#include "common/labels.h"

#include "common/fonts.h"
#include "common/twips.h"

namespace kestrane {

void set_up_chalk_label(QLabel* label, const chalk_label& definition) {
    label->setObjectName(definition.name);
    label->setText(QString::fromUtf8(definition.caption));
    label->setTextFormat(Qt::PlainText);
    label->setFont(window_font("Comic Sans MS", definition.points, definition.bold));
    QPalette chalk = label->parentWidget()->palette();
    chalk.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(chalk);
    label->setAlignment(definition.alignment | Qt::AlignTop);
    label->setWordWrap(definition.word_wrap);
    if (definition.width == 0) {
        // Sized once font and wrapping are set.
        label->move(twips_rect(definition.left, definition.top, 0, 0).topLeft());
        label->adjustSize();
    } else {
        label->setGeometry(twips_rect(definition.left, definition.top, definition.width, definition.height));
    }
}

QLabel* add_chalk_label(QWidget* window, const chalk_label& definition) {
    auto* label = new QLabel(window);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    set_up_chalk_label(label, definition);
    return label;
}

}  // namespace kestrane
