// Material colours by property name, and quality level selection.
#include "engine/render/Material.hpp"
#include "engine/render/QualitySettings.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks that a material's named colour properties read and write the same values as its colour
// fields, and that quality selection separates three inputs: the level code sets, a ceiling, and
// the player's choice. Each test builds its own object, so no state passes between them, but steps
// inside a test build on the level or colour left by earlier ones.
TEST(MaterialTest, ColourPropertiesAndFieldsAreTheSameValues) {
  Material material("VehicleBody", Color::FromBytes(255, 80, 80));
  const Color glow(0.2f, 0.9f, 0.4f);
  material.SetColor("_EmissionColor", glow);
  EXPECT_EQ(material.emissionColor, glow);

  material.color = Color(0, 0, 1);
  EXPECT_EQ(material.GetColor("_Color"), Color(0, 0, 1));
  material.SetColor("_BaseColor", Color(1, 1, 0));
  EXPECT_EQ(material.color, Color(1, 1, 0));
  EXPECT_EQ(material.GetColor("_Color"), Color(1, 1, 0));

  // Other names are kept but change neither shading colour.
  EXPECT_FALSE(material.HasColor("_RimColor"));
  material.SetColor("_RimColor", Color(0.5f, 0.5f, 0.5f));
  EXPECT_TRUE(material.HasColor("_RimColor"));
  EXPECT_EQ(material.GetColor("_RimColor"), Color(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(material.color, Color(1, 1, 0));
  EXPECT_EQ(material.emissionColor, glow);
}

TEST(QualitySettingsTest, SelectsByNameOrIndexAndRefusesUnknownOnes) {
  QualitySettings settings;
  EXPECT_EQ(settings.Names(), (std::vector<std::string>{"Low", "Medium", "High"}));
  EXPECT_EQ(settings.Current().name, "High");

  EXPECT_TRUE(settings.SetQualityLevel("Low"));
  EXPECT_EQ(settings.GetQualityLevel(), 0);
  EXPECT_EQ(settings.Current().name, "Low");

  // Matching is exact: "low" differs from "Low" only in case and is refused. A refused call
  // returns false and leaves index 0 selected.
  for (const char* bad : {"Ultra", "low", ""}) {
    EXPECT_FALSE(settings.SetQualityLevel(bad)) << bad;
    EXPECT_EQ(settings.GetQualityLevel(), 0) << bad;
  }
  // With three levels the valid indices are 0 to 2, so 3 is the first one past the end.
  EXPECT_FALSE(settings.SetQualityLevel(3));
  EXPECT_FALSE(settings.SetQualityLevel(-1));
  EXPECT_EQ(settings.GetQualityLevel(), 0);
  EXPECT_TRUE(settings.SetQualityLevel(1));
  EXPECT_EQ(settings.Current().name, "Medium");
}

TEST(QualitySettingsTest, ACeilingLowersSettingsButNotThePlayersChoice) {
  QualitySettings settings;
  settings.SetCeiling(0, "a slow machine");
  EXPECT_EQ(settings.Current().name, "Low") << "the current level comes down at once";
  // The call succeeds because the name is known, yet the ceiling of 0 still holds the current
  // level at "Low".
  EXPECT_TRUE(settings.SetQualityLevel("High"));
  EXPECT_EQ(settings.Current().name, "Low");

  EXPECT_FALSE(settings.Choose("Ultra"));
  // A refused name must not count as a choice, or the ceiling would stop applying.
  EXPECT_FALSE(settings.Chosen());
  EXPECT_TRUE(settings.Choose("Medium"));
  EXPECT_EQ(settings.Current().name, "Medium") << "the player's level is above the ceiling";
  EXPECT_TRUE(settings.SetQualityLevel("Low"));
  EXPECT_EQ(settings.Current().name, "Medium") << "settings applied later keep the player's level";
}

TEST(QualitySettingsTest, HigherLevelsNeverTurnAFeatureOff) {
  const std::vector<QualityLevel> levels = QualitySettings::DefaultLevels();
  EXPECT_EQ(levels.front().msaaSamples, 1);
  EXPECT_FALSE(levels.front().shadows);
  for (std::size_t i = 1; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i].name);
    EXPECT_GE(levels[i].msaaSamples, levels[i - 1].msaaSamples);
    // The flags compare as 0 and 1, so this fails only when a feature goes from on to off.
    EXPECT_GE(levels[i].shadows, levels[i - 1].shadows);
    EXPECT_GE(levels[i].softShadows, levels[i - 1].softShadows);
    EXPECT_GE(levels[i].lightingExtras, levels[i - 1].lightingExtras);
  }
  // Without this, a list of identical levels would pass the loop.
  EXPECT_NE(levels.front().msaaSamples, levels.back().msaaSamples);
}

}  // namespace
}  // namespace engine
