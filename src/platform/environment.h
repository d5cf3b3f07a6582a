// Environment variables and the facts about the machine that the door reports.
#pragma once

#include <optional>
#include <string>

namespace platform {

class Environment {
 public:
  virtual ~Environment() = default;
  virtual std::optional<std::string> Get(const std::string& name) const = 0;
};

struct MachineFacts {
  int os_major = 0, os_minor = 0;  // the kernel's release
  int cpu_class = 0;               // 4 on x86, 0 elsewhere
};

class Machine {
 public:
  virtual ~Machine() = default;
  virtual MachineFacts Facts() const = 0;
};

}  // namespace platform
