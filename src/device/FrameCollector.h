#pragma once
// Collects what the box sends, byte by byte, into one identification answer or one
// position frame. Pure logic: the reader thread feeds it the bytes it reads.
//
// Rules:
// - An "E" where a text would begin is the reference mark: it is taken out and reported.
// - Identification: the next 8 bytes are the answer.
// - Frame: a frame begins with "X". Bytes before an "X" are skipped, and an "X" inside an
//   unfinished frame starts the frame anew (no value contains an "X"), so the collector
//   finds the next frame start after garbage, a short frame or a frame that starts with
//   another letter, whether the bytes come in one burst or one by one.
// - The text is complete at the expected length (33 for a frame, 8 for the answer).

#include <string>

namespace sorvana {

class FrameCollector {
public:
    // Starts a new text: the identification answer or a position frame.
    void begin(bool identification);

    // Takes one byte; true when it was the reference mark.
    bool push(char byte);

    bool identification() const { return identification_; }
    int expectedLength() const { return expected_; }
    // Bytes still needed to complete the text (0 when complete).
    int missing() const { return expected_ - static_cast<int>(text_.size()); }
    bool complete() const { return missing() == 0; }
    const std::string& text() const { return text_; }

private:
    bool identification_ = false;
    int expected_ = 0;
    std::string text_;
};

}  // namespace sorvana
