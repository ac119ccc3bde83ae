// ISavable: the save contract. Load takes the stored values into the object's persisted
// fields and then runs PostLoad; Save runs PreSave and then copies the fields out.
#pragma once

namespace OrvelGames::Systems {

class ISavable {
 public:
  virtual ~ISavable() = default;
  virtual void PostLoad() = 0;
  virtual void Load() = 0;
  virtual void PreSave() = 0;
  virtual void Save() = 0;
};

}  // namespace OrvelGames::Systems
