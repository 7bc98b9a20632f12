/*
 * Supplies the random choices of the stress test, all from one seeded engine, so that a seed that
 * failed can be played again.
 */
#pragma once

#include <iterator>
#include <random>

// The same seed gives the same throws with every standard library.
class Dice {
public:
    explicit Dice(unsigned seed) : engine(seed) {}

    // Both ends included.
    int between(int lowest, int highest)
    {
        // Uses a plain remainder because the standard fixes the numbers of mt19937 but not those
        // of its distributions. The highest value must not be below the lowest, as the divisor
        // could then be 0.
        return lowest + static_cast<int>(engine() % static_cast<unsigned>(highest - lowest + 1));
    }

    bool oneIn(int count) { return between(1, count) == 1; }
    unsigned newSeed() { return static_cast<unsigned>(engine()); }

    // The range must not be empty. The result refers into it, so it has to be copied before a
    // temporary range is gone.
    template <typename Range>
    const auto& pick(const Range& choices)
    {
        return std::data(choices)[between(0, static_cast<int>(std::size(choices)) - 1)];
    }

    template <typename Value>
    Value pick(std::initializer_list<Value> choices)
    {
        return pick<std::initializer_list<Value>>(choices);
    }

private:
    std::mt19937 engine;
};
