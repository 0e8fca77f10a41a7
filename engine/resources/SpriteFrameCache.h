#pragma once
// Sprite frames by name, loaded from property-list sprite sheets (formats 2 and 3: frame rectangle,
// offset, rotated, source size), parsed with pugixml. A sheet's texture comes from its metadata
// (realTextureFileName, else textureFileName, relative to the plist's folder) or else is the .png beside
// the plist. A sheet, texture or frame that is not found is logged once by name.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/resources/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // plist is looked up through FileUtils. Returns the number of frames added (0 on any failure).
    int addSpriteFramesWithFile(std::string_view plist);
    // addSpriteFramesWithFile for each sheet in turn, their textures decoded side by side first.
    // Returns the number of frames added.
    int addSpriteFramesWithFiles(const std::vector<std::string>& plists);
    // The same from plist text already in memory; textureName is looked up through FileUtils.
    int addSpriteFramesWithData(std::string_view plistText, std::string_view textureName);
    void addSpriteFrame(SpriteFrame* frame, std::string name);
    // Null (and one log line per name) when there is no such frame.
    SpriteFrame* spriteFrameByName(std::string_view name);
    void removeSpriteFrames();

private:
    struct Sheet {
        std::string text;
        std::string textureName;
    };
    // The plist's text and texture name; nullopt after logging why there are none.
    std::optional<Sheet> readSheet(std::string_view plistName);

    std::map<std::string, Ptr<SpriteFrame>, std::less<>> frames_;
    std::set<std::string, std::less<>> missesLogged_;
};

} // namespace engine
