// The four host functions for the fuzzers: an English device with nothing behind it.
#include "WobbletHost.h"

extern "C" {
void showFullAds(const char*) {}
void finish() {}
void openURLJNI(const char*) {}
const char* getLanguage() {
    return "en_US";
}
}
