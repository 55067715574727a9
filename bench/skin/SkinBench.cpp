// Timings of the skin engine on the X server named by DISPLAY (run it under
// scripts/with-xvfb.sh). Prints one line per figure; each figure is the median of many runs.
//
//  1. The picture mask of a 1920 x 1080 picture with about 100,000 runs: BuildAlphaRegion, and
//     BuildAlphaRegion plus giving the region to a shown window as window shape and input shape
//     (until the requests are sent, and until the server has answered), against one pass that
//     only reads the same pixels.
//  2. One resize step of a 1920 x 1080 nine-slice skinned window: rebuild the surface, rebuild
//     the shape, repaint (up to the server's answer, when the server has put the pixels on the
//     window). Once with sizes that make the back buffer anew at every step (the worst case),
//     once with sizes that keep it (as most steps of a drag do). Parts of the window beyond the
//     X screen are not copied to the screen by the server: the screen size is printed.
//  3. Repaints of a window whose back buffer is valid: how many paint stages ran.

#include <gtkmm/main.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "KUtilities.h"
#include "ShapeRegions.h"
#include "TMoxForm.h"
#include "WindowShape.h"

// Xlib only after the toolkit's own headers.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>

namespace hk {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Processor time of this process (not of the X server), in milliseconds.
double CpuMilliseconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double MedianOf(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// Median of runs of f in milliseconds.
double Median(int runs, const std::function<void()>& f) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    f();
    times.push_back(Milliseconds(Clock::now() - start));
  }
  return MedianOf(std::move(times));
}

void Sync() { XSync(gdk_x11_get_default_xdisplay(), False); }

// Paints what is invalid now instead of at the toolkit's next frame.
void RepaintNow(Gtk::Widget& widget) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  gdk_window_process_updates(widget.get_window()->gobj(), TRUE);
#pragma GCC diagnostic pop
}

void PumpUntil(const std::function<bool()>& done) {
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (!done() && Clock::now() < end) gtk_main_iteration_do(FALSE);
}

// Rows of opaque and clear runs 4 to 16 pixels long, every row different.
void MakeRunPicture(TBitmap32& b, int32_t w, int32_t h) {
  b.SetSize(w, h);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> length(4, 16);
  for (int32_t y = 0; y < h; ++y) {
    TColor32* row = b.ScanLine(y);
    bool opaque = (y % 2) == 0;
    for (int32_t x = 0; x < w;) {
      const int32_t end = std::min(w, x + length(random));
      for (; x < end; ++x) row[x] = Color32(uint8_t(x), uint8_t(y), 90, opaque ? 255 : 0);
      opaque = !opaque;
    }
  }
}

// The read-only pass: how many pixels are above the threshold.
size_t CountInside(const TBitmap32& b, int32_t threshold) {
  const uint32_t k = uint32_t(threshold) << 24;
  const TColor32* p = b.Bits();
  const size_t n = size_t(b.Width()) * size_t(b.Height());
  size_t inside = 0;
  for (size_t i = 0; i < n; ++i) inside += (p[i] & 0xFF000000u) > k;
  return inside;
}

void MaskFigures() {
  TBitmap32 picture;
  MakeRunPicture(picture, 1920, 1080);
  const size_t runs = BuildAlphaRegion(picture, 100).Rects.size();
  volatile size_t sink = 0;

  Gtk::Window window;
  window.set_decorated(false);
  window.move(0, 0);
  window.resize(1920, 1080);
  window.show();
  PumpUntil([&] { return window.get_mapped(); });

  // Measured in turns, so that the load of the machine falls on all three alike; the ratios are
  // medians of each turn's ratios.
  std::vector<double> read, build, sent, applied, buildRatio, sentRatio, appliedRatio;
  for (int i = 0; i < 41; ++i) {
    read.push_back(Median(1, [&] { sink = sink + CountInside(picture, 100); }));
    build.push_back(Median(1, [&] { sink = sink + BuildAlphaRegion(picture, 100).Rects.size(); }));
    Clock::time_point handed;
    applied.push_back(Median(1, [&] {
      const TRegion region = BuildAlphaRegion(picture, 100);
      SetWindowShape(window, &region);
      handed = Clock::now();
      Sync();
    }));
    sent.push_back(applied.back() - Milliseconds(Clock::now() - handed));
    buildRatio.push_back(build.back() / read.back());
    sentRatio.push_back(sent.back() / read.back());
    appliedRatio.push_back(applied.back() / read.back());
  }
  // What the server holds now: the same pixels as the picture's mask?
  const TRegion region = BuildAlphaRegion(picture, 100);
  size_t covered = 0;
  for (const TRect& r : region.Rects) covered += size_t(r.Width()) * size_t(r.Height());
  int count = 0;
  int ordering = 0;
  XRectangle* server = XShapeGetRectangles(gdk_x11_get_default_xdisplay(),
                                           gdk_x11_window_get_xid(window.get_window()->gobj()), ShapeInput, &count,
                                           &ordering);
  size_t serverCovered = 0;
  for (int i = 0; i < count; ++i) serverCovered += size_t(server[i].width) * size_t(server[i].height);
  if (server) XFree(server);

  std::printf("picture mask 1920x1080, %zu runs\n", runs);
  std::printf("  input shape on the server: %d rectangles, %zu pixels (the mask has %zu)\n", count, serverCovered,
              covered);
  std::printf("  read pass (count pixels above the threshold)      %8.3f ms\n", MedianOf(read));
  std::printf("  BuildAlphaRegion                                  %8.3f ms  (%.2f x read)\n", MedianOf(build),
              MedianOf(buildRatio));
  std::printf("  BuildAlphaRegion + shape sent (target <= 4x)      %8.3f ms  (%.2f x read)\n", MedianOf(sent),
              MedianOf(sentRatio));
  std::printf("  the same up to the server's answer                %8.3f ms  (%.2f x read)\n", MedianOf(applied),
              MedianOf(appliedRatio));
}

// A skinned window that times its two rebuilding stages.
struct TimedForm : TMoxForm {
  double rebuildMs = 0;
  double shapeMs = 0;
  void RebuildSurface() override {
    const auto start = Clock::now();
    TMoxForm::RebuildSurface();
    rebuildMs = Milliseconds(Clock::now() - start);
  }
  double paintMs = 0;
  double renderMs = 0;
  void PaintWindow(const Cairo::RefPtr<Cairo::Context>& dc) override {
    const auto start = Clock::now();
    TMoxForm::PaintWindow(dc);
    paintMs = Milliseconds(Clock::now() - start);
  }
  void RenderBuffer() override {
    const auto start = Clock::now();
    TMoxForm::RenderBuffer();
    renderMs = Milliseconds(Clock::now() - start);
  }
  void ApplyShape() override {
    const auto start = Clock::now();
    TMoxForm::ApplyShape();
    shapeMs = Milliseconds(Clock::now() - start);
  }
};

// 41 resize steps of the form that alternate between the other size and 1920 x 1080, from
// 1920 x 1080.
void ResizeSteps(TimedForm& form, const int& paints, TSize other, const char* title) {
  auto step = [&](TSize size) {
    const int before = paints;
    form.SetBounds(0, 0, size.cx, size.cy);  // rebuilds the nine slices and the shape at once
    const auto rebuilt = Clock::now();
    RepaintNow(form);
    PumpUntil([&] { return paints > before; });
    Sync();
    return rebuilt;
  };
  if (form.Width() != 1920 || form.Height() != 1080) step({1920, 1080});
  std::vector<double> surface, shape, rebuild, render, paint, repaint, total, cpu;
  int newBuffers = 0;
  for (int i = 0; i < 41; ++i) {
    const TSize size = i % 2 == 0 ? other : TSize{1920, 1080};
    const TRect buffer = form.BackBuffer().BoundsRect();
    const double cpuStart = CpuMilliseconds();
    const auto start = Clock::now();
    const auto rebuilt = step(size);
    const auto end = Clock::now();
    if (form.BackBuffer().BoundsRect() != buffer) ++newBuffers;
    rebuild.push_back(Milliseconds(rebuilt - start));
    surface.push_back(form.rebuildMs);
    shape.push_back(form.shapeMs);
    render.push_back(form.renderMs);
    paint.push_back(form.paintMs);
    repaint.push_back(Milliseconds(end - rebuilt));
    total.push_back(Milliseconds(end - start));
    cpu.push_back(CpuMilliseconds() - cpuStart);
  }
  std::printf("resize step of a 1920x1080 nine-slice skinned window (%zu shape rectangles), %s (%d of 41)\n",
              BuildAlphaRegion(form.Bitmap(), 100).Rects.size(), title, newBuffers);
  std::printf("  rebuild surface (nine slices)                    %8.3f ms\n", MedianOf(surface));
  std::printf("  rebuild shape (BuildAlphaRegion, to the server)  %8.3f ms\n", MedianOf(shape));
  std::printf("  size change with both rebuilds                   %8.3f ms\n", MedianOf(rebuild));
  std::printf("  repaint and server answer                        %8.3f ms\n", MedianOf(repaint));
  std::printf("    of it rendering the back buffer                %8.3f ms\n", MedianOf(render));
  std::printf("    of it painting (rendering, copy to the window) %8.3f ms\n", MedianOf(paint));
  std::printf("  whole step (median, target < 16 ms)              %8.3f ms\n", MedianOf(total));
  std::printf("  of it processor time of this process             %8.3f ms\n", MedianOf(cpu));
}

void ResizeFigures(const std::string& folder) {
  // A 400 x 300 skin with rounded corners cut by the key colour, inner rectangle
  // (60, 60, 340, 240).
  TBitmap32 skin;
  skin.SetSize(400, 300);
  for (int32_t y = 0; y < 300; ++y) {
    for (int32_t x = 0; x < 400; ++x) {
      const int32_t cx = x < 30 ? 30 - x : x >= 370 ? x - 369 : 0;
      const int32_t cy = y < 30 ? 30 - y : y >= 270 ? y - 269 : 0;
      const bool hole = cx * cx + cy * cy > 30 * 30;
      skin.SetPixel(x, y, hole ? Color32(255, 0, 255) : Color32(uint8_t(x / 2), uint8_t(y / 2), 160));
    }
  }
  // Written as a 32-bit bitmap by hand: 54-byte header and bottom-up rows.
  std::string file = "BM";
  auto put32 = [&file](uint32_t v) { file.append(reinterpret_cast<const char*>(&v), 4); };
  auto put16 = [&file](uint16_t v) { file.append(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = 400 * 300 * 4;
  put32(54 + bytes), put32(0), put32(54), put32(40), put32(400), put32(300);
  put16(1), put16(32), put32(0), put32(bytes), put32(0), put32(0), put32(0), put32(0);
  for (int32_t y = 299; y >= 0; --y) file.append(reinterpret_cast<const char*>(skin.ScanLine(y)), 400 * 4);
  std::FILE* out = std::fopen((folder + "/skin.bmp").c_str(), "wb");
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);
  SetBaseFolder(folder + "/");

  TimedForm form;
  int paints = 0;
  form.OnGDIOverlay = [&](TBitmapSurface&) { ++paints; };
  form.SetBounds(0, 0, 1920, 1080);
  form.SkinPicture().InnerRect = {60, 60, 340, 240};
  form.SkinPicture().SetSliced(true);
  form.SkinPicture().SetTransparencyMode(KGraphic::kColorKey);
  form.SetAlphaThreshold(100);
  form.SetShapeKind(kShapePictureMask);
  form.SkinPicture().SetKeyColor(0x00FF00FF);
  form.SkinPicture().SetFileName("skin.bmp");
  form.show();
  PumpUntil([&] { return form.get_mapped() && paints > 0; });

  Display* display = gdk_x11_get_default_xdisplay();
  std::printf("X screen %dx%d\n", DisplayWidth(display, DefaultScreen(display)),
              DisplayHeight(display, DefaultScreen(display)));
  // Each step changes the size. Between 1919 x 1079 and 1920 x 1080 the back buffer is made
  // anew at every step (it keeps 40 pixels of slack when it grows and shrinks to the surface
  // once that is more than 40 pixels smaller than the buffer); between 1920 x 1080 and
  // 1921 x 1081 it stays.
  ResizeSteps(form, paints, {1919, 1079}, "the back buffer made anew at every step");
  ResizeSteps(form, paints, {1921, 1081}, "the back buffer kept");

  // Repaints with a valid back buffer: the stages must not run.
  int stages = 0;
  form.PaintStages().Add().Stage = PST_CUSTOM;
  form.OnPaintStage = [&](TBitmapSurface&, TBitmap32&, uint32_t) { ++stages; };
  form.Invalidate();
  RepaintNow(form);
  PumpUntil([&] { return stages == 1; });
  stages = 0;
  const int before = paints;
  const double cpuBefore = CpuMilliseconds();
  const double copy = Median(41, [&] {
    const int p = paints;
    form.queue_draw();
    RepaintNow(form);
    PumpUntil([&] { return paints > p; });
    Sync();
  });
  const double cpuEach = (CpuMilliseconds() - cpuBefore) / 41;
  std::printf("repaint with a valid back buffer: %d repaints, %d stages run, %.3f ms each (%.3f ms processor time)\n",
              paints - before, stages, copy, cpuEach);
}

}  // namespace
}  // namespace hk

int main() {
  gdk_set_allowed_backends("x11");
  gtk_init(nullptr, nullptr);
  Gtk::Main::init_gtkmm_internals();
  const std::string folder = std::filesystem::temp_directory_path() / "hk-skin-bench";
  std::filesystem::create_directories(folder);
  hk::MaskFigures();
  hk::ResizeFigures(folder);
  std::filesystem::remove_all(folder);
  return 0;
}
