// Drawing of TAnimationBmp: every layer of the current motion evaluated, combined through
// the layer stack and emitted as a cell; the same walk without a cell list collects the
// hit areas.
#include <algorithm>

#include "graphics/core/cell_list.h"
#include "graphics/objects/animation_bmp.h"
#include "graphics/objects/key_evaluation.h"

namespace nax {
namespace {

// A name starting with "*" counts as `word` when it occurs within it, ignoring case.
bool NamedAs(std::string_view name, std::string_view word) {
  // Only names with a leading "*" qualify, and the whole name, asterisk included, must occur
  // within word, which is compared as given in lower case; "*mes" matches "*message", but
  // "*message" does not match "*mes".
  if (name.empty() || name[0] != '*' || name.size() > word.size()) return false;
  for (size_t start = 0; start + name.size() <= word.size(); ++start) {
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i) {
      char c = name[i];
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
      same = c == word[start + i];
    }
    if (same) return true;
  }
  return false;
}

bool IsImageKind(int kind) {
  return kind == int(KeyKind::kImage) || kind == int(KeyKind::kStretch) ||
         kind == int(KeyKind::kRotate);
}

// Rotated keys keep right and bottom unshifted because there they hold zoom factors rather than a
// corner.
void ApplyOffsets(EvaluatedKey& key, int x, int y, int depth, int alpha) {
  key.x += x;
  key.y += y;
  if (key.kind != int(KeyKind::kRotate)) {
    key.right += x;
    key.bottom += y;
  }
  key.depth += depth;
  // Alphas multiply: key alpha 200 with caller alpha 128 gives 200 × 128 / 255 = 100.
  key.alpha = key.alpha * alpha / 255;
}

}  // namespace

void TAnimationBmp::Draw(TARGB8888CellDraw& cells, int x, int y, int depth, int alpha) {
  Walk(&cells, x, y, depth, alpha);
}

void TAnimationBmp::Walk(TARGB8888CellDraw* cells, int x, int y, int depth, int alpha) {
  // The key stack is emptied first, so parent transforms from an earlier walk do not carry over.
  stack_.Clear();
  const TABMPMotion10* motion = Motion();
  if (motion == nullptr) return;
  // One walk serves both uses: without a cell list only hit keys are kept and go to hits_, and
  // with one they are skipped and every other kind is emitted.
  const bool hitMode = cells == nullptr;
  for (size_t i = 0; i < motion->layers.size() && i < kRegisters; ++i) {
    const TABMPLayer10& layer = motion->layers[i];
    EvaluatedKey key = EvaluateLayer(layer, layerTime_[i], services_.random);
    if (!PrepareKey(layer, key, hitMode)) continue;
    ApplyOffsets(key, x, y, depth, alpha);
    if (key.kind == int(KeyKind::kHit)) {
      if (hitMode) hits_.Add({key.x, key.y, key.right, key.bottom, key.depth});
    } else if (!hitMode) {
      EmitCell(*cells, layer, key);
    }
  }
}

// Steps before the offsets: skipping, the whole-picture source, the default zoom and the
// layer's stack operation. False when the layer takes no part.
bool TAnimationBmp::PrepareKey(const TABMPLayer10& layer, EvaluatedKey& key, bool hitMode) {
  const auto type = LayerType(layer.type);
  const bool stacking = type == LayerType::kParent || type == LayerType::kClosing;
  // Parent and closing layers always take part, even when their key draws nothing, so every push
  // has its pop.
  if (!stacking && (key.kind == 0 || (hitMode && key.kind != int(KeyKind::kHit)))) return false;
  // An all-zero source rectangle stands for the whole picture; while the message surface is bound,
  // its size is used instead.
  if (IsImageKind(key.kind) && key.sourceLeft == 0 && key.sourceTop == 0 && key.sourceRight == 0 &&
      key.sourceBottom == 0 && key.image < ImageCount()) {
    const TABMPImageData10& entry = *images_[size_t(key.image)];
    const TARGB8888* picture = entry.Current();
    if (picture != nullptr && NamedAs(entry.name, "*messurface") && messageBound_ &&
        messageImage_ != nullptr) {
      picture = messageImage_;
    }
    if (picture != nullptr) {
      key.sourceRight = picture->Width();
      key.sourceBottom = picture->Height();
    }
  }
  // A rotated key with no zoom gets 4096 on both axes.
  if (key.kind == int(KeyKind::kRotate) && key.right == 0 && key.bottom == 0) {
    key.right = 4096;
    key.bottom = 4096;
  }
  // Parents push before applying and closing layers apply before popping, so a closing layer is
  // still drawn under the transform it ends.
  if (type == LayerType::kParent) {
    stack_.Push(key);
    stack_.Apply(key);
  } else if (type == LayerType::kClosing) {
    stack_.Apply(key);
    stack_.Pop();
  } else {
    stack_.Apply(key);
  }
  return true;
}

void TAnimationBmp::EmitCell(TARGB8888CellDraw& cells, const TABMPLayer10& layer,
                             EvaluatedKey& key) const {
  const TABMPImageData10* entry =
      key.image < ImageCount() ? images_[size_t(key.image)].get() : nullptr;
  TARGB8888* picture = entry != nullptr ? entry->Current() : nullptr;
  std::string_view entryName = entry != nullptr ? std::string_view(entry->name) : "";
  // The message opacity applies once, whichever of the names asks for it.
  if (NamedAs(layer.name, "*message") || NamedAs(layer.name, "*mesalpha") ||
      NamedAs(entryName, "*mesalpha")) {
    key.alpha = key.alpha * services_.messageAlpha / 255;
  }
  // Either the layer's or the entry's name can ask for the message surface, but it replaces the
  // picture only while bound and set.
  if ((NamedAs(layer.name, "*messurface") || NamedAs(entryName, "*messurface")) && messageBound_ &&
      messageImage_ != nullptr) {
    picture = messageImage_;
  }
  const CellColour colour{key.blendMode, key.mul, key.add, key.alpha};
  const Rect source{key.sourceLeft, key.sourceTop, key.sourceRight, key.sourceBottom};
  const int frame = int(key.valueA);
  switch (KeyKind(key.kind)) {
    case KeyKind::kFill:
      cells.AddFill(key.x, key.y, key.blendMode,
                    (uint32_t(std::clamp(key.alpha, 0, 255)) << 24) | (key.mul & 0xFFFFFF), key.add,
                    key.depth, key.right, key.bottom);
      break;
    case KeyKind::kImage:
      if (picture != nullptr)
        cells.AddImage(key.x, key.y, colour, picture, frame, key.depth, source);
      break;
    case KeyKind::kStretch:
      if (picture != nullptr) {
        cells.AddStretch({key.x, key.y, key.right, key.bottom}, colour, picture, frame, key.depth,
                         source);
      }
      break;
    case KeyKind::kRotate:
      if (picture != nullptr) {
        cells.AddRotated(key.x, key.y, colour, picture, frame, key.depth, key.angle, key.right,
                         key.bottom, source);
      }
      break;
    case KeyKind::kAfterimage:
      cells.AddAfterimage();
      break;
    default:
      break;
  }
}

}  // namespace nax
