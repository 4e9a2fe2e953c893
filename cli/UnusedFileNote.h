#pragma once
#include "store/WidgetStore.h"

#include <string_view>

// One line on stderr for each shared file that is there but not used (the widgets then show what
// they show without it), pointing at `check` for why.
void noteUnusedFiles(const larkspin::WidgetStore& store, std::string_view command);
