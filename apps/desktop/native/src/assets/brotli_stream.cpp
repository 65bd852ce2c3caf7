#include "assets/brotli_stream.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <memory>

namespace tomiza::assets {
namespace {

constexpr std::size_t piece_size = 4096;

struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

}  // namespace

std::optional<std::string> decompress_brotli(std::span<const std::uint8_t> stream) {
    std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) return std::nullopt;

    std::string out;
    out.reserve(stream.size());
    std::array<std::uint8_t, piece_size> piece{};
    std::size_t offset = 0;
    while (true) {
        // Feed at most one piece of input per step and drain at most one piece of output.
        std::size_t available_in = std::min(piece_size, stream.size() - offset);
        const std::uint8_t* next_in = stream.data() + offset;
        std::size_t available_out = piece.size();
        std::uint8_t* next_out = piece.data();
        const BrotliDecoderResult result =
            BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        offset = static_cast<std::size_t>(next_in - stream.data());
        out.append(reinterpret_cast<const char*>(piece.data()), piece.size() - available_out);
        switch (result) {
            case BROTLI_DECODER_RESULT_SUCCESS:
                // Bytes after the end of the stream mean it is not the stream that was stored.
                if (offset != stream.size()) return std::nullopt;
                return out;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
                if (offset == stream.size()) return std::nullopt;
                break;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                break;
            case BROTLI_DECODER_RESULT_ERROR:
                return std::nullopt;
        }
    }
}

}  // namespace tomiza::assets
