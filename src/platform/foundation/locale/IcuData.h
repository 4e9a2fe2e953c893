#pragma once

namespace platform {

// ICU's data (locales, calendars, plural and break rules) at hand before ICU reads any of it.
// A program linked with ICU's shared libraries has it from the start. The data program links
// ICU's code alone, so that its start skips relocating ICU's libraries, and opens the system's
// data library the first time something asks for it (platform/icudata). Every function of
// foundation's that calls ICU for data asks first; the call is cheap after the first.
void needIcuData();

// How the data is opened in a program that links ICU's code alone; set before main.
void openIcuDataWith(void (*open)());

} // namespace platform
