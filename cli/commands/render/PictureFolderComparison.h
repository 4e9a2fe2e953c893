#pragma once
#include "cli/Exit.h"
#include "platform/ui/render/PictureComparison.h"

#include <filesystem>
#include <string>
#include <vector>

// One picture of a folder set beside the one of the same name in an older folder.
struct ComparedPicture {
    enum class Status { changed, added, missing, unreadable, same };
    std::string file;
    Status status = Status::same;
    platform::ui::PictureDifference difference; // for pictures in both folders
};

// Compares the pictures `render --all` wrote into `newDir` (as its index.json lists them) with
// those of the same name in `oldDir`, writes a diff picture of each changed one into
// newDir/compare/ and the report newDir/compare.html (old, new and diff side by side, changed
// first). Pictures only in `oldDir` are missing, only in `newDir` added. False with `problem`
// set when the folders or the report could not be read or written.
bool compareFolders(const std::filesystem::path& newDir, const std::filesystem::path& oldDir,
                    std::vector<ComparedPicture>& pictures, std::string& problem,
                    const platform::ui::ComparisonTolerance& tolerance = {});

const char* name(ComparedPicture::Status status);

// compareFolders for `render --all --compare OLD`: lists every picture that is not the same
// (changed, added, missing, unreadable) and where the report is; No when any changed.
Exit compareRendered(const std::filesystem::path& newDir, const std::filesystem::path& oldDir);
