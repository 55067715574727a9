#include "WavePlayer.h"

#include "GtkTest.h"
#include "ScopedEnvironment.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace hk {
namespace {

void PutLE(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A mono 16-bit PCM wave file of the given length, a plain tone.
std::string MakeWave(int milliseconds) {
  const uint32_t rate = 8000;
  const uint32_t samples = rate * milliseconds / 1000;
  std::string data;
  for (uint32_t i = 0; i < samples; ++i) PutLE(data, (i % 40 < 20) ? 8000 : static_cast<uint16_t>(-8000), 2);
  std::string wave = "RIFF";
  PutLE(wave, 36 + static_cast<uint32_t>(data.size()), 4);
  wave += "WAVEfmt ";
  PutLE(wave, 16, 4);
  PutLE(wave, 1, 2);         // PCM
  PutLE(wave, 1, 2);         // mono
  PutLE(wave, rate, 4);
  PutLE(wave, rate * 2, 4);  // bytes per second
  PutLE(wave, 2, 2);         // block align
  PutLE(wave, 16, 2);        // bits per sample
  wave += "data";
  PutLE(wave, static_cast<uint32_t>(data.size()), 4);
  return wave + data;
}

class WavePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player_.signal_started().connect([this] { events_.push_back("started"); });
    player_.signal_finished().connect([this] { events_.push_back("finished"); });
  }

  // A sink that consumes the sound in real time, like a sound card would.
  test::ScopedEnvironment sink_{"HK_AUDIO_SINK", "fakesink sync=true"};
  test::TempFolder folder_;
  WavePlayer player_;
  std::vector<std::string> events_;
};

TEST_F(WavePlayerTest, PlaySyncReturnsOnlyAfterTheSoundHasEnded) {
  test::WriteFile(folder_ / "exit.wav", MakeWave(400));
  player_.SetFileName(folder_ / "exit.wav");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(player_.PlaySync());
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(events_, (std::vector<std::string>{"started", "finished"}));
  // The sink plays in real time, so waiting for the end takes at least most of the sound.
  EXPECT_GE(elapsed, std::chrono::milliseconds(300));
  EXPECT_FALSE(player_.Playing());
}

TEST_F(WavePlayerTest, PlayReturnsAtOnceAndTheLoopReportsTheEnd) {
  test::InitGtk();
  test::WriteFile(folder_ / "start.wav", MakeWave(300));
  player_.SetFileName(folder_ / "start.wav");
  player_.Play();
  EXPECT_TRUE(player_.Playing());
  EXPECT_TRUE(std::find(events_.begin(), events_.end(), "finished") == events_.end());
  ASSERT_TRUE(test::RunUntil([&] { return !player_.Playing(); }));
  EXPECT_EQ(events_, (std::vector<std::string>{"started", "finished"}));
}

TEST_F(WavePlayerTest, FilesThatCannotBePlayedAreSkipped) {
  test::WriteFile(folder_ / "broken.wav", "RIFF but not a wave at all");
  for (const std::string& name : {folder_ / "broken.wav", folder_ / "missing.wav", std::string()}) {
    events_.clear();
    player_.SetFileName(name);
    EXPECT_FALSE(player_.PlaySync()) << name;
    EXPECT_TRUE(std::find(events_.begin(), events_.end(), "started") == events_.end()) << name;
    EXPECT_FALSE(player_.Playing());
  }
}

}  // namespace
}  // namespace hk
