package org.wobblet.game;

// A sound class without any of the methods the audio backend calls.
public final class WobbletSound {
    private WobbletSound() {}
}
