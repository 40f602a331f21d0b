/*
 * Checks how sound files become clips: what decoding yields, how a resource path finds its file,
 * and what is logged when a file is unusable. Known sounds are copied from the source tree into
 * the test engine's data folder, or decoded directly where the samples themselves matter. For the
 * length limit a silent WAV file is written on the spot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/data/Resources.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace fs = std::filesystem;

namespace {

fs::path testSound(const char* file) { return fs::path(GRIMHOLD_SOURCE_DIR) / "tests/data" / file; }

// Copies a test sound into the engine's resources as `resourceFile` ("Voice acting/Max/Eng/hello.wav").
void installSound(TestEngine& t, const char* file, const std::string& resourceFile) {
  fs::path target = t.dataRoot() / "resources" / resourceFile;
  // The folders must exist first, since copy_file does not make them. Overwriting lets a test
  // install over a file that is already there.
  fs::create_directories(target.parent_path());
  fs::copy_file(testSound(file), target, fs::copy_options::overwrite_existing);
}

// Frames count one sample per channel, so the length is frames divided by frequency: 11025 / 22050
// = 0.5 s. The sample list holds frames times channels, which is 22050 values for the stereo file.
struct SoundCase {
  const char* file;
  int channels;
  int frequency;
  std::int64_t frames;
  float length;
};

const SoundCase kSounds[] = {{"tone_mono.wav", 1, 22050, 11025, 0.5f}, {"tone_stereo.ogg", 2, 44100, 11025, 0.25f}};

TEST(AudioClip, DecodesWavAndOggWithTheirSamples) {
  for (const SoundCase& c : kSounds) {
    std::string error;
    auto clip = AudioClip::decodeFile(testSound(c.file), true, error);
    ASSERT_NE(clip, nullptr) << c.file << ": " << error;
    EXPECT_EQ(clip->name(), fs::path(c.file).stem().string());
    EXPECT_EQ(clip->channels(), c.channels) << c.file;
    EXPECT_EQ(clip->frequency(), c.frequency) << c.file;
    EXPECT_EQ(clip->frames(), c.frames) << c.file;
    EXPECT_FLOAT_EQ(clip->length(), c.length) << c.file;
    ASSERT_EQ(clip->samples().size(), static_cast<std::size_t>(c.frames * c.channels)) << c.file;
    // The tones were made at half scale (lossy Vorbis overshoots a little).
    int peak = 0;
    // Widened to int before abs, so that -32768 gives 32768, which 16 bits cannot hold.
    for (std::int16_t s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // Half of the 16-bit full scale of 32768.
    EXPECT_NEAR(peak, 16384, 2500) << c.file;
  }
}

TEST(AudioClip, LoadsByResourcePathNamedAfterTheFileAndOnlyOnce) {
  TestEngine t;
  installSound(t, "tone_mono.wav", "Voice acting/Max/Eng/hello.wav");
  auto clip = engine().resources().load<AudioClip>("Voice acting/Max/Eng/hello");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "hello");
  EXPECT_EQ(clip->assetPath(), "Voice acting/Max/Eng/hello");
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_TRUE(clip->samples().empty());  // headless: no device to feed
  // The same pointer, not just an equal clip: the second load decodes nothing anew.
  EXPECT_EQ(engine().resources().load<AudioClip>("Voice acting/Max/Eng/hello"), clip);
}

// The two files differ in their channels, so a count of 2 shows that the Ogg file was taken.
TEST(AudioClip, OggIsPreferredOverWavOfTheSameName) {
  TestEngine t;
  installSound(t, "tone_mono.wav", "Sounds/tone.wav");
  installSound(t, "tone_stereo.ogg", "Sounds/tone.ogg");
  auto clip = engine().resources().load<AudioClip>("Sounds/tone");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 2);
}

// loadIfPresent takes a missing file as an ordinary answer. The log has to be empty up to there
// for the later count of one line to belong to the broken file.
TEST(AudioClip, MissingClipIsNullWithoutAnErrorAndABrokenOneIsLogged) {
  TestEngine t;
  EXPECT_EQ(engine().resources().loadIfPresent<AudioClip>("Voice acting/Max/Eng/nothing"), nullptr);
  EXPECT_TRUE(t->log().lines().empty());
  t.writeData("resources/Sounds/broken.wav", "not a sound");
  EXPECT_EQ(engine().resources().load<AudioClip>("Sounds/broken"), nullptr);
  ASSERT_EQ(t->log().lines().size(), 1u);
  EXPECT_EQ(t->log().lines()[0].level, LogLevel::Error);
  EXPECT_NE(t->log().lines()[0].text.find("resources/Sounds/broken.wav: cannot be decoded"), std::string::npos);
}

// A silent 16-bit mono WAV file of the given length.
void writeSilentWav(const fs::path& file, int frequency, int seconds) {
  // Two bytes for each mono sample: 601 s at 1000 Hz come to 1,202,000 bytes.
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(frequency) * seconds * 2;
  // Writes the lowest byte first, as WAV requires: 1000 in four bytes becomes E8 03 00 00.
  auto word = [](std::ostream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << "RIFF";
  // RIFF counts what follows this field: 36 bytes of headers and then the samples.
  word(out, 36 + dataBytes, 4);
  out << "WAVEfmt ";
  word(out, 16, 4);
  word(out, 1, 2);  // PCM
  word(out, 1, 2);  // mono
  word(out, static_cast<std::uint32_t>(frequency), 4);
  // Bytes per second, then bytes per frame and bits per sample. All three must agree with 16-bit
  // mono.
  word(out, static_cast<std::uint32_t>(frequency) * 2, 4);
  word(out, 2, 2);
  word(out, 16, 2);
  out << "data";
  word(out, dataBytes, 4);
  out << std::string(dataBytes, '\0');
}

// The short file has the same format and loads, so the refusal of the other one comes from its
// length alone.
TEST(AudioClip, ClipsLongerThanTheBoundAreRefusedFromTheirHeader) {
  TestEngine t;
  constexpr int kFrequency = 1000;  // keeps the file small: 1.2 MB
  writeSilentWav(t.dataRoot() / "resources/Music/Endless.wav", kFrequency, static_cast<int>(AudioClip::kLongestSeconds) + 1);
  writeSilentWav(t.dataRoot() / "resources/Music/Short.wav", kFrequency, 1);
  EXPECT_NE(engine().resources().load<AudioClip>("Music/Short"), nullptr);
  EXPECT_EQ(engine().resources().load<AudioClip>("Music/Endless"), nullptr);
  EXPECT_TRUE(t->log().contains((t.dataRoot() / "resources/Music/Endless.wav").string() +
                                ": lasts 601 s and holds 601000 samples; a clip may last 600 s"));
}

}  // namespace
