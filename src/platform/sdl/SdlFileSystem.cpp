#include "platform/sdl/SdlFileSystem.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/headless/DirectoryFileSystem.h"

namespace engine {

namespace {

struct RwCloser {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};

}  // namespace

SdlFileSystem::SdlFileSystem(std::string root, std::size_t maxFileSize)
    : root_(std::move(root)), maxFileSize_(maxFileSize) {
    if (!root_.empty() && root_.back() != '/') root_ += '/';
}

std::optional<std::string> SdlFileSystem::readFile(std::string_view path, std::string& error) {
    // The same path rules as the folder reader, so a path that works here works there.
    error = DirectoryFileSystem::checkPath(path);
    if (!error.empty()) return std::nullopt;

    const std::string full = root_ + std::string(path);
#ifndef __ANDROID__
    // On a real folder only regular files are opened: a directory would read as an empty
    // or endless file, and a pipe or a device would hang the game waiting for bytes.
    std::error_code ec;
    const auto status = std::filesystem::status(full, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = "not a file";
        return std::nullopt;
    }
#endif
    std::unique_ptr<SDL_RWops, RwCloser> rw(SDL_RWFromFile(full.c_str(), "rb"));
    if (!rw) {
        error = "no such file";
        return std::nullopt;
    }
    const Sint64 size = SDL_RWsize(rw.get());
    if (size < 0) {
        error = std::string("could not be read (") + SDL_GetError() + ")";
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(size) > maxFileSize_) {
        error = "file is too large (" + std::to_string(size) + " bytes; the limit is " +
                std::to_string(maxFileSize_) + " bytes)";
        return std::nullopt;
    }
    std::string data(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    while (got < data.size()) {
        const std::size_t n = SDL_RWread(rw.get(), data.data() + got, 1, data.size() - got);
        if (n == 0) break;  // a file that shrank while being read is cut short
        got += n;
    }
    data.resize(got);
    return data;
}

}  // namespace engine
