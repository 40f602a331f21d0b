#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct Sample {
  long frame;
  float x, y, z;
  float cameraY;  // the main camera's height
  std::vector<std::string> log;
};

// The soffit's underside: a low passage only a crouched body, and its eye, fit under.
constexpr float kSoffitBottom = 1.4f;

// Runs the game headless on the house with a bot script, through the path a person uses.
std::vector<Sample> runBot(const std::string& script) {
  // One folder per script and process: ctest runs the cases side by side.
  fs::path folder = fs::temp_directory_path() / ("grimhold-bot-" + script + "-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  fs::path trace = folder / "trace.jsonl";
  std::string command = std::string(GRIMHOLD_BINARY) + " --headless --level Sandbox_House --frames 900" +
                        " --data " + GRIMHOLD_SOURCE_DIR + "/data --prefs " + (folder / "prefs.json").string() +
                        " --input " + GRIMHOLD_SOURCE_DIR + "/tests/data/bots/" + script + " --trace " +
                        trace.string() + " > " + (folder / "out.txt").string() + " 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<Sample> samples;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    auto& p = j["Player"].at(0);
    samples.push_back({j["frame"].get<long>(), p[0].get<float>(), p[1].get<float>(), p[2].get<float>(),
                       j["Camera"].at(1).get<float>(), j["log"].get<std::vector<std::string>>()});
  }
  fs::remove_all(folder);
  return samples;
}

TEST(SandboxHouseBotTest, WalksThroughTheDoorwayAndCrawlsUnderTheLowPassage) {
  auto samples = runBot("sandbox_house_walk.txt");
  ASSERT_GT(samples.size(), 100u);
  bool throughDoorway = false;
  for (const Sample& s : samples) {
    for (const std::string& line : s.log) EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
    // The dividing wall stands at z 6..6.4; its only opening is the doorway at x -4.5..-2.5.
    if (s.z > 6.0f && s.z < 6.4f) {
      throughDoorway = true;
      EXPECT_GT(s.x, -4.5f);
      EXPECT_LT(s.x, -2.5f);
    }
    // Under the soffit (z 13..15) the body stays on the floor: it crawls, it does not climb;
    // and the eye went down with it, below the beam.
    if (s.z > 13.0f && s.z < 15.0f) {
      EXPECT_LT(s.y, 0.2f) << "frame " << s.frame;
      EXPECT_LT(s.cameraY, kSoffitBottom) << "frame " << s.frame;
    }
  }
  EXPECT_TRUE(throughDoorway);
  EXPECT_GT(samples.back().z, 20.0f);  // the far end of the hall
  EXPECT_GT(samples.back().cameraY - samples.back().y, 1.4f);  // standing again
}

TEST(SandboxHouseBotTest, ClimbsTheStairsOntoTheBalcony) {
  auto samples = runBot("sandbox_house_balcony.txt");
  ASSERT_GT(samples.size(), 100u);
  // The balcony's top is at 2.5 over x 2..6, z 18..22; the stairs rise to it from z 15.5.
  auto onBalcony = [](const Sample& s) {
    return s.x > 2.0f && s.x < 6.0f && s.z > 18.0f && s.z < 22.0f && s.y > 2.5f;
  };
  const Sample& last = samples.back();
  EXPECT_TRUE(onBalcony(last)) << last.x << " " << last.y << " " << last.z;
  EXPECT_LT(last.y, 2.7f);  // standing on it, not stuck in the air
  EXPECT_GT(last.cameraY - last.y, 1.4f);  // upright: the ceiling leaves room
  for (const Sample& s : samples)
    for (const std::string& line : s.log) EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
}

TEST(SandboxHouseBotTest, AStandingBodyDoesNotFitUnderTheLowPassage) {
  auto samples = runBot("sandbox_house_walk_standing.txt");
  ASSERT_FALSE(samples.empty());
  float furthest = -100;
  for (const Sample& s : samples) furthest = std::max(furthest, s.z);
  EXPECT_LT(furthest, 13.0f);
  EXPECT_GT(furthest, 12.0f);
}

}  // namespace
