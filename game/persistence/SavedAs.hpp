// SavedAs: a persisted field, its save key and the member that holds it. A savable class
// lists its fields once, next to their declarations, in a static SavedFields():
//
//   static auto SavedFields() {
//     return std::tuple{SavedAs{"Orvel.Score.Scores", &ScoreSystem::savedScores}};
//   }
//
// The key is used as it stands: two fields with the same key share one entry. A field holds
// an encodable value (stored with its type in the save file) or a shared_ptr to a
// direct-writable value (written to a file of its own).
#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/serial/Value.hpp"
#include "game/persistence/IDirectWritable.hpp"

namespace OrvelGames::Systems {

template <class T>
struct IsDirectWritablePointer : std::false_type {};
template <DirectWritable T>
struct IsDirectWritablePointer<std::shared_ptr<T>> : std::true_type {};

template <class T>
concept SavableField = engine::serial::Encodable<T> || IsDirectWritablePointer<T>::value;

template <class Owner, SavableField Field>
struct SavedAs {
  std::string_view Key;
  Field Owner::*member;
};

template <class Owner, class Field>
SavedAs(std::string_view, Field Owner::*) -> SavedAs<Owner, Field>;
template <class Owner, class Field>
SavedAs(const char*, Field Owner::*) -> SavedAs<Owner, Field>;

template <class T>
concept HasSavedFields = requires {
  T::SavedFields();
};

}  // namespace OrvelGames::Systems
