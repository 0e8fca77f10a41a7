#pragma once
// Finding and reading files. A bare name is tried under each search path in list order, then under the
// resource root; an absolute path is taken as it is. The writable directory (where saves go) ends with '/'
// and is created when missing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& instance();

    // Directories relative to the resource root (or absolute). Replaces any earlier list.
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    void setResourceRoot(std::string directory);
    const std::string& resourceRoot() const { return resourceRoot_; }

    // The full path of the first match, or an empty string when the file is nowhere.
    std::string fullPathForFilename(std::string_view name) const;
    bool isFileExist(std::string_view fullPath) const;
    // The whole file as bytes, or nothing when it cannot be read.
    std::optional<std::string> getFileData(std::string_view fullPath) const;

    void setWritablePath(std::string directory);
    std::string writablePath() const;

    // Back to no search paths, no root and the default writable directory.
    void reset();

private:
    std::vector<std::string> searchPaths_;
    std::string resourceRoot_;
    std::string writablePath_;
};

} // namespace engine
