/*
 * TImageLib drives one animation for scripts. It loads a main picture and up to four replacement
 * parts, moves and fades it with easing, routes mouse hover and hit tests through the animation,
 * and saves and restores its state. Update derives position and alpha from remaining and total
 * times, then advances the animation's clock. Draw and HitTest map screen coordinates through the
 * move target and anchor. While Deferred() is true, the setters only record into savedNames_ and
 * savedActive_, and Restore replays that record. SaveState writes a fixed block, then the filters
 * and re-encoded "$$$" pictures. LoadState reads them back and rebuilds the animation.
 */
#include "graphics/objects/image_lib.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "data/data_lookup.h"
#include "data/memory_stream.h"
#include "data/serializer.h"
#include "data/shared_random.h"
#include "graphics/core/argb_image.h"
#include "graphics/core/png_writer.h"
#include "graphics/core/rounding.h"
#include "text/sjis.h"

namespace nax {
namespace {

// The second-to-last channel of the sound banks (16 stream, 15 effect channels).
constexpr int32_t kLipSyncChannel = 14;
constexpr int32_t kSoundChannel = 13;
constexpr int kJpegQuality = 90;
// "$$$" loads prefix their cache key with a random number below this, such as "123_$$$pic".
constexpr uint32_t kCacheKeyLimit = 16777215;
constexpr size_t kLongName = 128;
constexpr size_t kShortName = 64;
constexpr size_t kReservedTail = 1656;

// Positions from save data or scripts may be anything: offsets are taken in 64 bits and
// kept within a range far off any screen, where the animation's own offsets cannot overflow.
constexpr int64_t kFar = int64_t(1) << 24;
// For example, 2^30 is clamped to 16777216.
int Clamped(int64_t value) { return int(std::clamp(value, -kFar, kFar)); }

// "$$$" names are pictures held in memory slots, so their bytes must travel with save data.
bool IsMemoryName(std::string_view name) { return name.starts_with("$$$"); }

size_t ExtensionStart(std::string_view name) {
  // A dot counts only if no backslash follows it. "a\\pic.png" gives the dot's index, and
  // "dir.x\\pic" gives the full length, meaning no extension.
  size_t dot = name.find_last_of('.');
  size_t separator = name.find_last_of('\\');
  return dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)
             ? name.size()
             : dot;
}

std::string WithExtension(std::string_view name, std::string_view extension) {
  return std::string(name.substr(0, ExtensionStart(name))) + std::string(extension);
}

bool SameIgnoringExtension(std::string_view a, std::string_view b) {
  return text::EqualsIgnoringCase(a.substr(0, ExtensionStart(a)), b.substr(0, ExtensionStart(b)));
}

// A "rect" item: decimal, or hexadecimal after "$"; the default when it is neither.
int64_t RectItem(std::string_view item, int64_t fallback) {
  int base = 10;
  if (item.starts_with("$")) item.remove_prefix(1), base = 16;
  int64_t value = 0;
  auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value, base);
  // An empty item, or "$" alone, also falls back.
  return error == std::errc() && end == item.data() + item.size() && !item.empty() ? value
                                                                                   : fallback;
}

std::vector<std::string_view> SplitAtCommas(std::string_view text) {
  std::vector<std::string_view> items;
  for (size_t start = 0;;) {
    size_t comma = text.find(',', start);
    // Empty items are kept: "rect,,1" gives "rect", "" and "1".
    items.push_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) return items;
    start = comma + 1;
  }
}

bool HasTransparency(const TARGB8888& image) {
  const uint32_t* pixels = image.Pixels();
  size_t count = size_t(image.Width()) * size_t(image.Height());
  return std::any_of(pixels, pixels + count, [](uint32_t p) { return (p >> 24) != 0xFF; });
}

// A slot's picture for save data: PNG when it has transparency (JPEG would drop it),
// else JPEG; empty when the slot does not decode.
void EncodeForSave(const std::string& name, const std::vector<uint8_t>& data,
                   std::string& storedName, std::vector<uint8_t>& stored) {
  TARGB8888 image;
  // A slot that does not decode leaves `stored` empty, so its save flag becomes 0.
  if (!image.LoadFromStream(MemoryStream(data), name).Loaded()) return;
  if (HasTransparency(image)) {
    stored = EncodePng(image);
    storedName = WithExtension(name, ".png");
    return;
  }
  MemoryStream jpeg;
  if (!image.SaveJpegToStream(jpeg, kJpegQuality)) return;
  stored = jpeg.TakeBytes();
  storedName = WithExtension(name, ".jpg");
}

}  // namespace

// Moves from `from` to `to` as d runs from 0 to 1024. Kind 1 is linear, 3 eases out and 4 eases in
// with exponent 2.4, and 5's cubic terms cancel to from+(to−from)·t. Kind 6 eases out and adds a
// random offset r−20 that shrinks to zero at the end. Unknown kinds jump to `to`.
int32_t EaseMove(int32_t from, int32_t to, int kind, int64_t d, SharedRandom& random) {
  if (d < 0) return from;
  if (d >= 1024) return to;
  double t = double(d) / 1024.0, a = from, b = to;
  auto mix = [&](double e) { return a * (1 - e) + b * e; };
  switch (kind) {
    case 1:
      return RoundToInt32(mix(t));
    case 2: {
      double u = 1 - t;
      return RoundToInt32((u * u * u * a + (3 * t * t * t - 6 * t * t + 4) * a +
                           (-3 * t * t * t + 3 * t * t + 3 * t + 1) * b + t * t * t * b) /
                          6);
    }
    case 3:
      return RoundToInt32(mix(1 - std::pow(1 - t, 2.4)));
    case 4:
      return RoundToInt32(mix(std::pow(t, 2.4)));
    case 5: {
      double m = b - a, t2 = t * t, t3 = t2 * t;
      return RoundToInt32((2 * t3 - 3 * t2 + 1) * a + (t3 - 2 * t2 + t) * m +
                          (-2 * t3 + 3 * t2) * b + (t3 - t2) * m);
    }
    case 6: {
      int32_t r = random.Draw(40);
      return RoundToInt32(mix(1 - std::pow(1 - t, 2.4)) + double(r - 20) * (1 - t));
    }
    default:
      return to;
  }
}

TImageLib::TImageLib(const ImageServices& services, const bool* deferred)
    : services_(services), deferred_(deferred), animation_(services.animation) {
  // Qualified, so this class's own Reset runs during construction.
  TImageLib::Reset();
}

TImageLib::~TImageLib() = default;

void TImageLib::Reset() {
  animation_.Reset();
  ClearNames();
  ClearSlots();
  for (std::string& filter : filters_) filter.clear();
  visible_ = active_ = pause_ = false;
  soundVolume_ = 255;
  currentMotion_ = lastMotion_ = 0;
  registersA_.fill(0);
  registersB_.fill(0);
  x_ = y_ = z_ = 0;
  from_.fill(0);
  to_.fill(0);
  moveRemaining_ = moveTotal_ = alphaRemaining_ = alphaTotal_ = 0;
  alpha_ = alphaFrom_ = alphaTo_ = 255;
  hit_.fill(0);
  view_.fill(0);
  // The mouse starts far off the object, so nothing is hovered.
  mouseX_ = mouseY_ = -10000;
  easing_ = 1;
  userIntegers_.fill(0);
  for (std::string& value : userStrings_) value.clear();
  anchorX_ = anchorY_ = 0;
  inputMask_ = drawMask_ = 255;
  clickX_ = clickY_ = 0;
  SetSoundVolume(255);
  SetLipSyncChannel(kLipSyncChannel);
  SetSoundChannel(kSoundChannel);
  PrepareSave();
}

void TImageLib::Update(uint32_t, int64_t elapsed) {
  elapsed = std::max<int64_t>(elapsed, 0);
  moveRemaining_ = int32_t(std::max<int64_t>(0, int64_t(moveRemaining_) - elapsed));
  // Progress in 1024ths. For example, total 1000 with 250 left gives 1024−256 = 768. A total of
  // zero or less counts as finished.
  int64_t d = moveTotal_ <= 0 ? 1024 : 1024 - int64_t(moveRemaining_) * 1024 / moveTotal_;
  SharedRandom& random = services_.animation.random;
  x_ = EaseMove(from_[0], to_[0], easing_, d, random);
  y_ = EaseMove(from_[1], to_[1], easing_, d, random);
  double t = double(std::clamp<int64_t>(d, 0, 1024)) / 1024.0;
  // Depth always moves linearly, whatever the easing.
  z_ = RoundToInt32(double(from_[2]) * (1 - t) + double(to_[2]) * t);
  alphaRemaining_ = int32_t(std::max<int64_t>(0, int64_t(alphaRemaining_) - elapsed));
  int64_t a = alphaTotal_ <= 0 ? 1024 : 1024 - int64_t(alphaRemaining_) * 1024 / alphaTotal_;
  alpha_ = EaseMove(alphaFrom_, alphaTo_, 1, a, random);
  // Hidden objects keep moving and fading, but their animation clock stops.
  if (!visible_) return;
  // A paused object advances by 0 ms, which runs no step but still clears and rebuilds the hit
  // list.
  animation_.AdvanceTime(pause_ ? 0 : elapsed);
  // The script's hit rectangle is added after AdvanceTime has cleared the list.
  if (hit_ != std::array<int32_t, 4>{})
    animation_.AddHitRect(hit_[0], hit_[1], hit_[2], hit_[3], z_);
  // Motion changes made by key actions also fire onMotion.
  if (animation_.CurrentMotion() != lastMotion_) {
    lastMotion_ = animation_.CurrentMotion();
    if (onMotion) onMotion();
  }
}

int TImageLib::AnchorX() const {
  int w = animation_.CanvasWidth();
  // Anchor 1 is the centre, anchor 2 is the far edge, and any other value is 0.
  return anchorX_ == 1 ? w / 2 : anchorX_ == 2 ? w : 0;
}

int TImageLib::AnchorY() const {
  int h = animation_.CanvasHeight();
  return anchorY_ == 1 ? h / 2 : anchorY_ == 2 ? h : 0;
}

void TImageLib::Draw(TARGB8888CellDraw& cells, uint32_t mask, int dy, int dx) {
  int alpha = std::clamp(alpha_, 0, 255);
  if ((mask & drawMask_) == 0 || !visible_ || names_[0].empty() || alpha == 0) return;
  bool viewEmpty = view_[0] == view_[2] || view_[1] == view_[3];
  // The mouse is measured from the move target, not the current position. For example, to_ (100,
  // 50) with anchor 0 and the mouse at (130, 60) gives (30, 10), which is then tested against
  // view_.
  int64_t mx = int64_t(mouseX_) - to_[0] + AnchorX(), my = int64_t(mouseY_) - to_[1] + AnchorY();
  bool inside = view_[0] <= mx && mx < view_[2] && view_[1] <= my && my < view_[3];
  // An empty view rectangle draws always. Otherwise the object draws only while the mouse is
  // inside it.
  if (viewEmpty || inside) {
    animation_.Draw(cells, Clamped(int64_t(dx) + x_ - AnchorX()),
                    Clamped(int64_t(dy) + y_ - AnchorY()), Clamped(z_), alpha);
  }
}

void TImageLib::Show() { visible_ = active_ = true; }

void TImageLib::Hide() { visible_ = active_ = false; }

void TImageLib::Enable() {
  bool wasActive = active_;
  visible_ = active_ = true;
  // When deferred, enabling only records the active flag. Otherwise "*Enable" plays from the
  // start, but only when the object was not already active.
  if (Deferred()) {
    savedActive_ = true;
  } else if (!wasActive) {
    SwitchTo("*Enable", true);
  }
}

void TImageLib::Disable() {
  if (Deferred()) {
    Hide();
    savedActive_ = false;
  } else if (active_ && visible_ && animation_.FindMotion("*Disable") >= 0) {
    SwitchTo("*Disable", true);
    active_ = false;
  } else {
    Hide();
  }
}

void TImageLib::MouseMove(uint32_t mask, int x, int y) {
  RememberMouse(x, y);
  HoverMouse(mask, x, y);
}

void TImageLib::HoverMouse(uint32_t mask, int x, int y) {
  if (!Accepts(mask)) return;
  bool onMouse = CurrentLabelIs("*OnMouse");
  bool hit = HitTest(x, y);
  // Switching happens only on entering or leaving the hit area, and the callbacks fire only if the
  // motion exists.
  if (hit && !onMouse && SwitchTo("*OnMouse", true)) {
    if (this->onMouse) this->onMouse();
  } else if (!hit && onMouse && SwitchTo("*OffMouse", true)) {
    if (offMouse) offMouse();
  }
}

bool TImageLib::CurrentLabelIs(std::string_view label) const {
  return text::EqualsIgnoringCase(animation_.MotionLabel(animation_.CurrentMotion()), label);
}

// A label the animation lacks switches nothing (false).
bool TImageLib::SwitchTo(std::string_view label, bool restart) {
  int number = animation_.FindMotion(label);
  if (number < 0) return false;
  // The current motion is not restarted unless `restart` is set.
  if (restart || number != animation_.CurrentMotion()) animation_.SelectMotion(number);
  currentMotion_ = number;
  return true;
}

void TImageLib::PrepareSave() {
  std::copy(names_.begin(), names_.end(), savedNames_.begin());
  savedActive_ = active_;
  std::string label = animation_.MotionLabel(currentMotion_);
  // Saves the label, or the number as text when the motion has no label.
  savedNames_[5] = label.empty() ? std::to_string(currentMotion_) : label;
}

void TImageLib::Restore() {
  SetImage(savedNames_[0], savedNames_[1], savedNames_[2], savedNames_[3], savedNames_[4]);
  if (savedActive_) {
    Enable();
  } else {
    Hide();
  }
  const std::string& motion = savedNames_[5];
  int number = 0;
  auto [end, error] = std::from_chars(motion.data(), motion.data() + motion.size(), number);
  // "12" selects motion 12. Anything else, such as "*OnMouse", is looked up as a label, so an
  // all-digit label is read as a number.
  if (error == std::errc() && end == motion.data() + motion.size() && !motion.empty()) {
    SetMotion(number, true);
  } else {
    SetMotionByLabel(motion, true);
  }
}

void TImageLib::ClearNames() {
  for (std::string& name : names_) name.clear();
}

void TImageLib::ClearSlots() {
  for (MemorySlot& slot : slots_) slot = {};
}

void TImageLib::ApplyFilters() {
  for (int i = 0; i < kFilters; ++i) animation_.SetImageFilter(i, filters_[size_t(i)]);
}

bool TImageLib::SetImage(std::string_view main, std::string_view part1, std::string_view part2,
                         std::string_view part3, std::string_view part4, bool fromSavedState,
                         bool force) {
  std::array<std::string_view, 5> given{main, part1, part2, part3, part4};
  if (Deferred()) {
    std::copy(given.begin(), given.end(), savedNames_.begin());
    // A deferred image change also resets the saved motion to motion 0.
    savedNames_[5] = "0";
    return true;
  }
  // A "rect,..." name builds a plain rectangle instead of loading a file.
  if (SetRectFromName(main)) return true;
  std::array<std::string, 5> names;
  for (size_t i = 0; i < names.size(); ++i) names[i] = NormalizeDataName(given[i]);
  if (names[0].empty()) {
    Hide();
    animation_.Reset();
    ClearNames();
    return false;
  }
  bool memory = std::any_of(names.begin(), names.end(), [](auto& n) { return IsMemoryName(n); });
  // Sets with a "$$$" part always reload. Otherwise an unchanged set returns early unless forced.
  if (!force && !memory && names == names_) return true;
  Hide();
  animation_.Reset();
  ClearNames();
  // When restoring, slots are kept, because Open reads the saved pictures from them.
  if (!fromSavedState) ClearSlots();
  std::string key;
  auto stream = Open(names[0], 0, fromSavedState, key);
  // A failed load leaves the object hidden with no names.
  if (!stream || !animation_.LoadAnimation(*stream, key)) {
    animation_.Reset();
    return false;
  }
  for (int i = 1; i < 5; ++i) {
    if (names[size_t(i)].empty()) continue;
    // Parts 1 to 4 replace images 0 to 3 of the loaded animation. A part that fails to open is
    // skipped.
    if (auto part = Open(names[size_t(i)], i, fromSavedState, key))
      animation_.ReplaceImage(i - 1, part.get(), key);
  }
  // Names are stored only after the main picture has loaded.
  names_ = names;
  ApplyFilters();
  return true;
}

bool TImageLib::SetRectFromName(std::string_view main) {
  std::string lowered = text::ToLower(main);
  std::vector<std::string_view> items = SplitAtCommas(lowered);
  // Needs exactly six items. For example, "rect,0,0,$20,,$ff0000ff" gives right 32, bottom 600 by
  // default, and colour 0xff0000ff. A missing colour falls back to 0xFFFFFFFF.
  if (items.size() != 6 || items[0] != "rect") return false;
  animation_.Reset();
  ClearNames();
  animation_.SetRectAnimation(int(RectItem(items[1], 0)), int(RectItem(items[2], 0)),
                              int(RectItem(items[3], 800)), int(RectItem(items[4], 600)),
                              uint32_t(RectItem(items[5], -1)));
  // The name is kept as given, not lowercased.
  names_[0] = std::string(main);
  return true;
}

// From the memory slot when restoring a save (matched ignoring the extension, decoded by
// the slot's own name); a "$$$" name from save data never goes to the data loader.
std::unique_ptr<MemoryStream> TImageLib::Open(const std::string& name, int slot,
                                              bool fromSavedState, std::string& key) {
  MemorySlot& memory = slots_[size_t(slot)];
  key = name;
  std::unique_ptr<MemoryStream> stream;
  if (fromSavedState && IsMemoryName(name)) {
    // The slot must hold data whose name matches apart from the extension. For example, a slot
    // "$$$pic.bmp" serves "$$$pic.png".
    if (memory.data.empty() || !SameIgnoringExtension(memory.name, name)) return nullptr;
    stream = std::make_unique<MemoryStream>(memory.data);
    key = memory.name;
  } else {
    stream = services_.data.LoadGameData(name);
    // A freshly loaded "$$$" picture is copied into its slot for later saves.
    if (stream && IsMemoryName(name)) memory = {name, stream->Bytes()};
  }
  if (stream && IsMemoryName(name)) {
    // The random prefix gives each "$$$" load its own cache key, so it does not share decoded data
    // with an earlier load under the same name.
    key = std::to_string(services_.random.Below(kCacheKeyLimit)) + "_" + key;
  }
  return stream;
}

bool TImageLib::SetRect(int left, int top, int right, int bottom, uint32_t colour) {
  char description[80];
  // For example, (0, 0, 32, 32, 0xFF00FF00) gives "rect,0,0,32,32,$ff00ff00", which
  // SetRectFromName parses back.
  std::snprintf(description, sizeof description, "rect,%d,%d,%d,%d,$%.8x", left, top, right, bottom,
                colour);
  return SetImage(description);
}

void TImageLib::MoveTo(int32_t x, int32_t y, int32_t z, int32_t time) {
  // A new move starts from the previous target, not from the current position.
  from_ = to_;
  to_ = {x, y, z};
  moveRemaining_ = moveTotal_ = std::max(time, 0);
  // A zero time places the object at once.
  if (moveTotal_ == 0) x_ = x, y_ = y, z_ = z;
}

void TImageLib::FadeTo(int32_t alpha, int32_t time) {
  alphaFrom_ = alphaTo_;
  alphaTo_ = alpha;
  alphaRemaining_ = alphaTotal_ = std::max(time, 0);
  if (alphaTotal_ == 0) alpha_ = alpha;
}

void TImageLib::SetMotion(int number, bool force) {
  if (Deferred()) {
    savedNames_[5] = std::to_string(number);
    return;
  }
  // -1 is ignored, and so is the current motion unless forced.
  if (number == -1 || (number == currentMotion_ && !force)) return;
  // An inactive object is hidden when its motion changes.
  if (!active_) Hide();
  animation_.SelectMotion(number);
  currentMotion_ = number;
}

void TImageLib::SetMotionByLabel(std::string_view label, bool force) {
  if (Deferred()) {
    savedNames_[5] = std::string(label);
    return;
  }
  int number = FindLabel(label);
  if (number >= 0) SetMotion(number, force);
}

int TImageLib::FindLabel(std::string_view label) const { return animation_.FindMotion(label); }

void TImageLib::SetHitRect(int left, int top, int right, int bottom) {
  hit_ = {left, top, right, bottom};
}

void TImageLib::SetViewRect(int left, int top, int right, int bottom) {
  view_ = {left, top, right, bottom};
}

void TImageLib::SetAnchor(int horizontal, int vertical) {
  anchorX_ = horizontal;
  anchorY_ = vertical;
}

void TImageLib::SetClickOffset(int x, int y) {
  clickX_ = x;
  clickY_ = y;
}

void TImageLib::SetLipSyncChannel(int channel) {
  lipSyncChannel_ = channel;
  animation_.SetLipSyncChannel(channel);
}

void TImageLib::SetSoundChannel(int channel) {
  soundChannel_ = channel;
  animation_.SetSoundChannel(channel);
}

void TImageLib::SetSoundVolume(int volume) {
  soundVolume_ = volume;
  animation_.SetSoundVolume(volume);
}

void TImageLib::SetFilter(int index, std::string_view filter) {
  if (index < 0 || index >= kFilters) return;
  filters_[size_t(index)] = std::string(filter);
  if (!Deferred()) ApplyFilters();
}

bool TImageLib::HitTest(int x, int y) const {
  return animation_.HitTest(Clamped(int64_t(x) - to_[0] + AnchorX()),
                            Clamped(int64_t(y) - to_[1] + AnchorY()));
}

// ---- Persistent state ----

void TImageLib::SyncBlock(Serializer& s) {
  // Field order and widths form the save layout. Reordering them breaks existing save data.
  s.Bool(visible_);
  s.Bool(active_);
  for (int32_t* field : {&soundVolume_, &currentMotion_}) s.I32(*field);
  for (int32_t& value : registersA_) s.I32(value);
  for (int32_t& value : registersB_) s.I32(value);
  for (int32_t* field : {&x_, &y_, &z_, &alpha_, &lipSyncChannel_, &soundChannel_}) s.I32(*field);
  s.ShortString(names_[0], kLongName);
  s.ShortString(names_[1], kLongName);
  for (int32_t& value : hit_) s.I32(value);
  for (int32_t* field : {&mouseX_, &mouseY_}) s.I32(*field);
  for (int32_t& value : view_) s.I32(value);
  for (int32_t& value : from_) s.I32(value);
  for (int32_t& value : to_) s.I32(value);
  for (int32_t* field :
       {&moveRemaining_, &moveTotal_, &alphaFrom_, &alphaTo_, &alphaRemaining_, &alphaTotal_}) {
    s.I32(*field);
  }
  s.U8(easing_);
  for (int32_t& value : userIntegers_) s.I32(value);
  for (std::string& value : userStrings_) s.ShortString(value, kShortName);
  for (int32_t* field : {&anchorX_, &anchorY_}) s.I32(*field);
  for (uint32_t* field : {&inputMask_, &drawMask_}) s.U32(*field);
  for (int32_t* field : {&clickX_, &clickY_, &lastMotion_}) s.I32(*field);
  s.Bool(pause_);
  for (size_t i = 2; i < 5; ++i) s.ShortString(names_[i], kLongName);
  // Each flag tells SyncAfterBlock whether a picture record follows, so this block must be read
  // before it.
  for (uint8_t& flag : slotFlags_) s.U8(flag);
  // Zeros pad the block to its fixed size.
  s.Zeros(kReservedTail);
}

// The filters, then the flagged slots as saved pictures (`stored`: name and file bytes).
void TImageLib::SyncAfterBlock(Serializer& s) {
  for (std::string& filter : filters_) s.String16(filter);
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slotFlags_[i] != 0) SyncSlot(s, stored_[i]);
  }
}

void TImageLib::SyncSlot(Serializer& s, MemorySlot& slot) {
  s.String16(slot.name);
  s.ByteBlock(slot.data);
}

bool TImageLib::SaveState(MemoryStream& stream) {
  // The animation's layer clocks and waits are copied into the registers so they are saved.
  registersA_ = animation_.LayerTimes();
  registersB_ = animation_.LayerWaits();
  for (size_t i = 0; i < slots_.size(); ++i) {
    stored_[i] = {};
    if (!slots_[i].name.empty() && !slots_[i].data.empty()) {
      EncodeForSave(slots_[i].name, slots_[i].data, stored_[i].name, stored_[i].data);
    }
    // Flag 1 only when encoding produced bytes.
    slotFlags_[i] = stored_[i].data.empty() ? 0 : 1;
  }
  Serializer writer = Serializer::Writing(stream);
  SyncBlock(writer);
  SyncAfterBlock(writer);
  // The encoded copies are needed only while writing.
  for (MemorySlot& slot : stored_) slot = {};
  return writer.Ok();
}

bool TImageLib::LoadState(MemoryStream& stream) {
  // Fields start from their defaults before the block overwrites them.
  Reset();
  Serializer reader = Serializer::Reading(stream);
  SyncBlock(reader);
  SyncAfterBlock(reader);
  if (!reader.Ok()) {
    Reset();
    return false;
  }
  for (size_t i = 0; i < slots_.size(); ++i) {
    TARGB8888 image;
    MemoryStream bitmap;
    if (image.LoadFromStream(MemoryStream(stored_[i].data), stored_[i].name).Loaded() &&
        image.SaveBmpToStream(bitmap)) {
      // Saved pictures are decoded and kept as BMP under a ".bmp" name. Open still matches them,
      // because it ignores the extension.
      slots_[i] = {WithExtension(stored_[i].name, ".bmp"), bitmap.TakeBytes()};
    }
    stored_[i] = {};
  }
  RestoreAnimationState();
  return true;
}

// The animation after a block was read: images, motion, registers, sound and hit area.
void TImageLib::RestoreAnimationState() {
  // SetImage hides the object, so the read flags are kept aside first.
  bool visible = visible_, active = active_;
  std::array<std::string, 5> names = names_;
  // Forced and from saved state, so the animation reloads from the slots even when the names look
  // unchanged.
  SetImage(names[0], names[1], names[2], names[3], names[4], true, true);
  animation_.SelectMotion(currentMotion_);
  // The clocks are assigned after SelectMotion, so the saved values are the ones that remain.
  animation_.LayerTimes() = registersA_;
  animation_.LayerWaits() = registersB_;
  animation_.SyncKeys();
  SetSoundVolume(soundVolume_);
  SetLipSyncChannel(lipSyncChannel_);
  SetSoundChannel(soundChannel_);
  // The hit rectangle is added again after the reload.
  if (hit_ != std::array<int32_t, 4>{})
    animation_.AddHitRect(hit_[0], hit_[1], hit_[2], hit_[3], z_);
  if (visible) {
    Show();
    active_ = active;  // Show also activates; a disabled-but-visible object stays inert
  }
  PrepareSave();
}

}  // namespace nax
