// The full name of a C++ type in dotted form ("OrvelGames.Systems.SaveSystem"), as the
// framework shows types in messages, names objects after them and stores them in saves.
#pragma once

#include <string>
#include <typeinfo>

namespace OrvelGames::Utilities {

// The demangled name of a type_info name with every "::" turned into ".".
std::string DottedTypeName(const char* mangledName);

template <class T>
const std::string& FullTypeName() {
  static const std::string name = DottedTypeName(typeid(T).name());
  return name;
}

}  // namespace OrvelGames::Utilities
