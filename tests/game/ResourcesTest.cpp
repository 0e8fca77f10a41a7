// The game's resources must show. tools/resource_names.txt names exactly what the game's code asks for
// (string literals of Classes/*.cpp; a printf conversion in one stands for any number); every listed
// picture and sheet is in both densities, every listed frame is in its sheet and every frame of a sheet
// lies inside its texture; every language file holds exactly the text keys, as strings; the game's font
// has a glyph for every character the game shows. Each check returns the faults it finds, and the planted
// faults at the end show that each one can fail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <json/json.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Utf8.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/FontCache.h"
#include "engine/resources/PropertyList.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/Texture2D.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;
using wobblet::test::GameHarness;
using wobblet::test::HarnessOptions;
using Problems = std::vector<std::string>;

// The macro must name the resource directory without a trailing slash: parent_path() of "a/b/" is
// "a/b", and tools and Classes would then be looked for inside the resources.
const fs::path kRepository = fs::path(WOBBLET_SOURCE_RESOURCES).parent_path();
const char* const kFontName = "FrLt DFGirl.ttf";
const char* const kDensities[] = {"image", "imagehd"};
// What the summary prints with "%d" and "%ds" besides the language texts, and the space before the best.
const char* const kSummaryValueCharacters = "0123456789s ";

// A file that cannot be opened reads as an empty string, not as an error, so callers see it as a
// file with no content. Binary mode keeps the bytes as they are on disk, so a carriage return at a
// line's end would stay part of the last name on that line.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces an existing file. The temporary stream is closed at the end of its statement, so the
// text is on disk before a check reads it back.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// One line of the name list; a frame line also names its sheet ("frame game/combo.plist cross2_e1.png").
struct ListedName {
    std::string kind;
    // Empty when the line holds a single word.
    std::string name;
    // Filled for frames; other kinds leave it empty.
    std::string sheet;
};

std::vector<ListedName> readNameList(const fs::path& path) {
    std::vector<ListedName> names;
    std::istringstream lines(readFile(path));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // The line is cut at its first space only, because a name can hold spaces itself, as the
        // font's does.
        const std::size_t space = line.find(' ');
        ListedName entry{line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1), {}};
        if (entry.kind == "frame") {
            // In "frame game/combo.plist cross2_e1.png" the name is at first "game/combo.plist
            // cross2_e1.png"; the split at index 16 gives the sheet and then the frame. The sheet
            // has to be taken out before the name is overwritten.
            const std::size_t split = entry.name.find(' ');
            entry.sheet = entry.name.substr(0, split);
            entry.name = split == std::string::npos ? "" : entry.name.substr(split + 1);
        }
        names.push_back(std::move(entry));
    }
    return names;
}

std::vector<std::string> listedOfKind(const std::vector<ListedName>& list, const std::string& kind) {
    std::vector<std::string> names;
    for (const ListedName& entry : list) {
        if (entry.kind == kind) {
            names.push_back(entry.name);
        }
    }
    return names;
}

// Tells the # of a directive from one in the middle of a line: only blanks may stand between it
// and the line break or the start of the source. Position 0 is handled apart because at - 1 would
// wrap round.
bool atLineStart(const std::string& source, std::size_t at) {
    const std::size_t before = at == 0 ? std::string::npos : source.find_last_not_of(" \t", at - 1);
    return before == std::string::npos || source[before] == '\n';
}

// The string literals of C++ source, outside comments, character literals and preprocessor lines.
std::vector<std::string> stringLiterals(const std::string& source) {
    std::vector<std::string> literals;
    std::size_t i = 0;
    // Moves the index just behind the next end mark, or to the end of the source when there is
    // none, so an unclosed comment still ends the scan.
    const auto skipPast = [&](std::string_view end) {
        const std::size_t at = source.find(end, i);
        i = at == std::string::npos ? source.size() : at + end.size();
    };
    while (i < source.size()) {
        const char c = source[i];
        // Directives are dropped whole, or the header name in an #include would count as a
        // literal.
        if (source.compare(i, 2, "//") == 0 || (c == '#' && atLineStart(source, i))) {
            skipPast("\n");
        } else if (source.compare(i, 2, "/*") == 0) {
            i += 2;
            skipPast("*/");
        } else if (c == '"' || c == '\'') {
            // Character literals go through the same loop and are then thrown away; without that,
            // the quote in '"' would open a string and turn the rest of the file inside out.
            std::string text;
            for (++i; i < source.size() && source[i] != c; ++i) {
                if (source[i] == '\\' && i + 1 < source.size()) {
                    // Copies the backslash here and the character behind it below, so an escaped
                    // quote does not end the literal.
                    text += source[i++];
                }
                text += source[i];
            }
            ++i;
            if (c == '"') {
                literals.push_back(std::move(text));
            }
        } else {
            ++i;
        }
    }
    return literals;
}

// The list kind a literal of the game's code must be listed under, or nothing when it names no resource.
std::optional<std::string> resourceKind(const std::string& text) {
    static const std::regex textKey(R"([a-z]+(\.[a-z0-9%]+)+)");
    static const std::map<std::string, std::string> byExtension = {
        {".plist", "sheet"}, {".mp3", "sound"}, {".ttf", "font"}, {".json", "lang"}};
    if (text == "user.json") {
        return std::nullopt; // the save file, kept in the writable directory
    }
    const std::string extension = fs::path(text).extension().string();
    if (extension == ".png") {
        // A picture is asked for with its directory, a frame by its bare name, so the slash
        // decides: "menu/new_button1.png" is a picture, "combo_%d.png" a frame.
        return text.find('/') == std::string::npos ? "frame" : "picture";
    }
    if (const auto found = byExtension.find(extension); found != byExtension.end()) {
        return found->second;
    }
    if (std::regex_match(text, textKey)) {
        return "text";
    }
    return std::nullopt;
}

// "wobblet_%d_eye_e%%d.png" -> wobblet_([0-9]+)_eye_e([0-9]+)\.png: a format, or a format that makes one.
std::regex namePattern(const std::string& text) {
    static const std::regex conversion(R"(^%%?[0-9]*d)");
    std::string pattern;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::smatch found;
        const std::string rest = text.substr(i);
        if (std::regex_search(rest, found, conversion)) {
            pattern += "([0-9]+)";
            // Skips the conversion less one character, as the loop adds the last step: for "%d"
            // the length is 2, so 1 is added here and 1 by the loop.
            i += std::size_t(found.length()) - 1;
        } else {
            if (std::string_view(".^$|()[]{}*+?\\").find(text[i]) != std::string_view::npos) {
                pattern += '\\';
            }
            pattern += text[i];
        }
    }
    return std::regex(pattern);
}

struct CodeName {
    std::string file;
    std::string text;
    std::string kind;
    // Made from text; group n captures the n-th number.
    std::regex pattern;
    unsigned numbers; // printf conversions in text
};

// Looks at the .cpp files directly in the directory, not in subdirectories. A name used in several
// places gives several entries, in whatever order the directory is read. A missing directory
// throws.
std::vector<CodeName> codeNames(const fs::path& classes) {
    std::vector<CodeName> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(classes)) {
        if (entry.path().extension() != ".cpp") {
            continue;
        }
        for (const std::string& text : stringLiterals(readFile(entry.path()))) {
            if (const std::optional<std::string> kind = resourceKind(text)) {
                std::regex pattern = namePattern(text);
                // Counted before the pattern is moved into the entry below; afterwards the
                // moved-from regex could not be relied on.
                const auto numbers = unsigned(pattern.mark_count());
                names.push_back({entry.path().filename().string(), text, *kind, std::move(pattern), numbers});
            }
        }
    }
    return names;
}

// Code shows only that a name is an .mp3, while the list says whether it is an effect or music, so
// "sound" accepts both. The arguments are not interchangeable.
bool kindsMatch(const std::string& codeKind, const std::string& listKind) {
    return codeKind == listKind || (codeKind == "sound" && (listKind == "effect" || listKind == "music"));
}

// Compares in both directions. A format in the code is satisfied by a single listed name that fits
// it; whether the whole series is listed is left to seriesGaps.
Problems listVersusCode(const std::vector<ListedName>& list, const std::vector<CodeName>& code) {
    static const std::set<std::string> kinds = {"picture", "sheet", "frame", "effect",
                                                "music",   "font",  "lang",  "text"};
    Problems problems;
    const auto matches = [](const CodeName& used, const ListedName& listed) {
        return kindsMatch(used.kind, listed.kind) && std::regex_match(listed.name, used.pattern);
    };
    for (const CodeName& used : code) {
        if (std::none_of(list.begin(), list.end(), [&](const ListedName& l) { return matches(used, l); })) {
            problems.push_back(used.file + " uses \"" + used.text + "\" (" + used.kind +
                               ") but the name list has nothing it names");
        }
    }
    for (const ListedName& listed : list) {
        // This also refuses "sound" as a list kind. Such an entry would match the code's own kind,
        // yet missingFiles has no branch for it and would never look for the file.
        if (!kinds.contains(listed.kind)) {
            problems.push_back("the name list has an unknown kind: " + listed.kind + " " + listed.name);
        } else if (std::none_of(code.begin(), code.end(),
                                [&](const CodeName& c) { return matches(c, listed); })) {
            problems.push_back("the name list has " + listed.kind + " " + listed.name +
                               ", which no code uses");
        }
    }
    return problems;
}

// The listed names of a numbered series run without gaps in their last number (the frame of an
// animation, the page), for each value of the numbers before it.
Problems seriesGaps(const std::vector<ListedName>& list, const std::vector<CodeName>& code) {
    Problems problems;
    std::set<std::string> seen;
    for (const CodeName& used : code) {
        // Names without a number have no series. The set lets a format used in several places be
        // checked once, so a gap is not reported again for each use.
        if (used.numbers == 0 || !seen.insert(used.text).second) {
            continue;
        }
        std::map<std::string, std::set<int>> lastNumbers;
        for (const ListedName& listed : list) {
            std::smatch found;
            if (kindsMatch(used.kind, listed.kind) && std::regex_match(listed.name, found, used.pattern)) {
                std::string leading;
                // Group 0 is the whole match, so the numbers start at 1. For
                // "wobblet_%d_eye_e%d.png" and the name wobblet_2_eye_e3.png, leading becomes "2 "
                // and 3 joins that group's set.
                for (unsigned i = 1; i < used.numbers; ++i) {
                    leading += found[i].str() + " ";
                }
                lastNumbers[leading].insert(std::stoi(found[used.numbers].str()));
            }
        }
        for (const auto& [leading, numbers] : lastNumbers) {
            // A group is created together with its first number, so no set is empty here and both
            // ends can be dereferenced.
            for (int n = *numbers.begin(); n < *numbers.rbegin(); ++n) {
                if (!numbers.contains(n)) {
                    problems.push_back("the name list's series " + used.text + " " +
                                       (leading.empty() ? "" : "at " + leading) + "lacks " +
                                       std::to_string(n));
                }
            }
        }
    }
    return problems;
}

// A picture in one density: found and decoded, or why not.
std::optional<engine::Size> pictureSize(const fs::path& path, Problems& problems) {
    if (!fs::is_regular_file(path)) {
        problems.push_back("missing " + path.string());
        return std::nullopt;
    }
    const engine::Ptr<engine::Texture2D> texture = engine::Texture2D::createFromFile(path.string());
    if (!texture) {
        problems.push_back("cannot decode " + path.string());
        return std::nullopt;
    }
    return texture->contentSizeInPixels();
}

// Frame and text entries pass through without a check here: frames are looked up by sheetProblems,
// texts by languageProblems. For a sheet only the presence of the plist is tested.
Problems missingFiles(const fs::path& resources, const std::vector<ListedName>& list) {
    Problems problems;
    for (const ListedName& entry : list) {
        if (entry.kind == "picture") {
            const auto small = pictureSize(resources / "image" / entry.name, problems);
            const auto large = pictureSize(resources / "imagehd" / entry.name, problems);
            // Sizes are compared only when both pictures decoded, so a missing one is not reported
            // a second time as a wrong size. The ratio is exact: 10 by 28 pixels needs 20 by 56.
            if (small && large && (large->width != 2 * small->width || large->height != 2 * small->height)) {
                problems.push_back("imagehd/" + entry.name + " is not twice the size of image/" + entry.name);
            }
        } else if (entry.kind == "sheet") {
            for (const char* density : kDensities) {
                if (!fs::is_regular_file(resources / density / entry.name)) {
                    problems.push_back("missing " + (resources / density / entry.name).string());
                }
            }
        } else if (entry.kind == "effect" || entry.kind == "music" || entry.kind == "font" ||
                   entry.kind == "lang") {
            const fs::path path = resources / (entry.kind == "lang" ? "config" : "") / entry.name;
            // The existence test must come first, as file_size throws for a file that is not
            // there.
            if (!fs::is_regular_file(path) || fs::file_size(path) == 0) {
                problems.push_back("missing or empty " + path.string());
            }
        }
    }
    return problems;
}

// Loads one sheet through the engine, as the game does, on its own: every frame of the plist must load
// (the engine skips a malformed one and one outside its texture) and every listed frame must be there.
Problems sheetProblems(GameHarness& game, const fs::path& resources, const std::string& density,
                       const std::string& sheet, const std::vector<std::string>& listedFrames) {
    engine::FileUtils::instance().setResourceRoot(resources.string());
    // With one density as the only search path, the other cannot supply a sheet that is missing
    // here.
    engine::FileUtils::instance().setSearchPaths({density});
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    // The cache is shared and frame names repeat between the densities, so frames left from an
    // earlier load could hide one that fails now.
    cache.removeSpriteFrames();
    game.clearLog();
    const std::string where = density + "/" + sheet;
    cache.addSpriteFramesWithFile(sheet);

    pugi::xml_document document;
    // The plist is also read directly, because the names written in it are needed to notice those
    // the engine left out. An unreadable file gives no names and is reported as having no frames.
    const std::string text = readFile(resources / density / sheet);
    document.load_buffer(text.data(), text.size());
    const pugi::xml_node frames = engine::plist::valueForKey(engine::plist::rootDict(document), "frames");
    std::set<std::string> names;
    // Visits the direct children only, which are the frame names; the keys inside a frame's own
    // dictionary are not reached.
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        names.insert(key.text().get());
    }
    Problems problems;
    if (names.empty()) {
        problems.push_back(where + " has no frames");
    }
    for (const std::string& name : names) {
        if (!cache.spriteFrameByName(name)) {
            problems.push_back(where + ": the engine does not load frame " + name);
        }
    }
    for (const std::string& name : listedFrames) {
        // Compared with the plist and not with the cache, so a listed frame that is present but
        // refused by the engine is reported once, by the loop above.
        if (!names.contains(name)) {
            problems.push_back(where + " has no frame " + name);
        }
    }
    // The log is added only to an existing problem; callers expect an empty result, and a mere log
    // line would otherwise fail a good sheet.
    if (!problems.empty()) {
        problems.insert(problems.end(), game.log().begin(), game.log().end()); // the engine's reasons
    }
    return problems;
}

std::map<std::string, std::vector<std::string>> framesBySheet(const std::vector<ListedName>& list) {
    std::map<std::string, std::vector<std::string>> frames;
    for (const std::string& sheet : listedOfKind(list, "sheet")) {
        // Creates the entry even when no frame of the sheet is listed, so that the sheet is still
        // loaded and checked.
        frames[sheet];
    }
    for (const ListedName& entry : list) {
        if (entry.kind == "frame") {
            frames[entry.sheet].push_back(entry.name);
        }
    }
    return frames;
}

// Strict JSON: one object, no comments, no key twice, nothing after it.
Problems languageProblems(const fs::path& path, const std::vector<std::string>& keys, Json::Value& root) {
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    std::istringstream in(readFile(path));
    std::string errors;
    const std::string name = path.filename().string();
    if (!Json::parseFromStream(builder, in, &root, &errors)) {
        return {name + " does not parse: " + errors};
    }
    // Strict mode accepts an array as root too, and the member lookups below work on objects only.
    if (!root.isObject()) {
        return {name + " is not one object"};
    }
    Problems problems;
    for (const std::string& key : keys) {
        // Membership is asked first because indexing a non-const value with an absent key inserts
        // a null member.
        if (!root.isMember(key)) {
            problems.push_back(name + " has no " + key);
        } else if (!root[key].isString() || root[key].asString().empty()) {
            problems.push_back(name + ": " + key + " is not a text");
        }
    }
    for (const std::string& member : root.getMemberNames()) {
        if (std::find(keys.begin(), keys.end(), member) == keys.end()) {
            problems.push_back(name + " has " + member + ", which the game does not use");
        }
    }
    return problems;
}

// The font is opened as the labels open it, through the engine's font cache.
Problems glyphProblems(const fs::path& fontPath, const std::map<std::string, std::string>& texts) {
    engine::Font* font = engine::FontCache::instance().font(fontPath.string(), 20);
    if (!font) {
        return {"cannot open " + fontPath.string()};
    }
    Problems problems;
    for (const auto& [where, text] : texts) {
        std::size_t faults = 0;
        const std::u32string points = engine::decodeUtf8(text, &faults);
        if (faults > 0) {
            problems.push_back(where + " is not UTF-8");
            continue;
        }
        for (char32_t point : points) {
            if (!font->hasGlyph(point)) {
                std::ostringstream code;
                code << where << ": the font has no glyph for U+" << std::hex << std::uppercase
                     << unsigned(point);
                // The stream is made anew for each glyph, so the hexadecimal setting never leaks
                // into other output. The cast above makes the code point print as a number, as in
                // U+2603.
                problems.push_back(code.str());
            }
        }
    }
    return problems;
}

// The engine set up as the game sees it, not started; the harness cleans the engine up afterwards.
class ResourcesTest : public testing::Test {
protected:
    // Static because it runs while the fixture's first member is being initialised.
    static HarnessOptions notStarted() {
        HarnessOptions options;
        options.start = false;
        return options;
    }

    GameHarness game{notStarted()};
    const fs::path resources{WOBBLET_SOURCE_RESOURCES};
    const std::vector<ListedName> list = readNameList(kRepository / "tools" / "resource_names.txt");
};

TEST_F(ResourcesTest, TheNameListNamesExactlyWhatTheCodeUses) {
    const std::vector<CodeName> code = codeNames(kRepository / "Classes");
    std::set<std::string> kindsInCode;
    for (const CodeName& used : code) {
        kindsInCode.insert(used.kind);
    }
    // Guards the scan itself: if a kind were no longer recognised, this says so directly. The
    // kinds are those of the code, hence "sound" and not effect or music.
    EXPECT_EQ(kindsInCode,
              (std::set<std::string>{"font", "frame", "lang", "picture", "sheet", "sound", "text"}))
        << "the scan of the code finds every kind of resource name";
    EXPECT_THAT(listVersusCode(list, code), IsEmpty());
    EXPECT_THAT(seriesGaps(list, code), IsEmpty());
}

TEST_F(ResourcesTest, EveryListedFileIsThereAndPicturesAreInBothDensities) {
    EXPECT_THAT(missingFiles(resources, list), IsEmpty());
}

TEST_F(ResourcesTest, EverySheetLoadsAllItsFramesInsideItsTextureInBothDensities) {
    const auto frames = framesBySheet(list);
    // A fixed count, here and for the languages, keeps the loop from passing with nothing to
    // check; it has to change together with the list. A frame line naming an unlisted sheet also
    // raises it.
    ASSERT_EQ(frames.size(), 6u);
    for (const auto& [sheet, listed] : frames) {
        for (const char* density : kDensities) {
            EXPECT_THAT(sheetProblems(game, resources, density, sheet, listed), IsEmpty());
        }
    }
}

TEST_F(ResourcesTest, EveryLanguageFileHoldsExactlyTheTextKeysAndTheFontDrawsThem) {
    const std::vector<std::string> keys = listedOfKind(list, "text");
    const std::vector<std::string> languages = listedOfKind(list, "lang");
    EXPECT_EQ(keys.size(), 28u);
    ASSERT_EQ(languages.size(), 3u);
    std::map<std::string, std::string> texts = {{"the summary's values", kSummaryValueCharacters}};
    for (const std::string& language : languages) {
        Json::Value root;
        EXPECT_THAT(languageProblems(resources / "config" / language, keys, root), IsEmpty());
        for (const std::string& key : keys) {
            // A file that failed to parse may leave a root that is no object, which cannot be
            // indexed by key. Absent or non-text values are skipped here, since languageProblems
            // has already reported them.
            if (root.isObject() && root[key].isString()) {
                texts[language + " " + key] = root[key].asString();
            }
        }
    }
    EXPECT_THAT(glyphProblems(resources / kFontName, texts), IsEmpty());
}

// Each check, given a small tree with one fault planted, reports that fault.
struct PlantedFault {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    std::function<Problems(GameHarness&, const fs::path& tree)> check;
    // Part of one expected message; other problems may be reported beside it.
    std::string reported;
};

// Changes the first match only. If the real sheet no longer contains the searched text it comes
// back unchanged, no fault is planted, and the test that expects the report fails.
std::string scoreSheetWith(const std::string& from, const std::string& to) {
    std::string text = readFile(fs::path(WOBBLET_SOURCE_RESOURCES) / "image/game/score.plist");
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

Problems checkScoreSheet(GameHarness& game, const fs::path& tree, const std::string& plist) {
    // Written before the copy, because this creates the directory and copy_file does not.
    writeFile(tree / "image/game/score.plist", plist);
    fs::copy_file(fs::path(WOBBLET_SOURCE_RESOURCES) / "image/game/score.png", tree / "image/game/score.png");
    return sheetProblems(game, tree, "image", "game/score.plist", {"score_7.png", "colon.png"});
}

const PlantedFault kPlantedFaults[] = {
    {"FrameMissingFromItsSheet",
     [](GameHarness& game, const fs::path& tree) {
         return checkScoreSheet(game, tree,
                                scoreSheetWith("<key>score_7.png</key>", "<key>score_x.png</key>"));
     },
     "image/game/score.plist has no frame score_7.png"},
    {"FrameOutsideItsTexture",
     [](GameHarness& game, const fs::path& tree) {
         // The frame keeps its name but now reaches down to 61 + 2800 = 2861, so the plist still
         // lists it and only the lookup in the engine's cache can miss it.
         return checkScoreSheet(game, tree, scoreSheetWith("{{1,61},{10,28}}", "{{1,61},{10,2800}}"));
     },
     "the engine does not load frame colon.png"},
    {"PictureInOneDensityOnly",
     [](GameHarness&, const fs::path& tree) {
         fs::create_directories(tree / "image/common");
         fs::copy_file(fs::path(WOBBLET_SOURCE_RESOURCES) / "image/common/common_snow.png",
                       tree / "image/common/common_snow.png");
         return missingFiles(tree, {{"picture", "common/common_snow.png", ""}});
     },
     "tree/imagehd/common/common_snow.png"},
    {"LanguageFileWithoutAKey",
     [](GameHarness&, const fs::path& tree) {
         writeFile(tree / "lang.json", R"({"a": "x"})");
         Json::Value root;
         return languageProblems(tree / "lang.json", {"a", "b"}, root);
     },
     "lang.json has no b"},
    {"LanguageFileWithANumber",
     [](GameHarness&, const fs::path& tree) {
         writeFile(tree / "lang.json", R"({"a": "x", "b": 2})");
         Json::Value root;
         return languageProblems(tree / "lang.json", {"a", "b"}, root);
     },
     "lang.json: b is not a text"},
    {"LanguageFileWithAKeyTwice",
     [](GameHarness&, const fs::path& tree) {
         // The parser itself refuses the repeated key, so the result is a parse error and the keys
         // are not looked at one by one.
         writeFile(tree / "lang.json", R"({"a": "x", "b": "y", "a": "z"})");
         Json::Value root;
         return languageProblems(tree / "lang.json", {"a", "b"}, root);
     },
     "lang.json does not parse"},
    {"TextTheFontCannotDraw",
     [](GameHarness&, const fs::path&) {
         return glyphProblems(fs::path(WOBBLET_SOURCE_RESOURCES) / kFontName, {{"snow", "Let it \u2603"}});
     },
     "snow: the font has no glyph for U+2603"},
    {"CodeNameTheListLacks",
     [](GameHarness&, const fs::path& tree) {
         writeFile(tree / "Classes/Screen.cpp", "void f() { show(\"menu/new_button1.png\"); }\n");
         // With an empty list, any name the scan finds must be reported.
         return listVersusCode({}, codeNames(tree / "Classes"));
     },
     "Screen.cpp uses \"menu/new_button1.png\" (picture)"},
    {"ListedNameNoCodeUses",
     [](GameHarness&, const fs::path& tree) {
         // The scan drops the comment, so the code side is empty and the listed picture is left
         // without a user.
         writeFile(tree / "Classes/Screen.cpp", "// \"menu/old.png\" is in a comment only\n");
         return listVersusCode({{"picture", "menu/old.png", ""}}, codeNames(tree / "Classes"));
     },
     "the name list has picture menu/old.png, which no code uses"},
    {"SeriesWithAGap",
     [](GameHarness&, const fs::path& tree) {
         writeFile(tree / "Classes/Digits.cpp", "auto name = format(\"combo_%d.png\", digit);\n");
         return seriesGaps(
             {{"frame", "combo_0.png", "s"}, {"frame", "combo_1.png", "s"}, {"frame", "combo_3.png", "s"}},
             codeNames(tree / "Classes"));
     },
     "the name list's series combo_%d.png lacks 2"},
};

// Deriving from the fixture gives each planted fault its own harness, so no loaded frames or log
// lines are handed over on purpose from one to the next.
class PlantedFaultTest : public ResourcesTest, public testing::WithParamInterface<PlantedFault> {};

TEST_P(PlantedFaultTest, IsReported) {
    // The path is only named here; each check creates the directories it needs below it.
    const fs::path tree = fs::path(game.writableDir()) / "tree";
    const Problems problems = GetParam().check(game, tree);
    EXPECT_THAT(problems, testing::Contains(HasSubstr(GetParam().reported)));
}

INSTANTIATE_TEST_SUITE_P(Checks, PlantedFaultTest, testing::ValuesIn(kPlantedFaults),
                         [](const testing::TestParamInfo<PlantedFault>& info) { return info.param.name; });

} // namespace
