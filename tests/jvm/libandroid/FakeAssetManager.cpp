// The asset functions of libandroid over a directory. AAssetManager_fromJava reads the test's own
// android.content.res.AssetManager (fields root and readChunk), as the phone's reads its Java object.
#include "FakeAssetManager.h"

#include <android/asset_manager_jni.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// readChunk 0 puts no limit on a read, and a negative failAtByte means that reads do not fail.
struct AAssetManager {
    std::string root;
    std::size_t readChunk = 0;
    long failAtByte = -1;
};

// An open asset holds the whole file in memory, so a later change on disk does not show. The
// manager is borrowed and must outlive the asset, which keep ensures.
struct AAsset {
    std::string bytes;
    std::size_t position = 0;
    const AAssetManager* manager = nullptr;
};

namespace {

// Raised by each successful AAssetManager_open and lowered by AAsset_close, so it returns to zero
// when every asset has been closed. Atomic, because assets may be opened on several threads.
std::atomic<int> openAssets{0};

// Managers live as long as the process, as a phone's live as long as their Java object.
AAssetManager* keep(std::unique_ptr<AAssetManager> manager) {
    static std::mutex lock;
    static std::vector<std::unique_ptr<AAssetManager>> managers;
    const std::scoped_lock guard(lock);
    return managers.emplace_back(std::move(manager)).get();
}

std::string javaString(JNIEnv* env, jstring text) {
    if (!text) {
        return {};
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string result = chars ? chars : "";
    env->ReleaseStringUTFChars(text, chars);
    return result;
}

} // namespace

extern "C" {

AAssetManager* FakeAssetManager_create(const char* root, std::size_t readChunk, long failAtByte) {
    return keep(std::make_unique<AAssetManager>(AAssetManager{root, readChunk, failAtByte}));
}

int FakeAssetManager_openAssets() {
    return openAssets.load();
}

AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject assetManager) {
    if (!assetManager) {
        return nullptr;
    }
    jclass managerClass = env->GetObjectClass(assetManager);
    jfieldID rootField = env->GetFieldID(managerClass, "root", "Ljava/lang/String;");
    // A failed GetFieldID leaves an exception pending, and no second lookup may be made then. A
    // missing root therefore skips this one and ends in the same branch below.
    jfieldID chunkField = rootField ? env->GetFieldID(managerClass, "readChunk", "I") : nullptr;
    env->DeleteLocalRef(managerClass);
    if (!chunkField) {
        // The pending NoSuchFieldError would otherwise be thrown in Java after the return; the
        // caller gets null instead.
        env->ExceptionClear();
        return nullptr;
    }
    auto root = static_cast<jstring>(env->GetObjectField(assetManager, rootField));
    const std::string directory = javaString(env, root);
    env->DeleteLocalRef(root);
    const jint chunk = env->GetIntField(assetManager, chunkField);
    // A negative chunk becomes 0, which means unlimited. Managers made from Java do not fail their
    // reads.
    return FakeAssetManager_create(directory.c_str(), std::size_t(std::max(chunk, 0)), -1);
}

AAsset* AAssetManager_open(AAssetManager* manager, const char* filename, int /*mode*/) {
    // Asset names are relative to the assets folder; a folder is not an asset.
    if (!manager || !filename || filename[0] == '/' || filename[0] == '\0') {
        return nullptr;
    }
    const std::filesystem::path path = std::filesystem::path(manager->root) / filename;
    std::error_code error;
    // The error_code form reports a missing path as false instead of throwing through a C
    // interface.
    if (!std::filesystem::is_regular_file(path, error)) {
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    auto* asset =
        new AAsset{{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, 0, manager};
    ++openAssets;
    return asset;
}

// Returns the number of bytes copied, 0 at the end of the asset, or -1 for the failure asked for.
// That limit is tested only before a read: with readChunk 4 and failAtByte 10, three reads bring
// the position to 12 and the fourth fails.
int AAsset_read(AAsset* asset, void* buffer, size_t count) {
    const AAssetManager& manager = *asset->manager;
    if (manager.failAtByte >= 0 && asset->position >= std::size_t(manager.failAtByte)) {
        return -1;
    }
    std::size_t n = std::min(count, asset->bytes.size() - asset->position);
    if (manager.readChunk > 0) {
        n = std::min(n, manager.readChunk);
    }
    std::memcpy(buffer, asset->bytes.data() + asset->position, n);
    asset->position += n;
    return int(n);
}

off_t AAsset_getLength(AAsset* asset) {
    return off_t(asset->bytes.size());
}

off64_t AAsset_getLength64(AAsset* asset) {
    return off64_t(asset->bytes.size());
}

off_t AAsset_getRemainingLength(AAsset* asset) {
    return off_t(asset->bytes.size() - asset->position);
}

// Points at the start of the asset whatever the read position, and is valid until AAsset_close.
const void* AAsset_getBuffer(AAsset* asset) {
    return asset->bytes.data();
}

void AAsset_close(AAsset* asset) {
    --openAssets;
    delete asset;
}

} // extern "C"
