package android.content.res;

// Stands in for the phone's AssetManager: the fake libandroid's AAssetManager_fromJava reads these two
// fields. Assets are the files under root; each native read hands out at most readChunk bytes (0: all).
public final class AssetManager {
    private final String root;
    private final int readChunk;

    public AssetManager(String root, int readChunk) {
        this.root = root;
        this.readChunk = readChunk;
    }

    @Override
    public String toString() {
        return "AssetManager(" + root + ", reads of " + readChunk + " bytes)";
    }
}
