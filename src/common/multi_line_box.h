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
class multi_line_box : public QPlainTextEdit {
    Q_OBJECT

public:
    multi_line_box(QWidget* parent, const multi_line_box_settings& settings);

    void set_text(const QString& text);
    QString text() const;

protected:
    // Qt 6.4 crashes on a paste or drop that offers no format at all, as
    // from a clipboard or selection that nobody owns: such data is refused.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace kestrane
