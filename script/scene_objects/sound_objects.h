// The "snd" and "dsnd" objects: each owns no sound of its own but addresses one channel of
// the engine's stream or effect bank, the element index of its name, so that the elements
// of one variable cover consecutive channels. Swapping two such objects swaps their
// channels' contents.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/objects/script_object.h"

namespace nax {

class TSound;

// What a channel tells of itself.
struct ChannelFacts {
  std::string file;
  int state = 0;
  int volume = 0;
  int group = 0;
};

class SoundChannelObject : public TNaxObjectDataCustom {
 public:
  SoundChannelObject(std::string_view name, uint8_t typeId, TSound& sound);
  int Channel() const { return channel_; }
  // "file(%s)state(%d)vol(%d)type(%d)", the type being the channel's volume group.
  std::string DescribeState() const override;
  bool SwapContents(TNaxObjectDataCustom& other) override;

 protected:
  virtual ChannelFacts Facts() const = 0;
  virtual void SwapChannels(int otherChannel) = 0;
  TSound& sound_;

 private:
  int channel_;
};

// A stream channel.
class TNaxObjectDataSound final : public SoundChannelObject {
 public:
  TNaxObjectDataSound(std::string_view name, TSound& sound);

 private:
  ChannelFacts Facts() const override;
  void SwapChannels(int otherChannel) override;
};

// An effect channel.
class TNaxObjectDataDirectSound final : public SoundChannelObject {
 public:
  TNaxObjectDataDirectSound(std::string_view name, TSound& sound);

 private:
  ChannelFacts Facts() const override;
  void SwapChannels(int otherChannel) override;
};

}  // namespace nax
