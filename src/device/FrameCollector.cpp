/*
 * Gathers single bytes into one text of fixed length, which begin() must set and empty first.
 */
#include "device/FrameCollector.h"

#include "device/FrameFormat.h"

namespace sorvana {

void FrameCollector::begin(bool identification)
{
    identification_ = identification;
    expected_ = identification ? kIdentificationLength : kFrameLength;
    text_.clear();
}

bool FrameCollector::push(char byte)
{
    // Until the first begin() the expected length is 0, so this drops every byte.
    if (complete())
        return false;
    if (text_.empty() && byte == kReferenceMark)
        return true;
    if (identification_) {
        text_.push_back(byte);
    } else if (byte == kFrameStart) {
        text_.assign(1, byte);
    } else if (!text_.empty()) {
        text_.push_back(byte);
    }
    return false;
}

}  // namespace sorvana
