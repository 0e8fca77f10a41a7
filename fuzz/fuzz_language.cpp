// The language loader on arbitrary bytes as "lang_en.json". Beyond not crashing: every key the game asks
// for yields a text, and for a file that is one JSON object each string member is found under its own
// name, exactly.
#include <json/reader.h>
#include <json/value.h>

#include <string>

#include "FuzzSupport.h"
#include "WobbletLanguage.h"
#include "engine/resources/FileUtils.h"

namespace {

using wobblet::fuzz::fail;

const char* const kGameKeys[] = {
    "common.ready.text", "common.gameover.text", "common.quit.text", "common.confirm.text",
    "menu.classic.text", "menu.time.text",       "menu.crazy.text",  "menu.moregame.text",
    "menu.rate.text",    "summary.text.1",       "summary.text.2",   "summary.text.3",
    "tutorial.text.1.1", "tutorial.text.7.2",
};

WobbletLanguage* loadAgain() {
    WobbletLanguage::purgeSharedLanguage();
    return WobbletLanguage::sharedLanguage();
}

// Every string member of the parsed file, looked up by its exact name.
void checkMembers(WobbletLanguage& language, std::string_view bytes) {
    Json::Value expected;
    Json::Reader reader;
    try {
        if (!reader.parse(bytes.data(), bytes.data() + bytes.size(), expected, false) ||
            !expected.isObject()) {
            return;
        }
    } catch (const Json::Exception&) { // nested beyond the reader's limit: the loader must have coped
        return;
    }
    for (const std::string& name : expected.getMemberNames()) {
        const Json::Value& member = expected[name];
        const std::string want = member.isString() ? member.asString() : std::string();
        if (language.getText(name) != want) {
            fail("a member of the language file is not found under its own name");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wobblet::fuzz::silenceLog();
    engine::FileUtils::instance().setSearchPaths({wobblet::fuzz::scratchDirectory()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = wobblet::fuzz::bytesOf(data, size);
    wobblet::fuzz::writeFile(wobblet::fuzz::scratchDirectory() + "lang_en.json", bytes);
    WobbletLanguage& language = *loadAgain();
    for (const char* key : kGameKeys) {
        if (language.getText(key) != language.getText(key)) {
            fail("the same key gave two different texts");
        }
    }
    checkMembers(language, bytes);
    return 0;
}
