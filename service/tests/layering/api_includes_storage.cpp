// The api layer names the storage engine: the build must refuse it, since the
// use cases open every transaction and hand no storage header on.
#include "storage/write_transaction.hpp"
