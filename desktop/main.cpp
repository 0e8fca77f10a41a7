// The `wobblet` program: reads the command line and the input script, then plays. Bad arguments or a bad
// script end it with status 2 and a message that says what is wrong, before anything runs.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "desktop/CommandLine.h"
#include "desktop/DesktopGame.h"
#include "desktop/DesktopHostControl.h"
#include "desktop/DesktopPaths.h"
#include "desktop/InputScript.h"

namespace {

using namespace wobblet::desktop;

constexpr int kBadArguments = 2;

int refuse(const std::string& message) {
    std::fprintf(stderr, "wobblet: %s\n", message.c_str());
    return kBadArguments;
}

// The script's events, or the message that names its problem.
std::variant<std::vector<InputEvent>, std::string> readInputScript(const std::string& path) {
    if (path.empty()) {
        return std::vector<InputEvent>{};
    }
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        return "cannot read the input script " + path;
    }
    std::string text;
    try {
        // A read error (such as a directory given as the script) throws from the stream buffer instead of
        // setting badbit.
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        const int error = errno;
        return "cannot read the input script " + path + ": " + std::strerror(error);
    }
    if (file.bad()) {
        return "cannot read the input script " + path;
    }
    auto parsed = parseInputScript(text);
    if (auto* error = std::get_if<InputScriptError>(&parsed)) {
        return path + ": " + error->message;
    }
    return std::get<std::vector<InputEvent>>(std::move(parsed));
}

} // namespace

int main(int argc, char** argv) {
    ParseResult parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (std::holds_alternative<UsageRequest>(parsed)) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (auto* error = std::get_if<CommandLineError>(&parsed)) {
        return refuse(error->message);
    }
    Options options = std::get<Options>(std::move(parsed));
    auto script = readInputScript(options.inputFile);
    if (auto* problem = std::get_if<std::string>(&script)) {
        return refuse(*problem);
    }
    if (!options.lang.empty()) {
        setDesktopLocale(options.lang);
    }
    applyDesktopLanguage();

    DesktopGame game(std::move(options), std::get<std::vector<InputEvent>>(std::move(script)));
    if (auto problem = game.prepare(executableDirectory())) {
        return refuse(*problem);
    }
    return game.run();
}
