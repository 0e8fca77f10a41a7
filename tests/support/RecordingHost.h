#pragma once
// The tests' form of the four host functions: it records every call and answers getLanguage with the
// locale a test chose.
#include <string>
#include <vector>

namespace wobblet::test {

struct RecordingHost {
    static RecordingHost& instance();
    void reset() { *this = RecordingHost(); }

    std::vector<std::string> ads;  // showFullAds placements, in order
    std::vector<std::string> urls; // openURLJNI links, in order
    int finishCalls = 0;
    int languageQueries = 0;
    std::string locale = "en_US"; // what getLanguage returns
};

} // namespace wobblet::test
