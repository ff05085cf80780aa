#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace orvik::platform {

// Standard output, written in large blocks. The bytes may be secrets: the buffer is wiped
// after every block and when the writer goes. A reader that has gone away (a closed pipe) is
// not an error; the writer simply stops.
class StandardOutput {
  public:
    enum class State { Open, ReaderGone, Failed };

    StandardOutput();
    ~StandardOutput();
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // Buffers the bytes, writing a block when the buffer is full. Ignored unless Open.
    void write(std::string_view bytes);
    // Writes what is buffered; true when everything so far has reached the output.
    bool flush();

    State state() const { return state_; }
    // The system's reason when Failed.
    const std::string& error() const { return error_; }

  private:
    void writeOut(std::string_view bytes);
    void wipe();

    std::array<char, 64 * 1024> buffer_{};
    std::size_t used_ = 0;
    State state_ = State::Open;
    std::string error_;
};

}  // namespace orvik::platform
