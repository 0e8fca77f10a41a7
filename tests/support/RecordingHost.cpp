// The four host functions for the tests: each records into RecordingHost::instance().
#include "support/RecordingHost.h"

#include "WobbletHost.h"

namespace wobblet::test {

RecordingHost& RecordingHost::instance() {
    // One object lasts until exit; reset() assigns over it, so references to it stay valid.
    static RecordingHost host;
    return host;
}

} // namespace wobblet::test

using wobblet::test::RecordingHost;

extern "C" void showFullAds(const char* placement) {
    // Null is recorded as an empty entry, since std::string cannot be built from a null pointer.
    RecordingHost::instance().ads.emplace_back(placement ? placement : "");
}

extern "C" void finish() {
    ++RecordingHost::instance().finishCalls;
}

extern "C" void openURLJNI(const char* url) {
    RecordingHost::instance().urls.emplace_back(url ? url : "");
}

extern "C" const char* getLanguage() {
    ++RecordingHost::instance().languageQueries;
    // The pointer leads into locale itself, so changing locale or calling reset() can invalidate
    // it.
    return RecordingHost::instance().locale.c_str();
}
