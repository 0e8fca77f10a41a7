#pragma once
// The fake libandroid's own controls, for tests that have no JVM: an asset manager over a directory whose
// reads can be made short or made to fail, as a phone's can.
#include <android/asset_manager.h>

#include <cstddef>

extern "C" {

// Assets are the files under root. Each AAsset_read hands out at most readChunk bytes (0: all asked for);
// once failAtByte bytes of an asset were read, the next read fails (-1: never). Lives until the process ends.
AAssetManager* FakeAssetManager_create(const char* root, std::size_t readChunk, long failAtByte);
// How many assets are open now, to show that every one opened is closed.
int FakeAssetManager_openAssets();
}
