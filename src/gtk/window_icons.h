#pragma once

namespace kawira {

// Makes the program's icon (six sizes, compiled in) the default of every
// window, the runtime-missing dialog included.
void installWindowIcons();

}  // namespace kawira
