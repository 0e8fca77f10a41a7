#include "WobbletUser.h"

#include <algorithm>
#include <cmath>
#include <json/json.h>
#include <variant>

#include "WobbletCommon.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace {

WobbletUser* sharedInstance = nullptr;

const char* const kFileName = "user.json";
const char* const kDateFormat = "%c";

// jsoncpp's as...() throw on a value of another type; a field whose value has the wrong type keeps what
// it held, so that a hand-edited or damaged file never stops the game.
void readBool(const Json::Value& value, bool& field) {
    if (value.isBool()) {
        field = value.asBool();
    }
}

void readInt(const Json::Value& value, int& field) {
    if (value.isInt()) {
        field = value.asInt();
    }
}

// A number beyond a float's range would be saved as an infinity, which no JSON reader takes back: the
// next start would lose every key written after it.
void readFloat(const Json::Value& value, float& field) {
    if (value.isNumeric() && std::isfinite(static_cast<float>(value.asDouble()))) {
        field = static_cast<float>(value.asDouble());
    }
}

void readString(const Json::Value& value, std::string& field) {
    if (value.isString()) {
        field = value.asString();
    }
}

// Keeps at most maxBytes bytes, dropping a UTF-8 character that would be cut in two.
std::string truncateUtf8(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return text.substr(0, cut);
}

const Json::Value& arrayOrEmpty(const Json::Value& value) {
    static const Json::Value empty(Json::arrayValue);
    return value.isArray() ? value : empty;
}

WobbletScore readScore(const Json::Value& element) {
    WobbletScore score;
    readInt(element["level"], score.level);
    readInt(element["score"], score.score);
    readString(element["sinceDate"], score.sinceDate);
    return score;
}

WobbletStageData readStageData(const Json::Value& element) {
    WobbletStageData stage;
    std::string level;
    readString(element["level"], level);
    stage.level = truncateUtf8(level, WobbletStageData::kMaxLevelBytes);
    readInt(element["score"], stage.score);
    readString(element["sinceDate"], stage.sinceDate);
    return stage;
}

// The reader throws once nesting goes deeper than its stack limit; so deep a file is damaged like any
// other, and must not stop the game at every start.
bool parseJson(const std::string& text, Json::Value& root) {
    Json::Reader reader;
    try {
        return reader.parse(text, root, false);
    } catch (const Json::Exception&) {
        return false;
    }
}

} // namespace

WobbletUser* WobbletUser::sharedUser() {
    if (!sharedInstance) {
        sharedInstance = new WobbletUser();
        sharedInstance->init();
    }
    return sharedInstance;
}

void WobbletUser::purgeSharedUser() {
    delete sharedInstance;
    sharedInstance = nullptr;
}

void WobbletUser::init() {
    // With no writable directory (a phone's host that gave none) the profile lives in memory only.
    const std::string directory = engine::FileUtils::instance().writablePath();
    saveFile_ = WobbletSaveFile(directory.empty() ? std::string() : directory + kFileName);
    const engine::FileData data = saveFile_.read();
    if (const auto* error = std::get_if<engine::FileReadError>(&data)) {
        startWithoutReading(*error);
        return;
    }
    engine::log("EXISTING USER");
    loadText(std::get<std::string>(data));
}

void WobbletUser::startWithoutReading(const engine::FileReadError& error) {
    using Kind = engine::FileReadError::Kind;
    // Too large to be a profile: one that is damaged, loaded as nothing and kept aside when it is saved over.
    if (error.kind == Kind::TooLarge) {
        engine::log("EXISTING USER");
        engine::log("cannot read %s; it is kept aside at the next save", error.message.c_str());
        saveFile_.keepAsideBeforeSaving();
        return;
    }
    // No save that can be read as a file (none, unreadable, a directory in its place): a new player. An
    // unreadable file is kept aside by the first save rather than lost; the save cannot replace a directory,
    // so whatever stands there is left alone.
    if (error.kind == Kind::Unreadable) {
        engine::log("cannot read %s; it is kept aside at the next save", error.message.c_str());
        saveFile_.keepAsideBeforeSaving();
    }
    engine::log("NEW USER");
    lastUpdate = WobbletCommon::now(kDateFormat);
    sinceDate = lastUpdate;
    writeFile();
}

void WobbletUser::loadText(const std::string& text) {
    Json::Value root;
    // A failed parse keeps what was read before the fault; a root that is no object holds nothing usable.
    // Either way the next save would lose the rest, so the file is kept aside first.
    if (!parseJson(text, root) || !root.isObject()) {
        engine::assertLog("Json::Reader Parse error!");
        saveFile_.keepAsideBeforeSaving();
    }
    if (!root.isObject()) {
        root = Json::Value(Json::objectValue);
    }
    engine::log("%s", root.toStyledString().c_str());
    loadFields(root);
}

void WobbletUser::loadFields(const Json::Value& root) {
    readBool(root["paidUser"], paidUser);
    readBool(root["likeUser"], likeUser);
    readFloat(root["volume"], volume);
    readFloat(root["sfx"], sfx);
    readString(root["lastUpdate"], lastUpdate);
    readString(root["sinceDate"], sinceDate);
    for (const Json::Value& element : arrayOrEmpty(root["submitScore"])) {
        if (element.isObject()) {
            submitScore.push_back(readScore(element));
        }
    }
    for (const Json::Value& element : arrayOrEmpty(root["scoreRecord"])) {
        if (element.isObject()) {
            scoreRecord.push_back(readStageData(element));
        }
    }
    readInt(root["mode1_item1"], mode1_item1);
    readInt(root["mode1_item2"], mode1_item2);
    readInt(root["mode1_item3"], mode1_item3);
    readInt(root["mode1_rank"], mode1_rank);
    readInt(root["mode2_rank"], mode2_rank);
    readInt(root["mode3_rank"], mode3_rank);
    readInt(root["coin"], coin);
    readInt(root["pop"], pop);
    readInt(root["best"], best);
    readInt(root["mode1_best"], mode1_best);
    readInt(root["mode2_best"], mode2_best);
    readInt(root["mode3_best"], mode3_best);
    for (int* value : {&mode1_rank, &mode2_rank, &mode3_rank, &mode1_best, &mode2_best, &mode3_best}) {
        *value = std::max(*value, 0);
    }
    best = std::max({best, mode1_best, mode2_best, mode3_best});
}

void WobbletUser::writeFile() {
    Json::Value root(Json::objectValue);
    root["paidUser"] = paidUser;
    root["likeUser"] = likeUser;
    root["volume"] = static_cast<double>(volume);
    root["sfx"] = static_cast<double>(sfx);
    root["lastUpdate"] = WobbletCommon::now(kDateFormat);
    root["sinceDate"] = sinceDate;
    Json::Value& scores = root["submitScore"] = Json::Value(Json::arrayValue);
    for (const WobbletScore& score : submitScore) {
        Json::Value element(Json::objectValue);
        element["level"] = score.level;
        element["score"] = score.score;
        element["sinceDate"] = score.sinceDate;
        scores.append(element);
    }
    Json::Value& records = root["scoreRecord"] = Json::Value(Json::arrayValue);
    for (const WobbletStageData& stage : scoreRecord) {
        Json::Value element(Json::objectValue);
        element["level"] = stage.level;
        element["score"] = stage.score;
        element["sinceDate"] = stage.sinceDate;
        records.append(element);
    }
    root["mode1_item1"] = mode1_item1;
    root["mode1_item2"] = mode1_item2;
    root["mode1_item3"] = mode1_item3;
    root["mode1_rank"] = mode1_rank;
    root["mode2_rank"] = mode2_rank;
    root["mode3_rank"] = mode3_rank;
    root["coin"] = coin;
    root["pop"] = pop;
    root["best"] = best;
    root["mode1_best"] = mode1_best;
    root["mode2_best"] = mode2_best;
    root["mode3_best"] = mode3_best;

    const std::string text = root.toStyledString();
    engine::log("Writing to file %s", text.c_str());
    saveFile_.replace(text + "\n");
}
