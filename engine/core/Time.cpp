// Storage of the frame clocks.
#include "engine/core/Time.hpp"

namespace engine {
Time::State Time::state;
}
