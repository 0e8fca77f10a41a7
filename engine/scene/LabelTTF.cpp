#include "engine/scene/LabelTTF.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/render/DrawList.h"

namespace engine {
namespace {

// Font pixels per design unit: content scale times window scale, so text is sharp on large screens.
float pixelsPerUnit() {
    const Director& director = Director::instance();
    const GLView& view = director.openGLView() ? *director.openGLView() : GLView::shared();
    const float factor = director.contentScaleFactor() * view.scaleX();
    return std::isfinite(factor) && factor > 0 ? factor : 1.0f;
}

bool hasDimensions(Size dimensions) {
    return dimensions.width > 0;
}

} // namespace

Ptr<LabelTTF> LabelTTF::create(std::string_view text, std::string_view fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextAlignment::Center);
}

Ptr<LabelTTF> LabelTTF::create(std::string_view text, std::string_view fontName, float fontSize,
                               Size dimensions, TextAlignment alignment) {
    Ptr<LabelTTF> label(new LabelTTF());
    label->text_ = std::string(text);
    label->fontName_ = std::string(fontName);
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->alignment_ = alignment;
    label->measure();
    return label;
}

LabelTTF::LabelTTF() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

void LabelTTF::setString(std::string_view text) {
    if (text == text_) {
        return;
    }
    text_ = std::string(text);
    measure();
}

Font* LabelTTF::font() const {
    const float pixelSize = std::round(fontSize_ * pixelsPerUnit());
    return FontCache::instance().font(fontName_, pixelSize >= 1 && pixelSize < 4096 ? int(pixelSize) : 1);
}

// With dimensions the content size is the box; a box of height 0 takes the wrapped text's height.
void LabelTTF::measure() {
    renderedValid_ = false;
    rendered_ = nullptr;
    Font* found = font();
    if (!found) {
        setContentSize(Size());
        return;
    }
    const float scale = pixelsPerUnit();
    if (!hasDimensions(dimensions_)) {
        setContentSize(found->measure(text_) / scale);
        return;
    }
    if (dimensions_.height > 0) {
        setContentSize(dimensions_);
        return;
    }
    rendered_ = renderText();
    renderedValid_ = true;
    setContentSize(Size(dimensions_.width, rendered_ ? float(rendered_->pixelsHigh()) / scale : 0));
}

Ptr<Texture2D> LabelTTF::renderText() const {
    Font* found = font();
    if (!found) {
        return nullptr;
    }
    if (!hasDimensions(dimensions_)) {
        return found->render(text_);
    }
    const int wrapWidth = int(std::lround(dimensions_.width * pixelsPerUnit()));
    return found->renderWrapped(text_, std::max(1, wrapWidth), alignment_);
}

// Unboxed text is centred on its measured size; boxed text hangs from the box's top, aligned across it.
Rect LabelTTF::placeRendered(const Texture2D& texture) const {
    const Size size = texture.contentSizeInPixels() / pixelsPerUnit();
    const Size box = contentSize();
    if (!hasDimensions(dimensions_)) {
        return Rect(Vec2((box.width - size.width) / 2, (box.height - size.height) / 2), size);
    }
    float x = 0;
    if (alignment_ == TextAlignment::Center) {
        x = (box.width - size.width) / 2;
    } else if (alignment_ == TextAlignment::Right) {
        x = box.width - size.width;
    }
    return Rect(Vec2(x, box.height - size.height), size);
}

void LabelTTF::draw(DrawList& list, const Affine& worldTransform) const {
    if (!renderedValid_) {
        rendered_ = renderText();
        renderedValid_ = true;
    }
    if (!rendered_) {
        return;
    }
    DrawQuad quad;
    quad.texture = rendered_;
    quad.textureRect = Rect(Vec2(), rendered_->contentSizeInPixels());
    quad.localRect = placeRendered(*rendered_);
    quad.transform = worldTransform;
    quad.opacity = opacity_;
    quad.color = color_;
    list.add(quad);
}

} // namespace engine
