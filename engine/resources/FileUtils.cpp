#include "engine/resources/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string withTrailingSlash(std::string directory) {
    if (!directory.empty() && directory.back() != '/') {
        directory += '/';
    }
    return directory;
}

// Where saves go when nobody chose: the XDG data directory, else ~/.local/share.
std::string defaultWritablePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return withTrailingSlash(xdg) + "wobblet/";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return withTrailingSlash(home) + ".local/share/wobblet/";
    }
    return "./wobblet/";
}

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

} // namespace

FileUtils& FileUtils::instance() {
    static FileUtils fileUtils;
    return fileUtils;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_ = std::move(paths);
}

void FileUtils::setResourceRoot(std::string directory) {
    resourceRoot_ = std::move(directory);
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    if (name.empty()) {
        return {};
    }
    const fs::path asked{std::string(name)};
    if (asked.is_absolute()) {
        return isRegularFile(asked) ? asked.string() : std::string();
    }
    const fs::path root{resourceRoot_};
    for (const std::string& searchPath : searchPaths_) {
        const fs::path directory{searchPath};
        const fs::path candidate = (directory.is_absolute() ? directory : root / directory) / asked;
        if (isRegularFile(candidate)) {
            return candidate.lexically_normal().string();
        }
    }
    const fs::path inRoot = root / asked;
    return isRegularFile(inRoot) ? inRoot.lexically_normal().string() : std::string();
}

bool FileUtils::isFileExist(std::string_view fullPath) const {
    return !fullPath.empty() && isRegularFile(fs::path{std::string(fullPath)});
}

std::optional<std::string> FileUtils::getFileData(std::string_view fullPath) const {
    if (!isFileExist(fullPath)) {
        return std::nullopt;
    }
    std::ifstream in{std::string(fullPath), std::ios::binary};
    if (!in) {
        return std::nullopt;
    }
    std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    return data;
}

void FileUtils::setWritablePath(std::string directory) {
    writablePath_ = withTrailingSlash(std::move(directory));
}

std::string FileUtils::writablePath() const {
    const std::string directory = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    std::error_code error;
    fs::create_directories(directory, error);
    if (error) {
        log("cannot create the writable directory %s: %s; saves will fail", directory.c_str(),
            error.message().c_str());
    }
    return directory;
}

void FileUtils::reset() {
    searchPaths_.clear();
    resourceRoot_.clear();
    writablePath_.clear();
}

} // namespace engine
