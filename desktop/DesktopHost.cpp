// The four host functions for Linux: no advertisements, finish quits the program, links open in the
// user's default application through xdg-open, and the locale comes from --lang or the environment.
#include <spawn.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "desktop/DesktopHostControl.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/platform/LanguageCode.h"
#include "jni/WobbletJni.h"

extern char** environ;

namespace {

std::optional<std::string> chosenLocale;

// "zh_TW.UTF-8" and "zh_TW@euro" -> "zh_TW".
std::string languageAndCountry(std::string locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    return locale == "C" || locale == "POSIX" ? std::string() : locale;
}

} // namespace

void setDesktopLocale(std::string locale) {
    chosenLocale = languageAndCountry(std::move(locale));
}

std::string desktopLocale() {
    if (chosenLocale) {
        return *chosenLocale;
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return languageAndCountry(value);
        }
    }
    return {};
}

void applyDesktopLanguage() {
    engine::Application::setCurrentLanguage(engine::languageFromCode(desktopLocale()));
}

extern "C" void showFullAds(const char* placement) {
    engine::log("no advertisements on the desktop (placement %s)", placement);
}

extern "C" void finish() {
    requestDesktopQuit();
}

extern "C" void openURLJNI(const char* url) {
    // Children are never waited for, so let the kernel reap them.
    std::signal(SIGCHLD, SIG_IGN);
    char program[] = "xdg-open";
    std::string link = url ? url : "";
    char* argv[] = {program, link.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
    if (error != 0) {
        engine::log("cannot open %s: xdg-open: %s", link.c_str(), std::strerror(error));
    }
}

std::string getLanguage() {
    return desktopLocale();
}
