#pragma once
// Buttons. A MenuItem has a call-back that gets the item as sender; a Menu decides when it runs.
// MenuItemImage shows a normal picture, and the pressed (selected) picture while a finger is on it; its
// content size is the normal picture's.
#include <functional>
#include <string_view>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* sender)>;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isSelected() const { return selected_; }
    virtual void selected();
    virtual void unselected();
    // Runs the call-back (when enabled).
    virtual void activate();
    // The item's rectangle in its parent's (the menu's) space.
    Rect rect() const;

protected:
    MenuItem() = default;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemImage : public MenuItem {
public:
    static Ptr<MenuItemImage> create(std::string_view normalPicture, std::string_view selectedPicture,
                                     Callback callback);

    // For switches that change pictures.
    void setNormalImage(Ptr<Sprite> sprite);
    void setSelectedImage(Ptr<Sprite> sprite);
    void setNormalImage(std::string_view picture) { setNormalImage(Sprite::create(picture)); }
    void setSelectedImage(std::string_view picture) { setSelectedImage(Sprite::create(picture)); }
    Sprite* normalImage() const { return normal_; }
    Sprite* selectedImage() const { return selected_; }

    void selected() override;
    void unselected() override;
    std::string textureName() const override;

protected:
    MenuItemImage() = default;

private:
    void showPictureForState();
    Sprite* normal_ = nullptr;   // owned as a child
    Sprite* selected_ = nullptr; // owned as a child
};

} // namespace engine
