/*
 * Words a failed file write as an error, with a hint chosen from the system error code.
 * cannotWrite joins unwrittenText's text with writeFailureHint's hint and reports them as a
 * failure.
 */
#include "cli/WriteFailure.h"

#include "cli/Say.h"

#include <cerrno>

namespace {

std::string folderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    // A bare file name has no parent path, so its folder is the current one, ".".
    return folder.empty() ? std::string(".") : folder.string();
}

} // namespace

std::string unwrittenText(const std::filesystem::path& file, std::error_code reason) {
    std::string text = file.string() + " could not be written";
    if (reason) text += ": " + reason.message();
    return text;
}

std::string writeFailureHint(const std::filesystem::path& file, std::error_code reason) {
    const std::string folder = folderOf(file);
    // Causes are tried in order and the first match gives the hint; codes that need no disk access
    // come before the folder test.
    if (reason == std::errc::permission_denied || reason == std::errc::operation_not_permitted)
        return "make " + folder + " writable for this user (chmod u+w " + folder +
               "), or write elsewhere";
    if (reason == std::errc::read_only_file_system)
        return folder + " is on a read-only file system; write elsewhere";
    // Disk quota has no std::errc value, so it is compared by its raw errno number.
    if (reason == std::errc::no_space_on_device || reason.value() == EDQUOT)
        return "free some space on the disk of " + folder + ", then try again";
    std::error_code ignored;
    // Any error while testing counts as no folder. E.g. ENOENT for "out/x.json" with out missing
    // gives the mkdir hint, but for "x.json" the folder "." exists and the last, general hint is
    // given.
    bool folderExists = std::filesystem::is_directory(
        file.parent_path().empty() ? "." : file.parent_path(), ignored);
    if (!folderExists &&
        (reason == std::errc::no_such_file_or_directory || reason == std::errc::not_a_directory))
        return "the folder " + folder + " does not exist; make it (mkdir -p " + folder +
               ") or write elsewhere";
    if (reason == std::errc::is_a_directory) return file.string() + " is a folder; name a file";
    return "check that " + folder + " is a folder this user can write to";
}

Exit cannotWrite(std::string_view command, const std::filesystem::path& file,
                 std::error_code reason, std::string_view what) {
    std::string text = what.empty() ? std::string() : std::string(what) + ": ";
    return failure(command, text + unwrittenText(file, reason), writeFailureHint(file, reason));
}
