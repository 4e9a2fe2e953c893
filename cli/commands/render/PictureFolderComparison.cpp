/*
 * Compares the PNGs a `render --all` run listed in its index.json with same-named PNGs in an older
 * folder, and writes an HTML report beside the new pictures. compareFolders reads the index and
 * lists the old folder's PNGs. It makes compare/old and compare/diff, sorts each picture into a
 * status, and for changed ones writes a diff picture and a copy of the old one. It then orders the
 * results by status and writes compare.html through report. compareRendered is the command-line
 * wrapper: it prints every picture whose status is not same and fails when any changed.
 */
#include "cli/commands/render/PictureFolderComparison.h"

#include "cli/Exit.h"
#include "cli/WriteFailure.h"
#include "platform/foundation/files/Files.h"
#include "platform/foundation/json/Json.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
namespace ui = platform::ui;

namespace {

// Gives nothing when the file cannot be read; otherwise the whole file as a string.
std::optional<std::string> contentOf(const fs::path& file) {
    auto bytes = platform::readAll(file);
    if (!bytes) return std::nullopt;
    return std::string(bytes->view());
}

// The pictures a render --all wrote, as its index names them; none when there is no index, or
// it is not one: an object whose "pictures" are objects, each with its "file" as a string.
std::optional<std::vector<std::string>> indexedPictures(const fs::path& dir) {
    auto bytes = platform::readAll(dir / "index.json");
    if (!bytes) return std::nullopt;
    platform::JsonDocument index(*bytes);
    std::vector<std::string> files;
    bool listed = false;
    // Takes the "file" string of one picture object and skips its other members; a non-string
    // "file" fails the whole read, and a picture with no "file" adds nothing.
    auto readPicture = [&](platform::JsonValue& picture) {
        return picture.readObject([&](std::string_view key, platform::JsonValue& member) {
            if (key != "file") return member.skip();
            std::string_view file;
            if (!member.readString(file)) return false;
            files.emplace_back(file);
            return true;
        });
    };
    // `listed` tells an index with an empty "pictures" array, which gives an empty list, from one
    // with no "pictures" member at all, which gives none.
    bool read = index.read("an object", [&](platform::JsonValue& root) {
        return root.readObject([&](std::string_view key, platform::JsonValue& member) {
            if (key != "pictures") return member.skip();
            listed = true;
            return member.readArray(readPicture);
        });
    });
    if (!read || !listed) return std::nullopt;
    return files;
}

// Names only, not paths, of regular files directly in the folder whose extension is exactly
// ".png". A folder that cannot be listed gives an empty set.
std::set<std::string> pngsIn(const fs::path& dir) {
    std::set<std::string> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error))
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            files.insert(entry.path().filename().string());
    return files;
}

// Replaces the four characters that matter in HTML text and in double-quoted attributes; single
// quotes pass through, which is enough because image quotes with double quotes.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Takes a fraction, so 0.0125 becomes "1.250%".
std::string percent(double share) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f%%", share * 100);
    return buffer;
}

// Sources are relative to compare.html, which sits in the new folder: new pictures at its top,
// copies in compare/old and compare/diff.
std::string image(const std::string& src, const std::string& alt) {
    return "<img src=\"" + escaped(src) + "\" alt=\"" + escaped(alt) + "\">";
}

std::string report(const std::vector<ComparedPicture>& pictures, const fs::path& oldDir,
                   const ui::ComparisonTolerance& tolerance) {
    std::size_t changed = std::count_if(pictures.begin(), pictures.end(), [](auto& p) {
        return p.status == ComparedPicture::Status::changed;
    });
    std::string html =
        "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>Pictures compared</title><style>"
        "body{font:14px system-ui,sans-serif;margin:24px;color:#1d1d1f}"
        "table{border-collapse:collapse}td,th{padding:8px;border-bottom:1px solid #ddd;"
        "vertical-align:top;text-align:left}img{max-width:344px;background:"
        "repeating-conic-gradient(#eee 0 25%,#fff 0 50%) 0 0/16px 16px}"
        ".changed{color:#c00}.added,.missing,.unreadable{color:#a60}</style></head><body>\n"
        "<h1>Pictures compared</h1>\n<p>" +
        std::to_string(changed) + " of " + std::to_string(pictures.size()) +
        " pictures changed against " + escaped(oldDir.string()) +
        ". A pixel counts when a channel differs by more than " +
        std::to_string(tolerance.channel) +
        " of 255; fainter differences count when they cover more than " +
        percent(tolerance.noiseShare) +
        " of the picture. Diff pictures: changed pixels magenta, faint ones orange.</p>\n"
        "<table><tr><th>Picture</th><th>Old</th><th>New</th><th>Diff</th></tr>\n";
    for (const ComparedPicture& p : pictures) {
        const std::string status = name(p.status);
        html += "<tr><td><strong>" + escaped(p.file) + "</strong><br><span class=\"" + status +
                "\">" + status + "</span>";
        // Only same and changed pictures were compared, so only they have a pixel count; the
        // others keep a default difference.
        if (p.status == ComparedPicture::Status::changed ||
            p.status == ComparedPicture::Status::same) {
            html += "<br>" + std::to_string(p.difference.changed) + " pixels (" +
                    percent(p.difference.changedShare()) + ")";
            if (p.difference.sizeChanged) html += "<br>size changed";
        }
        html += "</td><td>";
        // Old copies exist only for changed and missing pictures, and diffs only for changed ones,
        // because only those are written by compareFolders.
        bool hasOld = p.status == ComparedPicture::Status::changed ||
                      p.status == ComparedPicture::Status::missing;
        bool hasNew = p.status != ComparedPicture::Status::missing;
        bool hasDiff = p.status == ComparedPicture::Status::changed;
        if (hasOld) html += image("compare/old/" + p.file, "old " + p.file);
        html += "</td><td>";
        if (hasNew) html += image(p.file, "new " + p.file);
        html += "</td><td>";
        if (hasDiff) html += image("compare/diff/" + p.file, "diff " + p.file);
        html += "</td></tr>\n";
    }
    return html + "</table></body></html>\n";
}

// On failure `problem` gets the failure text and a hint on a second line, ready for
// compareRendered to print.
bool write(const fs::path& file, std::string_view bytes, std::string& problem) {
    std::error_code reason;
    if (platform::replaceAll(file, bytes, &reason)) return true;
    problem = unwrittenText(file, reason) + "\nhint: " + writeFailureHint(file, reason);
    return false;
}

} // namespace

// The strings double as the CSS classes the report styles; the final return covers values outside
// the enum.
const char* name(ComparedPicture::Status status) {
    switch (status) {
    case ComparedPicture::Status::changed:
        return "changed";
    case ComparedPicture::Status::added:
        return "added";
    case ComparedPicture::Status::missing:
        return "missing";
    case ComparedPicture::Status::unreadable:
        return "unreadable";
    case ComparedPicture::Status::same:
        return "same";
    }
    return "same";
}

bool compareFolders(const fs::path& newDir, const fs::path& oldDir,
                    std::vector<ComparedPicture>& pictures, std::string& problem,
                    const ui::ComparisonTolerance& tolerance) {
    std::error_code error;
    // A path whose check fails counts as not a folder.
    if (!fs::is_directory(oldDir, error)) {
        problem = oldDir.string() + " is not a folder";
        return false;
    }
    auto written = indexedPictures(newDir);
    if (!written) {
        problem = "no index.json of pictures in " + newDir.string();
        return false;
    }
    // Each old name matched below is erased, so what is left afterwards exists only in the old
    // folder and becomes missing.
    std::set<std::string> olds = pngsIn(oldDir);
    fs::create_directories(newDir / "compare" / "old", error);
    fs::create_directories(newDir / "compare" / "diff", error);
    // One error code serves both calls and is checked once, after both folders are made.
    if (error) {
        problem = "cannot make " + (newDir / "compare").string() + ": " + error.message();
        return false;
    }

    pictures.clear();
    for (const std::string& file : *written) {
        ComparedPicture picture{file, ComparedPicture::Status::same, {}};
        // A name with no old PNG of the same name is added; an indexed name not ending in ".png"
        // can never match, since pngsIn keeps only those.
        if (!olds.erase(file)) {
            picture.status = ComparedPicture::Status::added;
            pictures.push_back(std::move(picture));
            continue;
        }
        auto oldBytes = contentOf(oldDir / file);
        auto newBytes = contentOf(newDir / file);
        auto oldImage = oldBytes ? ui::readPng(*oldBytes) : std::nullopt;
        auto newImage = newBytes ? ui::readPng(*newBytes) : std::nullopt;
        // A file that cannot be read or decoded on either side is unreadable, with no copies
        // written.
        if (!oldImage || !newImage) {
            picture.status = ComparedPicture::Status::unreadable;
            pictures.push_back(std::move(picture));
            continue;
        }
        picture.difference = ui::comparePictures(*oldImage, *newImage, tolerance);
        if (picture.difference.counts) {
            picture.status = ComparedPicture::Status::changed;
            auto diff = ui::writePng(picture.difference.marked);
            // A diff that cannot be encoded, or a failed write below, ends the whole comparison
            // without a report.
            if (!diff) {
                problem = "cannot make the diff picture of " + file;
                return false;
            }
            if (!write(newDir / "compare" / "diff" / file, *diff, problem) ||
                !write(newDir / "compare" / "old" / file, *oldBytes, problem))
                return false;
        }
        picture.difference.marked = {}; // written or not needed: free the pixels
        pictures.push_back(std::move(picture));
    }
    // A missing picture is listed even when its old file cannot be read; then no copy is made.
    for (const std::string& file : olds) {
        ComparedPicture picture{file, ComparedPicture::Status::missing, {}};
        auto oldBytes = contentOf(oldDir / file);
        if (oldBytes && !write(newDir / "compare" / "old" / file, *oldBytes, problem)) return false;
        pictures.push_back(std::move(picture));
    }
    // Changed first, then added, missing and unreadable; each group in the order drawn.
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const ComparedPicture& a, const ComparedPicture& b) {
                         // The order follows the enum's declaration, so same pictures come last,
                         // and reordering the enum reorders the report.
                         return static_cast<int>(a.status) < static_cast<int>(b.status);
                     });
    return write(newDir / "compare.html", report(pictures, oldDir, tolerance), problem);
}

Exit compareRendered(const fs::path& newDir, const fs::path& oldDir) {
    std::vector<ComparedPicture> pictures;
    std::string problem;
    // Every failure of compareFolders, including a failed write, is reported as a usage error.
    if (!compareFolders(newDir, oldDir, pictures, problem)) {
        std::cerr << "error: render: --compare: " << problem << "\n";
        return Exit::Usage;
    }
    bool anyChanged = false;
    for (const ComparedPicture& p : pictures) {
        if (p.status == ComparedPicture::Status::same) continue;
        // Only changed pictures make the run fail; added, missing and unreadable ones are printed
        // but keep Exit::Done.
        anyChanged |= p.status == ComparedPicture::Status::changed;
        std::cout << name(p.status) << " " << p.file;
        if (p.status == ComparedPicture::Status::changed)
            std::cout << ": " << p.difference.changed
                      << " pixels (" + percent(p.difference.changedShare()) + ")";
        std::cout << "\n";
    }
    std::cout << "report: " << (newDir / "compare.html").string() << "\n";
    return anyChanged ? Exit::No : Exit::Done;
}
