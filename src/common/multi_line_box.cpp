#include "common/multi_line_box.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocument>

#include "common/text_limit.h"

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

// What a key press types into a box, as Qt decides it: Enter a line break,
// and text that is not a control character nor typed with Ctrl.
QString typed_text(const QKeyEvent* event) {
    if (event->matches(QKeySequence::InsertParagraphSeparator) || event->matches(QKeySequence::InsertLineSeparator)) {
        return QStringLiteral("\n");
    }
    const QString text = event->text();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (text.isEmpty() || text.front().category() == QChar::Other_Control || modifiers == Qt::ControlModifier ||
        modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        return {};
    }
    return text;
}

}  // namespace

bool multi_line_box::takes(const QTextCursor& at, const QString& inserted) {
    const qsizetype kept = document()->characterCount() - 1 - (at.selectionEnd() - at.selectionStart());
    // CR LF makes one line break.
    const qsizetype added = inserted.size() - inserted.count(QStringLiteral("\r\n"));
    if (isReadOnly() || inserted.isEmpty() || box_takes(kept, added)) {
        return true;
    }
    emit refused();
    return false;
}

bool multi_line_box::canInsertFromMimeData(const QMimeData* source) const {
    return offers_data(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void multi_line_box::insertFromMimeData(const QMimeData* source) {
    // Every paste and drop comes here: keys, the middle button, the context
    // menu.
    if (offers_data(source) && takes(textCursor(), source->text())) {
        QPlainTextEdit::insertFromMimeData(source);
    }
}

void multi_line_box::keyPressEvent(QKeyEvent* event) {
    if (!takes(textCursor(), typed_text(event))) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void multi_line_box::inputMethodEvent(QInputMethodEvent* event) {
    if (!takes(textCursor(), event->commitString())) {
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void multi_line_box::dropEvent(QDropEvent* event) {
    // Text dragged within the box moves, and takes nothing more; text from
    // elsewhere is refused here, before the place it came from gives it up.
    const bool moving_within =
        (event->source() == this || event->source() == viewport()) && event->dropAction() == Qt::MoveAction;
    const QMimeData* dropped = event->mimeData();
    if (!moving_within && offers_data(dropped) &&
        !takes(cursorForPosition(event->position().toPoint()), dropped->text())) {
        event->ignore();
        // Takes away the caret that showed where the text would go.
        QDragLeaveEvent leave;
        QPlainTextEdit::dragLeaveEvent(&leave);
        return;
    }
    QPlainTextEdit::dropEvent(event);
}

}  // namespace kestrane
