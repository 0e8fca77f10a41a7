// Saves that fail while the game runs: no space left (a file-size limit), no permission to write the
// data directory, a directory where the save file goes. Every save the game makes must fail with a log
// line that says so, leave what was on disk as it was, and the game must play on through every mode.
// Each case runs the game in a child process, so that its limit or its lost rights end with it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include "InputStorm.h"
#include "WobbletCommon.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using wobblet::test::GameHarness;
using wobblet::test::HarnessOptions;

const char* const kOldSave = "{\"coin\": 5, \"sinceDate\": \"the first day\"}\n";
constexpr double kStormSecondsPerMode = 2;
constexpr uid_t kNobody = 65534;

struct FailureCase {
    const char* name;
    std::function<void(const GameHarness&)> breakSaving; // runs in the child, before the game starts
    bool oldSaveExists = true;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

void limitFileSize(const GameHarness&) {
    std::signal(SIGXFSZ, SIG_IGN); // a write beyond the limit then fails with EFBIG instead of killing us
    const rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
}

void takeWritePermission(const GameHarness& harness) {
    chmod(harness.writableDir().c_str(), 0555);
    if (geteuid() == 0) { // root writes anywhere: become a user who cannot
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) {
            std::perror("cannot drop root");
            _exit(3);
        }
    }
}

void putDirectoryInTheWay(const GameHarness& harness) {
    fs::remove(harness.userJsonPath());
    fs::create_directory(harness.userJsonPath());
}

std::size_t linesStartingWith(const GameHarness& harness, std::string_view start) {
    std::size_t count = 0;
    for (const std::string& line : harness.log()) {
        count += line.starts_with(start) ? 1 : 0;
    }
    return count;
}

// The child's game: saves on every trip to the background, plays each mode under a light storm.
::testing::AssertionResult playWhileSavesFail(GameHarness& harness) {
    harness.start();
    harness.stepSeconds(1);
    for (tagGameMode mode : {kGameModeClassic, kGameModeTime, kGameModeCrazy}) {
        WobbletCommon::restartGame(mode);
        harness.step();
        harness.enterBackground();
        harness.enterForeground();
        reliability::InputStorm storm(harness, mode, 5);
        storm.run(kStormSecondsPerMode);
        storm.calm();
        if (!storm.figures().faults.empty()) {
            return ::testing::AssertionFailure() << "mode " << mode << ": " << storm.figures().faults.front();
        }
    }
    const std::size_t saves = linesStartingWith(harness, "Writing to file ");
    const std::size_t failures = linesStartingWith(harness, "cannot save ");
    if (saves < 3 || failures != saves) {
        return ::testing::AssertionFailure() << saves << " saves but " << failures << " logged failures";
    }
    return reliability::screenAnswers(harness);
}

class SaveFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SaveFailureTest, EverySaveFailsAloudKeepsWhatIsOnDiskAndTheGamePlaysOn) {
    HarnessOptions options;
    options.userJson = kOldSave;
    options.start = false;
    GameHarness harness(options);

    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Whatever happens, the child ends here: it must never go on to run the parent's other tests.
        try {
            GetParam().breakSaving(harness);
            const ::testing::AssertionResult played = playWhileSavesFail(harness);
            if (!played) {
                std::fprintf(stderr, "%s\n", played.message());
            }
            _exit(played ? 0 : 1); // the parent's harness cleans up
        } catch (const std::exception& error) {
            std::fprintf(stderr, "the game threw: %s\n", error.what());
            _exit(2);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    ASSERT_TRUE(WIFEXITED(status)) << "the game died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    if (GetParam().oldSaveExists) {
        EXPECT_EQ(harness.readUserJson(), kOldSave);
    } else {
        EXPECT_TRUE(fs::is_directory(harness.userJsonPath()));
        EXPECT_TRUE(fs::is_empty(harness.userJsonPath()));
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(harness.writableDir())) {
        ++files;
    }
    EXPECT_EQ(files, 1u) << "a failed save left a file behind";
}

INSTANTIATE_TEST_SUITE_P(Failures, SaveFailureTest,
                         ::testing::Values(FailureCase{"NoSpace", limitFileSize},
                                           FailureCase{"NoPermission", takeWritePermission},
                                           FailureCase{"DirectoryInTheWay", putDirectoryInTheWay, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
