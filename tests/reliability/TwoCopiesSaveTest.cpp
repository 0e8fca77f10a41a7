// Two copies of the game running at once on one data directory, as a player who starts it twice has them:
// each plays every mode under a light storm and saves again and again (on its way to the background and
// back), while the test reads the save file as fast as it can. Every read must find a whole profile, every
// save must succeed, and once both copies are done only the save file may be left.
#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "InputStorm.h"
#include "WobbletCommon.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using wobblet::test::GameHarness;
using wobblet::test::HarnessOptions;

constexpr int kSavesPerMode = 150;
constexpr double kStormSecondsBetweenSaves = 0.05;

std::size_t linesStartingWith(const GameHarness& harness, std::string_view start) {
    std::size_t count = 0;
    for (const std::string& line : harness.log()) {
        count += line.starts_with(start) ? 1 : 0;
    }
    return count;
}

// One copy's game; returns what went wrong, or nothing.
std::string playAndSave(GameHarness& harness, std::uint64_t seed) {
    harness.start();
    harness.stepSeconds(1);
    for (tagGameMode mode : {kGameModeClassic, kGameModeTime, kGameModeCrazy}) {
        WobbletCommon::restartGame(mode);
        harness.step();
        reliability::InputStorm storm(harness, mode, seed);
        for (int save = 0; save < kSavesPerMode; ++save) {
            storm.run(kStormSecondsBetweenSaves);
            storm.calm();
            harness.enterBackground();
            harness.enterForeground();
        }
        if (!storm.figures().faults.empty()) {
            return storm.figures().faults.front();
        }
    }
    const std::size_t saves = linesStartingWith(harness, "Writing to file ");
    const std::size_t failures = linesStartingWith(harness, "cannot save ");
    if (saves < 3 * kSavesPerMode || failures > 0) {
        return std::to_string(saves) + " saves, " + std::to_string(failures) + " of them failed";
    }
    return {};
}

bool isWholeProfile(const std::string& text) {
    Json::Value root;
    Json::Reader reader;
    return reader.parse(text, root, false) && root.isObject() && root.isMember("sinceDate");
}

TEST(TwoCopiesSaveTest, EveryReadFindsAWholeProfileAndEverySaveSucceeds) {
    HarnessOptions options;
    options.userJson = "{\"coin\": 5, \"sinceDate\": \"the first day\"}\n";
    options.start = false;
    GameHarness harness(options); // both copies find their data directory here

    std::fflush(nullptr);
    std::vector<pid_t> copies;
    for (std::uint64_t seed : {11, 12}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Whatever happens, the child ends here: it must never go on to run the parent's other tests.
            try {
                const std::string problem = playAndSave(harness, seed);
                if (!problem.empty()) {
                    std::fprintf(stderr, "copy %d: %s\n", int(seed), problem.c_str());
                }
                _exit(problem.empty() ? 0 : 1); // the parent's harness cleans up
            } catch (const std::exception& error) {
                std::fprintf(stderr, "the game threw: %s\n", error.what());
                _exit(2);
            }
        }
        copies.push_back(child);
    }

    long reads = 0, broken = 0;
    for (std::size_t running = copies.size(); running > 0;) {
        ++reads;
        broken += isWholeProfile(harness.readUserJson().value_or("")) ? 0 : 1;
        for (pid_t& copy : copies) {
            int status = 0;
            if (copy > 0 && waitpid(copy, &status, WNOHANG) == copy) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    << "a copy failed (see its output)";
                copy = 0;
                --running;
            }
        }
    }
    std::printf("%ld reads while two copies saved, %ld of them found no whole profile\n", reads, broken);

    EXPECT_EQ(broken, 0);
    EXPECT_GT(reads, 1000) << "too few reads while the copies saved to prove anything";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(harness.writableDir())) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>({"user.json"}));
}

} // namespace
