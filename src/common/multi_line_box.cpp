#include "common/multi_line_box.h"

#include <QMimeData>
#include <QTextDocument>

namespace kestrane {

multi_line_box::multi_line_box(QWidget* parent, const multi_line_box_settings& settings) : QPlainTextEdit(parent) {
    if (settings.read_only) {
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setFocusPolicy(Qt::StrongFocus);
    }
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(settings.vertical_scroll_bar);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(settings.wrap);
}

// The document keeps one block per line: CR LF, like a lone CR or LF, ends a
// block, and every block break reads back as CR LF.
void multi_line_box::set_text(const QString& text) { setPlainText(text); }

QString multi_line_box::text() const {
    // The raw text keeps what the user typed (no-break spaces included); only
    // the breaks between blocks and lines are rewritten.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

namespace {

bool offers_data(const QMimeData* source) { return source != nullptr && !source->formats().isEmpty(); }

}  // namespace

bool multi_line_box::canInsertFromMimeData(const QMimeData* source) const {
    return offers_data(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void multi_line_box::insertFromMimeData(const QMimeData* source) {
    if (offers_data(source)) {
        QPlainTextEdit::insertFromMimeData(source);
    }
}

}  // namespace kestrane
