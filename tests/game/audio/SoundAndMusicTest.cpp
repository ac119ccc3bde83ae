// The sound and music systems on the recording audio device: the switches and their events,
// look-ups by name and type, overlapping one-shots, the shared sources under the main
// camera, and music paused and resumed by its switch.
#include <gtest/gtest.h>

#include "engine/core/Objects.hpp"
#include "engine/render/Camera.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/events/AudioEvents.hpp"
#include "tests/game/audio/AudioWorld.hpp"

namespace OrvelGames::Systems::AudioSystems::testing {
namespace {

using EventSystem::EventManager;
using SoundSystem::Events::SoundStatusChangedEvent;
using MusicSystem::Events::MusicStatusChangedEvent;

// Plays sounds and music through the two systems and compares the device's record with what was
// asked for. Status events from both systems go into one list, so their order can be checked as
// well. The base class has built the whole game before SetUp registers the handlers, so the list
// starts with the first switch a test makes. Handlers are bound to this fixture and are taken off
// again in TearDown, before the object they point to is destroyed.
class SoundAndMusic : public AudioWorld, public ::testing::Test {
 protected:
  std::vector<std::string> sent;
  void OnSound(const SoundStatusChangedEvent& e) { sent.push_back(e.SoundStatus ? "sound on" : "sound off"); }
  void OnMusic(const MusicStatusChangedEvent& e) { sent.push_back(e.MusicStatus ? "music on" : "music off"); }

  void SetUp() override {
    EventManager::RegisterHandler<&SoundAndMusic::OnSound>(this);
    EventManager::RegisterHandler<&SoundAndMusic::OnMusic>(this);
  }
  void TearDown() override {
    EventManager::UnregisterHandler<&SoundAndMusic::OnSound>(this);
    EventManager::UnregisterHandler<&SoundAndMusic::OnMusic>(this);
  }
};

// A soundable with a source of its own, as a SoundComponent is.
class Speaker : public ISoundable {
 public:
  // The source is borrowed. It belongs to the game object it was added to.
  explicit Speaker(engine::AudioSource* source) : source(source) {}
  engine::AudioSource* AudioSource() override { return source; }
  // An empty list, so the sound to play has to be passed along in the call.
  const std::vector<const Sound*>& Sounds() const override { return sounds; }

 private:
  engine::AudioSource* source;
  std::vector<const Sound*> sounds;
};

TEST_F(SoundAndMusic, WithSoundOffNothingPlaysAndSwitchingOnReplaysNothing) {
  auto* own = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
  Speaker speaker(own);
  EXPECT_TRUE(sound().IsSoundEnabled()) << "a fresh install has sound on";
  // Flips the switch and returns the new state, so false means that sound is now off.
  EXPECT_FALSE(sound().ChangeSoundStatus());
  // Tries three ways in while off: a given sound, a look-up by type, and an object with its own
  // source.
  sound().PlayUI(&clickSound);
  sound().PlayUI(nullptr, "", SoundType::ButtonClick);
  sound().Play(&speaker, &clickSound);
  // Gives a request that had been queued, and not dropped, the frames to show itself.
  world.Step(2);
  EXPECT_TRUE(audioDevice->Played().empty());

  EXPECT_TRUE(sound().ChangeSoundStatus());
  world.Step(2);
  EXPECT_TRUE(audioDevice->Played().empty()) << "nothing asked for while off plays later";
  EXPECT_EQ(sent, (std::vector<std::string>{"sound off", "sound on"}));

  sound().PlayUI(&clickSound);
  // Checked without a step: the play is recorded during the call. It must stop on failure, because
  // the entries are indexed below.
  ASSERT_EQ(PlayedClips(), (std::vector<std::string>{"Click"}));
  EXPECT_TRUE(audioDevice->Played()[0].oneShot);
  EXPECT_FLOAT_EQ(audioDevice->Played()[0].volume, 0.5f) << "the sound's volume";
}

TEST_F(SoundAndMusic, ABlankNameMatchesByTypeAndANameIgnoresTheType) {
  struct Case {
    const char* name;
    SoundType type;
    const Sound* expected;
  };
  // ButtonClick fits two sounds and the first in the list wins. Spaces and tabs count as blank. A
  // name that is not found gives null, even where the type would have matched.
  const Case cases[] = {
      {"", SoundType::ButtonClick, &clickSound},
      {"  \t", SoundType::ButtonClick, &clickSound},
      {"", SoundType::ToggleButtonEnabled, &namedToggle},
      {"", SoundType::CurrencyUpdate, nullptr},
      {"Second", SoundType::None, &secondClick},
      {"Toggle", SoundType::ButtonClick, &namedToggle},
      {"Missing", SoundType::ButtonClick, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("name '") + c.name + "'");
    EXPECT_EQ(sound().GetSoundData(c.name, c.type), c.expected);
  }
  // The default type is enough when a name is given. The clip of "Second" is "ToggleOn", which is
  // the name recorded.
  sound().PlayUI(nullptr, "Second");
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"ToggleOn"}));
}

TEST_F(SoundAndMusic, TwoQuickUiSoundsOverlapOnTheSharedSource) {
  sound().PlayUI(&clickSound);
  world.Step();
  // One frame later the first 50 ms click is still sounding, and the second must not cut it off.
  sound().PlayUI(&clickSound);
  EXPECT_EQ(audioDevice->LiveVoices(), 2u);
  EXPECT_TRUE(sound().AudioSource()->IsPlaying());
  // Longer than the clip, so both voices have run out.
  world.StepSeconds(0.2);
  EXPECT_EQ(audioDevice->LiveVoices(), 0u);
}

TEST_F(SoundAndMusic, APerObjectSourceStartsItsOwnClipOnlyWhenIdle) {
  auto* own = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
  // The same clip as clickSound, which lets the first play start the source itself.
  own->SetClip(click);
  own->SetVolume(0.8f);
  Speaker speaker(own);
  sound().Play(&speaker, &clickSound);
  sound().Play(&speaker, &clickSound);
  sound().Play(&speaker, &namedToggle);
  ASSERT_EQ(PlayedClips(), (std::vector<std::string>{"Click", "Click", "ToggleOn"}));
  EXPECT_FALSE(audioDevice->Played()[0].oneShot) << "idle with the same clip: the source itself";
  // Played by the source itself, the sound's own volume of 0.5 is left out. The one-shot after it
  // multiplies the two: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(audioDevice->Played()[0].volume, 0.8f);
  EXPECT_TRUE(audioDevice->Played()[1].oneShot) << "already playing: a one-shot over it";
  EXPECT_FLOAT_EQ(audioDevice->Played()[1].volume, 0.8f * 0.5f);
  // This sound's clip differs from the source's and the source is busy, so it goes over it as a
  // one-shot too.
  EXPECT_TRUE(audioDevice->Played()[2].oneShot);
  // Without a soundable there is no source to use, and the call does nothing.
  sound().Play(nullptr, &clickSound);
  EXPECT_EQ(audioDevice->Played().size(), 3u);
}

TEST_F(SoundAndMusic, SharedSourcesHangUnderTheMainCameraAndComeBackWhenItGoes) {
  // The world has no camera yet, so the shared sources have to exist without one.
  EXPECT_NE(engine::Find("SoundAudioSource"), nullptr);
  EXPECT_NE(engine::Find("MusicAudioSource"), nullptr);
  EXPECT_EQ(sound().AudioSource()->OutputAudioMixerGroup(), soundGroup);
  EXPECT_EQ(music().AudioSource()->OutputAudioMixerGroup(), musicGroup);
  EXPECT_FALSE(sound().AudioSource()->PlayOnAwake());

  // A level's camera: the shared source made while it exists goes with it.
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
  // The tag is written in mixed case, and the camera must still be found as the main one.
  cameraObject->SetTag("MAINCamera");
  cameraObject->AddComponent<engine::Camera>();
  cameraObject->transform().SetPosition({3.0f, 4.0f, 5.0f});
  // The source made earlier is not under this camera. With it destroyed, the next call to
  // AudioSource() has to make a new one, now below the camera.
  engine::DestroyImmediate(&sound().AudioSource()->gameObject());
  engine::AudioSource* underCamera = sound().AudioSource();
  ASSERT_NE(underCamera, nullptr);
  EXPECT_EQ(underCamera->transform().parent(), &cameraObject->transform());
  // A position away from the origin shows that the source sits exactly at the camera.
  EXPECT_EQ(underCamera->transform().position(), engine::Vector3(3.0f, 4.0f, 5.0f));

  // Unlike DestroyImmediate, this takes effect with the step below. The source goes with its
  // parent, so underCamera must not be used after that.
  engine::Destroy(cameraObject);
  world.Step();
  sound().PlayUI(&clickSound);
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"Click"})) << "a new source plays";
  // The replacement must be routed to the mixer group again, not just be able to play.
  EXPECT_EQ(sound().AudioSource()->OutputAudioMixerGroup(), soundGroup);
}

TEST_F(SoundAndMusic, MusicOffPausesAndOnResumesOnlyTheFirstUntypedTrack) {
  // Selects the track by type and the next line selects the same one by name, so a single play is
  // recorded.
  music().Play("", MusicType::Music1);
  music().Play("Typed", MusicType::None);
  ASSERT_EQ(PlayedClips(), (std::vector<std::string>{"Other"})) << "the playing track is not restarted";
  EXPECT_TRUE(audioDevice->Played()[0].loop);

  // Returns the new state, as the sound switch does.
  EXPECT_FALSE(music().ChangeMusicStatus());
  EXPECT_FALSE(music().AudioSource()->IsPlaying());
  EXPECT_TRUE(music().ChangeMusicStatus());
  EXPECT_FALSE(music().AudioSource()->IsPlaying()) << "the paused track is not the untyped one";

  // A blank name with type None picks plainTrack, the one that the switch resumes.
  music().Play("", MusicType::None);
  EXPECT_TRUE(music().AudioSource()->IsPlaying());
  world.StepSeconds(0.5);
  // The position is taken just before the pause. Another half second then passes, which would show
  // in the time if the track had kept running.
  const double at = music().AudioSource()->Time();
  music().ChangeMusicStatus();
  world.StepSeconds(0.5);
  music().Play("", MusicType::None);
  EXPECT_FALSE(music().AudioSource()->IsPlaying()) << "nothing starts while music is off";
  // Resumes the paused track. The exact comparison below would fail if it started over from zero.
  music().ChangeMusicStatus();
  EXPECT_TRUE(music().AudioSource()->IsPlaying());
  EXPECT_DOUBLE_EQ(music().AudioSource()->Time(), at) << "resumed where it was paused";
  // One event per switch, four in all. Playing, and asking to play while off, sends none.
  EXPECT_EQ(sent, (std::vector<std::string>{"music off", "music on", "music off", "music on"}));

  music().Stop();
  EXPECT_FALSE(music().AudioSource()->IsPlaying());
}

}  // namespace
}  // namespace OrvelGames::Systems::AudioSystems::testing
