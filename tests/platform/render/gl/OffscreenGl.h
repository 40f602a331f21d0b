// A hidden offscreen window with a GL context for the drawing tests, opened once per test
// suite, and helpers to aim a camera and find where a world point lands in the picture.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/gl/SceneFrame.h"
#include "platform/render/gl/Picture.h"
#include "platform/window/Window.h"

namespace testing_support {

class OffscreenGl : public ::testing::Test {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

 protected:
  // Opened before the test's own members, which may need the GL context.
  OffscreenGl() { window(); }
  void SetUp() override { ASSERT_TRUE(window()) << openError(); }

  // One window for the whole run, never closed: the GL driver stays loaded until the
  // process ends, so the sanitizer's leak report can name (and skip) the driver's own
  // allocations.
  static platform::Window* window() {
    static platform::Window* w = [] {
      platform::WindowSettings s;
      s.width = kWidth;
      s.height = kHeight;
      s.offscreen = true;
      s.vsync = false;
      return platform::Window::open(s, openError()).release();
    }();
    return w;
  }
  static std::string& openError() {
    static std::string e;
    return e;
  }

  static platform::gl::CameraView lookAt(platform::Vec3 eye, platform::Vec3 target, float fov = 60.0f) {
    platform::gl::CameraView c;
    const platform::Quat r = platform::Quat::lookRotation(target - eye);
    c.view = platform::Mat4::trs(eye, r, platform::Vec3::one()).inverse();
    c.projection = platform::Mat4::perspective(fov, static_cast<float>(kWidth) / kHeight, 0.1f, 100.0f);
    c.position = eye;
    return c;
  }

  // Pixel (from the top-left) where a world point is drawn.
  static platform::Vec2 project(const platform::gl::CameraView& c, platform::Vec3 world) {
    const platform::Vec3 ndc = (c.projection * c.view).transformPoint(world);
    return {(ndc.x + 1.0f) * 0.5f * kWidth, (1.0f - ndc.y) * 0.5f * kHeight};
  }

  static platform::gl::Picture capture() { return platform::gl::Picture::capture(kWidth, kHeight); }

  // Pixel (x, y) counted from the bottom-left, as screen positions are.
  static std::array<std::uint8_t, 4> screenPixel(const platform::gl::Picture& shot, int x, int y) {
    return shot.pixel(x, kHeight - 1 - y);
  }

  static platform::gl::DrawItem box(platform::Vec3 centre, platform::Vec3 size, platform::Color color,
                                    platform::Color emission = {0, 0, 0, 1}) {
    platform::gl::DrawItem item;
    item.mesh = {platform::PrimitiveKind::Box, platform::Vec3::one()};
    item.world = platform::Mat4::trs(centre, platform::Quat::identity(), size);
    item.material.color = color;
    item.material.emission = emission;
    return item;
  }
};

}  // namespace testing_support
