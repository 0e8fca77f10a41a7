#pragma once
// Textures by full path: each picture is decoded once. A name that is not found is logged once and gives
// null; callers (Sprite) turn that into an empty node.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/resources/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& instance();

    // name is looked up through FileUtils. The texture's name() is the name as given.
    Texture2D* addImage(std::string_view name);
    // addImage for each name in turn, with the same results and log lines, but the pictures not yet
    // cached are first decoded side by side on worker threads (start-up loads several large ones).
    void addImages(const std::vector<std::string>& names);
    void removeAllTextures();

private:
    std::map<std::string, Ptr<Texture2D>, std::less<>> textures_;
    std::set<std::string, std::less<>> missesLogged_;
};

} // namespace engine
