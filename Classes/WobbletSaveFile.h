#pragma once
// The profile's file on disk. A save goes to a temporary file of its own beside it, made exclusively,
// flushed and renamed over the file, so that a failure, a kill or another running copy of the game saving at
// the same moment leaves either the old file or a new one, whole. Temporaries that killed runs left are
// swept away. Main thread only; WobbletUser owns the one instance.
#include <string>

class WobbletSaveFile {
public:
    // A temporary untouched for this long belongs to no save in progress (a save takes milliseconds).
    static constexpr int kStaleTemporarySeconds = 60;

    WobbletSaveFile() = default;
    explicit WobbletSaveFile(std::string path);

    const std::string& path() const { return path_; }
    // Writes the text in place of the file. On failure logs why and keeps the old file.
    bool replace(const std::string& text);

private:
    void sweepStaleTemporaries() const;
    bool writeThroughTemporary(const std::string& text) const;

    std::string path_;
    std::string directory_; // with its trailing '/'
    std::string name_;
};
