#include "engine/base/Ref.h"

#include "engine/base/Log.h"

namespace engine {

void Ref::release() {
    if (refCount_ <= 0) {
        assertLog("Ref::release on an object nobody retains");
        return;
    }
    if (--refCount_ == 0) {
        delete this;
    }
}

} // namespace engine
