// Feeds arbitrary bytes to the frame collector as the reader would, parses every text it
// completes, and checks what must hold whatever the box sends.

#include "device/FrameCollector.h"
#include "device/FrameParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    sorvana::FrameCollector collector;
    // The first byte chooses whether the stream starts with the identification answer.
    collector.begin((data[0] & 1) != 0);
    for (std::size_t i = 1; i < size; ++i) {
        collector.push(static_cast<char>(data[i]));
        if (collector.missing() < 0)
            std::abort();  // never more than the expected length
        if (!collector.complete())
            continue;
        if (!collector.identification()) {
            const std::string& text = collector.text();
            if (text.size() != 33 || text.front() != 'X')
                std::abort();  // a complete frame starts with its letter
            (void)sorvana::parseFrame(text);
        }
        collector.begin(false);
    }
    // The parser alone, on the raw input and on its parts.
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    (void)sorvana::parseFrame(raw);
    (void)sorvana::parseFrameValue(raw);
    return 0;
}
