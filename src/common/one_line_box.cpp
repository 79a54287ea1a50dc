#include "common/one_line_box.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QValidator>
#include <limits>

#include "common/text_limit.h"

namespace kestrane {

namespace {

// Refuses every edit past the limit, typing included. Qt takes such an edit
// back one character at a time, moving the text after the caret each time,
// so the ways that bring long texts are also checked before they reach Qt.
class text_limit_validator : public QValidator {
public:
    explicit text_limit_validator(QLineEdit* box) : QValidator(box), box_(box) {}

    State validate(QString& input, int& position) const override {
        (void)position;
        // An edit leaves a step to undo; a text that the program sets leaves
        // none, and is taken whole.
        return box_takes(input.size(), 0) || !box_->isUndoAvailable() ? Acceptable : Invalid;
    }

private:
    const QLineEdit* box_;
};

}  // namespace

one_line_box::one_line_box(QWidget* parent) : QLineEdit(parent) {
    // Qt's own limit, 32,767 unless set, cuts a longer paste silently.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new text_limit_validator(this));
    connect(this, &QLineEdit::inputRejected, this, &one_line_box::refused);
}

bool one_line_box::takes(const QString& inserted, bool replacing_selection) const {
    return box_takes(text().size() - (replacing_selection ? selectionLength() : 0), inserted.size());
}

bool one_line_box::takes_paste(QClipboard::Mode mode) const {
    return takes(QGuiApplication::clipboard()->text(mode), true);
}

void one_line_box::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        // As in Qt, Ctrl+Shift+Insert pastes the selection.
        const bool selection =
            event->key() == Qt::Key_Insert && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        if (!takes_paste(selection ? QClipboard::Selection : QClipboard::Clipboard)) {
            event->accept();
            emit refused();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void one_line_box::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the selection at the caret; nothing selected
    // in the box is replaced.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && !isReadOnly() && clipboard->supportsSelection() &&
        !takes(clipboard->text(QClipboard::Selection), false)) {
        event->accept();
        emit refused();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void one_line_box::dropEvent(QDropEvent* event) {
    // A drop adds its text, also one dragged from the box itself.
    const QString dropped = event->mimeData()->text();
    if (!dropped.isNull() && !isReadOnly() && !takes(dropped, false)) {
        event->ignore();
        // Takes away the caret that showed where the text would go.
        QDragLeaveEvent leave;
        QLineEdit::dragLeaveEvent(&leave);
        emit refused();
        return;
    }
    QLineEdit::dropEvent(event);
}

void one_line_box::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // Qt's Paste item, found by Qt's own caption, pastes after the check.
    const QString paste_caption = QLineEdit::tr("&Paste");
    for (QAction* item : menu->actions()) {
        if (item->text().section(QLatin1Char('\t'), 0, 0) == paste_caption) {
            item->disconnect(this);
            connect(item, &QAction::triggered, this, [this] {
                if (takes_paste(QClipboard::Clipboard)) {
                    paste();
                } else {
                    emit refused();
                }
            });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

}  // namespace kestrane
