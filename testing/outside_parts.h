#pragma once

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace brambler {

// Tests that need a part from outside (the shared corpus, a print spooler)
// skip without it, except on CI (CI=true), where its absence fails them.
inline bool OnCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

// The folder of the shared corpus programs, BRAMBLER_SHARED/corpus (the build
// sets BRAMBLER_SHARED to ../shared), or an empty path when there is none.
inline std::filesystem::path SharedCorpus() {
  const char* shared = std::getenv("BRAMBLER_SHARED");
  if (shared == nullptr) return {};
  const std::filesystem::path corpus = std::filesystem::path(shared) / "corpus";
  return std::filesystem::is_directory(corpus) ? corpus : std::filesystem::path();
}

}  // namespace brambler
