// Building the currency counter and loading currency assets.
#include "content/templates/CurrencyPanelTemplate.hpp"

#include "content/templates/CurrencyArt.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/audio/Sound.hpp"
#include "game/core/AssetJson.hpp"
#include "game/core/DataAssets.hpp"

namespace content::templates {

using OrvelGames::Systems::Currency::CurrencyData;
using OrvelGames::UI::Currency::CurrencyPanelHandler;

// Without a "shown" field the list stays empty. Names keep the document's order, duplicates
// included, and are not checked here for a matching asset.
ShownCurrencies ShownCurrencies::FromJson(const nlohmann::json& document) {
  OrvelGames::AssetJson::ExpectFields(document, {"shown"});
  ShownCurrencies list;
  if (const nlohmann::json* shown = OrvelGames::AssetJson::Find(document, "shown")) {
    if (!shown->is_array()) OrvelGames::AssetJson::Fail("shown", *shown, "a list of currency asset names");
    for (const nlohmann::json& name : *shown) {
      if (!name.is_string()) OrvelGames::AssetJson::Fail("shown", name, "the name of a currency asset");
      list.shown.push_back(name.get<std::string>());
    }
  }
  return list;
}

// Fills in the picture and sound that the asset gives by name. What is already set is kept, so
// repeated calls for the same currency do no harm.
CurrencyData& LoadCurrency(std::string_view name) {
  CurrencyData& currency = OrvelGames::DataAssets::Get<CurrencyData>(name);
  if (!currency.IconName().empty() && !currency.IconSprite()) {
    currency.SetIconSprite(CurrencyIconNamed(currency.IconName()));
    // The icon is still unset after an unknown name, so a later call tries and warns again. The
    // currency is returned all the same, without a picture.
    if (!currency.IconSprite()) {
      engine::Log::Warning("Currency '{}' names the icon '{}', which does not exist", name, currency.IconName());
    }
  }
  if (!currency.SoundName().empty() && currency.Sound() == nullptr) {
    // The currency keeps the address of the sound asset, so that asset must live as long as the
    // currency uses it.
    currency.SetSound(&OrvelGames::DataAssets::Get<OrvelGames::Systems::AudioSystems::Sound>(currency.SoundName()));
  }
  return currency;
}

// The panel keeps a pointer to the currency, which must therefore outlive it.
CurrencyPanelHandler& BuildCurrencyPanel(engine::RectTransform& parent, CurrencyData& currency) {
  constexpr float ICON = 128.0f;  // layout units, over the pill's left end
  engine::RectTransform& root = engine::RectTransform::Create("CurrencyPanel." + currency.Key(), &parent);
  // Built switched off and turned on at the end, so that the handler does not become active before
  // its currency, text and image are set.
  root.gameObject().SetActive(false);
  // Both anchors and the pivot sit at the top centre, so the panel hangs from the middle of the
  // parent's top edge.
  root.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  root.SetPivot({0.5f, 1.0f});
  root.SetSizeDelta({CURRENCY_PANEL_WIDTH, CURRENCY_PANEL_HEIGHT});

  engine::RectTransform& pill = engine::RectTransform::Create("Pill", &root);
  pill.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  // The anchors stretch the pill over the panel, so this is a difference and not a size: full
  // width, and 16 units less in height.
  pill.SetSizeDelta({0.0f, -16.0f});
  auto* pillImage = pill.gameObject().AddComponent<engine::Image>();
  pillImage->SetSprite(PillSprite());
  pillImage->SetColor(engine::Color(0.13f, 0.15f, 0.22f, 0.82f));
  // Neither the pill, the icon nor the label takes touches, so the counter does not block what
  // lies beneath it.
  pillImage->SetRaycastTarget(false);

  engine::RectTransform& icon = engine::RectTransform::Create("Icon", &root);
  icon.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  icon.SetSizeDelta({ICON, ICON});
  // Puts the icon 128 * 0.35 = 44.8 units in from the left edge. With a centred pivot its half
  // width of 64 sticks out 19.2 past that edge.
  icon.SetAnchoredPosition({ICON * 0.35f, 0.0f});
  auto* iconImage = icon.gameObject().AddComponent<engine::Image>();
  // No sprite is set here; the image is handed to the panel handler below. Whatever picture it
  // gets keeps its proportions in the square.
  iconImage->SetPreserveAspect(true);
  iconImage->SetRaycastTarget(false);

  engine::RectTransform& label = engine::RectTransform::Create("Amount", &root);
  label.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  // The text starts at 128 * 0.85 = 108.8, which is 44.8 + 64, the right edge of the icon. Change
  // the two factors together, or the amount may run under the icon.
  label.SetOffsetMin({ICON * 0.85f, 0.0f});
  label.SetOffsetMax({-28.0f, 0.0f});
  auto* text = label.gameObject().AddComponent<engine::Text>();
  text->SetFontSize(60.0f);
  text->SetHorizontalAlignment(engine::HorizontalAlignment::Center);
  text->SetVerticalAlignment(engine::VerticalAlignment::Middle);
  text->SetColor(engine::Color::White());
  text->SetRaycastTarget(false);

  auto* panel = root.gameObject().AddComponent<CurrencyPanelHandler>();
  // These three fields must be set before the SetActive(true) below.
  panel->currencyData = &currency;
  panel->currencyText = text;
  panel->currencyImage = iconImage;
  root.gameObject().SetActive(true);
  return *panel;
}

}  // namespace content::templates
