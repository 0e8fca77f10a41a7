/*
 * Builds scenes at the Director's winSize of that moment; a later change is not followed here.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Ptr<Scene> Scene::create() {
    return Ptr<Scene>(new Scene());
}

Scene::Scene() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::instance().winSize());
}

} // namespace engine
