#pragma once
// A private copy of the repository's Resources/ in a temporary directory, for tests that take files away
// or damage them. Removed with the object.
#include <string>
#include <string_view>

namespace reliability {

class ResourceCopy {
public:
    enum class Contents { Everything, Nothing };
    explicit ResourceCopy(Contents contents = Contents::Everything);
    ~ResourceCopy();
    ResourceCopy(const ResourceCopy&) = delete;
    ResourceCopy& operator=(const ResourceCopy&) = delete;

    const std::string& root() const { return root_; }
    // Paths are relative to the root ("imagehd/game/images.plist").
    void remove(const std::string& path);
    // Keeps only the first part of the file, as an interrupted copy or download leaves it.
    void truncate(const std::string& path, double keptFraction);
    void replace(const std::string& path, std::string_view bytes);

private:
    std::string root_;
};

} // namespace reliability
