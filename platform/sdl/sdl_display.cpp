#include "platform/sdl/sdl_display.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <imgui_internal.h>

#include "text/encoding.h"

namespace nax::platform {
namespace {

constexpr float kModalFontPixels = 18.0f;
constexpr int kModalTurnMs = 16;
// The overlay's text height and colours, in game pixels: light yellow on black.
constexpr float kOverlayTextPixels = 12.0f;
constexpr ImU32 kOverlayTextColour = IM_COL32(0xFF, 0xFF, 0x88, 0xFF);
constexpr ImU32 kOverlayBackColour = IM_COL32(0, 0, 0, 0xFF);

// The software renderer draws into the window's own surface; SDL would otherwise back
// that surface with an OpenGL texture and load the library anyway.
SDL_Renderer* CreateRenderer(SDL_Window* window, bool softwareOnly) {
  if (!softwareOnly) {
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0)) return renderer;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// On Linux a graphics card shows as a device node; without one any OpenGL would be drawn
// by the processor, so the library is not even loaded.
bool MachineHasGraphicsCard() {
#ifdef __linux__
  std::error_code error;
  const bool cardNode =
      std::filesystem::exists("/dev/dri", error) && !std::filesystem::is_empty("/dev/dri", error);
  return cardNode || std::filesystem::exists("/dev/nvidiactl", error);
#else
  return true;
#endif
}

// OpenGL drawn by the processor (Mesa's rasterisers on a machine without a graphics card,
// as under Xvfb) is no usable OpenGL: it redraws the whole window several times slower
// than the software renderer and holds some 80 MB more.
bool DrawsOpenGlInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).find("opengl") != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string_view renderName(reinterpret_cast<const char*>(name));
  for (std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (renderName.find(software) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

SdlDisplay::SdlDisplay(std::optional<FontFile> modalFont,
                       std::function<void(const SDL_Event&)> passEvent)
    : modalFont_(std::move(modalFont)), passEvent_(std::move(passEvent)) {
  RequireCharacters(" ");
}

SdlDisplay::~SdlDisplay() { Close(); }

bool SdlDisplay::Open(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (!window_) {
    if (!CreateWindowAndRenderer(width, height)) {
      Close();
      return false;
    }
    PlaceWindow(WindowedPlace(width, height));
    SDL_ShowWindow(window_);
    ApplyIcon();
    StartImGui();
  } else if (IsFullScreen()) {
    windowedPlace_ = WindowedPlace(width, height);
  } else {
    PlaceWindow(WindowedPlace(width, height));
  }
  if (!texture_ || width != width_ || height != height_) {
    if (!CreateTexture(width, height)) {
      Close();
      return false;
    }
    frame_.assign(size_t(width) * size_t(height), 0);
    shown_ = false;
  }
  width_ = width;
  height_ = height;
  FollowWindowSize();
  Repaint(true);
  return true;
}

bool SdlDisplay::CreateTexture(int width, int height) {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               width, height);
  if (!texture_) return false;
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
  return true;
}

// A game larger than the work area (less the window's borders) gets a window as large as
// the area holds, the frame scaled down with its aspect.
SDL_Rect SdlDisplay::WindowedPlace(int width, int height) const {
  SDL_Rect area{};
  const int index = window_ ? std::max(SDL_GetWindowDisplayIndex(window_), 0) : 0;
  if (SDL_GetDisplayUsableBounds(index, &area) != 0 || area.w <= 0 || area.h <= 0) {
    return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
  }
  int top = 0, left = 0, bottom = 0, right = 0;
  if (window_) SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
  const int roomWidth = std::max(area.w - left - right, 1);
  const int roomHeight = std::max(area.h - top - bottom, 1);
  SDL_Rect place{0, 0, width, height};
  if (width > roomWidth || height > roomHeight) {
    const Letterbox fit = FitLetterbox(width, height, roomWidth, roomHeight);
    place.w = std::max(fit.width, 1);
    place.h = std::max(fit.height, 1);
  }
  place.x = area.x + left + (roomWidth - place.w) / 2;
  place.y = area.y + top + (roomHeight - place.h) / 2;
  return place;
}

void SdlDisplay::PlaceWindow(const SDL_Rect& place) {
  SDL_SetWindowSize(window_, place.w, place.h);
  SDL_SetWindowPosition(window_, place.x, place.y);
}

void SdlDisplay::FollowWindowSize() {
  int windowWidth = width_, windowHeight = height_;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  UpdatePointerBox(windowWidth, windowHeight);
}

// The window stays hidden until its renderer is settled, so no one sees (or finds) the
// window that a software OpenGL is dropped with.
bool SdlDisplay::CreateWindowAndRenderer(int width, int height) {
  if (!MachineHasGraphicsCard()) softwareRenderer_ = true;
  if (softwareRenderer_) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // Frames are paced by the engine's own clock, never by the monitor's refresh.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  window_ =
      SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                       height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return false;
  renderer_ = CreateRenderer(window_, softwareRenderer_);
  if (!renderer_) return false;
  if (softwareRenderer_ || !DrawsOpenGlInSoftware(renderer_)) return true;
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  softwareRenderer_ = true;
  return CreateWindowAndRenderer(width, height);
}

void SdlDisplay::Close() {
  StopImGui();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

BackSurface SdlDisplay::LockBackSurface() {
  if (!texture_) return {};
  return {frame_.data(), width_, height_, width_ * 4};
}

// A still frame costs nothing: without new rows the window keeps what it shows, and a
// minimised window is redrawn only when it comes back.
void SdlDisplay::ShowBackSurface(std::span<const RowSpan> changed) {
  if (!texture_) return;
  if (surfacesLost_) {  // the back surface goes up whole once the device is back
    shown_ = true;
    return;
  }
  const RowSpan all{0, height_};
  const bool uploaded = Upload(shown_ ? changed : std::span<const RowSpan>(&all, 1));
  shown_ = true;
  if ((uploaded || barsStale_) && !State().minimised) Repaint(true);
}

std::span<const uint32_t> SdlDisplay::LastFrame() const {
  if (!shown_) return {};
  return frame_;
}

// Row by row while few rows changed; the whole frame in one upload once two thirds have.
// False when no row was sent.
bool SdlDisplay::Upload(std::span<const RowSpan> changed) {
  auto inside = [this](RowSpan span) {
    return RowSpan{std::max(span.top, 0), std::min(span.bottom, height_)};
  };
  int64_t rows = 0;
  for (const RowSpan& span : changed) rows += std::max(0, inside(span).bottom - inside(span).top);
  if (rows == 0) return false;
  uploadedRows_ += uint64_t(rows);
  if (rows * 3 >= int64_t(height_) * 2) {
    SDL_UpdateTexture(texture_, nullptr, frame_.data(), width_ * 4);
    return true;
  }
  for (const RowSpan& span : changed) {
    const RowSpan clipped = inside(span);
    if (clipped.bottom <= clipped.top) continue;
    const SDL_Rect area{0, clipped.top, width_, clipped.bottom - clipped.top};
    SDL_UpdateTexture(texture_, &area, frame_.data() + size_t(clipped.top) * size_t(width_),
                      width_ * 4);
  }
  return true;
}

void SdlDisplay::Repaint(bool present) {
  if (!renderer_) return;
  SDL_SetRenderDrawColor(renderer_, uint8_t(barColour_ >> 16), uint8_t(barColour_ >> 8),
                         uint8_t(barColour_), 255);
  SDL_RenderClear(renderer_);
  barsStale_ = false;
  int outputWidth = 0, outputHeight = 0;
  if (shown_ && !surfacesLost_ &&
      SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) == 0) {
    Letterbox box = FitLetterbox(width_, height_, outputWidth, outputHeight);
    SDL_Rect target{box.x, box.y, box.width, box.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  }
  if (!inModalLoop_ && !overlay_.empty()) DrawOverlay();
  if (present) PresentRenderer();
}

void SdlDisplay::PresentRenderer() {
  SDL_RenderPresent(renderer_);
  ++presents_;
}

void SdlDisplay::SetOverlay(std::vector<OverlayText> texts) {
  if (texts == overlay_) return;
  overlay_ = std::move(texts);
  for (const OverlayText& line : overlay_) RequireCharacters(text::Cp932ToUtf8(line.text));
  Repaint(true);
}

// The overlay goes through ImGui's draw lists, scaled with the frame, outside any box.
void SdlDisplay::DrawOverlay() {
  if (!imgui_) return;
  ImGui::SetCurrentContext(imgui_);
  RebuildFontIfNeeded();
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  Letterbox box = FitLetterbox(width_, height_, outputWidth, outputHeight);
  float scale = width_ > 0 ? float(box.width) / float(width_) : 1.0f;
  ImDrawList* drawList = ImGui::GetForegroundDrawList();
  for (const OverlayText& line : overlay_) {
    std::string utf8 = text::Cp932ToUtf8(line.text);
    float size = kOverlayTextPixels * scale;
    ImVec2 at(box.x + line.x * scale, box.y + line.y * scale);
    ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, 0.0f, utf8.c_str());
    drawList->AddRectFilled(at, ImVec2(at.x + extent.x, at.y + extent.y), kOverlayBackColour);
    drawList->AddText(ImGui::GetFont(), size, at, kOverlayTextColour, utf8.c_str());
  }
  ImGui::Render();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

void SdlDisplay::UpdatePointerBox(int windowWidth, int windowHeight) {
  pointerBox_ = FitLetterbox(width_, height_, windowWidth, windowHeight);
}

void SdlDisplay::SetCaption(std::string_view cp932) {
  caption_ = text::Cp932ToUtf8(cp932);
  if (window_) SDL_SetWindowTitle(window_, caption_.c_str());
}

void SdlDisplay::SetIcon(std::span<const uint32_t> pixels, int width, int height) {
  if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height)) return;
  icon_.assign(pixels.begin(), pixels.end());
  iconWidth_ = width;
  iconHeight_ = height;
  ApplyIcon();
}

void SdlDisplay::ApplyIcon() {
  if (!window_ || icon_.empty()) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon_.data(), iconWidth_, iconHeight_, 32, iconWidth_ * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

// Full screen is the desktop's own mode: no mode change, so it cannot fail for want of
// a mode of the game's size or depth.
bool SdlDisplay::SetFullScreen(bool on) {
  if (!window_) return false;
  if (on == IsFullScreen()) return true;
  if (on) {
    SDL_GetWindowPosition(window_, &windowedPlace_.x, &windowedPlace_.y);
    SDL_GetWindowSize(window_, &windowedPlace_.w, &windowedPlace_.h);
  }
  const bool switched =
      SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
  if (switched && !on) PlaceWindow(windowedPlace_);
  FollowWindowSize();
  Repaint(true);
  return switched && IsFullScreen() == on;
}

void SdlDisplay::SetBarColour(uint32_t colour) {
  colour &= 0xFFFFFFu;
  if (colour == barColour_) return;
  barColour_ = colour;
  barsStale_ = true;
}

// The texture is made anew and the whole back surface sent; the dialogs' font texture
// is rebuilt when next drawn.
bool SdlDisplay::RestoreSurfaces() {
  if (!surfacesLost_) return true;
  if (!renderer_ || !CreateTexture(width_, height_)) return false;
  surfacesLost_ = false;
  fontStale_ = true;
  const RowSpan all{0, height_};
  if (shown_) Upload({&all, 1});
  Repaint(true);
  return true;
}

void SdlDisplay::HandleRenderReset(bool deviceLost) {
  if (deviceLost) {
    surfacesLost_ = true;
    return;
  }
  Repaint(true);
}

bool SdlDisplay::IsFullScreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

WindowState SdlDisplay::State() const {
  if (!window_) return {};
  uint32_t flags = SDL_GetWindowFlags(window_);
  return {.shown = (flags & SDL_WINDOW_SHOWN) != 0 && (flags & SDL_WINDOW_HIDDEN) == 0,
          .active = (flags & SDL_WINDOW_INPUT_FOCUS) != 0,
          .minimised = (flags & SDL_WINDOW_MINIMIZED) != 0};
}

void SdlDisplay::Minimise() {
  if (window_) SDL_MinimizeWindow(window_);
}

void SdlDisplay::Restore() {
  if (window_) SDL_RestoreWindow(window_);
}

void SdlDisplay::ShowCursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

bool SdlDisplay::OwnsWindowEvent(const SDL_WindowEvent& event) const {
  return window_ && event.windowID == SDL_GetWindowID(window_);
}

void SdlDisplay::HandleWindowEvent(const SDL_WindowEvent& event) {
  if (!OwnsWindowEvent(event)) return;
  if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdatePointerBox(event.data1, event.data2);
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
      Repaint(true);
      break;
    default:
      break;
  }
}

// ---- The modal loop ----

void SdlDisplay::StartImGui() {
  IMGUI_CHECKVERSION();
  imgui_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written beside the game
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForSDLRenderer(window_);
  ImGui_ImplSDLRenderer_Init(renderer_);
  fontStale_ = true;
}

void SdlDisplay::StopImGui() {
  if (!imgui_) return;
  ImGui::SetCurrentContext(imgui_);
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(imgui_);
  imgui_ = nullptr;
}

void SdlDisplay::RequireCharacters(std::string_view utf8) {
  const char* at = utf8.data();
  const char* end = utf8.data() + utf8.size();
  while (at < end) {
    unsigned int c = 0;
    int length = ImTextCharFromUtf8(&c, at, end);
    if (length <= 0) break;
    at += length;
    if (c >= 0x20 && c <= 0xFFFF && characters_.insert(uint16_t(c)).second) fontStale_ = true;
  }
}

// The atlas holds printable ASCII (for typing) and the characters asked for, as ranges.
void SdlDisplay::RebuildFontIfNeeded() {
  if (!fontStale_) return;
  for (uint16_t c = 0x20; c < 0x7F; ++c) characters_.insert(c);
  glyphRanges_.clear();
  for (uint16_t c : characters_) {
    if (!glyphRanges_.empty() && glyphRanges_.back() + 1 == c) {
      glyphRanges_.back() = c;
    } else {
      glyphRanges_.push_back(c);
      glyphRanges_.push_back(c);
    }
  }
  glyphRanges_.push_back(0);
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  std::error_code error;
  if (modalFont_ && std::filesystem::is_regular_file(modalFont_->path, error)) {
    ImFontConfig face;
    face.FontNo = modalFont_->faceIndex;
    io.Fonts->AddFontFromFileTTF(modalFont_->path.c_str(), kModalFontPixels, &face,
                                 glyphRanges_.data());
  } else {
    io.Fonts->AddFontDefault();
  }
  io.Fonts->Build();
  ImGui_ImplSDLRenderer_DestroyFontsTexture();
  ImGui_ImplSDLRenderer_CreateFontsTexture();
  fontStale_ = false;
}

void SdlDisplay::HandleModalEvent(const SDL_Event& event) {
  ImGui_ImplSDL2_ProcessEvent(&event);
  passEvent_(event);
}

// This ImGui reads a key as held or not once per turn, so a press and its release in the
// same turn (a quick tap on a busy machine) would be lost: such a release is held back and
// delivered first in the next turn, and the events after it wait in SDL's queue.
void SdlDisplay::PumpModalEvents() {
  std::set<SDL_Scancode> pressedThisTurn;
  SDL_Event event;
  bool have = false;
  if (heldKeyRelease_) {
    event = *heldKeyRelease_;
    heldKeyRelease_.reset();
    have = true;
  } else {
    have = SDL_WaitEventTimeout(&event, kModalTurnMs);
  }
  for (; have; have = SDL_PollEvent(&event)) {
    if (event.type == SDL_KEYUP && pressedThisTurn.count(event.key.keysym.scancode)) {
      heldKeyRelease_ = event;
      return;
    }
    if (event.type == SDL_KEYDOWN) pressedThisTurn.insert(event.key.keysym.scancode);
    HandleModalEvent(event);
  }
}

bool SdlDisplay::Run(const std::function<bool()>& drawFrame) {
  if (!imgui_) return false;
  ImGui::SetCurrentContext(imgui_);
  // A key released after the last box closed was read by the game, not by ImGui, and
  // would stay held here: Enter's repeat would confirm this box unasked.
  ImGuiIO& io = ImGui::GetIO();
  std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
  io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
  inModalLoop_ = true;
  for (bool running = true; running;) {
    PumpModalEvents();
    if (!imgui_) {  // the window went away meanwhile
      inModalLoop_ = false;
      return false;
    }
    RebuildFontIfNeeded();
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    running = drawFrame();
    ImGui::Render();
    Repaint(false);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    PresentRenderer();
  }
  inModalLoop_ = false;
  Repaint(true);
  return true;
}

}  // namespace nax::platform
