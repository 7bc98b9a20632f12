#pragma once

#include "plugins/keyed_cache.h"

#include <functional>

// The last picture of an import module, so that asking for it again costs no second decode.
//
// A picture may let its background show, so it is kept together with the colour that it was drawn
// over, and a background that is not of one colour goes past the cache.
class SQFrameCache {
public:
    SQFrameCache();

    // Fills the image, which holds the background, from the cache or by calling decode.
    void fetch(std::uint32_t ms, SQImage& image, const std::function<void()>& decode);
    void clear();

private:
    struct Key {
        std::uint32_t ms;
        std::uint32_t width;
        std::uint32_t height;
        std::uint32_t background;

        bool operator==(const Key&) const = default;
    };

    SQKeyedCache store;
    Key storedKey{};
    std::optional<std::uint32_t> lastMs;
};
