// Event records: factories set the fields in declaration order, and request records carry
// their continuations through a send to the handler that answers.
#include "game/core/EventExtensions.hpp"
#include "game/core/events/AudioEvents.hpp"
#include "game/core/events/CurrencyEvents.hpp"
#include "game/core/events/GameOpenLoadingEvents.hpp"
#include "game/core/events/GameStateEvents.hpp"
#include "game/core/events/InputEvents.hpp"
#include "game/core/events/LevelEvents.hpp"
#include "game/core/events/ProgressEvents.hpp"
#include "game/core/events/PublishingEvents.hpp"
#include "game/core/events/RateUsEvents.hpp"
#include "game/core/events/SceneEvents.hpp"
#include "game/core/events/ScoreEvents.hpp"
#include "game/core/events/TutorialEvents.hpp"
#include "game/core/events/VehicleEvents.hpp"
#include "game/core/events/VibrationEvents.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using OrvelGames::Systems::Currency::Events::IsCurrencyEnoughEvent;
using OrvelGames::Systems::EventSystem::EventManager;
using OrvelGames::Systems::Publishing::ShowRewardedVideoEvent;

// Answers price checks against a balance, as the currency display does.
struct Wallet {
    void HandleIsCurrencyEnough(const IsCurrencyEnoughEvent& e) {
        // A price equal to the balance counts as enough. Exactly one of the two continuations is
        // called for each event.
        if (e.Price <= balance) {
            e.HaveEnoughCallback();
        } else {
            e.NotHaveEnoughCallback();
        }
    }
    float balance;
};

TEST(EventRecords, PriceCheckAnswersThroughTheMatchingContinuation) {
    Wallet wallet{10.0f};
    EventManager::RegisterHandler<&Wallet::HandleIsCurrencyEnough>(&wallet);

    std::vector<std::string> answers;
    // The two prices straddle the balance of 10: 10.0 meets it exactly and takes the first
    // continuation, 10.5 exceeds it and takes the second.
    for (float price : {10.0f, 10.5f}) {
        // The record is a temporary and the continuations capture `answers` by reference. This
        // works because the handler answers inside the send, before either goes away.
        OrvelGames::EventExtensions::Send(IsCurrencyEnoughEvent::Create(
            price, [&] { answers.push_back("enough"); }, [&] { answers.push_back("not enough"); }));
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"enough", "not enough"}));

    // The wallet is a local and has no destructor that unregisters it, so the bus would keep its
    // address after the test if this were left out.
    EventManager::UnregisterHandler<&Wallet::HandleIsCurrencyEnough>(&wallet);
}

TEST(EventRecords, RewardedVideoCallbacksKeepTheirOrder) {
    std::string called;
    // All four arguments are plain callbacks, so the compiler would accept them in a wrong order.
    // Each one writes its own word, which shows which field it ended up in.
    const auto record = ShowRewardedVideoEvent::Create(
        [&] { called = "completed"; }, [&] { called = "failed"; }, [&] { called = "skip"; },
        [&] { called = "editor"; });

    const struct {
        // Refers to the field inside `record` without copying it, so the record has to live as
        // long as this table.
        const std::function<void()>& callback;
        const char* expected;
    } cases[] = {
        {record.OnCompletedCallback, "completed"},
        {record.OnFailedCallback, "failed"},
        {record.OnSkipCallback, "skip"},
        {record.OnEditorCallback, "editor"},
    };
    for (const auto& test : cases) {
        test.callback();
        EXPECT_EQ(called, test.expected);
    }
}

}  // namespace
