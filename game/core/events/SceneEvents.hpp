// Events the scene system sends for every scene it loads or unloads; the game-scene pair
// is sent, in addition, for the scenes listed as game scenes.
#pragma once

#include "game/core/CustomEvent.hpp"

namespace engine {
class Scene;
}

namespace OrvelGames::Systems::Scenes::Events {

using EventSystem::CustomEvent;

class SceneLoadedEvent : public CustomEvent {
public:
    engine::Scene* Scene = nullptr;

    static SceneLoadedEvent Create(engine::Scene* scene) {
        SceneLoadedEvent record;
        record.Scene = scene;
        return record;
    }
};

class SceneUnloadedEvent : public CustomEvent {
public:
    engine::Scene* Scene = nullptr;

    static SceneUnloadedEvent Create(engine::Scene* scene) {
        SceneUnloadedEvent record;
        record.Scene = scene;
        return record;
    }
};

class GameSceneLoadedEvent : public CustomEvent {
public:
    engine::Scene* Scene = nullptr;

    static GameSceneLoadedEvent Create(engine::Scene* scene) {
        GameSceneLoadedEvent record;
        record.Scene = scene;
        return record;
    }
};

class GameSceneUnloadedEvent : public CustomEvent {
public:
    engine::Scene* Scene = nullptr;

    static GameSceneUnloadedEvent Create(engine::Scene* scene) {
        GameSceneUnloadedEvent record;
        record.Scene = scene;
        return record;
    }
};

}  // namespace OrvelGames::Systems::Scenes::Events
