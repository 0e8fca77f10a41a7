#pragma once
// The root of what the Director shows. Its content size is the design size; it ignores its anchor point.
#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Ptr<Scene> create();

protected:
    Scene();
};

} // namespace engine
