#pragma once

namespace kawira {

// Page world: window.kawiraHost (label, invoke) and the drag regions.
extern const char* const kPageBridgeScript;
// The host's isolated world: relays the page's requests to the message handler.
extern const char* const kIsolatedBridgeScript;

}  // namespace kawira
