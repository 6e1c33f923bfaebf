// The storage engine names a record of the library: the build must refuse
// it, since the engine knows connections and transactions, not books.
#include "model/library_records.hpp"
