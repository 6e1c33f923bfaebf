// The api layer names a repository: the build must refuse it, since the
// handlers reach the data only through the use cases.
#include "repositories/book_repository.hpp"
