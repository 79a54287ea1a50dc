#pragma once

#include "common/click_label.h"
#include "common/form.h"
#include "common/program.h"

namespace kestrane {

// The program's title and maker over the splash picture. A click on the
// background, the title or the maker heading closes it.
class about_form : public form {
    Q_OBJECT

public:
    explicit about_form(program& app);

protected:
    void on_load() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void unload_on_click();

    program& app_;
    click_tracker clicks_;
};

}  // namespace kestrane
