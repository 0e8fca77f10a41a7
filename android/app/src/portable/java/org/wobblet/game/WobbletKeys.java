package org.wobblet.game;

// The device keys the game takes: back (the quit board) and menu. The host claims them from the system and
// forwards only the first press of a held key, so that holding back opens one board.
public final class WobbletKeys {
    public static final int KEYCODE_BACK = 4;
    public static final int KEYCODE_MENU = 82;

    private WobbletKeys() {}

    public static boolean isGameKey(int keyCode) {
        return keyCode == KEYCODE_BACK || keyCode == KEYCODE_MENU;
    }

    public static boolean forwards(int keyCode, int repeatCount) {
        return isGameKey(keyCode) && repeatCount == 0;
    }
}
