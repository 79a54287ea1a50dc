/*
 * Styles and places caption labels: place_label either wraps a label within its place or grows a
 * one-line label around its caption, and set_up_chalk_label styles a label and then places it
 * there or sizes it to its caption.
 */
#include "common/labels.h"

#include <QFontMetricsF>
#include <QStyle>
#include <cmath>

#include "common/fonts.h"
#include "common/twips.h"

namespace kestrane {

void place_label(QLabel* label, const QRect& place) {
    const QFontMetricsF metrics(label->font());
    // Fewer than two lines fit: with line spacing 16 and height 15, any place under 31 pixels high
    // counts as one line.
    const bool one_line = place.height() < metrics.lineSpacing() + metrics.height();
    label->setWordWrap(!one_line);
    if (!one_line) {
        label->setGeometry(place);
        return;
    }
    // As the label lays the caption out; a blank at its end shows nothing.
    QString caption_text = label->text();
    while (caption_text.endsWith(QLatin1Char(' '))) {
        caption_text.chop(1);
    }
    // Rounded up, so a caption wider by a fraction of a pixel still grows the label.
    const QSizeF drawn = metrics.boundingRect(QRectF(place), static_cast<int>(label->alignment()), caption_text).size();
    const QSize caption(static_cast<int>(std::ceil(drawn.width())), static_cast<int>(std::ceil(drawn.height())));
    // Grown about the caption's alignment, so a centred caption stays centred.
    label->setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, label->alignment(), place.size().expandedTo(caption), place));
}

void set_up_chalk_label(QLabel* label, const chalk_label& definition) {
    label->setObjectName(definition.name);
    label->setText(QString::fromUtf8(definition.caption));
    label->setTextFormat(Qt::PlainText);
    label->setFont(window_font("Comic Sans MS", definition.points, definition.bold));
    // The palette starts from the parent's, so the label needs a parent window here.
    QPalette chalk = label->parentWidget()->palette();
    chalk.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(chalk);
    label->setAlignment(definition.alignment | Qt::AlignTop);
    if (definition.width == 0) {
        // Sized once the font is set.
        label->move(twips_rect(definition.left, definition.top, 0, 0).topLeft());
        label->adjustSize();
    } else {
        place_label(label, twips_rect(definition.left, definition.top, definition.width, definition.height));
    }
}

QLabel* add_chalk_label(QWidget* window, const chalk_label& definition) {
    auto* label = new QLabel(window);
    // Clicks fall through to the window behind.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    set_up_chalk_label(label, definition);
    return label;
}

}  // namespace kestrane
