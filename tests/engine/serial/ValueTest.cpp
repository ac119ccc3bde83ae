// Typed access: values read back only as their own type, and game types join through
// ValueCodec.
#include "engine/serial/Dictionary.hpp"
#include "engine/serial/Value.hpp"

#include <gtest/gtest.h>

namespace {

struct Scores {
  double FinalScore = 0;
  double BestScore = 0;
  bool operator==(const Scores&) const = default;
};

}  // namespace

// Joins Scores to the dictionary: Set goes through ToValue and Get through FromValue. The
// specialization has to come before the first use with Scores, or the primary template would be
// chosen.
template <>
struct engine::serial::ValueCodec<Scores> {
  static constexpr std::string_view TypeName = "SavedScores";
  static Value ToValue(const Scores& s) {
    return Record{std::string(TypeName),
                  {{"FinalScore", s.FinalScore}, {"BestScore", s.BestScore}}};
  }
  static Scores FromValue(const Value& v) {
    // AsRecord refuses a record of another name, and the field reads below it refuse a missing
    // field, so a wrong shape ends in InvalidCast instead of a Scores with zeros in it.
    const Record& record = v.AsRecord(TypeName);
    return {record.Get<double>("FinalScore"), record.Get<double>("BestScore")};
  }
};

namespace engine::serial {
namespace {

// The stored type follows the C++ type of the argument exactly. A literal's pointer converts to
// bool by a standard conversion, which overload resolution prefers to building a string, so text
// needs its own constructor.
TEST(Value, ConstructorsPickTheExactType) {
  EXPECT_EQ(Value().Type(), ValueType::Null);
  EXPECT_EQ(Value(true).Type(), ValueType::Bool);
  EXPECT_EQ(Value(3).Type(), ValueType::Int32);
  EXPECT_EQ(Value(std::int64_t{3}).Type(), ValueType::Int64);
  EXPECT_EQ(Value(3.0f).Type(), ValueType::Float);
  EXPECT_EQ(Value(3.0).Type(), ValueType::Double);
  EXPECT_EQ(Value("text").Type(), ValueType::String);  // not Bool through the pointer
  EXPECT_EQ(Value(List{}).Type(), ValueType::List);
}

TEST(Value, ReadingAnotherTypeIsAnInvalidCast) {
  Dictionary dictionary;
  dictionary.Set("Orvel.Level.CurrentLevelNumber", 3);
  dictionary.Set("Orvel.Currency.Coin", 1.0);
  dictionary.Set("Orvel.Score.Scores", Scores{1, 2});

  EXPECT_EQ(dictionary.Get<std::int32_t>("Orvel.Level.CurrentLevelNumber", 0), 3);
  EXPECT_EQ(dictionary.Get<double>("Orvel.Currency.Gem", 7.0), 7.0);  // absent: default

  // Written as try and catch rather than EXPECT_THROW because the message is checked as well: it
  // must name the key, the stored type and the requested one.
  try {
    dictionary.Get<double>("Orvel.Level.CurrentLevelNumber", 0);
    FAIL() << "an Int32 was read as Double";
  } catch (const InvalidCast& error) {
    EXPECT_STREQ(error.what(), "\"Orvel.Level.CurrentLevelNumber\": cannot read Int32 as Double");
  }
  EXPECT_THROW(dictionary.Get<std::int32_t>("Orvel.Currency.Coin", 0), InvalidCast);
  // Even a widening that could lose nothing is refused, so the type used to write a key must also
  // be used to read it.
  EXPECT_THROW(dictionary.Get<std::int64_t>("Orvel.Level.CurrentLevelNumber", 0), InvalidCast);
  EXPECT_THROW(dictionary.Get<bool>("Orvel.Level.CurrentLevelNumber", false), InvalidCast);
  EXPECT_THROW(dictionary.Get<std::string>("Orvel.Score.Scores", ""), InvalidCast);
}

TEST(Value, GameTypesJoinThroughTheirCodec) {
  Dictionary dictionary;
  dictionary.Set("Orvel.Score.Scores", Scores{12.5, 40});
  dictionary.Set("Orvel.Game.History", std::vector<std::string>{"Ready", "Playing", "Won"});
  dictionary.Set("Maybe", std::optional<std::int32_t>{});

  EXPECT_EQ(dictionary.Get<Scores>("Orvel.Score.Scores", {}), (Scores{12.5, 40}));
  EXPECT_EQ(dictionary.Get<std::vector<std::string>>("Orvel.Game.History", {}),
            (std::vector<std::string>{"Ready", "Playing", "Won"}));
  // The key is present and holds an empty optional, so the result is nullopt; the default of 5 is
  // for absent keys only.
  EXPECT_EQ(dictionary.Get<std::optional<std::int32_t>>("Maybe", 5), std::nullopt);
  EXPECT_EQ(dictionary.Find("Orvel.Score.Scores")->TypeName(), "Record SavedScores");

  // A record of another name, a missing field, a list holding a stray type.
  dictionary.Set("Other", Record{"Pair", {{"FinalScore", 1.0}, {"BestScore", 2.0}}});
  dictionary.Set("Short", Record{"SavedScores", {{"FinalScore", 1.0}}});
  dictionary.Set("Mixed", List{Value("Ready"), Value(2)});
  // The {} default does not hide a mismatch: a present value of the wrong shape throws.
  EXPECT_THROW(dictionary.Get<Scores>("Other", {}), InvalidCast);
  EXPECT_THROW(dictionary.Get<Scores>("Short", {}), InvalidCast);
  EXPECT_THROW(dictionary.Get<std::vector<std::string>>("Mixed", {}), InvalidCast);
}

}  // namespace
}  // namespace engine::serial
