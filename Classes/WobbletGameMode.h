#pragma once
// The three ways to play one game. The value is what the menu passes and what the creatures test.

enum tagGameMode {
    kGameModeClassic = 0, // three hearts, rounds from the classic table
    kGameModeTime = 1,    // a 90-second clock, rounds from the time table, no hearts
    kGameModeCrazy = 2,   // three hearts, one endless quick stream
};
