// Standard output: ASCII text in, bytes in the locale's encoding out. A terminal gets each line as
// it ends, and anything else gets blocks of 8192 bytes.
#pragma once

#include "Codeset.hpp"

#include <array>
#include <optional>

namespace Kelvo {

class Output {
public:
    Output(int descriptor, const Codeset& codeset);

    // These throw the write failure, or BrokenPipe.
    void write(std::string_view text) {
        if (lineBuffered_ || encoder_ || text.size() >= buffer_.size() - used_)
            return writeInPieces(text);
        used_ += text.copy(&buffer_[used_], text.size());
    }
    void flush();

    /// Flushes on the way to reporting some other failure, which this must not hide.
    void flushQuietly() noexcept { send(); }

private:
    void writeInPieces(std::string_view text);
    void encode(std::string_view text);
    void put(std::string_view bytes);
    bool send() noexcept;

    int descriptor_;
    bool lineBuffered_;
    std::optional<Converter> encoder_; // only where ASCII might not stand for itself
    std::array<char, 8192> buffer_{};
    std::size_t used_ = 0;
};

} // namespace Kelvo
