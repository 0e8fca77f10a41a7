#include "WobbletLanguage.h"

#include <json/reader.h>

#include "WobbletHost.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/resources/FileUtils.h"

namespace {

WobbletLanguage* sharedInstance = nullptr;

// Traditional Chinese is chosen by the first four characters of the locale ("zh_T", "zh_H").
bool isTraditionalChinese(const std::string& locale) {
    constexpr std::size_t kComparedLength = 4;
    for (const std::string traditional : {"zh_TW", "zh_HK"}) {
        if (locale.compare(0, kComparedLength, traditional, 0, kComparedLength) == 0) {
            return true;
        }
    }
    return false;
}

// The reader throws once nesting goes deeper than its stack limit; so deep a file is damaged like any
// other, and must not stop the game.
bool parseJson(const std::string& text, Json::Value& table) {
    Json::Reader reader;
    try {
        return reader.parse(text, table, false);
    } catch (const Json::Exception&) {
        return false;
    }
}

bool deviceIsChinese() {
    const engine::Application* app = engine::Application::instance();
    return app && app->currentLanguage() == engine::LanguageType::Chinese;
}

} // namespace

WobbletLanguage* WobbletLanguage::sharedLanguage() {
    if (!sharedInstance) {
        sharedInstance = new WobbletLanguage();
        sharedInstance->init();
    }
    return sharedInstance;
}

void WobbletLanguage::purgeSharedLanguage() {
    delete sharedInstance;
    sharedInstance = nullptr;
}

void WobbletLanguage::init() {
    engine::log("Initializing WobbletLanguage");
    getJsonFromFile();
}

const char* WobbletLanguage::languageFileFor(const std::string& locale, bool chineseDevice) {
    if (isTraditionalChinese(locale)) {
        return "lang_zh-Hant.json";
    }
    return chineseDevice ? "lang_zh.json" : "lang_en.json";
}

void WobbletLanguage::getJsonFromFile() {
    const std::string locale = getLanguage();
    engine::log("android lang %s", locale.c_str());
    const std::string path = getFullPath(languageFileFor(locale, deviceIsChinese()));
    const std::string text = engine::FileUtils::instance().getFileData(path).value_or(std::string());
    if (text.empty()) {
        engine::assertLog("file is open fail!");
    }
    if (!parseJson(text, table_)) {
        engine::assertLog("Json::Reader Parse error!");
    }
}

std::string WobbletLanguage::getFullPath(const char* fileName) {
    return engine::FileUtils::instance().fullPathForFilename(fileName);
}

std::string WobbletLanguage::getText(const std::string& key) {
    // A table that is no object, or a value that is no string, would make jsoncpp throw.
    if (!table_.isObject()) {
        return {};
    }
    const Json::Value& text = static_cast<const Json::Value&>(table_)[key];
    return text.isString() ? text.asString() : std::string();
}
