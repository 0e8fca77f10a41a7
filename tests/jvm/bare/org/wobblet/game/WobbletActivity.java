package org.wobblet.game;

// A host activity that offers none of the bridge's methods, only the native initJNIBridge.
public class WobbletActivity {
    public native void initJNIBridge();
}
