#pragma once

namespace engine {
class KeyValueStore;
}

// The one way into a race: fills the whole hand-over record from the saved progress -
// cash, stars, the car and the track - as the garage and the track select do. The track
// select uses it, and so does every shortcut straight onto a race (the command line's
// first screen, the automation runner's load), so a finish always adds to the saved
// balances rather than to zero.
class RaceEntry {
  public:
    RaceEntry() = delete;

    // Car `carIndex` (0..7) on track `trackIndex` (0..15), as the store holds them; an
    // index out of range is brought to the nearest one.
    static void handOver(engine::KeyValueStore& store, int carIndex, int trackIndex);
    // A shortcut's entry: the last car the player used, on `trackIndex`.
    static void handOverLastCar(engine::KeyValueStore& store, int trackIndex);
};
