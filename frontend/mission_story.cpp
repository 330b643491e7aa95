/*
 * Plays a narrated slide show as a small state machine driven by update. imageCount is the current
 * picture, audioCount the clip on it, and nextSound says whether that clip may start; update
 * starts it and ClipDelay waits out its length before moving the counters on. When the last
 * picture has played its last clip, update calls SkipBtn, the same exit the skip button uses,
 * which turns on the main camera and turns this object off.
 */
#include "frontend/mission_story.hpp"

#include "engine/audio/audio.hpp"

namespace game {

void MissionStory::awake() {
  // A source on this object takes precedence; without one, the audioSource already wired stays in
  // use.
  if (auto* source = getComponent<engine::AudioSource>()) audioSource = source;
  engine::Time::setTimeScale(1);
  // The flag is static and may still be true from an earlier story, so each new one has to lower
  // it.
  GameStarted = false;
  imageCount = 0;
  audioCount = 0;
  nextSound = true;
}

// Slides count from 0. Beyond the fourth the answer is 0, matching the empty lists loadSlide gives
// such a slide.
int MissionStory::clipsOnSlide(int slide) const {
  const ClipList* clips[] = {&audioClip1, &audioClip2, &audioClip3, &audioClip4};
  return slide >= 0 && slide <= 3 ? static_cast<int>(clips[slide]->size()) : 0;
}

void MissionStory::loadSlide(int slide) {
  const ClipList* clips[] = {&audioClip1, &audioClip2, &audioClip3, &audioClip4};
  const ObjectList* captions[] = {&text1, &text2, &text3, &text4};
  if (slide < 0 || slide > 3) {
    // Only four slides carry clips; any further picture is a slide without any.
    audioClip.clear();
    text.clear();
    return;
  }
  if (slide >= 1) engine::logDebug("Image Count", imageCount);
  audioClip = *clips[slide];
  text = *captions[slide];
}

void MissionStory::update() {
  if (Images.empty()) {
    // Nothing to show would otherwise hold the level's camera off for good.
    engine::logError("MissionStory on ", name(), ": no pictures; the story ends at once");
    SkipBtn();
    return;
  }
  const int lastSlide = static_cast<int>(Images.size()) - 1;
  // On the last slide ClipDelay leaves audioCount at the clip count instead of resetting it. With
  // four pictures and two clips on the last, the end is imageCount 3 and audioCount 2.
  if (imageCount == lastSlide && audioCount == clipsOnSlide(imageCount)) {
    SkipBtn();
    engine::log("Complete");
  }
  engine::logDebug("AudioCount", audioCount, "Image Count", imageCount);

  if (imageCount == 0 || imageCount < static_cast<int>(Images.size())) loadSlide(imageCount);

  for (int i = 0; i < static_cast<int>(Images.size()); ++i) {
    engine::GameObject* picture = Images[static_cast<size_t>(i)].get();
    if (i != imageCount) {
      if (picture) picture->setActive(false);
      continue;
    }
    if (picture) picture->setActive(true);
    for (int j = 0; j < static_cast<int>(audioClip.size()); ++j) {
      if (j >= static_cast<int>(text.size())) {
        engine::logError("MissionStory: slide ", imageCount + 1, " has no caption for clip ", j + 1);
        continue;
      }
      engine::GameObject* caption = text[static_cast<size_t>(j)].get();
      // Captions of the other clips are hidden every frame, so only the current one remains
      // visible.
      if (j != audioCount) {
        if (caption) caption->setActive(false);
      } else if (nextSound) {
        if (caption) caption->setActive(true);
        // Lowered as the clip starts, otherwise the following frames would restart it; ClipDelay
        // raises it after the wait.
        nextSound = false;
        const auto& clip = audioClip[static_cast<size_t>(j)];
        if (audioSource) {
          audioSource->clip = clip;
          audioSource->play();
        }
        // An empty clip waits 0 seconds, so it does not hold up the sequence.
        if (gameObject().activeInHierarchy()) startRoutine(ClipDelay(clip ? clip->length : 0.0f));
      }
    }
  }
}

engine::Routine MissionStory::ClipDelay(float seconds) {
  if (audioCount >= 0 && audioCount < static_cast<int>(text.size()))
    if (engine::GameObject* caption = text[static_cast<size_t>(audioCount)].get()) caption->setActive(true);
  co_await engine::seconds(seconds);
  ++audioCount;
  nextSound = true;
  // A slide with two clips takes audioCount from 0 to 1 to 2, then back to 0 with the next
  // picture. The last slide is excluded so that update can recognize the end.
  if (audioCount == static_cast<int>(audioClip.size()) && imageCount != static_cast<int>(Images.size()) - 1) {
    audioCount = 0;
    ++imageCount;
  }
}

void MissionStory::SkipBtn() {
  // Raised before this object is switched off, for code that waits on the flag to know the story
  // is over.
  GameStarted = true;
  if (MainCamera) MainCamera->setActive(true);
  gameObject().setActive(false);
}

const engine::Operations& MissionStory::operations() const {
  static const engine::Operations table =
      engine::Operations(Component::operations()).add("SkipBtn", &MissionStory::SkipBtn);
  return table;
}

}  // namespace game
