#include <gtest/gtest.h>

#include "desktop/InputScript.h"

namespace wobblet::desktop {
namespace {

std::vector<InputEvent> parsed(std::string_view text) {
    auto result = parseInputScript(text);
    EXPECT_TRUE(std::holds_alternative<std::vector<InputEvent>>(result));
    return std::holds_alternative<std::vector<InputEvent>>(result) ? std::get<std::vector<InputEvent>>(result)
                                                                   : std::vector<InputEvent>{};
}

TEST(InputScriptTest, EventsComeOutByFrameWithTapsSplit) {
    auto events = parsed("# start a classic game\n"
                         "30 tap 160 266.5   # the classic button\n"
                         "\n"
                         "10 back\n"
                         "31 move 1 2\n"
                         "40 down 5 6\n"
                         "41 up 5 6\n"
                         "50 background\n"
                         "60 foreground\n"
                         "70 quit");
    const std::vector<InputEvent> expected = {
        {10, InputKind::Back, {}},          {30, InputKind::Down, {160, 266.5f}},
        {31, InputKind::Up, {160, 266.5f}}, {31, InputKind::Move, {1, 2}},
        {40, InputKind::Down, {5, 6}},      {41, InputKind::Up, {5, 6}},
        {50, InputKind::Background, {}},    {60, InputKind::Foreground, {}},
        {70, InputKind::Quit, {}},
    };
    EXPECT_EQ(events, expected);
}

TEST(InputScriptTest, ABadLineIsNamed) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"1 tap 1 2\nx tap 1 2", "line 2: 'x' is not a frame number"},
        {"0 back", "line 1: '0' is not a frame number"},
        {"5", "line 1: an event name must follow"},
        {"5 jump", "line 1: unknown event 'jump'"},
        {"5 tap 1", "line 1: 'tap' takes X and Y"},
        {"\n\n5 back now", "line 3: 'back' takes no arguments"},
        {"5 down one 2", "line 1: X and Y must be numbers"},
        {"5 down nan 2", "line 1: X and Y must be numbers"},
    };
    for (const Case& c : cases) {
        auto result = parseInputScript(c.script);
        ASSERT_TRUE(std::holds_alternative<InputScriptError>(result)) << c.script;
        EXPECT_EQ(std::get<InputScriptError>(result).message.rfind(c.message, 0), 0u)
            << std::get<InputScriptError>(result).message;
    }
}

TEST(InputScriptTest, EmptyAndCommentOnlyScriptsHaveNoEvents) {
    EXPECT_TRUE(parsed("").empty());
    EXPECT_TRUE(parsed("# nothing\n   \n#more\n").empty());
}

} // namespace
} // namespace wobblet::desktop
