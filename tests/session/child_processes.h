#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace sorveta::testing {

// The fields of /proc/<pid>/stat after the program's name, from the state (the 3rd field) on;
// empty when there is no such process.
inline std::vector<std::string> ProcessFields(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return {};
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream fields(line.substr(close + 1));
  return {std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>()};
}

// The ids of the processes this one started that are still there (a zombie counts).
inline std::vector<std::string> ChildProcessIds() {
  std::vector<std::string> ids;
  const std::string self = std::to_string(getpid());
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    const std::vector<std::string> fields = ProcessFields(pid);
    if (fields.size() > 1 && fields[1] == self) ids.push_back(pid);
  }
  return ids;
}

}  // namespace sorveta::testing
