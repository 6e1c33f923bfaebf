// Serving an asset to the web view: resolve + decompress + answer, for the
// entry document, the script module and a font; decompressing on every
// request against decompressing once and keeping the result.
//   build/bench_asset_serving
#include <benchmark/benchmark.h>

#include <string>

#include "core/asset_server.h"
#include "core/brotli_codec.h"

namespace {

// Picks the first table entry that matches at both ends, so the part of a file name between them
// may be anything: "/assets/index-" with ".js" finds "/assets/index-abc.js". With no match it
// returns the prefix itself.
std::string pathOf(const char* prefix, const char* suffix) {
    for (const auto& entry : kawira::embeddedAssetTable().entries()) {
        if (entry.path.starts_with(prefix) && entry.path.ends_with(suffix)) return std::string(entry.path);
    }
    return prefix;
}

const std::string kEntryDocument = "/";
// Filled during static initialisation, so embeddedAssetTable() is already called before main
// starts.
const std::string kScriptModule = pathOf("/assets/index-", ".js");
const std::string kFont = pathOf("/assets/fa-solid-900-", ".woff2");

void decompressEachRequest(benchmark::State& state, const std::string& path) {
    // Fetched outside the loop, so the timing covers only the work of a request: lookup,
    // decompression and building the answer, including the copy of the body into it.
    const kawira::AssetTable table = kawira::embeddedAssetTable();
    for (auto _ : state) {
        const kawira::AssetEntry* entry = kawira::resolveAssetPath(table, path);
        auto body = kawira::brotliDecompress(entry->compressed, entry->rawSize);
        kawira::AssetResponse answer{200, kawira::contentTypeFor(entry->path), *body};
        // Keeps the compiler from dropping an answer that nothing else reads.
        benchmark::DoNotOptimize(answer);
        // SetBytesProcessed replaces the total, so each pass adds to the previous one: three
        // passes over 1000 raw bytes report 3000.
        state.SetBytesProcessed(state.bytes_processed() + static_cast<int64_t>(body->size()));
    }
}

void decompressOnce(benchmark::State& state, const std::string& path) {
    kawira::AssetServer server(kawira::embeddedAssetTable());
    // Runs before the timed loop, so the work of the first request stays out of the result.
    server.serve(path);
    for (auto _ : state) {
        kawira::AssetResponse answer = server.serve(path);
        benchmark::DoNotOptimize(answer);
        state.SetBytesProcessed(state.bytes_processed() + static_cast<int64_t>(answer.body.size()));
    }
}

BENCHMARK_CAPTURE(decompressEachRequest, entry_document, kEntryDocument);
BENCHMARK_CAPTURE(decompressOnce, entry_document, kEntryDocument);
BENCHMARK_CAPTURE(decompressEachRequest, script_module, kScriptModule);
BENCHMARK_CAPTURE(decompressOnce, script_module, kScriptModule);
BENCHMARK_CAPTURE(decompressEachRequest, font_woff2, kFont);
BENCHMARK_CAPTURE(decompressOnce, font_woff2, kFont);

}  // namespace

BENCHMARK_MAIN();
