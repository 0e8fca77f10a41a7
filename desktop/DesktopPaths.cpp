#include "desktop/DesktopPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace wobblet::desktop {

namespace fs = std::filesystem;

std::string executableDirectory() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

std::vector<std::string> resourceRootCandidates(const std::string& executableDir) {
    std::vector<std::string> candidates;
    if (!executableDir.empty()) {
        candidates.push_back(executableDir + "/Resources");
        candidates.push_back(executableDir + "/../share/wobblet/Resources");
    }
    candidates.emplace_back(WOBBLET_SOURCE_RESOURCES);
    candidates.emplace_back(WOBBLET_INSTALL_RESOURCES);
    return candidates;
}

std::optional<std::string> firstResourceRoot(const std::vector<std::string>& candidates) {
    for (const std::string& candidate : candidates) {
        std::error_code error;
        if (fs::is_directory(fs::path(candidate) / "config", error)) {
            return fs::weakly_canonical(candidate, error).string();
        }
    }
    return std::nullopt;
}

std::string defaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        return std::string(xdg) + "/wobblet/";
    }
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') {
        return std::string(home) + "/.local/share/wobblet/";
    }
    return {};
}

} // namespace wobblet::desktop
