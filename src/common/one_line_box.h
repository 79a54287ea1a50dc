#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QString>

namespace kestrane {

// A one-line text box that takes any entry up to longest_box_text characters.
// An edit that would make its text longer is refused whole, however it comes
// (typed, pasted with the keyboard, the middle button or the context menu, or
// dropped), and refused() is emitted. The program's own setText is not held
// to the limit.
class one_line_box : public QLineEdit {
    Q_OBJECT

public:
    explicit one_line_box(QWidget* parent);

signals:
    void refused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Whether the box takes the text inserted at the caret, in place of the
    // selection when replacing_selection.
    bool takes(const QString& inserted, bool replacing_selection) const;
    // Whether the box takes a paste from the clipboard in that mode.
    bool takes_paste(QClipboard::Mode mode) const;
};

}  // namespace kestrane
