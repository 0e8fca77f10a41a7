#include "engine/scene/MenuItemImage.h"

namespace engine {

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

// A copy runs, so that the call-back may replace itself or remove this item without cutting the call short.
void MenuItem::activate() {
    if (!enabled_ || !callback_) {
        return;
    }
    Ptr<MenuItem> keepAlive(this);
    Callback callback = callback_;
    callback(this);
}

Rect MenuItem::rect() const {
    return boundingBox();
}

Ptr<MenuItemImage> MenuItemImage::create(std::string_view normalPicture, std::string_view selectedPicture,
                                         Callback callback) {
    Ptr<MenuItemImage> item(new MenuItemImage());
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setNormalImage(normalPicture);
    item->setSelectedImage(selectedPicture);
    item->setCallback(std::move(callback));
    return item;
}

// The item takes the normal picture's size; both pictures sit at its origin.
void MenuItemImage::setNormalImage(Ptr<Sprite> sprite) {
    if (normal_) {
        removeChild(normal_);
    }
    normal_ = sprite;
    if (sprite) {
        sprite->setAnchorPoint(Vec2());
        sprite->setPosition(Vec2());
        addChild(sprite);
    }
    setContentSize(sprite ? sprite->contentSize() : Size());
    showPictureForState();
}

void MenuItemImage::setSelectedImage(Ptr<Sprite> sprite) {
    if (selected_) {
        removeChild(selected_);
    }
    selected_ = sprite;
    if (sprite) {
        sprite->setAnchorPoint(Vec2());
        sprite->setPosition(Vec2());
        addChild(sprite);
    }
    showPictureForState();
}

void MenuItemImage::selected() {
    MenuItem::selected();
    showPictureForState();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    showPictureForState();
}

// Without a pressed picture the normal one stays while pressed.
void MenuItemImage::showPictureForState() {
    const bool showPressed = isSelected() && selected_;
    if (normal_) {
        normal_->setVisible(!showPressed);
    }
    if (selected_) {
        selected_->setVisible(showPressed);
    }
}

std::string MenuItemImage::textureName() const {
    return normal_ ? normal_->textureName() : std::string();
}

} // namespace engine
