#include "core/brotli_codec.h"

#include <brotli/decode.h>

namespace kawira {

std::optional<std::string> brotliDecompress(std::string_view compressed, std::size_t rawSize) {
    // A buffer of exactly the expected size: a longer stream fails with "needs more output".
    std::string out(rawSize, '\0');
    std::size_t outSize = rawSize;
    auto result = BrotliDecoderDecompress(compressed.size(), reinterpret_cast<const uint8_t*>(compressed.data()),
                                          &outSize, reinterpret_cast<uint8_t*>(out.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS || outSize != rawSize) return std::nullopt;
    return out;
}

}  // namespace kawira
