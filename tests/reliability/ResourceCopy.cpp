/*
 * Gives a test a throwaway resource tree: the constructor makes the directory and fills it unless
 * told not to, and the other methods change files inside it.
 */
#include "ResourceCopy.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace reliability {
namespace {

namespace fs = std::filesystem;

std::string makeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "wobblet-resources-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary directory from " + pattern);
    }
    return pattern;
}

} // namespace

ResourceCopy::ResourceCopy(Contents contents) : root_(makeTempDir()) {
    if (contents == Contents::Everything) {
        fs::copy(WOBBLET_SOURCE_RESOURCES, root_, fs::copy_options::recursive);
    }
}

ResourceCopy::~ResourceCopy() {
    // The error_code overload reports a failure here instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void ResourceCopy::remove(const std::string& path) {
    // fs::remove returns false when nothing was there, so a mistyped path stops the test.
    if (!fs::remove(fs::path(root_) / path)) {
        throw std::runtime_error("no resource " + path + " to remove");
    }
}

void ResourceCopy::truncate(const std::string& path, double keptFraction) {
    const fs::path file = fs::path(root_) / path;
    // The cast drops the fraction: 0.5 of 101 bytes keeps 50.
    fs::resize_file(file, std::uintmax_t(double(fs::file_size(file)) * keptFraction));
}

void ResourceCopy::replace(const std::string& path, std::string_view bytes) {
    std::ofstream(fs::path(root_) / path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace reliability
