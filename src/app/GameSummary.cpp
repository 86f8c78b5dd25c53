#include "app/Summary.hpp"

namespace app {

// The level's own parts report here as they come to exist.
void FillGameFields(Summary&) {}

} // namespace app
