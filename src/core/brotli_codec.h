#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kawira {

// Decompresses a whole Brotli stream whose decoded size is known in advance.
// Returns nothing when the stream is corrupt or its size differs.
std::optional<std::string> brotliDecompress(std::string_view compressed, std::size_t rawSize);

}  // namespace kawira
