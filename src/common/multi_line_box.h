#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QTextOption>

namespace kestrane {

// What differs between the program's multi-line boxes.
struct multi_line_box_settings {
    // A read-only box still lets the user place the caret, select and copy.
    bool read_only;
    Qt::ScrollBarPolicy vertical_scroll_bar;
    QTextOption::WrapMode wrap;
};

// A multi-line text box for texts whose lines end in CR LF: each CR LF, like
// a lone CR or LF, shows as one line break, and text() gives the box's text,
// the user's edits included, with CR LF line ends. Tab moves on to the next
// control, as in every other box.
//
// Like a one-line box it takes up to longest_box_text characters (a line
// break counts one): an edit that would leave more is refused whole, however
// it comes, and refused() is emitted. set_text is not held to the limit.
class multi_line_box : public QPlainTextEdit {
    Q_OBJECT

public:
    multi_line_box(QWidget* parent, const multi_line_box_settings& settings);

    void set_text(const QString& text);
    QString text() const;

signals:
    void refused();

protected:
    // Qt 6.4 crashes on a paste or drop that offers no format at all, as
    // from a clipboard or selection that nobody owns: such data is refused.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Whether the box takes the text inserted in place of the selection of
    // the cursor. When it does not, refused() is emitted.
    bool takes(const QTextCursor& at, const QString& inserted);
};

}  // namespace kestrane
