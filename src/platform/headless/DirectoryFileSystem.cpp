/*
 * Turns a path relative to root_ into the whole content of that file, as raw bytes. readFile()
 * first has checkPath() judge the text of the path, then asks the file system whether it is a
 * regular file within the size limit, and only then opens it. Each refusal ends the read with
 * nullopt and a reason in error.
 */
#include "platform/headless/DirectoryFileSystem.h"

#include <cctype>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

// Rounds up to whole megabytes, so a file just over a limit never reads as equal to it: 16777217
// bytes gives "17 MB" against a limit of "16 MB".
std::string sizeText(std::uintmax_t bytes) {
    constexpr std::uintmax_t mb = 1u << 20;
    if (bytes < mb) return std::to_string(bytes) + " bytes";
    return std::to_string((bytes + mb - 1) / mb) + " MB";
}

}  // namespace

DirectoryFileSystem::DirectoryFileSystem(std::filesystem::path root, std::size_t maxFileSize)
    : root_(std::move(root)), maxFileSize_(maxFileSize) {}

std::string DirectoryFileSystem::checkPath(std::string_view path) {
    if (path.empty()) return "no file name given";
    if (path.find('\0') != std::string_view::npos) return "the file name holds a zero byte";
    // The same rules as inside an Android package: relative, '/' or '\' between folders.
    const bool drive =
        path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
    if (path.front() == '/' || path.front() == '\\' || drive)
        return "absolute paths are not allowed; give a path inside the asset folder";
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..")
            return "paths may not go up out of the asset folder (\"..\")";
        // Whole parts are compared, so "a/../b" is refused while "a..b" passes. After the last
        // part start is size + 1, which ends the loop.
        start = end + 1;
    }
    return {};
}

std::optional<std::string> DirectoryFileSystem::readFile(std::string_view path,
                                                         std::string& error) {
    // An empty answer means the path passed, so error is already empty when the read succeeds.
    error = checkPath(path);
    if (!error.empty()) return std::nullopt;

    const std::filesystem::path full = root_ / std::filesystem::path(path);
    std::error_code ec;
    const auto status = std::filesystem::status(full, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "no such file";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "not a file";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(full, ec);
    if (ec) {
        error = "could not be read (" + ec.message() + ")";
        return std::nullopt;
    }
    // Checked before the buffer is made, so the limit bounds memory too; a file of exactly
    // maxFileSize_ bytes is accepted.
    if (size > maxFileSize_) {
        error = "file is too large (" + sizeText(size) + "; the limit is " +
                sizeText(maxFileSize_) + ")";
        return std::nullopt;
    }

    std::ifstream in(full, std::ios::binary);
    if (!in) {
        error = "could not be opened";
        return std::nullopt;
    }
    std::string data(static_cast<std::size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    // A file that shrank while being read is cut short; one that grew is read as it was.
    data.resize(static_cast<std::size_t>(in.gcount()));
    // A short read sets only the eof and fail bits, so a file that shrank still counts as read.
    if (in.bad()) {
        error = "could not be read";
        return std::nullopt;
    }
    return data;
}

}  // namespace engine
