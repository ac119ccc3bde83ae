// Demangling through the C++ ABI runtime.
#include "game/util/TypeName.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace OrvelGames::Utilities {

// Demangles a type name, falls back to the mangled text when that fails, and turns "A::B::C" into
// "A.B.C".
std::string DottedTypeName(const char* mangledName) {
  int status = 0;
  // The ABI function allocates its result with malloc, so it must be released with free.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangledName, nullptr, nullptr, &status), &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangledName;
  for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at)) {
    name.replace(at, 2, ".");
    ++at;
  }
  return name;
}

}  // namespace OrvelGames::Utilities
