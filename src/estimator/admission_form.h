#pragma once

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <array>
#include <cstdint>
#include <string>

#include "common/form.h"
#include "common/multi_line_box.h"
#include "common/one_line_box.h"
#include "common/program.h"
#include "estimator/submit_form.h"

namespace kestrane {

// The main window: the profile, "Submit Form", the results and the menus.
//
// The three option buttons are the group Option1: each is named "Option1" and
// carries its index (0 to 2) in the property "index".
class admission_form : public form {
    Q_OBJECT

public:
    explicit admission_form(program& app);

    // Puts the list of the selected category into the category box.
    void show_category_list();

protected:
    void on_load() override;
    void on_unload(std::int16_t& cancel) override;

private:
    void build_controls(QWidget* client);
    void build_menus(QMenuBar* bar);
    void connect_handlers();

    // An edit that a box refused: the user hears it.
    void refuse_entry();

    void Command1_Click();
    void carry_out(const submit_effect& effect);
    void print_all_menu_Click();
    void print_primary_menu_Click();

    program& app_;

    one_line_box* Text1 = nullptr;
    one_line_box* Text2 = nullptr;
    one_line_box* Text21 = nullptr;
    one_line_box* Text4 = nullptr;
    one_line_box* Text5 = nullptr;
    one_line_box* Text6 = nullptr;
    one_line_box* Text7 = nullptr;
    one_line_box* Text8 = nullptr;
    one_line_box* Text12 = nullptr;
    one_line_box* Text3 = nullptr;
    one_line_box* Text9 = nullptr;
    multi_line_box* Text13 = nullptr;
    multi_line_box* Text10 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    QButtonGroup* Option1_group = nullptr;

    QAction* print_all_menu = nullptr;
    QAction* print_primary_menu = nullptr;
    QAction* exit_menu = nullptr;
    QAction* about_menu = nullptr;
    QAction* class_menu = nullptr;
    QAction* sat_menu = nullptr;
    QAction* extra_menu = nullptr;
    QAction* primary_menu = nullptr;
    QAction* best_menu = nullptr;
    QAction* selective_menu = nullptr;

    // The band lists of the last press whose checks passed.
    QString primary_list;
    QString safety_list;
    QString reach_list;
};

}  // namespace kestrane
