/*
 * Collects output in a fixed buffer and sends it when full, on flush or, for a terminal, after
 * each newline. Text passes from writeInPieces through encode, which converts it if there is an
 * encoder, to put and finally send.
 */
#include "Output.hpp"

#include "Descriptor.hpp"
#include "Failure.hpp"

#include <cerrno>
#include <utility>

#include <unistd.h>

namespace Kelvo {

Output::Output(int descriptor, const Codeset& codeset)
    : descriptor_(descriptor), lineBuffered_(isatty(descriptor) == 1) {
    if (codeset.encoding == Encoding::Other)
        encoder_.emplace("ASCII", codeset.name);
}

void Output::writeInPieces(std::string_view text) {
    while (lineBuffered_ && text.find('\n') != std::string_view::npos) {
        const std::string_view line = text.substr(0, text.find('\n') + 1);
        encode(line);
        flush();
        text.remove_prefix(line.size());
    }
    encode(text);
}

void Output::flush() {
    if (send())
        return;
    if (errno == EPIPE)
        throw BrokenPipe();
    throw writeFailure(errno);
}

void Output::encode(std::string_view text) {
    if (!encoder_)
        return put(text);
    std::string bytes;
    // The text comes in whole pieces, so even an incomplete sequence is an error here.
    if (encoder_->convert(text, bytes) != Reached::End)
        throw writeFailure(EILSEQ);
    put(bytes);
}

void Output::put(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t taken = bytes.copy(&buffer_[used_], buffer_.size() - used_);
        bytes.remove_prefix(taken);
        used_ += taken;
        // Flushing as soon as the buffer is full keeps used_ below its size, so the next copy
        // always has room.
        if (used_ == buffer_.size())
            flush();
    }
}

// The buffer is emptied even if the write fails, so that no byte can go out twice.
bool Output::send() noexcept {
    return writeAll(descriptor_, {buffer_.data(), std::exchange(used_, 0)});
}

} // namespace Kelvo
