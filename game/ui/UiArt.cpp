// The game's pictures, painted from distance functions on first use.
#include "game/ui/UiArt.hpp"

#include "engine/ui/ShapePainter.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

namespace OrvelGames::UI::Art {
namespace {

using engine::Color;
using engine::ShapePainter;
using engine::Vector2;
namespace sdf = engine::sdf;

// Paints the screens' pictures from distance functions and hands them out as sprites. A request
// builds a key, and the painter runs only if no texture is kept under that key yet. The finished
// texture then passes through PictureSprite, which swaps a picture with a power-of-two side for a
// larger framed copy and narrows the sprite's uv to the picture. Icons and faces are drawn in
// fixed 128-pixel coordinates, while panels, buttons and banners follow the size asked for. In all
// of them y points up.
constexpr int ICON_PIXELS = 128;
constexpr float PIXELS_PER_UNIT = 0.5f;  // panel textures per layout unit
constexpr float LIP = 0.68f;             // brightness of a button's lip against its face

const Color kWhite = Color::White();
// The tint multiplies this grey too, so one mask gives both a face in the Image's colour and a lip
// at 68% of it.
const Color kLipGrey{LIP, LIP, LIP, 1.0f};

// A point on a circle round the icon's centre (64, 64), with angles counter-clockwise from the
// right. Polar(36, 70) is about (76.3, 97.8).
engine::Vector2 Polar(float radius, float degrees) {
  const float a = degrees * 3.14159265f / 180.0f;
  return {64.0f + radius * std::cos(a), 64.0f + radius * std::sin(a)};
}

// The coordinates are absolute pixels on a 128-pixel square, so changing ICON_PIXELS alone would
// not scale the drawings. Calls layer in order: a later Fill covers an earlier one, and Erase cuts
// through what is there so far.
void PaintIcon(ShapePainter& p, Icon icon) {
  switch (icon) {
    case Icon::Play:
      // Growing a shape by 7 pixels also rounds its corners. The tip moves from x = 96 to 103, so
      // allow for the growth when placing points near the edge.
      p.Fill(sdf::Grow(sdf::Triangle({44, 34}, {44, 94}, {96, 64}), 7.0f), kWhite);
      break;
    case Icon::Restart: {
      // The ring runs from 70 to 340 degrees, leaving a quarter open for the arrowhead at its
      // 70-degree end.
      p.Fill(sdf::Arc({64, 64}, 36.0f, 15.0f, 70.0f, 340.0f), kWhite);
      const Vector2 end = Polar(36.0f, 70.0f);
      // The clockwise direction at the ring's end, pointing into the gap. The head's tip lies 20
      // pixels along it, and its base 6 pixels behind the end.
      const Vector2 tangent{std::sin(70.0f * 3.14159265f / 180.0f), -std::cos(70.0f * 3.14159265f / 180.0f)};
      // Dividing by the ring's radius of 36 gives a unit vector, so the head's base is 2 × 19 = 38
      // pixels wide before growing.
      const Vector2 radial = (end - Vector2(64.0f)) / 36.0f;
      p.Fill(sdf::Grow(sdf::Triangle(end + tangent * 20.0f, end - tangent * 6.0f + radial * 19.0f,
                                     end - tangent * 6.0f - radial * 19.0f),
                       2.0f),
             kWhite);
      break;
    }
    case Icon::Gear: {
      engine::Sdf gear = sdf::Circle({64, 64}, 38.0f);
      // One tooth above the centre is turned in steps of 45 degrees. It spans radii 26 to 54, so
      // its foot is buried in the 38-pixel disc and 16 pixels stand out.
      for (int i = 0; i < 8; ++i) {
        gear = sdf::Union(gear, sdf::Rotate(sdf::RoundedBox({64, 104}, {11, 14}, 4), {64, 64}, 45.0f * i));
      }
      p.Fill(sdf::Subtract(gear, sdf::Circle({64, 64}, 17.0f)), kWhite);
      break;
    }
    case Icon::Next:
      p.Fill(sdf::Union(sdf::Capsule({28, 64}, {94, 64}, 10.0f),
                        sdf::Union(sdf::Capsule({98, 64}, {70, 92}, 10.0f), sdf::Capsule({98, 64}, {70, 36}, 10.0f))),
             kWhite);
      break;
    case Icon::Speaker:
      p.Fill(sdf::Grow(sdf::Union(sdf::RoundedBox({32, 64}, {12, 16}, 3),
                                  sdf::Triangle({40, 64}, {70, 100}, {70, 28})),
                       3.0f),
             kWhite);
      p.Fill(sdf::Arc({70, 64}, 24.0f, 9.0f, -45.0f, 45.0f), kWhite);
      p.Fill(sdf::Arc({70, 64}, 42.0f, 9.0f, -45.0f, 45.0f), kWhite);
      break;
    case Icon::Note:
      p.Fill(sdf::Rotate(sdf::RoundedBox({46, 38}, {19, 14}, 13), {46, 38}, 20.0f), kWhite);
      p.Fill(sdf::Capsule({61, 42}, {61, 106}, 6.0f), kWhite);
      p.Fill(sdf::Capsule({61, 104}, {94, 88}, 8.0f), kWhite);
      break;
    case Icon::Vibrate:
      p.Fill(sdf::Subtract(sdf::RoundedBox({64, 64}, {22, 38}, 9), sdf::RoundedBox({64, 68}, {14, 26}, 3)), kWhite);
      p.Fill(sdf::Circle({64, 35}, 4.0f), kWhite);
      for (float side : {-1.0f, 1.0f}) {
        p.Fill(sdf::Capsule({64 + side * 34, 48}, {64 + side * 34, 80}, 4.5f), kWhite);
        p.Fill(sdf::Capsule({64 + side * 48, 54}, {64 + side * 48, 74}, 4.5f), kWhite);
      }
      break;
    case Icon::Shield:
      p.Fill(sdf::Union(sdf::Grow(sdf::Triangle({64, 16}, {26, 74}, {102, 74}), 4.0f),
                        sdf::RoundedBox({64, 90}, {40, 22}, 8)),
             kWhite);
      // The tick is cut out of the mask rather than painted, so whatever lies behind the icon
      // shows through it in any tint.
      p.Erase(sdf::Union(sdf::Capsule({46, 68}, {60, 54}, 6.0f), sdf::Capsule({60, 54}, {86, 84}, 6.0f)));
      break;
    // Both names draw the same cross, but the cache key holds the enum's number, so each gets its
    // own texture.
    case Icon::Close:
    case Icon::Cross:
      p.Fill(sdf::Union(sdf::Capsule({36, 36}, {92, 92}, 10.0f), sdf::Capsule({36, 92}, {92, 36}, 10.0f)), kWhite);
      break;
    case Icon::Check:
      p.Fill(sdf::Union(sdf::Capsule({30, 66}, {54, 42}, 11.0f), sdf::Capsule({54, 42}, {98, 90}, 11.0f)), kWhite);
      break;
    case Icon::Star:
      p.Fill(sdf::Grow(sdf::Star({64, 60}, 54.0f, 25.0f), 5.0f), kWhite);
      break;
    case Icon::Hand: {
      const engine::Sdf hand = sdf::Union(
          sdf::Union(sdf::Capsule({56, 62}, {56, 112}, 11.0f), sdf::RoundedBox({68, 42}, {28, 28}, 16)),
          sdf::Union(sdf::Union(sdf::Capsule({77, 60}, {77, 72}, 10.5f), sdf::Capsule({93, 54}, {93, 64}, 9.5f)),
                     sdf::Capsule({44, 46}, {28, 64}, 9.5f)));
      // The same outline grown by 5 pixels goes down first, leaving an ink border round the skin.
      // These colours are baked in, so only a white tint shows them unchanged.
      p.Fill(sdf::Grow(hand, 5.0f), Palette::Ink);
      p.Fill(hand, Color::Hex(0xFFE3CF));
      p.Fill(sdf::Capsule({50, 22}, {86, 22}, 6.0f), Color::Hex(0xF3C6A8));
      break;
    }
    case Icon::TapRing:
      p.Fill(sdf::Ring({64, 64}, 52.0f, 9.0f), kWhite);
      break;
    case Icon::Dot:
      p.Fill(sdf::Circle({64, 64}, 60.0f), kWhite);
      break;
    case Icon::Spinner:
      p.Fill(sdf::Arc({64, 64}, 48.0f, 16.0f, 0.0f, 270.0f), kWhite);
      break;
    case Icon::Confetti:
      p.Fill(sdf::RoundedBox({64, 64}, {46, 22}, 7), kWhite);
      break;
    case Icon::Hint:
      p.Fill(sdf::Union(sdf::Circle({64, 78}, 31.0f), sdf::RoundedBox({64, 50}, {16, 12}, 5)), kWhite);
      p.Erase(sdf::Arc({64, 78}, 19.0f, 6.0f, 105.0f, 165.0f));
      p.Fill(sdf::RoundedBox({64, 31}, {15, 4.5f}, 4), kWhite);
      p.Fill(sdf::RoundedBox({64, 20}, {9, 4.5f}, 4), kWhite);
      break;
    case Icon::Undo:
      p.Fill(sdf::Arc({68, 58}, 26.0f, 12.0f, -90.0f, 90.0f), kWhite);
      p.Fill(sdf::Capsule({68, 84}, {42, 84}, 6.0f), kWhite);
      p.Fill(sdf::Capsule({68, 32}, {38, 32}, 6.0f), kWhite);
      p.Fill(sdf::Grow(sdf::Triangle({20, 84}, {44, 106}, {44, 62}), 2.0f), kWhite);
      break;
    // The lids are arcs of radius 60 centred 40 pixels below and above the middle. They cross
    // where sin(a) = 40 / 60, so a = 41.8 degrees, about 44.7 pixels to either side. Changing the
    // radius or the centres means working out the angles again.
    case Icon::Eye:
      // Two lids meeting at the corners, and the pupil.
      p.Fill(sdf::Union(sdf::Arc({64, 24}, 60.0f, 10.0f, 41.8f, 138.2f), sdf::Arc({64, 104}, 60.0f, 10.0f, 221.8f, 318.2f)),
             kWhite);
      p.Fill(sdf::Circle({64, 64}, 17.0f), kWhite);
      break;
    case Icon::Motion:
      p.Fill(sdf::Circle({84, 64}, 24.0f), kWhite);
      p.Fill(sdf::Capsule({26, 88}, {50, 88}, 5.5f), kWhite);
      p.Fill(sdf::Capsule({14, 64}, {48, 64}, 5.5f), kWhite);
      p.Fill(sdf::Capsule({26, 40}, {50, 40}, 5.5f), kWhite);
      break;
  }
}

// The head comes first, then one switch picks the eyes and a second picks the mouth. Smile and
// HeartEyes share the default mouth, and a new face without a case in the first switch would have
// no eyes.
void PaintFace(ShapePainter& p, Face face) {
  const Color skin = Color::Hex(0xFFCB3D);
  const Color ink = Color::Hex(0x5A3A12);
  // The darker disc is larger but sits 3 pixels lower. It shows as a 5-pixel shade at the bottom
  // (y 4 to 9) and is covered at the top, where the skin reaches 121 against its 120.
  p.Fill(sdf::Circle({64, 62}, 58.0f), Color::Hex(0xE9A825));
  p.Fill(sdf::Circle({64, 65}, 56.0f), skin);
  switch (face) {
    case Face::HeartEyes:
      for (float x : {42.0f, 86.0f}) {
        p.Fill(sdf::Union(sdf::Union(sdf::Circle({x - 7, 80}, 8.5f), sdf::Circle({x + 7, 80}, 8.5f)),
                          sdf::Triangle({x - 15, 77}, {x + 15, 77}, {x, 60})),
               Color::Hex(0xF0314A));
      }
      break;
    case Face::Laugh:
      for (float x : {42.0f, 86.0f}) p.Fill(sdf::Arc({x, 74}, 10.0f, 6.0f, 20.0f, 160.0f), ink);
      break;
    case Face::Sad:
      for (float x : {44.0f, 84.0f}) p.Fill(sdf::Circle({x, 76}, 7.5f), ink);
      break;
    case Face::Shy:
      for (float x : {44.0f, 84.0f}) p.Fill(sdf::Arc({x, 80}, 9.0f, 5.0f, 200.0f, 340.0f), ink);
      for (float x : {32.0f, 96.0f}) p.Fill(sdf::Circle({x, 58}, 11.0f), Color::Hex(0xF77C7C, 0.6f));
      break;
    case Face::Smile:
      for (float x : {44.0f, 84.0f}) p.Fill(sdf::RoundedBox({x, 78}, {6.0f, 10.0f}, 6.0f), ink);
      break;
  }
  switch (face) {
    case Face::Sad: p.Fill(sdf::Arc({64, 22}, 22.0f, 6.0f, 45.0f, 135.0f), ink); break;
    case Face::Laugh:
      // The box removes everything above y = 52, the circle's centre, leaving a half disc with its
      // flat side up.
      p.Fill(sdf::Subtract(sdf::Circle({64, 52}, 26.0f), sdf::RoundedBox({64, 72}, {40, 20}, 2)), ink);
      break;
    case Face::Shy: p.Fill(sdf::Arc({64, 52}, 12.0f, 5.0f, 210.0f, 330.0f), ink); break;
    default: p.Fill(sdf::Arc({64, 58}, 24.0f, 6.0f, 215.0f, 325.0f), ink); break;
  }
}

// The sprite kept under `key`, painted by `paint` on a canvas of `pixels` the first time it is
// asked for.
template <class Paint>
std::shared_ptr<const engine::Texture2D> CachedTexture(const std::string& key, Vector2 pixels, const char* name,
                                                       Paint&& paint) {
  // A static in a template exists once per painter type, so each calling function has its own map.
  // Entries stay until the program ends. On a hit the painter and the size are ignored, so the key
  // must hold everything that changes the picture.
  static std::map<std::string, std::shared_ptr<engine::Texture2D>> textures;
  auto& texture = textures[key];
  if (!texture) {
    ShapePainter painter(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
    paint(painter);
    texture = painter.Finish(name);
  }
  return texture;
}

template <class Paint>
engine::UiSprite CachedSprite(const std::string& key, Vector2 pixels, const char* name, Paint&& paint) {
  return PictureSprite(CachedTexture(key, pixels, name, std::forward<Paint>(paint)));
}

// A side that is a power of two grows by half (1 to 3): see PictureSprite.
int FramedSide(int side) {
  // Zero is not a power of two and comes back unchanged.
  if (!std::has_single_bit(static_cast<unsigned>(side))) return side;
  // In whole numbers 1 * 3 / 2 is 1, still a power of two, hence the special case. Other sides
  // work out directly: 128 becomes 192.
  return side == 1 ? 3 : side * 3 / 2;
}

// The picture in the lower-left corner of a texture whose sides are grown off powers of two,
// kept while the picture lives.
std::shared_ptr<const engine::Texture2D> Framed(const std::shared_ptr<const engine::Texture2D>& picture) {
  struct Frame {
    // Held weakly, so the map does not keep the picture alive, while the copy beside it is held
    // strongly.
    std::weak_ptr<const engine::Texture2D> picture;
    std::shared_ptr<const engine::Texture2D> texture;
  };
  static std::map<const engine::Texture2D*, Frame> framed;
  const auto found = framed.find(picture.get());
  // The key is a bare address, which a new texture may reuse after the old one is gone. Locking
  // the weak pointer and comparing tells the two apart.
  if (found != framed.end() && found->second.picture.lock() == picture) return found->second.texture;
  // A new copy: the copies of pictures gone since go with it.
  std::erase_if(framed, [](const auto& entry) { return entry.second.picture.expired(); });
  auto frame = std::make_shared<engine::Texture2D>(FramedSide(picture->Width()), FramedSide(picture->Height()));
  frame->name = picture->name;
  frame->filterMode = picture->filterMode;
  // Pixels keep their coordinates, which is why the sprite's uv can start at 0. They are copied
  // once, so later changes to the picture would not reach the copy.
  for (int y = 0; y < picture->Height(); ++y)
    for (int x = 0; x < picture->Width(); ++x) frame->SetPixel(x, y, picture->GetPixel(x, y));
  framed[picture.get()] = {picture, frame};
  return frame;
}

// Panel textures have no side that is a power of two. A software renderer compiles its texture
// sampling once for each kind of texture it meets, and one with such a side (a 720 × 64 bar)
// is a kind of its own beside the other panels, the icons and the glyph pages (neither side):
// one more compile before the first frame.
float OffPowersOfTwo(float side) {
  return std::has_single_bit(static_cast<unsigned>(side)) ? side + 1.0f : side;
}

// Layout units become whole pixels between 8 and 1023, and powers of two then go up by one. A 1440
// × 128 bar gives 720 × 64 and ends as 720 × 65; the smallest side is 9, since 8 is itself a power
// of two.
Vector2 PixelSize(Vector2 size) {
  return {OffPowersOfTwo(std::clamp(std::round(size.x * PIXELS_PER_UNIT), 8.0f, 1023.0f)),
          OffPowersOfTwo(std::clamp(std::round(size.y * PIXELS_PER_UNIT), 8.0f, 1023.0f))};
}

// Fractions are cut off, so sizes 200.2 and 200.9 share one key and both get the picture painted
// first. A 300 × 120 panel with corner 24 has the key "Panel300x120r24".
std::string Key(const char* kind, Vector2 size, float corner) {
  return std::string(kind) + std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)) +
         "r" + std::to_string(static_cast<int>(corner));
}

}  // namespace

std::shared_ptr<const engine::Texture2D> IconTexture(Icon icon) {
  // Returns the bare 128-pixel square; the framing is added only in IconSprite.
  return CachedTexture("Icon" + std::to_string(static_cast<int>(icon)), Vector2(ICON_PIXELS), "Icon",
                       [icon](ShapePainter& p) { PaintIcon(p, icon); });
}

engine::UiSprite IconSprite(Icon icon) { return PictureSprite(IconTexture(icon)); }

engine::UiSprite PictureSprite(const std::shared_ptr<const engine::Texture2D>& picture) {
  if (!picture || picture->Empty()) return engine::UiSprite::FromTexture(picture);
  const int width = picture->Width(), height = picture->Height();
  // Neither side would grow, so the texture is used as it is. Panels, buttons and banners leave
  // here, because PixelSize has already moved their sides off powers of two.
  if (FramedSide(width) == width && FramedSide(height) == height) return engine::UiSprite::FromTexture(picture);
  const std::shared_ptr<const engine::Texture2D> frame = Framed(picture);
  engine::UiSprite sprite = engine::UiSprite::FromTexture(frame);
  // Only the picture's part of the frame is shown: a 128-pixel side in a 192-pixel frame ends at
  // uv 0.667, and a side that did not grow ends at 1.
  sprite.uv = {0.0f, 0.0f, static_cast<float>(width) / static_cast<float>(frame->Width()),
               static_cast<float>(height) / static_cast<float>(frame->Height())};
  // The sprite reports the picture's own size, so the frame's extra margin does not count as part
  // of it.
  sprite.size = {static_cast<float>(width), static_cast<float>(height)};
  return sprite;
}

engine::UiSprite PanelSprite(Vector2 size, float corner) {
  const Vector2 px = PixelSize(size);
  return CachedSprite(Key("Panel", size, corner), px, "Panel",
                      [&](ShapePainter& p) {
                        // The corner is converted to pixels and capped at the box's half side. A
                        // 300 × 120 panel is 150 × 60 pixels, so a corner of 100 asks for 50 and
                        // gets 30 - 1 = 29, a full pill end.
                        const float r = std::min(corner * PIXELS_PER_UNIT, std::min(px.x, px.y) * 0.5f - 1.0f);
                        // Half extents one pixel short of the texture's leave a clear margin on
                        // each side.
                        p.Fill(sdf::RoundedBox(px * 0.5f, px * 0.5f - Vector2(1.0f), r), kWhite);
                      });
}

engine::UiSprite ButtonSprite(Vector2 size, float corner) {
  const Vector2 px = PixelSize(size);
  return CachedSprite(Key("Button", size, corner), px, "Button",
                      [&](ShapePainter& p) {
                        // The lip is 9% of the height but at least 3 pixels, so it stays visible
                        // on low buttons. At 60 pixels high it is 5.4.
                        const float lip = std::max(3.0f, px.y * 0.09f);
                        const float r = std::min(corner * PIXELS_PER_UNIT, std::min(px.x, px.y - lip) * 0.5f - 1.0f);
                        const Vector2 half = Vector2(px.x, px.y - lip) * 0.5f - Vector2(1.0f);
                        // Lip and face are the same box, set one lip height apart. The grey one is
                        // painted first, so the white face covers all but its lowest strip.
                        p.Fill(sdf::RoundedBox({px.x * 0.5f, (px.y - lip) * 0.5f}, half, r), kLipGrey);
                        p.Fill(sdf::RoundedBox({px.x * 0.5f, (px.y + lip) * 0.5f}, half, r), kWhite);
                      });
}

engine::UiSprite BannerSprite(Vector2 size) {
  const Vector2 px = PixelSize(size);
  return CachedSprite(Key("Banner", size, 0.0f), px, "Banner",
                      [&](ShapePainter& p) {
                        // On a 300 × 60 pixel banner, tail is 48 and h is 37.2.
                        const float tail = px.x * 0.16f;
                        const float h = px.y * 0.62f;
                        for (float side : {0.0f, 1.0f}) {
                          const float outer = side == 0.0f ? 1.0f : px.x - 1.0f;
                          // Each tail runs on behind the band: at 300 pixels wide it ends at 76.8
                          // while the band starts at 48. The band is painted last and hides the
                          // overlap, so no gap shows between them.
                          const float inner = side == 0.0f ? tail * 1.6f : px.x - tail * 1.6f;
                          p.Fill(sdf::Union(sdf::Triangle({outer, 1.0f}, {inner, 1.0f}, {inner, h}),
                                            sdf::Triangle({outer, 1.0f}, {outer, h}, {inner, h})),
                                 kLipGrey);
                          p.Erase(sdf::Triangle({outer, h * 0.5f + 0.5f}, {outer - (outer - inner) * 0.45f, 1.0f},
                                                {outer, 1.0f}));
                        }
                        p.Fill(sdf::RoundedBox({px.x * 0.5f, px.y - h * 0.5f - 1.0f}, {px.x * 0.5f - tail, h * 0.5f},
                                               h * 0.12f),
                               kWhite);
                      });
}

engine::UiSprite SwitchSprite(bool on) {
  return CachedSprite(on ? "SwitchOn" : "SwitchOff", Vector2(96, 56), "Switch", [on](ShapePainter& p) {
    p.Fill(sdf::RoundedBox({48, 28}, {46, 26}, 26), on ? Palette::Play : Palette::Off);
    // The two knob places mirror each other about the middle, 48 ± 20.
    const Vector2 knob{on ? 68.0f : 28.0f, 28.0f};
    // A faint shadow, one pixel larger than the knob and 1.5 pixels lower, has to be painted
    // before it.
    p.Fill(sdf::Circle(knob - Vector2(0.0f, 1.5f), 22.0f), Color(0, 0, 0, 0.12f));
    p.Fill(sdf::Circle(knob, 21.0f), kWhite);
  });
}

engine::UiSprite FaceSprite(Face face) {
  return CachedSprite("Face" + std::to_string(static_cast<int>(face)), Vector2(ICON_PIXELS), "Face",
                      [face](ShapePainter& p) { PaintFace(p, face); });
}

engine::UiSprite GlowSprite() {
  return CachedSprite("Glow", Vector2(ICON_PIXELS), "Glow", [](ShapePainter& p) {
    // Radii shrink from 62 to 5, so the middle lies under all 16 thin layers and the rim under
    // one. That overlap makes the falloff.
    for (int i = 0; i < 16; ++i) p.Fill(sdf::Circle({64, 64}, 62.0f - i * 3.8f), Color(1, 1, 1, 0.09f));
  });
}

}  // namespace OrvelGames::UI::Art
