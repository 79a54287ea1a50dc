#pragma once

#include <QLabel>
#include <QPixmap>

#include "common/form.h"
#include "common/program.h"

namespace kestrane {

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
    bool pressed_ = false;
};

// The program's title and maker over the splash picture. A click on the
// background, the title or the maker heading closes it.
class about_form : public form {
    Q_OBJECT

  public:
    explicit about_form(program& app);

    const QPixmap& picture() const { return picture_; }

  protected:
    void on_load() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void unload_on_click();

    program& app_;
    QPixmap picture_;
    bool pressed_ = false;
};

}  // namespace kestrane
