/*
 * Plays the measuring box in a single-threaded loop that sleeps until the line, stdin or the next
 * timer needs it. Received bytes and typed commands mostly change flags and due times or queue
 * bytes; the timer step then sends marks and frames, and the line's flush writes them out. Frames
 * from the stream, a command or a mark take the same path, so they share one count, which decides
 * when a fault is injected or the line is cut. The line has to be started before the loop runs.
 */
#include "BoxSimulator.h"

#include "device/FrameFormat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace velmora {

namespace {

constexpr double kPi = 3.14159265358979323846;

timespec timeoutUntil(Clock::time_point now, Clock::time_point due)
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(due - now).count();
    const long long wait = ns < 0 ? 0 : ns;
    return timespec{static_cast<time_t>(wait / 1000000000), static_cast<long>(wait % 1000000000)};
}

}  // namespace

BoxSimulator::BoxSimulator(const SimOptions& options) : options_(options) {}

bool BoxSimulator::start()
{
    const bool opened = options_.device.empty()
        ? line_.openPseudoTerminal()
        : line_.openDevice(options_.device, options_.only9600 ? sorvana::kFallbackBaudRate : sorvana::kBaudRate);
    if (!opened)
        return false;
    line_.setPaced(options_.paced);
    started_ = Clock::now();
    commandsOpen_ = options_.control;
    streaming_ = options_.streamAtStart && options_.rateHz > 0;
    nextFrame_ = started_;
    // Printed with or without control mode, since a caller needs the path to connect. The flush
    // matters when stdout is a pipe, where the line would otherwise stay in the buffer.
    std::printf("%s\n", line_.path().c_str());
    std::fflush(stdout);
    return true;
}

// Each pass sends what is due, then sleeps until the earliest of the next paced byte, frame or
// mark. With none of them pending it waits without limit for input.
int BoxSimulator::run()
{
    while (running_) {
        const Clock::time_point now = Clock::now();
        // Runs before the flush, so that what the timers queue goes out in the same pass.
        onTimers(now);
        std::optional<Clock::time_point> due = line_.flush(now);
        // A timer may have sent the frame that cuts the line, and then there is no descriptor left
        // to wait on.
        if (!running_)
            break;
        if (streaming_ && (!due || nextFrame_ < *due))
            due = nextFrame_;
        if (markPending_ && (!due || markAt_ < *due))
            due = markAt_;

        // poll skips a negative descriptor, so stdin is left alone outside control mode.
        pollfd fds[2] = {{line_.fd(), POLLIN, 0}, {commandsOpen_ ? STDIN_FILENO : -1, POLLIN, 0}};
        // The clock is read again because the timers and the flush took time of their own.
        const timespec timeout = due ? timeoutUntil(Clock::now(), *due) : timespec{};
        const int r = ::ppoll(fds, 2, due ? &timeout : nullptr, nullptr);
        if (r < 0 && errno != EINTR)
            return 1;
        if (r <= 0)
            continue;
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            std::string bytes;
            const bool open = line_.receive(bytes);
            // Handled before the check for a lost line, so that commands sent just before the
            // program closed still count.
            for (unsigned char byte : bytes)
                onReceived(byte);
            if (!open) {
                report("line gone");
                return 1;
            }
        }
        if (fds[1].revents != 0)
            readCommands();
    }
    return exitStatus_;
}

// Recognises commands byte by byte, remembering at most one first byte, so a two-byte command may
// arrive split over two reads.
void BoxSimulator::onReceived(unsigned char byte)
{
    if (options_.control) {
        char text[16];
        std::snprintf(text, sizeof text, "rx %02x", byte);
        report(text);
    }
    const std::uint8_t prefix = prefix_;
    // Cleared before the byte is judged. If the byte does not complete the pair, it falls through
    // and is taken as a command or a new first byte of its own.
    prefix_ = 0;
    if (prefix == sorvana::kIdentifyRequest1 && byte == sorvana::kIdentifyRequest2) {
        answerIdentification();
    } else if (prefix == sorvana::kReferenceCommand && byte > sorvana::kReferenceCommand
               && byte <= sorvana::kReferenceCommand + 3) {
        markPending_ = true;
        // A second reference command before the mark moves the due time; it does not add a second
        // mark.
        markAt_ = Clock::now() + std::chrono::milliseconds(options_.referenceDelayMs);
        report("reference " + std::to_string(byte - sorvana::kReferenceCommand));
    } else if (byte == sorvana::kAttentionByte) {
        streaming_ = false;
        report("stop");
    } else if (byte == sorvana::kStartFramesByte) {
        // A rate of 0 must not start the stream, since the frame period is 1 divided by the rate.
        streaming_ = options_.rateHz > 0;
        nextFrame_ = Clock::now();
        report("start");
    } else if (byte == sorvana::kIdentifyRequest1 || byte == sorvana::kReferenceCommand) {
        prefix_ = byte;
    }
}

void BoxSimulator::answerIdentification()
{
    const int baud = line_.programBaudRate();
    const int wanted = options_.only9600 ? sorvana::kFallbackBaudRate : sorvana::kBaudRate;
    // On a pseudo-terminal the speed has no effect, so the box checks it itself; on a real
    // line a wrong speed garbles the request before it gets here.
    const bool understood = !options_.device.empty() || baud == wanted;
    const bool answer = understood && !options_.mute;
    report("id " + std::to_string(baud) + (answer ? " answered" : " ignored"));
    if (answer)
        line_.send(std::string(sorvana::kIdentificationAnswer.begin(), sorvana::kIdentificationAnswer.end()));
}

// The mark comes first, so when a mark and a frame are due together the mark is queued ahead of
// the frame.
void BoxSimulator::onTimers(Clock::time_point now)
{
    if (markPending_ && now >= markAt_) {
        markPending_ = false;
        line_.send(std::string(1, sorvana::kReferenceMark));
        report("mark");
        sendFrame();  // the frame goes on right after the mark
    }
    if (streaming_ && now >= nextFrame_) {
        sendFrame();
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / options_.rateHz));
        // Counting from the planned time keeps the average rate. At 50 Hz a frame due at 100 ms
        // but sent at 103 is followed by one at 120. Sent at 130, the next would be 120, already
        // past, so it becomes 150.
        nextFrame_ += period;
        if (nextFrame_ < now)
            nextFrame_ = now + period;  // fell behind: no catching up in a burst
    }
}

// Three sines with periods of 8, 5 and 11 s: X stays within 120 of zero, Y within 60, and Z runs
// from -25 to -5. The different periods keep the axes from moving in step.
Position BoxSimulator::position(Clock::time_point now) const
{
    if (!moving_)
        return held_;
    const double t = std::chrono::duration<double>(now - started_).count();
    return {120.0 * std::sin(2 * kPi * t / 8.0), 60.0 * std::sin(2 * kPi * t / 5.0 + 1.0),
            -15.0 + 10.0 * std::sin(2 * kPi * t / 11.0)};
}

// The limit is tested before sending: with a limit of 3, three whole frames go out and the fourth
// is cut. With a fault every 10 frames, one follows frame 10, the next kind follows frame 20, and
// after the last kind the first returns. Faulty texts do not count as frames.
void BoxSimulator::sendFrame()
{
    if (options_.hangupAfter > 0 && framesSent_ >= options_.hangupAfter) {
        hangUpMidFrame();
        return;
    }
    line_.send(frameText(position(Clock::now())));
    ++framesSent_;
    if (options_.faultEvery > 0 && framesSent_ % options_.faultEvery == 0) {
        sendFault(kAllFaults[nextFault_]);
        nextFault_ = (nextFault_ + 1) % static_cast<int>(std::size(kAllFaults));
    }
}

void BoxSimulator::sendFault(Fault fault)
{
    std::string garbage;
    // Random bytes are drawn only for this fault. The generator has a fixed seed, so the same
    // sequence of requests gives the same garbage in every run.
    if (fault == Fault::Garbage) {
        for (int i = 0; i < 20; ++i)
            garbage.push_back(static_cast<char>(noise_() & 0xFF));
    }
    line_.send(faultText(fault, position(Clock::now()), garbage));
}

// Half of a 33-byte frame is 16 bytes. Pacing is switched off first so that one flush writes
// everything still queued along with the half frame; after the hang-up nothing more can be
// written.
void BoxSimulator::hangUpMidFrame()
{
    const std::string frame = frameText(position(Clock::now()));
    line_.send(frame.substr(0, frame.size() / 2));
    line_.setPaced(false);
    line_.flush(Clock::now());
    line_.hangUp();
    report("hangup");
    running_ = false;
}

void BoxSimulator::readCommands()
{
    char buffer[512];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
        // End of input or a read error ends the run, so the simulator does not outlive its
        // controller. An interrupted read is simply tried again on a later pass.
        if (n == 0 || errno != EINTR)
            running_ = false;  // whoever controlled the box is gone
        return;
    }
    commandText_.append(buffer, static_cast<size_t>(n));
    std::size_t end;
    // Only whole lines are carried out; an unfinished one stays in the buffer until its end
    // arrives. Lines behind a quit or hang-up are not run.
    while (running_ && (end = commandText_.find('\n')) != std::string::npos) {
        const std::string line = commandText_.substr(0, end);
        commandText_.erase(0, end + 1);
        onCommand(line);
    }
}

void BoxSimulator::onCommand(const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    std::string arg;
    in >> arg;
    const bool on = arg == "on";
    if (word == "frame" || word == "hold") {
        // Parsed from the line again, because the first number has already been taken as the
        // argument. With fewer than three numbers the command is refused and the held position
        // stays as it was.
        std::istringstream values(line.substr(word.size()));
        Position p;
        if (!(values >> p.x >> p.y >> p.z)) {
            report("unknown command: " + line);
            return;
        }
        held_ = p;
        moving_ = false;
        if (word == "frame")
            sendFrame();
    } else if (word == "motion") {
        moving_ = on;
    } else if (word == "stream") {
        streaming_ = on && options_.rateHz > 0;
        nextFrame_ = Clock::now();
    } else if (word == "rate") {
        // Text that is no number gives 0 and so stops the stream. A later positive rate does not
        // restart it; that takes "stream on" or the start byte.
        options_.rateHz = std::atof(arg.c_str());
        streaming_ = streaming_ && options_.rateHz > 0;
    } else if (word == "pace") {
        line_.setPaced(on);
    } else if (word == "burst") {
        // The frames are only queued here. Unpaced, the next flush hands them all over in one
        // write.
        for (int i = 0, count = std::atoi(arg.c_str()); i < count; ++i)
            sendFrame();
    } else if (word == "mark") {
        markPending_ = true;
        // The mark goes out with the timers of the next pass, so "done mark" is reported before
        // "mark".
        markAt_ = Clock::now();
    } else if (word == "garbage") {
        std::string garbage;
        for (int i = 0, count = std::atoi(arg.c_str()); i < count; ++i)
            garbage.push_back(static_cast<char>(noise_() & 0xFF));
        line_.send(garbage);
    } else if (word == "short") {
        sendFault(Fault::Short);
    } else if (word == "long") {
        sendFault(Fault::Long);
    } else if (word == "yfirst") {
        sendFault(Fault::YFirst);
    } else if (word == "nonumber") {
        sendFault(Fault::NoNumber);
    } else if (word == "overflow") {
        sendFault(Fault::Overflow);
    } else if (word == "hangup") {
        hangUpMidFrame();
        // Returns without a "done" line; the hang-up has reported itself.
        return;
    } else if (word == "quit") {
        running_ = false;
        return;
    } else {
        report("unknown command: " + line);
        return;
    }
    report("done " + word);
}

// Silent outside control mode, where stdout carries just the path. Each line is flushed so that a
// controller can wait for it.
void BoxSimulator::report(const std::string& line) const
{
    if (!options_.control)
        return;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace velmora
