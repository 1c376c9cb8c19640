#pragma once
#include <string>
#include <vector>

// Problems found by the content checker, each as "file:line: message" (line 0: the file as a whole).
class ContentReport {
 public:
  void Add(const std::string& file, int line, const std::string& message);
  void Add(const std::string& message);  // not tied to a file
  bool Empty() const { return problems_.empty(); }
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  std::vector<std::string> problems_;
};
