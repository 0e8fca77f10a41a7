package org.wobblet.game;

// One touch event as the natives take it: its phase and the pointers it concerns. Made from a MotionEvent's
// action and pointer list on the UI thread, sent on the GL thread; the arrays are the event's own copies.
public final class WobbletTouches {
    // MotionEvent's action codes.
    public static final int ACTION_DOWN = 0;
    public static final int ACTION_UP = 1;
    public static final int ACTION_MOVE = 2;
    public static final int ACTION_CANCEL = 3;
    public static final int ACTION_POINTER_DOWN = 5;
    public static final int ACTION_POINTER_UP = 6;

    public enum Phase { BEGIN, MOVE, END, CANCEL }

    public final Phase phase;
    public final int[] ids;
    public final float[] xs;
    public final float[] ys;

    private WobbletTouches(Phase phase, int[] ids, float[] xs, float[] ys) {
        this.phase = phase;
        this.ids = ids;
        this.xs = xs;
        this.ys = ys;
    }

    // The pointers of a MotionEvent (ids, xs, ys by pointer index) under its masked action. A finger that
    // goes down or up is the one at actionIndex alone; a move or a cancel concerns every pointer. Null for
    // an action that is no touch of the game (hover, outside).
    public static WobbletTouches fromMotion(int actionMasked, int actionIndex, int[] ids, float[] xs,
                                            float[] ys) {
        if (xs.length != ids.length || ys.length != ids.length) {
            throw new IllegalArgumentException("pointer lists differ: " + ids.length + " ids, " + xs.length +
                                               " x and " + ys.length + " y values");
        }
        switch (actionMasked) {
        case ACTION_DOWN:
        case ACTION_POINTER_DOWN:
            return onePointer(Phase.BEGIN, actionIndex, ids, xs, ys);
        case ACTION_UP:
        case ACTION_POINTER_UP:
            return onePointer(Phase.END, actionIndex, ids, xs, ys);
        case ACTION_MOVE:
            return new WobbletTouches(Phase.MOVE, ids.clone(), xs.clone(), ys.clone());
        case ACTION_CANCEL:
            return new WobbletTouches(Phase.CANCEL, ids.clone(), xs.clone(), ys.clone());
        default:
            return null;
        }
    }

    // Hands the touches to the game; on the GL thread.
    public void send() {
        switch (phase) {
        case BEGIN:
            WobbletRenderer.nativeTouchesBegin(ids, xs, ys);
            break;
        case MOVE:
            WobbletRenderer.nativeTouchesMove(ids, xs, ys);
            break;
        case END:
            WobbletRenderer.nativeTouchesEnd(ids, xs, ys);
            break;
        case CANCEL:
            WobbletRenderer.nativeTouchesCancel(ids, xs, ys);
            break;
        }
    }

    private static WobbletTouches onePointer(Phase phase, int index, int[] ids, float[] xs, float[] ys) {
        if (index < 0 || index >= ids.length) {
            throw new IllegalArgumentException("action index " + index + " outside " + ids.length +
                                               " pointers");
        }
        return new WobbletTouches(phase, new int[] {ids[index]}, new float[] {xs[index]},
                                  new float[] {ys[index]});
    }
}
