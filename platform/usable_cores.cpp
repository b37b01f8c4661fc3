/*
 * Counts the cores this process may use. UsableCores starts from the hardware's count, takes the
 * affinity mask's instead when it can be read, and lowers that to the cgroup's CPU quota, which
 * CoresOfQuota works out from the file's first line. A source that gives nothing leaves the count
 * as it was.
 */
#include "platform/usable_cores.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>
#include <thread>

namespace brambler {
namespace {

constexpr char kCpuMax[] = "/sys/fs/cgroup/cpu.max";

}  // namespace

std::optional<unsigned> CoresOfQuota(std::string_view cpu_max) {
  const std::size_t blank = cpu_max.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::string_view quota_text = cpu_max.substr(0, blank);
  std::string_view period_text = cpu_max.substr(blank + 1);
  while (!period_text.empty() && (period_text.back() == '\n' || period_text.back() == ' ')) {
    period_text.remove_suffix(1);
  }
  unsigned long quota = 0;
  unsigned long period = 0;
  const auto [quota_end, quota_error] =
      std::from_chars(quota_text.data(), quota_text.data() + quota_text.size(), quota);
  const auto [period_end, period_error] =
      std::from_chars(period_text.data(), period_text.data() + period_text.size(), period);
  // Both numbers must be read to their last character, so "100x" is refused as "max" is. A period
  // of 0 would divide by zero below.
  if (quota_error != std::errc() || quota_end != quota_text.data() + quota_text.size() ||
      period_error != std::errc() || period_end != period_text.data() + period_text.size() ||
      quota == 0 || period == 0) {
    return std::nullopt;  // "max", or nothing readable
  }
  // Rounds up: a quota of 150000 in a period of 100000 gives 2 cores.
  return static_cast<unsigned>(std::max(1ul, (quota + period - 1) / period));
}

unsigned UsableCores() {
  unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    cores = static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
  }
  std::ifstream file(kCpuMax);
  std::string cpu_max;
  if (std::getline(file, cpu_max)) {
    if (const std::optional<unsigned> capped = CoresOfQuota(cpu_max)) {
      cores = std::min(cores, *capped);
    }
  }
  return cores;
}

}  // namespace brambler
