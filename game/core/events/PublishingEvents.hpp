// Advertising requests to the publishing hooks; the sender's continuations travel in the
// record and the handler calls one of them, at once or later.
#pragma once

#include "game/core/CustomEvent.hpp"

#include <functional>
#include <utility>

namespace OrvelGames::Systems::Publishing {

using EventSystem::CustomEvent;

// Ad requests whose records hold the sender's callbacks as std::function values. Copying a record
// copies the callbacks with whatever they captured by value; anything captured by reference or raw
// pointer must still exist when the handler calls back.
class ShowInterstitialAdEvent : public CustomEvent {
public:
    static ShowInterstitialAdEvent Create() { return ShowInterstitialAdEvent(); }
};

class ShowRewardedVideoEvent : public CustomEvent {
public:
    // Empty unless Create was given a target. Calling an empty std::function throws
    // std::bad_function_call, so test a callback that a sender may leave out.
    std::function<void()> OnCompletedCallback;
    std::function<void()> OnFailedCallback;
    std::function<void()> OnSkipCallback;
    std::function<void()> OnEditorCallback;

    // All four parameters have the same type, so swapped arguments still compile: the order is
    // completed, failed, skip, editor.
    static ShowRewardedVideoEvent Create(std::function<void()> onCompletedCallback,
                                         std::function<void()> onFailedCallback,
                                         std::function<void()> onSkipCallback,
                                         std::function<void()> onEditorCallback) {
        ShowRewardedVideoEvent record;
        record.OnCompletedCallback = std::move(onCompletedCallback);
        record.OnFailedCallback = std::move(onFailedCallback);
        record.OnSkipCallback = std::move(onSkipCallback);
        record.OnEditorCallback = std::move(onEditorCallback);
        return record;
    }
};

class IsRewardedAdReadyEvent : public CustomEvent {
public:
    // One callback serves both answers, which arrive as its bool argument.
    std::function<void(bool)> OnRewardedVideoReadyCallback;

    static IsRewardedAdReadyEvent Create(std::function<void(bool)> onRewardedVideoReadyCallback) {
        IsRewardedAdReadyEvent record;
        record.OnRewardedVideoReadyCallback = std::move(onRewardedVideoReadyCallback);
        return record;
    }
};

}  // namespace OrvelGames::Systems::Publishing
