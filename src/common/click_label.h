#pragma once

#include <QLabel>

class QMouseEvent;

namespace kestrane {

// A click is a left press and release on the same widget.
class click_tracker {
public:
    void press(QMouseEvent* event);
    // True when the release ends a click on the widget.
    bool release(const QWidget& widget, QMouseEvent* event);

private:
    bool pressed_ = false;
};

// A label that takes the clicks on it: it reports a left click and never
// passes one on to the window behind it.
class click_label : public QLabel {
    Q_OBJECT

public:
    explicit click_label(QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    click_tracker clicks_;
};

}  // namespace kestrane
