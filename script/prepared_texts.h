// What a text becomes once read, kept by the text: a loop runs the same few pieces and
// expressions again and again, and splitting, trimming and cutting them anew each time costs
// more than running them. Only forms that depend on the text alone are kept, so none goes
// stale.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace nax {

template <typename Form>
class PreparedTexts {
 public:
  // The text's form, made by `make(text)` the first time. The pointer keeps the form alive
  // through nested runs, even when the cache is emptied meanwhile.
  template <typename Make>
  std::shared_ptr<const Form> Get(std::string_view text, Make&& make) {
    if (auto found = forms_.find(text); found != forms_.end()) return found->second;
    if (forms_.size() >= kMaxTexts) forms_.clear();
    auto form = std::make_shared<const Form>(make(text));
    return forms_.emplace(std::string(text), std::move(form)).first->second;
  }

 private:
  // Scripts that build their texts from changing values would otherwise grow the cache
  // without end; past this many texts it starts again.
  static constexpr size_t kMaxTexts = 4096;

  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::shared_ptr<const Form>, TextHash, std::equal_to<>> forms_;
};

}  // namespace nax
