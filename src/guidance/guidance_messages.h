#pragma once

#include <QString>

#include "common/platform.h"

namespace kestrane {

// Named in two places: the end of the selective-colleges text and tip 1.
inline constexpr const char* search_engine_address = "http://www.yahoo.com";
inline constexpr const char* bookstore_address = "http://www.amazon.com";

QString primary_help_text();
QString selective_help_text();
// The four tips joined by two carriage returns, nothing after the last.
QString best_tips_prompt();

// The Click handlers of the three guidance items of the Help menu.
void show_primary_guidance(platform& os);
void show_best_tips(platform& os);
void show_selective_guidance(platform& os);

}  // namespace kestrane
