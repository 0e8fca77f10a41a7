// The four host functions for the fuzzers: an English device with nothing behind it.
#include "jni/WobbletJni.h"

extern "C" {
void showFullAds(const char*) {}
void finish() {}
void openURLJNI(const char*) {}
}

std::string getLanguage() {
    return "en_US";
}
