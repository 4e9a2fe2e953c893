/*
 * Warns once for each shared file whose check status is Unusable; missing and usable files stay
 * silent.
 */
#include "cli/UnusedFileNote.h"

#include "cli/Say.h"
#include "store/FileCheck.h"

void noteUnusedFiles(const larkspin::WidgetStore& store, std::string_view command) {
    for (const larkspin::FileCheck& check : store.checks()) {
        if (check.status != larkspin::FileCheck::Status::Unusable) continue;
        warning(command, check.file + " is there but not used (" + check.reason +
                             "); larkspin-widgets check says more");
    }
}
