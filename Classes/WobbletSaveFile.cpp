#include "WobbletSaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"

namespace {

namespace fs = std::filesystem;

// "user.json.tmp-XXXXXX"; older builds wrote "user.json.tmp".
const char* const kTemporaryMark = ".tmp";

std::vector<std::string> namesIn(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        names.push_back(entry->path().filename().string());
    }
    return names;
}

bool writeAll(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes a finished rename survive a power cut; a failure here loses nothing already on disk.
void syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

WobbletSaveFile::WobbletSaveFile(std::string path) : path_(std::move(path)) {
    const std::size_t slash = path_.find_last_of('/');
    directory_ = slash == std::string::npos ? "./" : path_.substr(0, slash + 1);
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

bool WobbletSaveFile::replace(const std::string& text) {
    sweepStaleTemporaries();
    return writeThroughTemporary(text);
}

// Only regular files of our name that nobody has written for a while: a temporary another running copy is
// writing now is seconds old at most. Its writer's process id would not do: another copy may run in another
// process namespace, and a dead writer's id may belong to a new process.
void WobbletSaveFile::sweepStaleTemporaries() const {
    const std::string prefix = name_ + kTemporaryMark;
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    for (const std::string& name : namesIn(directory_)) {
        const std::string path = directory_ + name;
        struct stat info {};
        if (name.starts_with(prefix) && ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            now - info.st_mtime >= kStaleTemporarySeconds && ::unlink(path.c_str()) == 0) {
            ++removed;
        }
    }
    if (removed > 0) {
        engine::log("removed %d temporary files that interrupted saves left in %s", removed,
                    directory_.c_str());
    }
}

// The temporary is made exclusively under a name of its own, so that no other save writes into it and no
// link or directory put in its way can take the text elsewhere.
bool WobbletSaveFile::writeThroughTemporary(const std::string& text) const {
    std::string temporary = path_ + kTemporaryMark + "-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        engine::log("cannot save %s: %s; the old file is kept", path_.c_str(), std::strerror(errno));
        return false;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temporary.c_str(), path_.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        engine::log("cannot save %s: %s; the old file is kept", path_.c_str(), std::strerror(error));
        return false;
    }
    syncDirectory(directory_);
    return true;
}
